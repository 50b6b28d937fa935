/*
 * Reads delimited text into a MemorySheet and turns it into a new analysis table.
 * import_text_bytes drives the flow: read_text_sheet decodes the bytes, picks the separators and
 * sets the "#unit=" line apart. The header is the first line naming a sample key with at least two
 * fields, and it yields the name column; the "LIEU" text above it and the analysis rows below it
 * follow. Each standard and extra column name is then matched against the header keys, each header
 * field serving at most one target. Values are normalised and converted from the file's unit.
 * import_text reads the file, and import_text_into replaces the caller's table only on success.
 */
#include "core/exchange/text_import.h"

#include <algorithm>

#include "core/app/user_prompt.h"
#include "core/exchange/import_messages.h"
#include "core/table/cells.h"
#include "core/text/encoding.h"
#include "core/text/files.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

constexpr std::string_view kUnitKey = "#unit=";

bool contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

// Callers pass upper-cased text; the match is on substrings, so "NOMBRE" counts as holding "NOM".
bool holds_name_key(std::string_view upper) {
    return contains(upper, "NOM") || contains(upper, "NAME") || contains(upper, "SAMPLE");
}

// Columns whose cells are free text: they keep the file's text as it is.
bool is_text_column(std::string_view name) {
    // Names are compared exactly, after the header has been matched to one of
    // text_import_columns().
    return name == "n" || name == "Libellé" || name == "Date" || name == "Groupe";
}

std::string joined_row(const SheetGrid& grid, int row) {
    std::string s;
    for (int c = 1; c <= grid.column_count(); ++c) {
        if (c > 1) s += '\t';
        s += grid.cell(row, c);
    }
    while (!s.empty() && s.back() == '\t') s.pop_back();
    return s;
}

// Replaces control characters so that a message never carries raw bytes of a broken file.
std::string printable(std::string_view s, std::size_t max_chars = 120) {
    std::string out;
    for (char c : s) {
        // The limit is checked before each character, so a 121-character line gives its first 120
        // followed by "...", while a 120-character line gets no ellipsis.
        if (out.size() >= max_chars) {
            out += "...";
            break;
        }
        out += (static_cast<unsigned char>(c) < 32 && c != '\t') ? '?' : c;
    }
    return out;
}

std::string no_header_message(const std::string& name, const std::string& line, int lines_read) {
    return import_message(982) + " " + name + "\r" + import_message(983) + "\n" + "<" +
           printable(line) + ">  sur " + std::to_string(lines_read) + "  " + import_message(392) +
           import_message(983);
}

}  // namespace

// Example with ";": `a;"b;c";d` gives a, b;c and d. A quote opens a field only when what precedes
// it is blank, so `5"` keeps its quote. Text after a closing quote is appended, so `"ab"cd` gives
// abcd. A trailing separator adds an empty last field.
std::vector<std::string> split_text_fields(std::string_view line, std::string_view separators) {
    std::vector<std::string> fields;
    std::string cur;
    bool in_quotes = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (in_quotes) {
            if (c != '"') {
                cur += c;
            } else if (i + 1 < line.size() && line[i + 1] == '"') {
                cur += '"';
                ++i;
            } else {
                in_quotes = false;
            }
        } else if (separators.find(c) != std::string_view::npos) {
            fields.push_back(std::move(cur));
            cur.clear();
        } else if (c == '"' && trim_view(cur).empty()) {
            // A quoted field: separators inside it are text.
            cur.clear();
            in_quotes = true;
        } else {
            cur += c;
        }
    }
    fields.push_back(std::move(cur));
    return fields;
}

TextSheet read_text_sheet(std::string_view bytes) {
    TextSheet sheet;
    // NUL bytes are looked for in the raw bytes, before decoding can change them.
    sheet.binary = bytes.find('\0') != std::string_view::npos;
    const std::vector<std::string> lines = split_lines(decode_user_text(bytes));
    sheet.separators = "\t;";
    // The first sample-name line that holds a tab, ';' or ',' decides the separators; a name line
    // without any of them lets the search go on, and with no deciding line tab and ';' stay.
    for (const auto& line : lines) {
        if (line.starts_with(kUnitKey)) continue;
        if (!holds_name_key(upper_latin(line))) continue;
        if (line.find('\t') != std::string::npos || line.find(';') != std::string::npos) break;
        if (line.find(',') != std::string::npos) {
            sheet.separators = ",";
            break;
        }
    }
    for (const auto& line : lines) {
        if (line.starts_with(kUnitKey)) {
            if (!sheet.unit_text) sheet.unit_text = trim(line.substr(kUnitKey.size()));
            // An empty row stands in for the "#unit=" line, so grid rows keep the file's line
            // numbers; only the first such line's value is kept.
            sheet.grid.add_row({});
            continue;
        }
        sheet.grid.add_row(split_text_fields(line, sheet.separators));
    }
    return sheet;
}

