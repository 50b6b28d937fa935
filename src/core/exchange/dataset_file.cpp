/*
 * Writes a Dataset as the sectioned dataset file and reads it back, either whole or as analyses
 * appended to a table. dataset_bytes emits its sections in a fixed order, each a header line, a
 * count line and a body, then converts the text to Windows-1252. read_dataset_bytes decodes the
 * bytes, splits them into line views and walks the same sections in the same order with a
 * SectionCursor. A read builds the new table and settings in a separate Dataset and throws any
 * format fault as FormatError, so a failed read leaves the caller's document as it was.
 * append_dataset_bytes instead maps file columns to table columns by header name.
 */
#include "core/exchange/dataset_file.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <system_error>

#include "core/exchange/comma_dialect.h"
#include "core/exchange/dataset_commands.h"
#include "core/table/cells.h"
#include "core/text/encoding.h"
#include "core/text/files.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

namespace sec = dataset_sections;

// kHeaderStart opens the header row of both layouts; kOldLayoutStart, with its Date column, marks
// a first line that is the older layout's header.
constexpr std::string_view kHeaderStart = "n,Nom,Libellé";
constexpr std::string_view kOldLayoutStart = "n,Nom,Libellé,Date";

// A format fault found while reading; turned into the message of a failed ReadResult.
struct FormatError {
    std::string message;
};

// Builds a result that carries only the message; its other fields keep their defaults.
ReadResult failure(std::string message) {
    ReadResult r;
    r.message = std::move(message);
    return r;
}

std::string foreign_file_message(const std::string& name) {
    return "Le fichier " + name + " semble ne pas avoir été créé avec Hydrales " + "\n\r" +
           "en première ligne, il n'y pas <n,Nom,Libellé...(2)";
}

std::string foreign_append_message(const std::string& name) {
    return "Le fichier " + name + " semble ne pas avoir été créé avec Hydrales " + "\n\r" +
           "en première ligne, il n'y pas <n,Nom,Libellé,Groupe...(1)";
}

std::string truncated_message(const std::string& name, std::string_view section, long long need,
                              long long have) {
    // A negative remainder is shown as 0.
    return "Le fichier " + name + " est incomplet : la section \"" + std::string(section) +
           "\" annonce " + std::to_string(need) + " ligne(s), il n'en reste que " +
           std::to_string(std::max(have, 0LL)) + ".\nLe tableau n'a pas été modifié.";
}

std::string too_many_message(const std::string& name, long long count) {
    return "Le fichier " + name + " contient " + std::to_string(count) +
           " analyses ; le tableau en accepte au plus " + std::to_string(kMaxAnalyses) +
           ".\nLe tableau n'a pas été modifié.";
}

