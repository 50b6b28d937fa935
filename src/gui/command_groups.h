#pragma once
#include <filesystem>
// The command groups of the main window, one file each; install_command_groups() (declared in
// main_window.h) calls them in menu order. A new group adds its declaration here and its call
// in command_groups.cpp.
#include "gui/main_window.h"

namespace hydrales::gui {

/// "Fichier": the quit command (reading and saving arrive with the dataset commands).
void install_file_commands(MainWindow& w);
/// "Lire un fichier de données" in the File menu.
void install_dataset_commands(MainWindow& w);
/// Reads a dataset file with the compute pass into the window's table; on failure the user is
/// told why and the table stays as it was.
bool open_dataset_document(MainWindow& w, const std::filesystem::path& path);
/// Offers the recovery copy left by an earlier run; true when the user restored it.
bool offer_recovery_copy(MainWindow& w);
/// "Options": the spreadsheet preference, the processes of the spreadsheet program, the flags.
void install_options_commands(MainWindow& w);
/// "Langue": the four languages, another language file, "avec n°", editing the file.
void install_language_commands(MainWindow& w);
/// The buttons that open the diagram windows.
void install_diagram_commands(MainWindow& w);
/// "?": the about box.
void install_help_commands(MainWindow& w);

}  // namespace hydrales::gui
