/*
 * Reads and writes the text file that describes the zones of a ternary diagram. In that file each
 * "& key" line is followed by its value lines, "#" ends a list, and "'" lines are notes.
 * ternary_definition_lines writes the keys in a fixed order. parse_ternary_definition finds each
 * key wherever it is, takes only the first occurrence, and leaves absent keys empty. Values mostly
 * stay as text, and grid numbers are rounded when read. Other functions copy the definition into
 * group styles and Piper geometry, edit line ends and zone text positions, and sort surfaces. The
 * last file and folder used are kept in two one-line memory files.
 */
#include "core/diagrams/ternary/ternary_definition.h"

#include <cmath>
#include <system_error>

#include "core/groups/group_style_table.h"
#include "core/groups/legend_table.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "core/text/encoding.h"
#include "core/text/files.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

// Names of the two one-line memory files inside the folder given to load_ternary_memory and
// save_ternary_memory.
const char* kMemoryFile = "~hydrales.~ter";
const char* kMemoryFolder = "~hydrales.~t";

const char* bool_text(bool b) {
    // Read back case-insensitively as "true", so any other text counts as false.
    return b ? "TRUE" : "FALSE";
}

// The file's numbers use '.' whatever the decimal separator of the cells.
bool file_number(std::string_view text, double& out) {
    const std::string t = trim(text);
    if (t.empty() || !is_number(t)) return false;
    out = cell_number(t);
    // Rejects overflowed results such as infinity, so callers get either a finite number or their
    // fallback.
    return std::isfinite(out);
}

// A grid number read from the file: rounded to an integer (halves to even) when it is a number,
// kept as it stands otherwise so that the drawing and the zone commands can say what is wrong.
std::string rounded_field(std::string_view text) {
    double v = 0;
    // Values beyond 1e15 stay as text so the long long conversion stays in range. "12.5" gives
    // "12", "13.5" gives "14", and "abc" is kept.
    if (!file_number(text, v) || std::fabs(v) > 1e15) return std::string(text);
    return std::to_string(static_cast<long long>(std::nearbyint(v)));
}

// Key lookups over the file's lines. It keeps only a reference, so the vector must outlive it.
class KeyedLines {
  public:
    explicit KeyedLines(const std::vector<std::string>& lines) : lines_(lines) {}

    // Index of the first line equal (trimmed) to the key, or npos.
    std::size_t find(std::string_view key) const {
        for (std::size_t i = 0; i < lines_.size(); ++i)
            if (trim_view(lines_[i]) == key) return i;
        return npos;
    }
    // The k-th line after the key, as it stands; empty when the key or the line is missing.
    std::string value(std::string_view key, std::size_t k = 1) const {
        const std::size_t i = find(key);
        // The value's line is returned untrimmed.
        if (i == npos || i + k >= lines_.size()) return {};
        return lines_[i + k];
    }
    // The lines after the key up to (not including) a line "#".
    std::vector<std::string> block(std::string_view key) const {
        std::vector<std::string> out;
        const std::size_t i = find(key);
        if (i == npos) return out;
        // With no "#" the block runs to the end of the file.
        for (std::size_t j = i + 1; j < lines_.size() && trim_view(lines_[j]) != "#"; ++j)
            out.push_back(lines_[j]);
        return out;
    }
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  private:
    const std::vector<std::string>& lines_;
};

int count_of(const std::string& text) {
    double v = 0;
    if (!file_number(text, v) || v < 0) return 0;
    // Non-numbers and negatives give 0, and counts are capped at 10000, which bounds the loops
    // that read lines and surfaces.
    return v > 10000 ? 10000 : static_cast<int>(std::nearbyint(v));
}

}  // namespace

TernaryDefinition TernaryDefinition::window_default() {
    TernaryDefinition d;
    // The three axes default to Ca, Mg and SiO2 with factors 1, 5 and 10. Each name starts as its
    // column.
    const char* cols[] = {"Ca", "Mg", "SiO2"};
    const char* factors[] = {"1", "5", "10"};
    for (int k = 0; k < 3; ++k) {
        d.axes[k].column = cols[k];
        d.axes[k].name = cols[k];
        d.axes[k].factor = factors[k];
    }
    // One blank surface, as in a fresh window.
    d.surfaces.resize(1);
    return d;
}

int surfaces_for_lines(int n) {
    if (n < 0) n = 0;
    // Example: 3 lines give (1 + 1) · (3 − 1 + 1) = 6 surfaces; 0 lines give 1.
    return (n / 2 + 1) * (n - n / 2 + 1);
}