// Splits text into line views at CR LF, LF or a lone CR, like split_lines, without copies.
std::vector<std::string_view> line_views(std::string_view text) {
    // For example, a\r\nb\rc\n gives a, b and c, because a final line end adds no empty line,
    // while a\n\nb keeps the empty middle line. The views point into text, which must outlive
    // them.
    std::vector<std::string_view> lines;
    lines.reserve(text.size() / 64 + 16);
    std::size_t start = 0;
    const std::size_t n = text.size();
    const char* p = text.data();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == '\n' || c == '\r') {
            lines.emplace_back(p + start, i - start);
            if (c == '\r' && i + 1 < n && p[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < n) lines.emplace_back(p + start, n - start);
    return lines;
}

// The most columns a file may give the table: far beyond the standard and extra columns, low
// enough that a damaged file cannot ask for millions of cells per row.
constexpr std::size_t kMaxColumns = 4096;

// A full table of 10,496 analyses takes about 10 MB; no dataset comes near this size.
constexpr std::uintmax_t kMaxFileBytes = 512ull * 1024 * 1024;

// Tells whether the lines look like a dataset: the sectioned layout's first line, or the header
// row on the first line (older layout) or on the third (sectioned layout).
bool looks_like_dataset(const std::vector<std::string_view>& lines) {
    // Only the first three lines are looked at, which lets decode_dataset_text test a cut-down
    // text.
    const auto starts_header = [&lines](std::size_t i) {
        return i < lines.size() && lines[i].starts_with(kHeaderStart);
    };
    return starts_header(0) || starts_header(2) ||
           (!lines.empty() && trim_view(lines[0]) == dataset_sections::kData);
}

// The program's files are Windows-1252. A file that does not read as a dataset that way but is
// valid UTF-8 (a modern editor saved it again) is read as UTF-8; the program's own files always
// read the first way, so a written file reads back the same.
std::string decode_dataset_text(std::string_view bytes) {
    std::string text = cp1252_to_utf8(bytes);
    // Only the first three lines matter: cut the text after the third line end.
    std::size_t cut = 0;
    // For example, in L1\r\nL2\nL3\rL4 the cut falls after L3\r, so the tested text is L1 to L3.
    for (int k = 0; k < 3 && cut < text.size(); ++k) {
        cut = text.find_first_of("\r\n", cut);
        if (cut == std::string::npos) {
            cut = text.size();
            break;
        }
        cut += (text[cut] == '\r' && cut + 1 < text.size() && text[cut + 1] == '\n') ? 2 : 1;
    }
    if (looks_like_dataset(line_views(std::string_view(text).substr(0, cut)))) return text;
    std::string_view b = bytes;
    // A UTF-8 byte order mark is dropped both before the test and from the returned text.
    if (b.starts_with("\xEF\xBB\xBF")) b.remove_prefix(3);
    if (is_valid_utf8(b)) return std::string(b);
    // When neither reading fits, the Windows-1252 reading is kept, and read_dataset_bytes then
    // rejects it as foreign.
    return text;
}

// A signed integer line: a leading '-' counts, then only the digits (like cell_integer).
int signed_integer(std::string_view line) {
    const std::string_view t = trim_view(line);
    // For example, " -12 " gives -12.
    if (!t.empty() && t[0] == '-') return -cell_integer(t.substr(1));
    return cell_integer(t);
}

// A line that must hold a plain integer (blanks around it allowed).
std::optional<int> plain_integer(std::string_view line) {
    std::string_view t = trim_view(line);
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    // At most nine digits are read, so the value stays at or below 999,999,999 and fits an int.
    // "+5" gives 5, while "5a", "-" and "" give nullopt.
    if (t.empty() || t.size() > 9) return std::nullopt;
    int v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return negative ? -v : v;
}

char label_letter(std::string_view line) {
    // An empty line gives a blank letter, and a control or non-ASCII first byte gives '?'.
    if (line.empty()) return ' ';
    const auto c = static_cast<unsigned char>(line[0]);
    return (c < 32 || c >= 127) ? '?' : static_cast<char>(c);
}

// Finds the sections of a sectioned file in their written order: each search starts after the
// body of the section found last, so a section placed before it is not found.
class SectionCursor {
  public:
    // The cursor holds references, so the line views and the file name must outlive it.
    SectionCursor(const std::vector<std::string_view>& lines, const std::string& name)
        : lines_(lines), name_(name) {}

    struct Found {
        std::size_t body;  // first body line
        long long count;   // the count line's value
    };

    // The first line from the cursor that begins with the header text (and does not go on
    // into a longer header, so "~PIPER" is not "~PIPER_tableau"); its count line must exist.
    std::optional<Found> find(std::string_view header) const {
        // find never moves the cursor; only take does, so a section that is found but not taken
        // can be found again.
        for (std::size_t i = cursor_; i < lines_.size(); ++i) {
            const std::string_view l = lines_[i];
            if (!l.starts_with(header)) continue;
            if (l.size() > header.size() && l[header.size()] == '_') continue;
            // A header on the last line has no count line, and that aborts the read.
            if (i + 1 >= lines_.size())
                throw FormatError{"Le fichier " + name_ + " est incomplet : la section \"" +
                                  std::string(header) +
                                  "\" n'a pas de ligne de compte.\nLe tableau n'a pas été "
                                  "modifié."};
            // The count goes through cell_integer, so a damaged count line is read leniently; the
            // body starts after the count line.
            return Found{i + 2, cell_integer(lines_[i + 1])};
        }
        return std::nullopt;
    }

    // Checks that the body's lines exist, then moves the cursor past them.
    void take(std::string_view header, const Found& f, long long length) {
        const long long have =
            static_cast<long long>(lines_.size()) - static_cast<long long>(f.body);
        if (length > have) throw FormatError{truncated_message(name_, header, length, have)};
        cursor_ = f.body + static_cast<std::size_t>(length);
    }

    std::string_view line(std::size_t i) const { return lines_[i]; }

  private:
    const std::vector<std::string_view>& lines_;
    const std::string& name_;
    std::size_t cursor_ = 0;
};

// Builds a table from row lines: the widest of the current table, the file's header row and
// its longest data row gives the column count, so no column of the file is lost.
AnalysisTable table_from_rows(const std::vector<std::string_view>& lines, std::size_t first,
                              std::size_t count, const AnalysisTable& current) {
    // Row 0 is the file's header row, because callers pass the header line as the first of the
    // count lines.
    std::vector<std::vector<std::string>> rows(count);
    std::size_t columns = static_cast<std::size_t>(current.column_count());
    for (std::size_t r = 0; r < count; ++r) {
        rows[r].reserve(columns);
        parse_comma_row(lines[first + r], rows[r]);
        // The count starts from the current table's width, so the new table is never narrower than
        // the current one.
        columns = std::max(columns, rows[r].size());
        // The line number in the message is 1-based and counted over the whole file.
        if (columns > kMaxColumns)
            throw FormatError{
                "La ligne " + std::to_string(first + r + 1) + " a " +
                std::to_string(rows[r].size()) + " champs ; le tableau accepte au plus " +
                std::to_string(kMaxColumns) + " colonnes.\nLe tableau n'a pas été modifié."};
    }
    // The current table contributes only its width and fixed_columns; its rows are not carried
    // over.
    AnalysisTable table(ParameterCatalogue{});
    table.assign_rows(std::move(rows), static_cast<int>(columns));
    // From the first dataset read on, a name no header holds becomes a new column.
    table.create_missing_columns = true;
    table.fixed_columns = current.fixed_columns;
    return table;
}

// Rows beyond the grid's row count are skipped, so a grid must be sized first if every row should
// land. The Schoeller and XY grids are filled at their current size.
void fill_grid(TextGrid& grid, SectionCursor& cur, std::size_t body, long long rows) {
    std::vector<std::string> fields;
    for (long long r = 0; r < rows && r < grid.row_count(); ++r) {
        parse_comma_row(cur.line(body + static_cast<std::size_t>(r)), fields);
        grid.fill_row(static_cast<int>(r), fields);
    }
}

void read_label_records(LabelArray& labels, SectionCursor& cur, std::size_t first, long long k) {
    for (long long j = 0; j < k; ++j) {
        // Each record takes six lines: index, point x, point y, label x, label y and letter. A
        // record whose index falls outside 1..kMaxLabelIndex is skipped but still uses its six
        // lines, since b is computed from j; for example, the third record (j = 2) starts at first
        // + 12.
        const std::size_t b = first + static_cast<std::size_t>(6 * j);
        const int index = cell_integer(cur.line(b));
        if (index < 1 || index > kMaxLabelIndex) continue;
        LabelRecord& rec = labels[index];
        rec.point_x = signed_integer(cur.line(b + 1));
        rec.point_y = signed_integer(cur.line(b + 2));
        rec.label_x = signed_integer(cur.line(b + 3));
        rec.label_y = signed_integer(cur.line(b + 4));
        rec.letter = label_letter(cur.line(b + 5));
        rec.moved = true;
    }
}

// The Piper label sections describe every moved label of their sub-diagram: the flags left by
// a previous document are cleared first, so that its labels do not stray onto this one.
void read_piper_labels(std::string_view header, LabelArray& labels, SectionCursor& cur) {
    const auto f = cur.find(header);
    if (!f) return;
    // take runs before the flags are cleared, so a truncated section aborts the read with the
    // array untouched.
    cur.take(header, *f, 6 * f->count);
    labels.clear_moved();
    read_label_records(labels, cur, f->body, f->count);
}

// Reads the sections that follow the data into next, in the order dataset_bytes writes them. next
// already holds copies of the current settings, so an absent section leaves that setting as it
// was. Any FormatError thrown here reaches read_dataset_bytes before move_settings, so the
// document stays unchanged.
void read_other_sections(SectionCursor& cur, const std::string& name, Dataset& next,
                         const Dataset& current, const ReadOptions& options) {
    if (auto f = cur.find(sec::kLegend)) {
        cur.take(sec::kLegend, *f, f->count);
        // Row 1 of the legend decides whether the current table has a legend at all. Without one,
        // the file's legend is taken without asking; otherwise the caller's callback answers, or
        // the user is prompted.
        const bool has_legend = !trim_view(current.legend.legend(1)).empty();
        const bool replace = !has_legend || (options.replace_legend ? options.replace_legend()
                                                                    : ask_replace_legend());
        if (replace) {
            // The legend takes the file's row count, so all of the file's rows are kept.
            next.legend.set_row_count(static_cast<int>(f->count));
            fill_grid(next.legend, cur, f->body, f->count);
        }
    }
    if (auto f = cur.find(sec::kPiper)) {
        cur.take(sec::kPiper, *f, f->count);
        std::string* texts[] = {&next.piper.title, &next.piper.second_title,
                                &next.piper.cation_title, &next.piper.anion_title};
        // Only four title lines are used; any further lines are skipped along with the section.
        for (long long i = 0; i < f->count && i < 4; ++i)
            *texts[i] = std::string(cur.line(f->body + static_cast<std::size_t>(i)));
    }
    if (auto f = cur.find(sec::kPiperTable)) {
        cur.take(sec::kPiperTable, *f, f->count);
        next.piper.styles.set_row_count(static_cast<int>(f->count));
        fill_grid(next.piper.styles, cur, f->body, f->count);
    }
    if (auto f = cur.find(sec::kGroupColours)) {
        // Each group has two lines, fill then border, matching how the colours are written; groups
        // past kGroupCount are skipped over but not stored.
        cur.take(sec::kGroupColours, *f, 2 * f->count);
        for (long long g = 1; g <= f->count && g <= kGroupCount; ++g) {
            const std::size_t b = f->body + static_cast<std::size_t>(2 * (g - 1));
            next.colours.set_fill(static_cast<int>(g), Rgb::from_number(cell_integer(cur.line(b))));
            next.colours.set_border(static_cast<int>(g),
                                    Rgb::from_number(cell_integer(cur.line(b + 1))));
        }
    }
    if (auto f = cur.find(sec::kSchoeller)) {
        cur.take(sec::kSchoeller, *f, f->count);
        if (f->count >= 1) next.schoeller.title = std::string(cur.line(f->body));
    }
    if (auto f = cur.find(sec::kSchoellerTable)) {
        constexpr int kSlots = SchoellerStyleTable::kSlots;
        // The body holds the style grid's count rows, then a text line and a row line for each of
        // the kSlots entries, then the in-use line. For count 3 the entries start at body + 3, and
        // the in-use line is at body + 3 + 2 × kSlots.
        cur.take(sec::kSchoellerTable, *f, f->count + 2 * kSlots + 1);
        fill_grid(next.schoeller.styles, cur, f->body, f->count);
        const std::size_t e = f->body + static_cast<std::size_t>(f->count);
        for (int k = 0; k < kSlots; ++k) {
            auto& entry = next.schoeller.entries[static_cast<std::size_t>(k)];
            entry.text = std::string(cur.line(e + 2 * static_cast<std::size_t>(k)));
            entry.row = cell_integer(cur.line(e + 2 * static_cast<std::size_t>(k) + 1));
        }
        const std::string_view in_use = cur.line(e + 2 * kSlots);
        const auto n = plain_integer(in_use);
        // Unlike the other number lines, this one must be a plain integer; anything else aborts
        // the whole read.
        if (!n)
            throw FormatError{"'" + std::string(in_use) +
                              "' n'est pas une valeur entière correcte (fichier " + name +
                              ", section \"~SCHOELLER_tableau\").\nLe tableau n'a pas été "
                              "modifié."};
        next.schoeller.entries_in_use = *n;
    }
    if (auto f = cur.find(sec::kStiff)) {
        cur.take(sec::kStiff, *f, f->count);
        Rgb* colours[] = {&next.stiff.polygon_border, &next.stiff.polygon_fill, &next.stiff.frames,
                          &next.stiff.names};
        if (f->count >= 1) next.stiff.title = std::string(cur.line(f->body));
        for (long long i = 1; i < f->count && i <= 4; ++i)
            *colours[i - 1] =
                Rgb::from_number(cell_integer(cur.line(f->body + static_cast<std::size_t>(i))));
    }
    if (auto f = cur.find(sec::kStiffTable)) {
        // The section holds two lines per position plus the in-use line. Positions past kPositions
        // are skipped over, and the in-use line is read after all count positions, not after the
        // stored ones.
        cur.take(sec::kStiffTable, *f, 2 * f->count + 1);
        for (long long k = 0; k < f->count && k < StiffSettings::kPositions; ++k) {
            auto& entry = next.stiff.entries[static_cast<std::size_t>(k)];
            entry.text = std::string(cur.line(f->body + static_cast<std::size_t>(2 * k)));
            entry.row = cell_integer(cur.line(f->body + static_cast<std::size_t>(2 * k + 1)));
        }
        next.stiff.entries_in_use =
            cell_integer(cur.line(f->body + static_cast<std::size_t>(2 * f->count)));
    }
    if (auto f = cur.find(sec::kXy)) {
        cur.take(sec::kXy, *f, f->count);
        // Each of the four values is taken only when the count covers it; x_index and y_index may
        // be negative.
        if (f->count >= 1) next.xy.x_title = std::string(cur.line(f->body));
        if (f->count >= 2) next.xy.y_title = std::string(cur.line(f->body + 1));
        if (f->count >= 3) next.xy.x_index = signed_integer(cur.line(f->body + 2));
        if (f->count >= 4) next.xy.y_index = signed_integer(cur.line(f->body + 3));
    }
    // The three XY grids are read in the order they are written, each at the grid's current size.
    TextGrid* xy_grids[] = {&next.xy.axes, &next.xy.styles, &next.xy.lines};
    const char* xy_headers[] = {sec::kXyTable1, sec::kXyTable2, sec::kXyTable3};
    for (int t = 0; t < 3; ++t) {
        if (auto f = cur.find(xy_headers[t])) {
            cur.take(xy_headers[t], *f, f->count);
            fill_grid(*xy_grids[t], cur, f->body, f->count);
        }
    }
    // The three sub-diagrams must come in this order: a section placed before the one read last is
    // not found.
    read_piper_labels(sec::kPiperLabelsAnions, next.labels.piper_anions, cur);
    read_piper_labels(sec::kPiperLabelsDiamond, next.labels.piper_diamond, cur);
    read_piper_labels(sec::kPiperLabelsCations, next.labels.piper_cations, cur);

    // The XY moved flags are cleared for every analysis of the new table before the section is
    // looked for, so they are cleared even when the section is absent or was saved for other
    // variables.
    next.labels.xy.clear_moved(1, next.table.analysis_count());
    if (auto f = cur.find(sec::kXyLabels)) {
        // Two variable lines come before the six-line records.
        cur.take(sec::kXyLabels, *f, 2 + 6 * f->count);
        // Label positions belong to one pair of variables: they are taken only when the file
        // was saved with the variables now chosen.
        if (cur.line(f->body) == xy_variable_item(next.table, next.xy.x_index) &&
            cur.line(f->body + 1) == xy_variable_item(next.table, next.xy.y_index))
            read_label_records(next.labels.xy, cur, f->body + 2, f->count);
    }
}

// The table, the Riverside styles, the undo stack and the modified flag are not copied;
// read_dataset_bytes handles the table, and the rest stays with the document.
void copy_settings(const Dataset& from, Dataset& to) {
    to.legend = from.legend;
    to.colours = from.colours;
    to.piper = from.piper;
    to.schoeller = from.schoeller;
    to.stiff = from.stiff;
    to.xy = from.xy;
    to.labels = from.labels;
}

void move_settings(Dataset& from, Dataset& to) {
    to.legend = std::move(from.legend);
    to.colours = from.colours;
    to.piper = std::move(from.piper);
    to.schoeller = std::move(from.schoeller);
    to.stiff = std::move(from.stiff);
    to.xy = std::move(from.xy);
    to.labels = std::move(from.labels);
}

// Reads the bytes of a whole file, turning every way of failing into a message.
std::optional<std::string> load_bytes(const std::filesystem::path& path, const std::string& name,
                                      ReadResult& result) {
    // The error_code overloads keep the filesystem checks from throwing. An error in exists reads
    // as a missing file, and a failed file_size skips the size limit.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        result = failure(missing_dataset_message(name));
        return std::nullopt;
    }
    if (std::filesystem::is_directory(path, ec)) {
        result = failure("Le fichier <" + name + "> est un dossier, pas un fichier de données.");
        return std::nullopt;
    }
    // A device or a pipe could be read forever; a file far larger than a full table is no
    // dataset either.
    if (!std::filesystem::is_regular_file(path, ec)) {
        result = failure("Le fichier <" + name + "> n'est pas un fichier ordinaire.");
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxFileBytes) {
        result = failure("Le fichier <" + name + "> est trop gros pour un fichier de données (" +
                         std::to_string(size / (1024 * 1024)) + " Mo).");
        return std::nullopt;
    }
    try {
        return read_file_bytes(path);
    } catch (const FileError& e) {
        result = failure("Le fichier <" + name + "> ne peut pas être lu : " + e.reason());
        return std::nullopt;
    }
}

