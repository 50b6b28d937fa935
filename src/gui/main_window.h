#pragma once
// The main window: the analysis table with its fixed columns and colours, the count label, the
// progress panel, the menus, the dedication and the floating help, over a gradient background.
//
// Commands come in groups, one file each (commands_file.cpp, commands_options.cpp…), installed
// by install_command_groups(): a group adds its items to the menus below and its buttons to the
// side panel or the top bar, binds their captions, and reaches the table and the settings through
// state(). A group that changes the table calls table_changed().
#include <QMainWindow>
#include <functional>
#include <memory>

#include "core/app/main_state.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QStackedWidget;
class QVBoxLayout;

namespace hydrales::gui {

class AboutDialog;
class AnalysisTableModel;
class AnalysisTableView;
class Captions;
class FloatingHelp;
class MessageDialog;
class ProgressPanel;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    /// Creates the window over the state of a ProgramDir (`FormCreate`): the fresh table, the
    /// settings read in start-up order, the placement on the screen, the menus and the command
    /// groups. The language is loaded afterwards by the program entry.
    explicit MainWindow(const std::filesystem::path& program_dir, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainState& state() { return *state_; }
    Captions& captions() { return *captions_; }
    MessageDialog& message_dialog() { return *message_dialog_; }
    ProgressPanel& progress_panel() { return *progress_; }
    AnalysisTableModel& table_model() { return *model_; }
    AnalysisTableView& table_view() { return *view_; }
    FloatingHelp& floating_help() { return *floating_help_; }
    AboutDialog& about_dialog();
    QLabel* count_label() const { return count_label_; }
    QLabel* dedication_label() const { return dedication_label_; }
    QLabel* help_panel() const { return help_panel_; }
    /// The display selector: item 0 " simplifié", item 1 " avancé".
    QComboBox* display_selector() const { return display_selector_; }

    QMenu* file_menu() const { return file_menu_; }
    QMenu* options_menu() const { return options_menu_; }
    QMenu* language_menu() const { return language_menu_; }
    QMenu* help_menu() const { return help_menu_; }
    /// The column of command panels and buttons beside the table.
    QVBoxLayout* side_panel() const { return side_panel_; }
    /// The row above the table, right of the count label.
    QHBoxLayout* top_bar() const { return top_bar_; }

    /// Loads the language of the "langage" setting and assigns every caption.
    void load_start_language();
    /// Shows the table again after it changed shape or content: the grid, the fixed columns and
    /// the count label follow.
    void table_changed();
    /// Refreshes the count label (`af_nb_analyse`).
    void af_nb_analyse();
    /// Chooses the simple or the advanced display; the simple one also keeps the group of
    /// incomplete analyses on import ("ne_pas_vider_groupe").
    void set_simple_display(bool simple);
    /// Makes a spreadsheet program (or text-only mode) the preference, then reassigns captions.
    void set_spreadsheet(Settings::Spreadsheet choice);

    /// The quit sequence (`sortie`): the save question when the table holds unsaved edits, the
    /// settings, then the final confirmation unless "Quitter sans confirmation" is on. Returns
    /// true when the program is to end.
    bool sortie();
    /// What the quit sequence calls to save the table, write and delete the recovery copy; the
    /// current-file commands install them (unset: nothing to do).
    std::function<bool()> save_command;
    std::function<void()> write_recovery_command;
    std::function<void()> delete_recovery_command;
    /// Writes the recovery copy of the whole working state; a window that opens over the table
    /// (a diagram, statistics) calls it first.
    void save_recovery_copy();
    /// Ends the program through the quit sequence (what the "Quitter" commands call).
    void quit_program();

  signals:
    /// The preferred spreadsheet program changed (the workbook buttons follow it).
    void spreadsheet_preference_changed();
    /// The display selector changed (panels of the advanced display follow it).
    void display_mode_changed(bool simple);
    /// The table was shown again after a change (table_changed).
    void table_reloaded();
    /// An import brought many analyses: the XY window goes back to showing no point label.
    void xy_label_choice_reset();
    /// A dataset file was read into the table (its full name).
    void document_opened(const QString& path);
    /// The settings were read again from the settings file (controls showing them follow).
    void settings_reloaded();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void build_central(int min_content_height);
    /// Places the window; gives the content height below which the content scrolls (0: none).
    int place_on_screen();

    std::unique_ptr<MainState> state_;
    Captions* captions_;
    MessageDialog* message_dialog_;
    ProgressPanel* progress_;
    AnalysisTableModel* model_;
    AnalysisTableView* view_;
    FloatingHelp* floating_help_ = nullptr;
    AboutDialog* about_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QLabel* count_label_ = nullptr;
    QLabel* dedication_label_ = nullptr;
    QLabel* help_panel_ = nullptr;
    QComboBox* display_selector_ = nullptr;
    QMenu* file_menu_ = nullptr;
    QMenu* options_menu_ = nullptr;
    QMenu* language_menu_ = nullptr;
    QMenu* help_menu_ = nullptr;
    QVBoxLayout* side_panel_ = nullptr;
    QHBoxLayout* top_bar_ = nullptr;
    bool quitting_ = false;
};

/// Installs every command group on the main window.
void install_command_groups(MainWindow& window);

}  // namespace hydrales::gui