void set_line_count(TernaryDefinition& d, int n) {
    if (n < 0) n = 0;
    // Existing lines and surfaces are replaced by blank ones, not resized.
    d.lines.assign(static_cast<std::size_t>(n), TernaryLine{});
    const int m = surfaces_for_lines(n);
    // zone_count is set to the same value as the surface count.
    d.zone_count = m;
    d.surfaces.assign(static_cast<std::size_t>(m), TernarySurface{});
}

std::vector<std::string> ternary_definition_lines(const TernaryDefinition& d) {
    std::vector<std::string> out;
    auto add = [&](std::string s) { out.push_back(std::move(s)); };
    add("'    Description des zones du diagramme ternaire");
    add("& titre");
    add(d.title);
    add("");
    add("& auteurs");
    add(d.authors);
    add("");
    add("& publication");
    for (const auto& p : d.publication) add(p);
    // "#" ends the publication block, which may have several lines; the title and authors are one
    // line each.
    add("#");
    add("");
    add("' les 3 grandeurs en BAS, à  DROITE et à GAUCHE");
    add("'        elles doivent être en concordance avec le fichier "
        "<colonnes_supplementaires.txt>");
    add("& grandeurs");
    for (const auto& a : d.axes) add(a.column);
    add("");
    add("'    le nom des ces trois grandeurs");
    add("& nom");
    for (const auto& a : d.axes) add(a.name);
    add("");
    add("'    l'indice des ces trois grandeurs 1=mg/L 2=meq/L 3=mmol/L etc...");
    add("& indice");
    for (const auto& a : d.axes) add(a.unit);
    add("");
    add("' facteur multiplicatif");
    add("& facteur");
    for (const auto& a : d.axes) add(a.factor);
    add("");
    add("' diviseur de conversion");
    add("& diviseur");
    for (const auto& a : d.axes) add(a.divisor);
    add("");
    add("'------ le nombre de droites, le nombre de zones, le nombre de surfaces élémentaires");
    add("& nombre");
    // These counts tell the reader how many "& points" and "& surfaces" lines to take.
    add(std::to_string(d.lines.size()));
    add(std::to_string(d.zone_count));
    add(std::to_string(d.surfaces.size()));
    add("");
    add("' --- aspect des droites");
    add("& épaisseur");
    add(d.line_width);
    add("");
    add("& sans échelle");
    add(bool_text(d.without_scale));
    add("& taille");
    add(d.text_size);
    add("");
    add("& tirets");
    add(d.dashed ? "1" : "0");
    add("");
    add("'-------les N couples de points en millièmes pour chaque SEGMENT de droite, valeurs "
        "séparées par une virgule");
    add("& points");
    // Fields are joined by commas, so a field containing a comma would shift the rest when read
    // back; storable_field tests for that.
    for (const auto& l : d.lines) add(l.x1 + "," + l.y1 + "," + l.x2 + "," + l.y2 + "," + l.name);
    add("");
    add("'------- les N surfaces élémentaires, la position par rapport aux droites,le groupe,le "
        "texte et les coordonnées du texte");
    add("'        texte = sigle sur le graphique");
    add("");
    add("& surfaces");
    for (const auto& s : d.surfaces)
        add(s.number + "," + s.signature + "," + s.group + "," + s.text + "," + s.x + "," + s.y);
    add("");
    add("'----------Légende des groupes        ");
    add("& groupes");
    for (const auto& g : d.group_legends)
        if (!trim_view(g).empty()) add(trim(g));
    add("#");
    add("& inverse");
    add(bool_text(d.mirror));
    add("");
    add("'----------position Légende des groupes        ");
    add("& position légende");
    add(d.legend_x);
    add(d.legend_y);
    add("& taille légende");
    add(d.legend_size);
    add("");
    return out;
}

void write_ternary_definition(const std::filesystem::path& path, const TernaryDefinition& d) {
    // Written in Windows-1252 through an atomic write.
    write_cp1252_lines_atomic(path, ternary_definition_lines(d));
}

