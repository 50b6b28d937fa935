#pragma once
// Recognising the standard columns of the analysis table among the headers laboratories write
// (a full ion name, a symbol with a charge or a unit in brackets, a French long name), and
// turning their cell texts into the table's values.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/exchange/sheet_grid.h"

namespace hydrales {

/// The unit of the ion-block values of an imported sheet.
enum class ImportUnit { MgPerLitre, MeqPerLitre, MmolPerLitre };

/// Reads "mg/L", "meq/L", "mmol/L" (or "mg", "meq", "mmol"; any case, spaces ignored).
std::optional<ImportUnit> import_unit_from_text(std::string_view text);
/// "mg/L", "meq/L" or "mmol/L".
const char* import_unit_text(ImportUnit unit);

/// Upper-cases ASCII and the two-byte Latin-1 letters (à..þ) of UTF-8 text.
std::string upper_latin(std::string_view s);

/// The synonym file name in ProgramDir.
inline constexpr const char* kSynonymFile = "Hydrales_correspondance.txt";

/// The user's synonym lists: each line names a standard header, then the headers that mean it.
class HeaderSynonyms {
  public:
    HeaderSynonyms() = default;
    /// Reads the synonym file (Windows-1252 or UTF-8): empty and apostrophe lines skipped,
    /// comma-separated fields (runs of commas count as one), trimmed, synonyms upper-cased.
    /// A missing file gives no synonym.
    static HeaderSynonyms load(const std::filesystem::path& file);
    /// Parses the lines of a synonym file.
    static HeaderSynonyms from_lines(const std::vector<std::string>& lines);

    /// Tells whether the line whose first field is exactly `standard` lists the upper-case
    /// header among its synonyms.
    bool lists(std::string_view standard, std::string_view upper_header) const;
    /// The first field of the first line listing the upper-case header among all its fields
    /// (first field included); empty when none does.
    std::string standard_for(std::string_view upper_header) const;

  private:
    struct Line {
        std::string standard;
        std::vector<std::string> upper_fields;  ///< every field upper-cased, the first included
    };
    std::vector<Line> lines_;
};

/// What header recognition needs beyond the cell: the synonym lists, whether the header row
/// holds a "LIBELL…" header, and the conductivity factor it sets.
struct RecognitionContext {
    const HeaderSynonyms* synonyms = nullptr;
    bool header_row_has_libell = false;
    /// 1, or 1000 once a conductivity header announcing mS has been recognised.
    double conductivity_factor = 1;
};

/// Tells whether a header cell is taken as the standard column `target`.
bool recognise_header(std::string_view cell, std::string_view target, RecognitionContext& ctx);

/// The standard form of an upper-case header field of a text file: the unit in brackets cut
/// off, the French long names and the user's synonyms replaced by their standard header.
std::string header_synonym(std::string_view upper_field, const HeaderSynonyms& synonyms);

/// The form in which a text file's header field and a searched standard name are compared:
/// '+', '-' and '"' removed, trimmed, upper-cased, passed through header_synonym, upper-cased.
std::string header_key(std::string_view text, const HeaderSynonyms& synonyms);

/// Where a header was found on a sheet (1-based); row −1 when it was not found.
struct HeaderPosition {
    int row = -1;
    int column = -1;
    std::string text;
    bool found() const { return row > 0; }
};

/// Searches columns 1..255, rows 1..40 of each, for the sample-name header: a cell containing
/// "NOM", or "NAME" but not "SAMPLESITENAME", or beginning with "SAMPLE" (upper case).
HeaderPosition find_name_header(const SheetGrid& sheet);
/// Searches columns 1..5, rows 1..5 for a cell containing "LIEU" (upper case).
HeaderPosition find_place_header(const SheetGrid& sheet);

/// A cell's import value: a number (thousands separators dropped, the decimal mark made D), or
/// a single space for anything else (a value written with '<', a word).
std::string normalise_value(std::string_view text);

/// Pads a value on the left with two spaces for each character it lacks to reach `width`
/// characters, or, when it holds D, for each digit its integer part lacks to reach `width`.
std::string align_value(std::string_view text, int width);

/// Tells whether a standard header lies in the ion block ("Ca" to "SiO2" of a fresh table).
bool in_ion_block(std::string_view header);

/// Molar mass (g/mol) and charge of the ion-block species that imports convert.
struct IonMassCharge {
    double molar_mass_g_per_mol;
    int charge;
};
/// The molar mass and charge of a species by its header, from the built-in ion table; nullopt
/// for a name the ion table lacks.
std::optional<IonMassCharge> import_ion_mass_charge(std::string_view header);

/// Converts an ion-block value from the import unit to mg/L (meq/L: x / |z| × M, z = 0 giving
/// x × M; mmol/L: x × M), written with padFixed(x, 4, 3); zero gives an empty cell. Values of
/// other columns, and mg/L values, are returned unchanged.
std::string to_mg_per_litre(std::string_view text, std::string_view header, ImportUnit unit);

/// Repairs a line whose é, °, ô, è, ç, à, â, ê, î, û were UTF-8 read as Windows-1252 (once or
/// several times over).
std::string repair_utf8(std::string_view line);

}  // namespace hydrales