std::string strip_quotes(std::string s) {
    // One leading and one trailing double quote are removed, so a path given as "C:\data.hyd"
    // becomes C:\data.hyd.
    if (!s.empty() && s.front() == '"') s.erase(0, 1);
    if (!s.empty() && s.back() == '"') s.pop_back();
    return s;
}

// Checks shared by the read and the append: an empty or binary file is named as such.
std::optional<std::string> content_problem(std::string_view bytes, const std::string& name) {
    if (bytes.empty()) return "Le fichier <" + name + "> est vide.";
    // A single NUL byte anywhere makes the file count as binary.
    if (std::memchr(bytes.data(), '\0', bytes.size()) != nullptr)
        return "Le fichier <" + name +
               "> n'est pas un fichier texte (il contient des octets "
               "nuls) : ce n'est pas un fichier de données Hydrales.";
    return std::nullopt;
}

void append_text_line(std::string& out, std::string_view text) {
    // CR, LF and NUL become spaces so that one text stays on one line; every line ends with CR LF.
    for (char c : text) out += (c == '\r' || c == '\n' || c == '\0') ? ' ' : c;
    out += "\r\n";
}

void append_integer_line(std::string& out, long long v) {
    out += std::to_string(v);
    out += "\r\n";
}

void append_grid(std::string& out, const char* header, const TextGrid& grid) {
    // A grid section is a header, a row count, then one comma row per grid row, which fill_grid
    // reads back.
    append_text_line(out, header);
    append_integer_line(out, grid.row_count());
    for (int r = 0; r < grid.row_count(); ++r) {
        append_comma_row(out, grid.row(r));
        out += "\r\n";
    }
}