TernaryDefinition parse_ternary_definition(const std::vector<std::string>& lines,
                                           const TernaryDefinition& base) {
    const KeyedLines f(lines);
    // A fresh definition, so any key absent from the file leaves its field empty. Only the legend
    // position and size fall back to base.
    TernaryDefinition d;
    d.title = f.value("& titre");
    d.authors = f.value("& auteurs");
    d.publication = f.block("& publication");
    for (std::size_t k = 0; k < 3; ++k) {
        d.axes[k].column = f.value("& grandeurs", k + 1);
        d.axes[k].name = f.value("& nom", k + 1);
        d.axes[k].unit = f.value("& indice", k + 1);
        d.axes[k].factor = f.value("& facteur", k + 1);
        d.axes[k].divisor = f.value("& diviseur", k + 1);
    }
    // The counts, not the lines actually present, decide how many point and surface lines are
    // read. Missing lines give empty fields.
    const int n = count_of(f.value("& nombre", 1));
    // zone_count is taken as read, without checking it against the surface count.
    d.zone_count = count_of(f.value("& nombre", 2));
    const int m = count_of(f.value("& nombre", 3));
    d.line_width = f.value("& épaisseur");
    d.without_scale = ascii_lower(trim(f.value("& sans échelle"))) == "true";
    d.text_size = f.value("& taille");
    d.dashed = trim(f.value("& tirets")) == "1";

    d.lines.resize(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
        const auto fields = split(f.value("& points", static_cast<std::size_t>(r) + 1), ',');
        auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };
        TernaryLine& l = d.lines[static_cast<std::size_t>(r)];
        l.x1 = rounded_field(field(0));
        l.y1 = rounded_field(field(1));
        l.x2 = rounded_field(field(2));
        l.y2 = rounded_field(field(3));
        // The name is kept untrimmed, and any text after a fifth comma is dropped.
        l.name = field(4);
    }
    d.surfaces.resize(static_cast<std::size_t>(m));
    for (int r = 0; r < m; ++r) {
        const auto fields = split(f.value("& surfaces", static_cast<std::size_t>(r) + 1), ',');
        auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };
        TernarySurface& s = d.surfaces[static_cast<std::size_t>(r)];
        s.number = rounded_field(field(0));
        s.signature = field(1);
        s.group = rounded_field(field(2));
        s.text = field(3);
        s.x = rounded_field(field(4));
        s.y = rounded_field(field(5));
    }
    for (const auto& g : f.block("& groupes")) d.group_legends.push_back(trim(g));
    d.mirror = ascii_lower(trim(f.value("& inverse"))) == "true";
    auto keep = [](std::string v, const std::string& old) {
        // A blank value keeps the old one.
        return trim_view(v).empty() ? old : v;
    };
    d.legend_x = keep(f.value("& position légende", 1), base.legend_x);
    d.legend_y = keep(f.value("& position légende", 2), base.legend_y);
    d.legend_size = keep(f.value("& taille légende"), base.legend_size);
    return d;
}

TernaryDefinition read_ternary_definition(const std::filesystem::path& path,
                                          const TernaryDefinition& base) {
    // The bytes are decoded to text before being split into lines.
    return parse_ternary_definition(split_lines(decode_user_text(read_file_bytes(path))), base);
}

std::vector<std::string> missing_quantities(const TernaryDefinition& d, const AnalysisTable& t) {
    std::vector<std::string> out;
    for (int k = 0; k < 3; ++k) {
        const std::string& col = d.axes[static_cast<std::size_t>(k)].column;
        // The column name is trimmed for the lookup, but the message shows it untrimmed.
        if (trim_view(col).empty() || t.find_column(trim(col)) < 0)
            out.push_back("grandeur " + std::to_string(k + 1) + " non trouvée <" + col + ">");
    }
    return out;
}

void apply_group_legends(const TernaryDefinition& d, GroupStyleTable& styles) {
    int g = 1;
    for (const auto& text : d.group_legends) {
        // Legends fill group rows from 1 onward and stop at kGroupCount or the last style row.
        // Rows past the list keep their text.
        if (g > kGroupCount || g >= styles.row_count()) break;
        styles.set_cell(g++, GroupStyleTable::kLegendCol, text);
    }
}

std::vector<std::string> group_legends_of(const GroupStyleTable& styles) {
    std::vector<std::string> out;
    for (int g = 1; g <= kGroupCount && g < styles.row_count(); ++g) {
        std::string t = trim(styles.cell(g, GroupStyleTable::kLegendCol));
        // Blank legends are skipped, so the list can be shorter than the number of groups.
        if (!t.empty()) out.push_back(std::move(t));
    }
    return out;
}

void apply_to_geometry(const TernaryDefinition& d, PiperGeometryOptions& g) {
    for (std::size_t k = 0; k < 3; ++k) {
        const TernaryAxis& a = d.axes[k];
        TernaryQuantity& q = g.ternary[k];
        q.column = trim(a.column);
        double v = 0;
        const int unit = file_number(a.unit, v) ? static_cast<int>(std::nearbyint(v)) : 1;
        // Index 2 means meq/L and 3 means mmol/L. Anything else, including unreadable text, means
        // mg/L.
        q.unit = unit == 2 ? TernaryUnit::MeqL : unit == 3 ? TernaryUnit::MmolL : TernaryUnit::MgL;
        q.factor = file_number(a.factor, v) ? v : 1;
        // Unreadable factors become 1 and unreadable divisors 0.
        q.divisor = file_number(a.divisor, v) ? v : 0;
    }
    g.mirror = d.mirror;
}

