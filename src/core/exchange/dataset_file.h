#pragma once
// The program's own document, the dataset file ".hyd": eighteen sections from "~DONNEES" to
// "~END", Windows-1252 text with CR LF lines; the older layout (a header row and analysis rows
// up to a line "~") is still read.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/exchange/dataset.h"

namespace hydrales {

/// Section header lines, in the order they are written and must be found.
namespace dataset_sections {
inline constexpr const char* kData = "~DONNEES";
inline constexpr const char* kLegend = "~GROUPES LEGENDES";
inline constexpr const char* kPiper = "~PIPER";
inline constexpr const char* kPiperTable = "~PIPER_tableau";
inline constexpr const char* kGroupColours = "~COULEURS DES GROUPES";
inline constexpr const char* kSchoeller = "~SCHOELLER";
inline constexpr const char* kSchoellerTable = "~SCHOELLER_tableau";
inline constexpr const char* kStiff = "~STIFF";
inline constexpr const char* kStiffTable = "~STIFF_tableau";
inline constexpr const char* kXy = "~XY";
inline constexpr const char* kXyTable1 = "~XY_tableaau_1";
inline constexpr const char* kXyTable2 = "~XY_tableaau_2";
inline constexpr const char* kXyTable3 = "~XY_tableaau_3";
inline constexpr const char* kPiperLabelsAnions = "~& piper étiquettes xy_i_A";
inline constexpr const char* kPiperLabelsDiamond = "~& piper étiquettes xy_i_L";
inline constexpr const char* kPiperLabelsCations = "~& piper étiquettes xy_i_C";
inline constexpr const char* kXyLabels = "~& XY étiquettes xy_i";
inline constexpr const char* kEnd = "~END";
}  // namespace dataset_sections

/// Which parts of a file a read takes.
enum class ReadMode {
    Complete,  ///< the table and every other section
    DataOnly,  ///< "~DONNEES" only; legend, colours and diagram settings stay as they were
};

/// How a read or an append ended. On failure the document is exactly as it was before.
struct ReadResult {
    bool ok = false;
    /// The path names a text or CSV file: the text import reads it, not the dataset reader.
    bool needs_text_import = false;
    /// The message to show when the read failed.
    std::string message;
    explicit operator bool() const { return ok; }
};

struct ReadOptions {
    /// Asked when the current legend already has a first legend text: returns true when the
    /// file's legend is to replace it. Without it the user is asked (ask_replace_legend).
    std::function<bool()> replace_legend;
};

/// Writes the complete file through a temporary file renamed over `path`; throws FileError
/// (path and reason in its message) and leaves any old file untouched on failure.
void write_dataset(const std::filesystem::path& path, const Dataset& doc);
/// The complete file as Windows-1252 bytes with CR LF lines.
std::string dataset_bytes(const Dataset& doc);

/// Reads a dataset file into doc: the table (grown to the file's widest row, never shrunk in
/// columns) and, when complete, every other section found. A missing, unreadable, empty,
/// binary, foreign or truncated file leaves doc untouched and says why.
ReadResult read_dataset(const std::filesystem::path& path, Dataset& doc, ReadMode mode,
                        const ReadOptions& options = {});
/// The same on the bytes of a file; `name` is the file name used in messages.
ReadResult read_dataset_bytes(std::string_view bytes, const std::string& name, Dataset& doc,
                              ReadMode mode, const ReadOptions& options = {});

/// Appends the analyses of a dataset file (either layout) to the table, matching columns by
/// header without regard to case; columns the table lacks are not taken. Refused, with the
/// table untouched, when the table would pass kMaxAnalyses analyses.
ReadResult append_dataset(const std::filesystem::path& path, AnalysisTable& table);
/// The same on the bytes of a file.
ReadResult append_dataset_bytes(std::string_view bytes, const std::string& name,
                                AnalysisTable& table);

/// The message shown for a file that does not exist.
std::string missing_dataset_message(const std::string& path);

}  // namespace hydrales
