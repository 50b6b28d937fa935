#pragma once
// The current data file of the main window: its path and name, the file label and the window
// title, the recent files with their two menus, the save command, and the recovery copy
// written every two minutes while the table holds unsaved edits.
#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "core/app/recent_files.h"

class QAction;
class QLabel;
class QMenu;
class QTimer;

namespace hydrales::gui {

class MainWindow;

class CurrentFile : public QObject {
    Q_OBJECT
  public:
    /// Adds the file label, the "Rouvrir" menu and the recent items of "Fichier" to the window,
    /// loads the recent list and starts the recovery-copy timer.
    explicit CurrentFile(MainWindow& window);

    /// The full path of the last dataset or spreadsheet read or written (empty: none).
    const std::string& path() const { return path_; }
    /// Its name part, the name the save dialog proposes.
    std::string name() const;
    /// Makes a file read or saved the current file.
    void set_current(const std::string& path);
    /// Forgets the current file (after a restore the table belongs to no file).
    void clear_current();
    /// Shows a text in the file label, the way a restore shows where the table came from.
    void show_in_label(const std::string& path);

    /// The common end of every successful read or save: file label and title, the recent
    /// list and its menus, the count label, "rep_hyd" and "rep_xls", the diagram titles.
    void finalise_lecture(const std::string& path);
    /// Sets the title again with the limit of the window's present width.
    void refresh_title();

    /// The save command ("Enregistrer le tableau"): true when the table was written.
    bool save_command();
    /// Writes the recovery copy of the working state (before a diagram or an outside program).
    void save_recovery_copy();
    /// Reopens a recent file (`Rouvrir`).
    void rouvrir(const std::string& path);

    RecentFiles& recent() { return recent_; }
    QLabel* file_label() const { return label_; }
    QMenu* reopen_menu() const { return reopen_menu_; }
    /// The five recent items of the "Rouvrir" menu and of "Fichier", most recent first.
    const std::vector<QAction*>& reopen_items() const { return reopen_items_; }
    const std::vector<QAction*>& file_menu_items() const { return file_items_; }
    QTimer* autosave_timer() const { return autosave_; }

    /// Chooses the file the save command writes (title, starting folder, proposed name,
    /// filter); an empty answer cancels. The default is the platform's save dialog; tests put
    /// their own chooser here.
    std::function<QString(const QString&, const QString&, const QString&, const QString&)>
        choose_save_file;
    /// Chooses the file an open command reads (title, starting folder, filter); the default is
    /// the platform's open dialog.
    std::function<QString(const QString&, const QString&, const QString&)> choose_open_file;

  signals:
    /// A file was read or saved: the diagram windows show its name in their titles.
    void file_finalised(const QString& path);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void rebuild_recent_menus();
    void autosave_tick();

    MainWindow& w_;
    std::string path_;
    std::string label_path_;
    RecentFiles recent_;
    QLabel* label_ = nullptr;
    QMenu* reopen_menu_ = nullptr;
    QAction* separator_ = nullptr;
    std::vector<QAction*> reopen_items_;
    std::vector<QAction*> file_items_;
    QTimer* autosave_ = nullptr;
};

/// The current file of a main window (installed with the dataset commands).
CurrentFile& current_file(MainWindow& window);

}  // namespace hydrales::gui