namespace {

const std::string& surface_field(const TernarySurface& s, SurfaceColumn c) {
    switch (c) {
        case SurfaceColumn::Number:
            return s.number;
        case SurfaceColumn::Signature:
            return s.signature;
        case SurfaceColumn::Group:
            return s.group;
        case SurfaceColumn::Text:
            return s.text;
        case SurfaceColumn::X:
            return s.x;
        default:
            // Every other column, including SurfaceColumn::Y, returns y.
            return s.y;
    }
}

double number_or_zero(const std::string& text) {
    double v = 0;
    return file_number(text, v) ? v : 0;
}

}  // namespace

void sort_surfaces(TernaryDefinition& d, SurfaceColumn column, bool ascending) {
    // Number, Group, X and Y sort by value, and unreadable values count as 0. Signature and Text
    // compare as byte strings.
    const bool numeric = column != SurfaceColumn::Signature && column != SurfaceColumn::Text;
    auto out_of_order = [&](const TernarySurface& a, const TernarySurface& b) {
        const std::string& fa = surface_field(a, column);
        const std::string& fb = surface_field(b, column);
        if (numeric) {
            const double va = number_or_zero(fa), vb = number_or_zero(fb);
            return ascending ? va > vb : va < vb;
        }
        return ascending ? fa > fb : fa < fb;
    };
    auto& rows = d.surfaces;
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(rows.size());
    // A Shell sort with halving gaps: 6 surfaces use gaps 3 then 1. Equal keys may change their
    // relative order.
    for (std::ptrdiff_t gap = n / 2; gap > 0; gap /= 2)
        for (std::ptrdiff_t i = gap; i < n; ++i)
            for (std::ptrdiff_t j = i - gap; j >= 0 && out_of_order(rows[j], rows[j + gap]);
                 j -= gap)
                std::swap(rows[j], rows[j + gap]);
}

bool set_line_end(TernaryDefinition& d, int row, bool second_end, int x, int y) {
    if (row < 0 || row >= static_cast<int>(d.lines.size())) return false;
    TernaryLine& l = d.lines[static_cast<std::size_t>(row)];
    // Mirrored diagrams store 1000 − x: a click at 300 is stored as 700.
    const int lx = d.mirror ? 1000 - x : x;
    (second_end ? l.x2 : l.x1) = std::to_string(lx);
    (second_end ? l.y2 : l.y1) = std::to_string(y);
    return true;
}

// Returns 0 for a row out of range.
int set_zone_text_position(TernaryDefinition& d, int row, int x, int y) {
    if (row < 0 || row >= static_cast<int>(d.surfaces.size())) return 0;
    const std::string group = trim(d.surfaces[static_cast<std::size_t>(row)].group);
    const int lx = d.mirror ? 1000 - x : x;
    int changed = 0;
    // Moves the text of every surface whose trimmed group matches the chosen row's, that row
    // included, and returns how many moved.
    for (TernarySurface& s : d.surfaces)
        if (trim(s.group) == group) {
            s.x = std::to_string(lx);
            s.y = std::to_string(y);
            ++changed;
        }
    return changed;
}

void clear_definition(TernaryDefinition& d) {
    TernaryDefinition fresh;
    // Only the axes survive. Everything else returns to its defaults, with one blank surface.
    fresh.axes = d.axes;
    fresh.surfaces.resize(1);
    d = fresh;
}

bool storable_field(std::string_view text) {
    // Commas separate fields in the file, so text containing one cannot be written back.
    return text.find(',') == std::string_view::npos;
}

TernaryMemory load_ternary_memory(const std::filesystem::path& dir) {
    TernaryMemory m;
    auto one = [&](const char* name) {
        const auto p = dir / name;
        std::error_code ec;
        // A missing file is created empty and read as empty. An error while checking counts as
        // missing.
        if (!std::filesystem::exists(p, ec)) {
            write_cp1252_lines_atomic(p, {});
            return std::string();
        }
        const auto lines = read_cp1252_lines(p);
        // Only the first line is used.
        return lines.empty() ? std::string() : lines.front();
    };
    m.file = one(kMemoryFile);
    m.folder = one(kMemoryFolder);
    return m;
}

void save_ternary_memory(const std::filesystem::path& dir, const TernaryMemory& m) {
    // Each file holds exactly one line.
    write_cp1252_lines_atomic(dir / kMemoryFile, {m.file});
    write_cp1252_lines_atomic(dir / kMemoryFolder, {m.folder});
}

}  // namespace hydrales
