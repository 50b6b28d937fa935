#pragma once
// Filling the ConstantTable from files: the PHREEQC-format thermodynamic database "wateq4f.dat"
// (its SOLUTION_SPECIES and PHASES blocks, in the tab or the space layout) and the table's own
// saved copy "wateq4f_comma.dat" (one comma-separated line per grid row).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/chem/constant_table.h"

namespace hydrales {

/// The database file name looked up in ProgramDir.
inline constexpr std::string_view kDatabaseFileName = "wateq4f.dat";
/// The saved copy of the grid, which takes precedence over the database.
inline constexpr std::string_view kSavedCopyFileName = "wateq4f_comma.dat";

/// Where the rows of a loaded table come from, and what went wrong while reading.
struct ConstantLoadReport {
    enum class Source { BuiltIn, SavedCopy, Database };
    Source source = Source::BuiltIn;
    /// The file that was read (empty for the built-in table).
    std::filesystem::path file;
    /// Rows first_file_row .. end_file_row - 1 came from the file.
    int first_file_row = 0;
    int end_file_row = 0;
    /// Last row of the SOLUTION_SPECIES block (0 when none); the window colours up to it.
    int last_species_row = 0;
    /// One text per problem met (file, line and reason), in reading order; reading goes on.
    std::vector<std::string> messages;

    /// Returns the source label of the window: "", "de wateq4f_comma.dat" or "de " + file name.
    std::string source_label() const;
    /// Tells whether a row came from the file.
    bool from_file(int row) const { return row >= first_file_row && row < end_file_row; }
};

/// Appends the rows of a PHREEQC database in the tab layout (lines as read, UTF-8).
void traite_wateq4f_tab(ConstantTable& table, const std::vector<std::string>& lines,
                        ConstantLoadReport& report);
/// Appends the rows of a PHREEQC database in the space layout.
void traite_wateq4f_espace(ConstantTable& table, const std::vector<std::string>& lines,
                           ConstantLoadReport& report);
/// Reads a PHREEQC database file and appends its rows, choosing the layout (tab when any line
/// holds a tab); throws FileError when the file cannot be read.
void read_phreeqc_database(ConstantTable& table, const std::filesystem::path& path,
                           ConstantLoadReport& report);

/// Writes the cells of one row as a comma-separated line: a cell holding a space, a comma, a
/// double quote or a control character goes between double quotes, inner quotes doubled.
std::string comma_line(const std::vector<std::string>& cells);
/// Splits comma-separated text into rows of cells (quoted cells may span lines); an unclosed
/// quote is reported in messages.
std::vector<std::vector<std::string>> parse_comma_text(std::string_view text,
                                                       std::vector<std::string>* messages);
/// Replaces the whole grid by the saved copy; throws FileError when it cannot be read.
void lire_wateq4f_comma(ConstantTable& table, const std::filesystem::path& path,
                        ConstantLoadReport& report);
/// Writes the whole grid (header included) as the saved copy, Windows-1252, CR LF, atomically;
/// throws FileError and leaves the old copy untouched when the file cannot be written. Returns
/// one message per cell holding characters the code page lacks (written as '?').
std::vector<std::string> save_wateq4f_comma(const ConstantTable& table,
                                            const std::filesystem::path& path);

/// Fills the table as the program does at start-up from the files of folder dir: the saved copy
/// when it exists, else the database, else the built-in mineral rows; then adds the built-in
/// rows of every constant the hydrochemistry needs that the file did not supply, and evaluates
/// every row at 25 °C. A file that cannot be read is reported and the built-in rows are used.
ConstantLoadReport load_constant_table(ConstantTable& table, const std::filesystem::path& dir);
/// Same with one given file: a saved copy when its first line is the grid header, else a
/// PHREEQC database.
ConstantLoadReport load_constant_file(ConstantTable& table, const std::filesystem::path& file);

/// The constant names the compute pass looks up.
const std::vector<std::string>& required_constant_names();

}  // namespace hydrales
