#pragma once
// The standard columns of a fresh analysis table, in their fixed order, with their kinds,
// followed by the user's extra columns.
#include <filesystem>
#include <string>
#include <vector>

namespace hydrales {

/// What a column holds.
enum class ColumnKind : char {
    Identity = 'I',   ///< identity or free text input
    Selection = 'S',  ///< per-diagram selection mark
    Measured = 'M',   ///< measured input
    Computed = 'C',   ///< written by the compute pass
};

struct ColumnSpec {
    std::string header;
    ColumnKind kind;
};

/// The Ryznar/Langelier header: one header holding three tab characters.
inline constexpr const char* kRyznarLangelierHeader = "Ryznar\tR-tendance\tLangelier\tL-tendance";

/// The 113 standard headers from "n" to "FI", in table order.
const std::vector<ColumnSpec>& standard_columns();

/// The standard headers followed by the extra columns of "colonnes_supplementaires.txt".
class ParameterCatalogue {
public:
    ParameterCatalogue() = default;
    /// Builds a catalogue with the given extra column headers.
    explicit ParameterCatalogue(std::vector<std::string> extras) : extras_(std::move(extras)) {}

    /// Reads the extra-columns file: lines trimmed, blanks and apostrophe comments skipped.
    /// A missing file gives no extra column.
    static ParameterCatalogue with_extras_file(const std::filesystem::path& file);

    /// Every column: standard ones first, then the extras (kind Measured).
    std::vector<ColumnSpec> columns() const;
    const std::vector<std::string>& extras() const { return extras_; }

private:
    std::vector<std::string> extras_;
};

/// The extra-columns file name in ProgramDir.
inline constexpr const char* kExtraColumnsFile = "colonnes_supplementaires.txt";

}  // namespace hydrales