void append_labels(std::string& out, const LabelArray& labels) {
    // Only moved labels are written, in ascending index order.
    for (int i = 1; i <= kMaxLabelIndex; ++i) {
        const LabelRecord& r = labels[i];
        if (!r.moved) continue;
        append_integer_line(out, i);
        append_integer_line(out, r.point_x);
        append_integer_line(out, r.point_y);
        append_integer_line(out, r.label_x);
        append_integer_line(out, r.label_y);
        // A control character is written as a blank, which label_letter reads back as a blank
        // letter.
        const char letter = static_cast<unsigned char>(r.letter) < 32 ? ' ' : r.letter;
        out += letter;
        out += "\r\n";
    }
}

void append_entries(std::string& out, const SelectionEntry* entries, int count) {
    // Each entry takes two lines, text then row, which is the layout the Schoeller and Stiff table
    // sections read back.
    for (int k = 0; k < count; ++k) {
        append_text_line(out, entries[k].text);
        append_integer_line(out, entries[k].row);
    }
}

}  // namespace

std::string missing_dataset_message(const std::string& path) {
    return "Le fichier <" + path + "> " + "\n" +
           " n'existe pas ( problème de plusieurs caractères espace consécutifs ? )" + "\n" +
           "  ->  Tentez l'ouverture par le menu ou les boutons";
}