// Example: " < 1,5 " becomes "<" followed by the normalised "1,5". "12 mg" holds a space and "E"
// holds no digit, so both come back trimmed and unchanged.
std::string text_field_value(std::string_view field) {
    std::string s = trim(field);
    std::string prefix;
    if (!s.empty() && s[0] == '<') {
        prefix = "<";
        s = trim(std::string_view(s).substr(1));
    }
    const bool numeric =
        std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        std::all_of(s.begin(), s.end(), [](char c) {
            return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '+' || c == '-' ||
                   c == 'E' || c == 'e';
        });
    if (!numeric) return prefix + s;
    return prefix + trim(normalise_value(s));
}

const std::vector<std::string>& text_import_columns() {
    // The order matters: targets claim header fields in this order, and an earlier target takes a
    // field before a later one with the same key.
    static const std::vector<std::string> names = {
        "n",      "Cations", "Anions", "Libellé", "TDS",     "Date", "Groupe", "T°C",
        "pH",     "c25°C",   "c25Lab", "Ca",      "Mg",      "Na",   "K",      "Fer",
        "Fe(II)", "Fe(III)", "Mn",     "Sr",      "Li+",     "Al",   "NH4",    "HCO3",
        "CO3",    "Cl",      "SO4",    "PO4",     "NO3",     "NO2",  "HS-",    "S2-",
        "F",      "Br",      "CO2",    "SiO2",    "H4SiO4",  "TOC",  "18O",    "13C",
        "a_C14",  "2H",      "3H",     "eH",      "densité", "O2",   "Débit",  "TAC"};
    return names;
}

