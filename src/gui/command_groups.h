#pragma once
#include <filesystem>
#include <optional>
#include <vector>
// The command groups of the main window, one file each; install_command_groups() (declared in
// main_window.h) calls them in menu order. A new group adds its declaration here and its call
// in command_groups.cpp.
#include "core/chem/compute_pass.h"
#include "core/exchange/column_recognition.h"
#include "core/exchange/dataset_file.h"
#include "gui/main_window.h"

namespace hydrales::gui {

/// "Fichier": the quit command (reading and saving arrive with the dataset commands).
void install_file_commands(MainWindow& w);
/// The dataset file: reading it complete or data only, saving it, the current file, the recent
/// files and the recovery copy.
void install_dataset_commands(MainWindow& w);
/// Reads a dataset file complete with the compute pass into the window and makes it the
/// current file; on failure the user is told why and the table stays as it was.
bool open_dataset_document(MainWindow& w, const std::filesystem::path& path);
/// Offers the recovery copy left by an earlier run; true when the user restored it.
bool offer_recovery_copy(MainWindow& w);
/// The import commands: the text-file panel, the workbook-open command and its sheet chooser,
/// the normalised empty workbook, "Voir Excel", the column synonym list.
void install_import_commands(MainWindow& w);
/// Imports a text or CSV file into a new table (the unit from its "#unit=" line, else `unit`,
/// else the panel's); the window's table is replaced only when the file was read.
bool import_text_document(MainWindow& w, const std::filesystem::path& path,
                          std::optional<ImportUnit> unit = std::nullopt);
/// The workbook-open command after its file dialog.
void open_workbook_command(MainWindow& w, const std::vector<std::filesystem::path>& files);
/// The sheet chooser's "Traiter ": imports the chosen sheet; the chooser closes on success.
bool import_chosen_sheet(MainWindow& w);
/// "Voir Excel": opens the workbook imported last with the desktop's application.
bool view_last_workbook(MainWindow& w);
class SheetChooser;
/// The main window's sheet chooser.
SheetChooser& sheet_chooser(MainWindow& w);
/// The group commands: the group window of the current analysis, the legend grid beside the
/// table with its buttons, the automatic grouping commands and their panel.
void install_group_commands(MainWindow& w);
class LegendGrid;
class GroupingPanel;
/// The main window's legend grid and its panel "Grouper les échantillons".
LegendGrid& legend_grid(MainWindow& w);
GroupingPanel& grouping_panel(MainWindow& w);
/// Shows or hides the panel "Grouper les échantillons" (the "Grouper" command).
void show_grouping_panel(MainWindow& w, bool shown);
/// "Echantillons => Légende": asks the minimum number of analyses per group, the number of
/// leading characters compared and names or labels, then runs; false when cancelled or refused.
bool legends_from_names_command(MainWindow& w);
/// "Echantillons => Légende" with its inputs given: proposes the legends, tells how many, and
/// shows the panel set for them.
LegendsFromNamesResult run_legends_from_names(MainWindow& w, const LegendsFromNamesOptions& o);
/// "Nom/Libellé => Légende": after the question (names or labels), the first 30 analyses give
/// their legends and take their groups.
bool names_to_legends_command(MainWindow& w);

/// What a read does with the analyses already in the table.
enum class DatasetReadHow { Replace, Append };
/// Reads a dataset (or a text file, through the text import) into the window and runs the
/// compute pass; a replace clears `modified`, an append sets it. Nothing changes on failure.
bool read_into_window(MainWindow& w, const std::filesystem::path& path, DatasetReadHow how,
                      ReadMode mode);
/// The open command after its dialog: a name without '.' gets ".hyd"; a filled table asks
/// whether to replace or append (a text file replaces at once); then the file becomes the
/// current file. `title` is the dialog's title, which the question takes.
bool open_dataset_command(MainWindow& w, const std::filesystem::path& chosen, bool data_only,
                          const std::string& title);
/// Runs the compute pass over a table with the choices and constants of the compute controls
/// (the settings and the constants of ProgramDir when there are none), as after a file reading
/// when `after_file_read`.
ComputeSummary compute_window_table(MainWindow& w, AnalysisTable& table,
                                    bool after_file_read = true);
/// The filter of the save dialog.
QString dataset_save_filter();
/// The editing controls of the table: modes, cell entry, rows, sorts, search, navigation,
/// extraction, the Edit menu, the table's keys and mouse questions.
void install_editing_commands(MainWindow& w);
/// "Options": the spreadsheet preference, the processes of the spreadsheet program, the flags.
void install_options_commands(MainWindow& w);
/// "Langue": the four languages, another language file, "avec n°", editing the file.
void install_language_commands(MainWindow& w);
/// The compute-pass controls beside the table, the constants window and the pass options of
/// the Options menu ("TDS sans SiO2", the concentration factor).
void install_compute_commands(MainWindow& w);
/// The buttons that open the diagram windows.
void install_diagram_commands(MainWindow& w);
/// The button that opens the XY diagram window.
void install_xy_commands(MainWindow& w);
/// "?": the about box.
void install_help_commands(MainWindow& w);

}  // namespace hydrales::gui