// Writes the sections in the order read_other_sections expects, since the reader's cursor only
// searches forward. The whole text is built in UTF-8 and converted to Windows-1252 at the end.
std::string dataset_bytes(const Dataset& doc) {
    std::string out;
    // The reservation is an estimate: six bytes per cell plus room for the settings sections.
    out.reserve(static_cast<std::size_t>(doc.table.analysis_count() + 1) *
                    static_cast<std::size_t>(doc.table.column_count()) * 6 +
                16384);
    const AnalysisTable& t = doc.table;
    append_text_line(out, sec::kData);
    // The count includes the header row, so 20 analyses give 21.
    append_integer_line(out, t.analysis_count() + 1);
    // Columns blank from the header down to the last row are left out at the right end: the
    // dialect cannot end a row on an empty field, so they would not come back anyway.
    std::size_t width = 0;
    // Each row is scanned from its end down to the width found so far, so width ends up as the
    // rightmost column that holds text in any row. For example, a header filled to column 5 and
    // one data row filled to column 7 give 7.
    for (int r = 0; r <= t.analysis_count(); ++r) {
        const auto& row = t.row(r);
        for (std::size_t c = row.size(); c > width; --c) {
            if (!row[c - 1].empty()) {
                width = c;
                break;
            }
        }
    }
    for (int r = 0; r <= t.analysis_count(); ++r) {
        const auto& row = t.row(r);
        // A row shorter than the width is written at its own length.
        append_comma_row(out,
                         std::span<const std::string>(row.data(), std::min(width, row.size())));
        out += "\r\n";
    }
    append_grid(out, sec::kLegend, doc.legend);
    // The Piper section always has four title lines.
    append_text_line(out, sec::kPiper);
    append_integer_line(out, 4);
    append_text_line(out, doc.piper.title);
    append_text_line(out, doc.piper.second_title);
    append_text_line(out, doc.piper.cation_title);
    append_text_line(out, doc.piper.anion_title);
    append_grid(out, sec::kPiperTable, doc.piper.styles);
    append_text_line(out, sec::kGroupColours);
    append_integer_line(out, kGroupCount);
    for (int g = 1; g <= kGroupCount; ++g) {
        append_integer_line(out, doc.colours.fill(g).to_number());
        append_integer_line(out, doc.colours.border(g).to_number());
    }
    append_text_line(out, sec::kSchoeller);
    append_integer_line(out, 1);
    append_text_line(out, doc.schoeller.title);
    append_grid(out, sec::kSchoellerTable, doc.schoeller.styles);
    // The entries and the in-use line follow the grid rows without being counted; the reader adds
    // 2 × kSlots + 1 lines to the grid's count.
    append_entries(out, doc.schoeller.entries.data(), SchoellerStyleTable::kSlots);
    append_integer_line(out, doc.schoeller.entries_in_use);
    append_text_line(out, sec::kStiff);
    // Five lines: the title and four colours.
    append_integer_line(out, 5);
    append_text_line(out, doc.stiff.title);
    for (Rgb c :
         {doc.stiff.polygon_border, doc.stiff.polygon_fill, doc.stiff.frames, doc.stiff.names})
        append_integer_line(out, c.to_number());
    append_text_line(out, sec::kStiffTable);
    // The count is the number of positions; the reader adds the in-use line after their 2 ×
    // kPositions lines.
    append_integer_line(out, StiffSettings::kPositions);
    append_entries(out, doc.stiff.entries.data(), StiffSettings::kPositions);
    append_integer_line(out, doc.stiff.entries_in_use);
    append_text_line(out, sec::kXy);
    append_integer_line(out, 4);
    append_text_line(out, doc.xy.x_title);
    append_text_line(out, doc.xy.y_title);
    append_integer_line(out, doc.xy.x_index);
    append_integer_line(out, doc.xy.y_index);
    append_grid(out, sec::kXyTable1, doc.xy.axes);
    append_grid(out, sec::kXyTable2, doc.xy.styles);
    append_grid(out, sec::kXyTable3, doc.xy.lines);
    const std::pair<const char*, const LabelArray*> piper[] = {
        {sec::kPiperLabelsAnions, &doc.labels.piper_anions},
        {sec::kPiperLabelsDiamond, &doc.labels.piper_diamond},
        {sec::kPiperLabelsCations, &doc.labels.piper_cations}};
    for (const auto& [header, labels] : piper) {
        append_text_line(out, header);
        // The count comes from moved_count and must match the records append_labels writes, since
        // the reader takes six lines for each counted record.
        append_integer_line(out, labels->moved_count());
        append_labels(out, *labels);
    }
    append_text_line(out, sec::kXyLabels);
    append_integer_line(out, doc.labels.xy.moved_count());
    // The two variable items let the reader keep these positions only when the same variables are
    // chosen.
    append_text_line(out, xy_variable_item(t, doc.xy.x_index));
    append_text_line(out, xy_variable_item(t, doc.xy.y_index));
    append_labels(out, doc.labels.xy);
    append_text_line(out, sec::kEnd);
    return utf8_to_cp1252(out);
}