TextImport import_text_bytes(std::string_view bytes, const std::string& name,
                             const ImportOptions& options, const ParameterCatalogue& catalogue,
                             const HeaderSynonyms& synonyms) {
    TextImport res;
    res.unit = options.unit;
    const TextSheet sheet = read_text_sheet(bytes);
    // A file of only whitespace, or of nothing but a UTF-8 byte-order mark, is empty; the checks
    // run in order: empty, binary, then unknown unit.
    if (trim_view(bytes).empty() || bytes == "\xEF\xBB\xBF") {
        res.message = "Le fichier <" + name + "> est vide : rien n'a été importé.";
        return res;
    }
    if (sheet.binary) {
        res.message = "Le fichier <" + name +
                      "> n'est pas un fichier texte (il contient des octets nuls) : rien n'a "
                      "été importé.";
        return res;
    }
    if (sheet.unit_text) {
        const auto unit = import_unit_from_text(*sheet.unit_text);
        if (!unit) {
            res.message = "Le fichier <" + name +
                          "> annonce une unité inconnue : #unit=" + printable(*sheet.unit_text) +
                          "\n(unités reconnues : mg/L, meq/L, mmol/L) : rien n'a été importé.";
            return res;
        }
        // A "#unit=" line overrides the chosen unit; an unknown one refuses the whole file.
        res.unit = *unit;
    }

    const MemorySheet& grid = sheet.grid;
    const int rows = grid.row_count();
    int h = -1;
    int single_field_header = -1;
    // Example: a lone "Nom du laboratoire : X" line is remembered as single_field_header and
    // skipped, and the search goes on to a line with two or more non-empty cells.
    for (int r = 1; r <= rows && h < 0; ++r) {
        if (!holds_name_key(upper_latin(joined_row(grid, r)))) continue;
        // A title line such as "Nom du laboratoire : ..." holds the word but no columns.
        const auto& cells = grid.rows()[static_cast<std::size_t>(r - 1)];
        if (std::count_if(cells.begin(), cells.end(),
                          [](const std::string& c) { return !trim_view(c).empty(); }) >= 2) {
            h = r;
        } else if (single_field_header < 0) {
            single_field_header = r;
        }
    }
    if (h < 0) {
        // Without any candidate the message shows the last line of the file.
        const int shown = single_field_header > 0 ? single_field_header : rows;
        res.message = no_header_message(name, shown > 0 ? joined_row(grid, shown) : "", rows);
        return res;
    }

    // The header fields, read the same way as the names searched among them.
    const auto& header_cells = grid.rows()[static_cast<std::size_t>(h - 1)];
    std::vector<std::string> keys;
    std::vector<bool> used(header_cells.size(), false);
    // Header fields go through the same header_key and synonyms as the targets below, so a synonym
    // matches its standard name.
    for (const auto& cell : header_cells) keys.push_back(header_key(repair_utf8(cell), synonyms));
    const std::string upper_header = upper_latin(joined_row(grid, h));
    // SAMPLE wins over NAME and NAME over NOM, so a header holding both "Sample" and "Nom" takes
    // its name from the "Sample" field.
    const char* name_key = contains(upper_header, "SAMPLE") ? "SAMPLE"
                           : contains(upper_header, "NAME") ? "NAME"
                                                            : "NOM";
    std::size_t name_field = 0;
    while (name_field + 1 < header_cells.size() &&
           !contains(upper_latin(header_cells[name_field]), name_key))
        ++name_field;
    // The name field is marked used so that no target column can take it.
    used[name_field] = true;
    const int name_col = static_cast<int>(name_field) + 1;

    res.place = "Lieu :";
    // Only lines above the header are searched and the first one holding "LIEU" wins: "Lieu
    // :\tSource X" gives "Source X" once the tab is a space and the leading spaces and colons are
    // skipped.
    for (int r = 1; r < h; ++r) {
        const std::string line = joined_row(grid, r);
        const std::string up = upper_latin(line);
        const std::size_t at = up.find("LIEU");
        if (at == std::string::npos) continue;
        std::string rest = line.substr(at + 4);
        std::replace(rest.begin(), rest.end(), '\t', ' ');
        const std::size_t start = rest.find_first_not_of(" :");
        res.place = start == std::string::npos ? std::string() : trim(rest.substr(start));
        break;
    }

    // The analysis lines: a non-empty name field, within the chosen rows, through the filter.
    std::vector<int> row_map;
    std::vector<std::string> names;
    // Both start and fallback are the line after the header, so a "B" before "A" scans from there
    // without bound.
    const RowWindow window = row_window(options, h + 1, h + 1);
    const long limit = window.limit;
    long r = window.first_row;
    // The scan goes on while the count is at most min(kMaxAnalyses, limit), so up to kMaxAnalyses
    // + 1 names can be collected; that extra one is what lets the check below refuse an oversized
    // file. Blank and filtered names are not counted.
    for (; r <= rows && static_cast<long>(row_map.size()) <= std::min<long>(kMaxAnalyses, limit);
         ++r) {
        if (progress().stop_requested()) {
            // Stopped carries no message, so import_text_into shows nothing.
            res.status = TextImport::Status::Stopped;
            return res;
        }
        std::string sample = trim(grid.cell(r, name_col));
        if (sample.empty() || !passes_name_filter(upper_latin(sample), options.filter)) continue;
        row_map.push_back(r);
        names.push_back(std::move(sample));
    }
    const int n = static_cast<int>(row_map.size());
    if (n > kMaxAnalyses) {
        res.message = too_many_analyses_message();
        return res;
    }

    AnalysisTable& t = res.table;
    t.reset(catalogue);
    t.create_missing_columns = true;
    t.set_analysis_count(n);
    const int nom = t.column_index("Nom");
    for (int k = 1; k <= n; ++k) t.set_cell(k, nom, names[static_cast<std::size_t>(k - 1)]);

    std::vector<std::string> targets = text_import_columns();
    for (const auto& extra : catalogue.extras()) targets.push_back(extra);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const std::string& target = targets[i];
        progress().set_text(std::to_string(i + 1) + "/48 " + target);
        if (progress().stop_requested()) {
            res.status = TextImport::Status::Stopped;
            return res;
        }
        const std::string key = header_key(target, synonyms);
        std::size_t f = 0;
        while (f < keys.size() && (used[f] || keys[f] != key)) ++f;
        if (f == keys.size()) {
            // A missing "n" gives each analysis its number k through padFixed, and a missing
            // "Groupe" puts every analysis in group 1. Other missing columns are left as reset set
            // them.
            if (target == "n" || target == "Groupe") {
                const int col = t.column_index(target);
                for (int k = 1; k <= n; ++k)
                    t.set_cell(k, col, target == "n" ? padFixed(k, 4, 0) : std::string("1"));
            }
            continue;
        }
        used[f] = true;
        const int col = t.column_index(target);
        const int width = target == "TAC" ? 2 : 4;
        for (int k = 1; k <= n; ++k) {
            const std::string raw =
                trim(grid.cell(row_map[static_cast<std::size_t>(k - 1)], static_cast<int>(f) + 1));
            std::string v;
            // Text columns and empty cells are copied trimmed; any other value goes through
            // text_field_value, then align_value, then conversion from the file's unit.
            if (is_text_column(target) || raw.empty()) {
                v = raw;
            } else {
                v = to_mg_per_litre(align_value(text_field_value(raw), width), target, res.unit);
            }
            t.set_cell(k, col, std::move(v));
        }
    }
    // Cached columns are refreshed once, after every cell is set.
    t.refresh_cached_columns();
    res.status = TextImport::Status::Imported;
    return res;
}

TextImport import_text(const std::filesystem::path& path, const ImportOptions& options,
                       const ParameterCatalogue& catalogue, const HeaderSynonyms& synonyms) {
    std::string bytes;
    try {
        bytes = read_file_bytes(path);
    } catch (const FileError& e) {
        TextImport res;
        res.message = e.what();
        return res;
    }
    return import_text_bytes(bytes, path.string(), options, catalogue, synonyms);
}

bool import_text_into(AnalysisTable& table, const std::filesystem::path& path,
                      const ImportOptions& options, const ParameterCatalogue& catalogue,
                      const HeaderSynonyms& synonyms, std::string* place) {
    TextImport res = import_text(path, options, catalogue, synonyms);
    if (!res.imported()) {
        // A stopped import has an empty message, so no box is shown for it.
        if (!res.message.empty()) user_prompt().show_message(res.message);
        return false;
    }
    table = std::move(res.table);
    if (place) *place = std::move(res.place);
    return true;
}

}  // namespace hydrales
