#pragma once
// The sheet chooser: after a workbook is chosen, the user picks its sheet, the unit of the ion
// values, a name filter and a range of analysis rows, then "Traiter " imports the sheet. The
// chooser is modeless; the main window stays disabled while it is shown.
#include <QWidget>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/exchange/sheet_import.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace hydrales::gui {

class MainWindow;

class SheetChooser : public QWidget {
    Q_OBJECT
  public:
    explicit SheetChooser(MainWindow& main);

    /// Lists the sheets of a workbook, selects `current_sheet` (1-based), disables the main
    /// window and shows the chooser.
    void show_for(const std::filesystem::path& file, const std::vector<std::string>& sheets,
                  int current_sheet = 1);

    /// The workbook the chooser lists.
    const std::filesystem::path& file() const { return file_; }
    /// The choices as import options; nullopt after telling the user when "du n°" or "au n°"
    /// is not a whole number.
    std::optional<ImportOptions> options() const;

    /// Sets the choices (for the command that reopens the chooser and for tests).
    void set_unit(ImportUnit unit);
    void set_filter(const QString& text);
    void set_range(const QString& first, const QString& last);
    void select_sheet(int index);

    QPushButton* process_button() const { return process_; }
    QPushButton* quit_button() const { return quit_; }
    QListWidget* sheet_list() const { return sheets_; }

  signals:
    /// "Traiter " (or Enter in "au n°"): import the chosen sheet.
    void process_requested();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    MainWindow& main_;
    std::filesystem::path file_;
    QLabel* file_label_;
    QLabel* prompt_label_;
    QListWidget* sheets_;
    QRadioButton* mg_;
    QRadioButton* meq_;
    QRadioButton* mmol_;
    QLineEdit* filter_;
    QLineEdit* first_;
    QLineEdit* last_;
    QPushButton* process_;
    QPushButton* quit_;
};

}  // namespace hydrales::gui