void write_dataset(const std::filesystem::path& path, const Dataset& doc) {
    write_file_atomic(path, dataset_bytes(doc));
}

ReadResult read_dataset(const std::filesystem::path& path, Dataset& doc, ReadMode mode,
                        const ReadOptions& options) {
    // Surrounding quotes are dropped from the path, which then serves both as the name in messages
    // and as the path that is read.
    const std::string name = strip_quotes(path.string());
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // .TXT or .CSV anywhere in the upper-case name sends the file to the text import instead,
    // flagged by needs_text_import.
    if (upper.find(".TXT") != std::string::npos || upper.find(".CSV") != std::string::npos) {
        ReadResult r = failure("Le fichier <" + name +
                               "> est un fichier texte : il se lit par "
                               "l'importation de texte.");
        r.needs_text_import = true;
        return r;
    }
    ReadResult result;
    const auto bytes = load_bytes(name, name, result);
    if (!bytes) return result;
    return read_dataset_bytes(*bytes, name, doc, mode, options);
}

ReadResult read_dataset_bytes(std::string_view bytes, const std::string& name, Dataset& doc,
                              ReadMode mode, const ReadOptions& options) {
    // Empty or binary input is refused before any decoding.
    if (auto problem = content_problem(bytes, name)) return failure(*problem);
    const std::string text = decode_dataset_text(bytes);
    const std::vector<std::string_view> lines = line_views(text);
    if (!looks_like_dataset(lines)) return failure(foreign_file_message(name));

    try {
        if (lines[0].starts_with(kOldLayoutStart)) {
            // The older layout: the header row and the analysis rows up to a line "~".
            std::size_t q = 1;
            while (q < lines.size() && lines[q] != "~") ++q;
            // The limit is checked before any row is parsed.
            if (static_cast<long long>(q) - 1 > kMaxAnalyses)
                return failure(too_many_message(name, static_cast<long long>(q) - 1));
            doc.table = table_from_rows(lines, 0, q, doc.table);
            return ReadResult{true, false, {}};
        }

        SectionCursor cur(lines, name);
        // The data section is searched first, so sections placed before it are never seen.
        const auto data = cur.find(sec::kData);
        if (!data)
            return failure("Le fichier " + name +
                           " n'a pas de section \"~DONNEES\" : aucune "
                           "analyse n'a été lue.\nLe tableau n'a pas été modifié.");
        // A count below 1 leaves no header row.
        if (data->count < 1)
            return failure("Le fichier " + name +
                           " est incomplet : la section \"~DONNEES\" "
                           "n'a pas de ligne d'en-tête.\nLe tableau n'a pas été modifié.");
        cur.take(sec::kData, *data, data->count);
        // The count includes the header row, so count - 1 is the number of analyses; a truncated
        // section has already failed in take.
        if (data->count - 1 > kMaxAnalyses) return failure(too_many_message(name, data->count - 1));

        // The new table and settings are built in next, and doc changes only once everything has
        // been read.
        Dataset next(ParameterCatalogue{});
        next.table =
            table_from_rows(lines, data->body, static_cast<std::size_t>(data->count), doc.table);
        // Only a complete read brings in the settings: the current settings are copied into next,
        // overwritten by whichever sections the file has, then moved back. Otherwise only the
        // table is replaced.
        if (mode == ReadMode::Complete) {
            copy_settings(doc, next);
            read_other_sections(cur, name, next, doc, options);
            move_settings(next, doc);
        }
        doc.table = std::move(next.table);
    } catch (const FormatError& e) {
        return failure(e.message);
    }
    return ReadResult{true, false, {}};
}

