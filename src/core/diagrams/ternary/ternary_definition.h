#pragma once
// A ternary diagram definition: three table quantities, straight lines (in thousandths of the
// drawing width) that cut the triangle into elementary surfaces, and the surfaces gathered into
// zones, each with a group number and a short text. Kept in "*.ternaire.txt" text files.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/diagrams/piper/piper_layout.h"

namespace hydrales {

class GroupStyleTable;
class AnalysisTable;

/// Most lines the zone commands take into account.
inline constexpr int kMaxZoneLines = 10;

/// One quantity of the triangle: a table column, its axis name, unit, factor and divisor.
struct TernaryAxis {
    std::string column;
    std::string name;
    std::string unit = "1";  ///< "1" mg/L, "2" meq/L, "3" mmol/L, as typed in the panel
    std::string factor = "1";
    std::string divisor = "1";  ///< ignored when 0
    bool operator==(const TernaryAxis&) const = default;
};

/// One straight line: its two ends in logical units (cell texts, integers once read from a
/// file) and its name.
struct TernaryLine {
    std::string x1, y1, x2, y2, name;
    bool operator==(const TernaryLine&) const = default;
};

/// One elementary surface: its number, signature (which side of every line it lies on), the
/// group of its zone, the zone's text and where that text is written (logical units).
struct TernarySurface {
    std::string number, signature, group, text, x, y;
    bool operator==(const TernarySurface&) const = default;
};

/// The whole definition, with the values of a new one.
struct TernaryDefinition {
    std::string title;
    std::string authors;
    std::vector<std::string> publication;
    std::array<TernaryAxis, 3> axes{};       ///< 1 lower left, 2 lower right, 3 top
    int zone_count = 1;                      ///< z
    std::string line_width = "3";            ///< logical units; 3 pixels when not a number
    bool without_scale = false;              ///< "sans échelle": dotted grid lines left out
    std::string text_size = "25";            ///< zone texts, logical units
    bool dashed = true;                      ///< "tirets"
    std::vector<TernaryLine> lines;          ///< n rows
    std::vector<TernarySurface> surfaces;    ///< m rows
    std::vector<std::string> group_legends;  ///< legend texts of groups 1, 2, …
    bool mirror = false;                     ///< "symétrie gauche/droite"
    std::string legend_x = "50", legend_y = "85", legend_size = "25";
    bool operator==(const TernaryDefinition&) const = default;

    /// The definition of a new window: quantities "Ca", "Mg", "SiO2" with factors 1, 5, 10.
    static TernaryDefinition window_default();
};

/// The number of zones and of elementary surfaces n lines can make:
/// (n div 2 + 1) · (n − n div 2 + 1).
int surfaces_for_lines(int n);

/// Sets the number of lines to n (0..kMaxZoneLines kept by the panel, any n ≥ 0 accepted here)
/// and resizes both grids empty, with the zone and surface counts of `surfaces_for_lines`.
void set_line_count(TernaryDefinition& d, int n);

/// Writes the definition as a "*.ternaire.txt" file (Windows-1252, CR LF, through a temporary
/// file and a rename). Throws FileError when the file cannot be written.
void write_ternary_definition(const std::filesystem::path& path, const TernaryDefinition& d);

/// The text of a definition file, one line per element, as `write_ternary_definition` writes it.
std::vector<std::string> ternary_definition_lines(const TernaryDefinition& d);

/// Reads a definition from its lines: each value is the k-th line after the first line equal
/// (trimmed) to its key; a missing key leaves the value empty (legend position and size keep
/// `base`'s values). Coordinates and numbers of the grids are rounded to integers when they are
/// numbers and kept as typed otherwise.
TernaryDefinition parse_ternary_definition(const std::vector<std::string>& lines,
                                           const TernaryDefinition& base);

/// Reads a definition file (UTF-8 or Windows-1252). Throws FileError when it cannot be read.
TernaryDefinition read_ternary_definition(const std::filesystem::path& path,
                                          const TernaryDefinition& base);

/// The messages "grandeur k non trouvée <name>" of the quantities whose column the table lacks.
std::vector<std::string> missing_quantities(const TernaryDefinition& d, const AnalysisTable& t);

/// Copies the legend texts of the definition into the "Légende" column of a style table, from
/// group 1 on; the other groups keep theirs.
void apply_group_legends(const TernaryDefinition& d, GroupStyleTable& styles);
/// The non-empty legend texts of groups 1..30 of a style table, trimmed, for saving.
std::vector<std::string> group_legends_of(const GroupStyleTable& styles);

/// The geometry options of the Piper window's ternary mode from a definition: the three
/// quantities (unit, factor, divisor; a text that is not a number counts as 1 for the unit and
/// the factor and as 0 for the divisor) and the mirror.
void apply_to_geometry(const TernaryDefinition& d, PiperGeometryOptions& g);

/// Tells whether a line name or zone text can be stored: the file's fields are separated by
/// commas, so a comma is refused.
bool storable_field(std::string_view text);

/// Columns of the surface grid: "n", signature, "Groupe", "Texte", "X", "Y".
enum class SurfaceColumn { Number = 0, Signature, Group, Text, X, Y };

/// Sorts the surface grid by one column, whole rows moving together (shell sort with halving
/// gaps): numerically for "n", "Groupe", "X" and "Y" (a text that is not a number counts as 0),
/// as text for the signature and "Texte".
void sort_surfaces(TernaryDefinition& d, SurfaceColumn column, bool ascending);

/// Ctrl + left (first end) or right (second end) button: sets an end of line `row` to a point in
/// logical units (x written as 1000 − x when mirrored). False when the row does not exist.
bool set_line_end(TernaryDefinition& d, int row, bool second_end, int x, int y);

/// Alt + right button: sets the text position (x written as 1000 − x when mirrored) of every
/// surface row whose group equals the group of `row`, so that the surfaces of one zone share it.
/// Returns the number of rows changed.
int set_zone_text_position(TernaryDefinition& d, int row, int x, int y);

/// "Nouveau": the definition of a new diagram (defaults), keeping the three quantities so that
/// the triangle stays drawable.
void clear_definition(TernaryDefinition& d);

/// The last definition file and its folder, remembered in "~hydrales.~ter" and "~hydrales.~t"
/// of a folder (the program's data folder).
struct TernaryMemory {
    std::string file;
    std::string folder;
};
/// Reads the two files, creating them empty when they are missing.
TernaryMemory load_ternary_memory(const std::filesystem::path& dir);
/// Writes the two files.
void save_ternary_memory(const std::filesystem::path& dir, const TernaryMemory& m);

}  // namespace hydrales
