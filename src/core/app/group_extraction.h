#pragma once
// "Extraire ->": one column of the table split by group, side by side, for pasting into a
// spreadsheet; and "Colonnes supplémentaires": the list of the table's headers beside the file
// of extra columns.
#include <filesystem>
#include <string>
#include <vector>

namespace hydrales {

class AnalysisTable;
class LegendTable;
class UserPrompt;

/// The work files of the extraction: the intermediate text and the result.
inline constexpr const char* kExtractionWorkFile = "extrait.txt";
inline constexpr const char* kExtractionResultFile = "extrait2.txt";

/// The headers offered by the extraction's column list: "n", "TDS", "Libellé", then every header
/// from "T°C" to the last column, in table order.
std::vector<std::string> extraction_columns(const AnalysisTable& table);

/// The field choices of the extraction, item i selecting field i of a cell.
const std::vector<std::string>& extraction_fields();

/// The inputs of the extraction panel.
struct ExtractionOptions {
    std::string column;               ///< header of the extracted column
    int field = 1;                    ///< "|"-separated field of the cells, 1..7
    std::string width_text = "5";     ///< `Edit11`, as typed
    std::string decimals_text = "2";  ///< `Edit12`, as typed
    bool precision = true;            ///< "précision ->": values rewritten as fixed-width numbers
};

struct ExtractionResult {
    bool ok = false;                 ///< false: nothing reached the clipboard (see `message`)
    std::vector<std::string> lines;  ///< the final text, one line each
    std::filesystem::path result_file;
    /// The message for the user: where the result is, why nothing was found, or what failed.
    std::string message;
};

/// The folder of the work files: the dataset folder "rep_hyd" made absolute (the program folder
/// when it is empty).
std::filesystem::path extraction_directory(const std::string& rep_hyd,
                                           const std::filesystem::path& program_dir);

/// `extract_by_group`: for each group 1..30 with a legend, a column made of the group number,
/// its legend and the chosen field of each of its analyses, the columns joined by " " and a tab.
/// Writes "extrait.txt" and "extrait2.txt" (Windows-1252, CR LF) in `dir`. A width or decimals
/// that is not an integer stops it with a message before anything is extracted.
ExtractionResult extract_by_group(const AnalysisTable& table, const LegendTable& legend,
                                  const ExtractionOptions& options,
                                  const std::filesystem::path& dir);

/// What "Colonnes supplémentaires" produced.
struct ExtraColumnList {
    bool written = false;
    std::filesystem::path list_file;    ///< "liste_mots_reserves.txt"
    std::filesystem::path extras_file;  ///< "colonnes_supplementaires.txt"
    std::string clipboard_text;
    std::string error;
};

/// "Colonnes supplémentaires": after the user's Yes, rewrites "liste_mots_reserves.txt" in the
/// program folder (message 871, an empty line, then "k  <tab>header" per column) and makes sure
/// the extra-columns file exists so that the editor can open it.
ExtraColumnList write_extra_column_list(const AnalysisTable& table, UserPrompt& prompt,
                                        const std::filesystem::path& program_dir);

}  // namespace hydrales
