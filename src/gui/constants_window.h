#pragma once
// The constants window: the equilibrium constants with their temperature equations (log K at
// the chosen temperature, search, edit, save as "wateq4f_comma.dat", copy to the clipboard) and
// the editable table of the dissolved species. The tables themselves belong to the compute
// controls, which keep them for the whole run.
#include <QWidget>

#include "core/chem/constant_database.h"
#include "core/chem/constant_table.h"
#include "core/chem/ion_table.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace hydrales::gui {

class MainWindow;

class ConstantsWindow : public QWidget {
    Q_OBJECT
  public:
    ConstantsWindow(MainWindow& main, IonTable& ions, ConstantTable& constants,
                    const ConstantLoadReport& report, QWidget* parent = nullptr);

    /// Sets the temperature box (°C) without evaluating.
    void set_temperature_text(const QString& text);
    /// "--> Calcul": log K and K at the temperature of the box, for every row.
    void calculate();
    /// Looks for the search text after (forward) or before the current row; true when found.
    bool search(bool forward);
    /// "Début" and "Fin": the first or the last reaction becomes current.
    void go_to_first();
    void go_to_last();
    /// "Enregistrer": after the question, writes the whole grid as the saved copy.
    void save_copy();
    /// "presse-papier": after the question, copies the header and the selected rows.
    void copy_selection();
    /// Re-reads the species table from its grid, with the notice.
    void apply_species_grid();

    QTableWidget* constants_grid() const { return grid_; }
    QTableWidget* species_grid() const { return ions_grid_; }
    QLineEdit* temperature_box() const { return temperature_; }
    QLineEdit* search_box() const { return search_; }
    QCheckBox* editable_box() const { return editable_; }
    QLabel* source_label() const { return source_; }
    QLabel* row_count_label() const { return row_count_; }
    QLabel* notice_label() const { return notice_; }

  signals:
    /// Enter in the temperature box: the main window's temperature box takes the text.
    void temperature_entered(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void build();
    /// Shows the whole constant table in the grid, with its colours.
    void fill_grid();
    void refresh_results();
    void colour_row(int row);
    void fill_species_grid();

    MainWindow& main_;
    IonTable& ions_;
    ConstantTable& constants_;
    const ConstantLoadReport& report_;
    QLineEdit* temperature_ = nullptr;
    QCheckBox* editable_ = nullptr;
    QLabel* source_ = nullptr;
    QLabel* row_count_ = nullptr;
    QLabel* notice_ = nullptr;
    QLabel* hints_ = nullptr;
    QLineEdit* search_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QTableWidget* ions_grid_ = nullptr;
    bool filling_ = false;
    bool species_dirty_ = false;
};

}  // namespace hydrales::gui