ReadResult append_dataset(const std::filesystem::path& path, AnalysisTable& table) {
    const std::string name = strip_quotes(path.string());
    ReadResult result;
    const auto bytes = load_bytes(name, name, result);
    if (!bytes) return result;
    return append_dataset_bytes(*bytes, name, table);
}

// Adds the file's analyses after those of the table and keeps the table's columns. Each column
// takes the file field with the same header, ignoring case, and the n column is renumbered.
ReadResult append_dataset_bytes(std::string_view bytes, const std::string& name,
                                AnalysisTable& table) {
    if (auto problem = content_problem(bytes, name)) return failure(*problem);
    const std::string text = decode_dataset_text(bytes);
    const std::vector<std::string_view> lines = line_views(text);

    std::size_t header_line = 0, first = 0, end = 0;
    if (!lines.empty() && lines[0].find(kHeaderStart) != std::string_view::npos) {
        header_line = 0;
        first = 1;
        end = first;
        while (end < lines.size() && lines[end] != "~") ++end;
    } else if (!lines.empty() && trim_view(lines[0]) == sec::kData && lines.size() >= 3) {
        const long long count = cell_integer(lines[1]);
        const long long have = static_cast<long long>(lines.size()) - 2;
        // A count below 1 is reported as needing one line.
        if (count < 1 || count > have)
            return failure(truncated_message(name, sec::kData, std::max(count, 1LL), have));
        header_line = 2;
        first = 3;
        end = 2 + static_cast<std::size_t>(count);
    } else {
        return failure(foreign_append_message(name));
    }

    std::vector<std::string_view> rows;
    // Blank lines and "~" lines are not analyses.
    for (std::size_t i = first; i < end; ++i)
        if (!trim_view(lines[i]).empty() && lines[i] != "~") rows.push_back(lines[i]);
    const long long total =
        static_cast<long long>(table.analysis_count()) + static_cast<long long>(rows.size());
    // The limit is checked before the table changes.
    if (total > kMaxAnalyses)
        return failure("Ajout impossible : le tableau compterait " + std::to_string(total) +
                       " analyses, au-delà de la limite de " + std::to_string(kMaxAnalyses) +
                       ".\nLe tableau n'a pas été modifié.");

    // Where each table column finds its value in the file's rows (−1: not in the file).
    const std::vector<std::string> names = parse_comma_row(lines[header_line]);
    // Column 0 is never matched because the loop starts at 1. The first file field with a matching
    // header wins, and a table column with a blank header takes nothing.
    std::vector<int> source(static_cast<std::size_t>(table.column_count()), -1);
    for (int c = 1; c < table.column_count(); ++c) {
        const std::string_view h = trim_view(table.header(c));
        if (h.empty()) continue;
        for (std::size_t k = 0; k < names.size(); ++k) {
            if (equals_ignore_case(trim_view(names[k]), h)) {
                source[static_cast<std::size_t>(c)] = static_cast<int>(k);
                break;
            }
        }
    }
    // A negative result from find_column falls back to column 0.
    const int n_col = std::max(table.find_column("n"), 0);
    int n = table.analysis_count();
    // The table grows before the new rows are written into it.
    table.set_analysis_count(static_cast<int>(total));
    std::vector<std::string> fields;
    for (std::string_view line : rows) {
        ++n;
        parse_comma_row(line, fields);
        auto& row = table.row(n);
        // Each row is cleared first, so columns missing from the file end up empty.
        std::fill(row.begin(), row.end(), std::string{});
        for (int c = 1; c < table.column_count(); ++c) {
            const int k = source[static_cast<std::size_t>(c)];
            if (k >= 0 && k < static_cast<int>(fields.size()))
                row[static_cast<std::size_t>(c)] = fields[static_cast<std::size_t>(k)];
        }
        // The n column gets the analysis's position in the table, so rows appended after 12
        // analyses are numbered from 13 on.
        row[static_cast<std::size_t>(n_col)] = format_analysis_number(n);
    }
    table.refresh_cached_columns();
    return ReadResult{true, false, {}};
}

}  // namespace hydrales
