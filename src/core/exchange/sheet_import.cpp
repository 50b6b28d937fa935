/*
 * Turns a sheet grid into an analysis table, either as a fresh import or by appending to an
 * existing table. collect_analyses finds the header row and name column, asking the user when it
 * has to guess them, and lists the sheet rows holding analyses; import_sheet builds a new table
 * from that list, while append_sheet scans on its own and copies a base table before adding rows.
 * Both then hand the row list to SheetColumns, which fills the table one target column at a time
 * and shares the recognition context, the import log and the result's warnings. import_file_sheet
 * picks between the two for each file of a multi-file open, starting the log on the first file and
 * closing it on the last.
 */
#include "core/exchange/sheet_import.h"

#include <algorithm>
#include <charconv>

#include "core/app/program_dir.h"
#include "core/app/user_prompt.h"
#include "core/exchange/import_messages.h"
#include "core/external/process.h"
#include "core/table/cells.h"
#include "core/text/encoding.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

// Header searches and column imports look no further than column 255, however wide the sheet is.
constexpr int kMaxHeaderColumn = 255;
// The row scans end once 91 name cells in a row are header-like, blank ones included, so a run of
// empty rows ends the sheet.
constexpr int kMaxConsecutiveSkips = 91;

bool contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

// The whole trimmed text must be an integer: "12a" and "" both give nullopt, as does a value that
// from_chars reports out of range or a leading plus sign.
std::optional<int> parse_int(std::string_view s) {
    s = trim_view(s);
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// Sum of the codes of the characters that make a column look like names rather than numbers.
long name_score(const SheetGrid& sheet, int first_row, int col) {
    // Reads ten cells from first_row down, that row included; digits, spaces and most punctuation
    // score nothing, so "AB" scores 65+66=131 while "12.5" scores 0.
    std::string joined;
    for (int r = first_row; r <= first_row + 9; ++r) joined += upper_latin(sheet.cell(r, col));
    long score = 0;
    for (unsigned char b : utf8_to_cp1252(joined))
        if (b == '-' || b == '/' || b >= 58) score += b;
    return score;
}

std::string header_row_preview(const SheetGrid& sheet, int row, int last_col) {
    std::string s;
    for (int c = 1; c <= last_col; ++c) s += " - " + sheet.cell(row, c) + "...";
    return s;
}

// The sample name of a row is a header or a block title rather than an analysis.
bool is_header_like(const std::string& upper_name) {
    return upper_name.empty() || upper_name == "BICARBONATES" || upper_name == "CATIONS" ||
           upper_name == "ANIONS" || upper_name.starts_with("NOM") ||
           upper_name.starts_with("SAMPLE") || contains(upper_name, "NAME");
}

}  // namespace

// Splits at the first dash and lets either side be blank: "5-" gives {5, none}, "-20" gives {none,
// 20}. No dash, both sides blank, a non-integer or a value below 1 gives nullopt.
std::optional<std::pair<std::optional<int>, std::optional<int>>> parse_row_range(
    std::string_view text) {
    const std::string_view t = trim_view(text);
    const std::size_t dash = t.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view a = trim_view(t.substr(0, dash)), b = trim_view(t.substr(dash + 1));
    std::pair<std::optional<int>, std::optional<int>> range;
    if (!a.empty() && !(range.first = parse_int(a))) return std::nullopt;
    if (!b.empty() && !(range.second = parse_int(b))) return std::nullopt;
    if (!range.first && !range.second) return std::nullopt;
    if ((range.first && *range.first < 1) || (range.second && *range.second < 1))
        return std::nullopt;
    return range;
}

// Example: start_row 4, first_row 5, last_row 10 gives skip 4, first row 8, limit 5. The scans
// keep up to limit+1 rows, so that is six analyses. With no first_row the window starts at
// start_row; when last_row falls before first_row, limit turns negative and the window falls back
// to fallback_row with the full limit.
RowWindow row_window(const ImportOptions& options, long start_row, long fallback_row) {
    // Long arithmetic and a clamp: a range typed by hand never overflows the row numbers.
    constexpr long kFar = 1L << 30;
    const long skip =
        options.first_row ? std::clamp(static_cast<long>(*options.first_row) - 1, -1L, kFar) : 0;
    long limit = options.last_row
                     ? std::clamp(static_cast<long>(*options.last_row), -kFar, kFar) - 1 - skip
                     : static_cast<long>(kMaxAnalyses);
    long first = start_row + skip;
    if (limit < 0) {
        first = fallback_row;
        limit = kMaxAnalyses;
    }
    return {first, std::min<long>(limit, kMaxAnalyses)};
}

// Prefix match on the upper-cased name, with a leading '-' inverting it: "-ab" drops names
// starting with "AB". An empty filter passes every name.
bool passes_name_filter(std::string_view upper_name, std::string_view filter) {
    if (filter.empty()) return true;
    if (filter[0] == '-') return !upper_name.starts_with(upper_latin(filter.substr(1)));
    return upper_name.starts_with(upper_latin(filter));
}

AnalysisRows collect_analyses(const SheetGrid& sheet, const ImportOptions& options) {
    AnalysisRows out;
    bool skip_row_after_header = false;
    const HeaderPosition name = find_name_header(sheet);
    if (name.found()) {
        const std::string up = upper_latin(name.text);
        // Only a header holding NAME but not NOM needs the user's confirmation; any answer other
        // than 'O' stops the collection.
        if (contains(up, "NAME") && !contains(up, "NOM")) {
            const std::string h = std::to_string(name.row);
            const std::string text =
                " Repérage des intitulés de toutes les colonnes : chercher la cellule contant "
                "NOM ou NAME\n\n    trouvé <" +
                name.text + ">\n" + "vérifier que la ligne des intitulés soit bien en ligne " + h +
                " du fichier XLS\n" + " ligne " + h + " :\n" +
                header_row_preview(sheet, name.row, name.column + 10) + "\n\n" +
                " sinon renommer la cellule <" + name.text +
                "> du fichier source (elle ne plus contenir du tout NOM ou NAME ou nom ou "
                "name...) " +
                "\n\n\n" + " Continuer ? " + "\n";
            if (user_prompt().ask_user("", "ON", text) != 'O') {
                out.stopped = true;
                return out;
            }
        }
        out.header_row = name.row;
        out.name_column = name.column;
    } else {
        // No name header: the magnesium header marks the header row, and the column that
        // looks most like text below it holds the names.
        HeaderPosition mg;
        // Scans column by column, rows 1 to 40 in each, so the leftmost cell containing "MG" wins.
        const int cols = std::min(kMaxHeaderColumn, sheet.column_count());
        const int rows = std::min(40, sheet.row_count());
        for (int c = 1; c <= cols && !mg.found(); ++c)
            for (int r = 1; r <= rows; ++r)
                if (contains(upper_latin(sheet.cell(r, c)), "MG")) {
                    mg = {r, c, sheet.cell(r, c)};
                    break;
                }
        // With neither header found, the result has no rows and is not marked stopped, so the
        // caller decides what to report.
        if (!mg.found()) return out;
        int best_col = 1;
        long best = -1;
        // Only the first 12 columns compete. Scoring starts at the magnesium row itself, and
        // because the comparison is strict, a tie keeps the earlier column.
        for (int c = 1; c <= 12; ++c) {
            const long score = name_score(sheet, mg.row, c);
            if (score > best) best = score, best_col = c;
        }
        const std::string text =
            " La colonne <Noms, Name, Sample> est absente.\n <Mg> semblant être une recherche "
            "pertinente...\n < Mg > a été trouvé en ligne " +
            std::to_string(mg.row) + "\n" + " et le calcul a détecté les <Noms> en colonne " +
            std::to_string(best_col) + "\n" + " Continuer ? " + "\n";
        if (user_prompt().ask_user(" Importation de données ", "ONE", text) != 'O') {
            out.stopped = true;
            return out;
        }
        out.header_row = mg.row;
        out.name_column = best_col;
        // In this fallback case the row just under the magnesium header is never taken as an
        // analysis.
        skip_row_after_header = true;
    }

    const int h = out.header_row;
    // Without an upper bound the scan goes one analysis past the table's limit, so that an
    // oversized sheet is refused rather than cut short.
    const RowWindow window = row_window(options, h + 1, h);
    const long limit = window.limit;
    long r = window.first_row;
    int skipped = 0;
    const int last_row = sheet.row_count();
    // The `<= limit` test lets the loop keep limit+1 rows, which is how import_sheet detects more
    // than kMaxAnalyses.
    for (; static_cast<long>(out.row_map.size()) <= limit && skipped < kMaxConsecutiveSkips &&
           r <= last_row;
         ++r) {
        if (progress().stop_requested()) {
            out.stopped = true;
            return out;
        }
        // Updates the progress text on rows h+1, h+21, h+41 and so on.
        if ((r - h) % 20 == 1) progress().set_text(" L" + std::to_string(r));
        if (skip_row_after_header && r == h + 1) continue;
        const std::string cell = sheet.cell(r, out.name_column);
        const std::string up = upper_latin(trim(cell));
        if (is_header_like(up)) {
            ++skipped;
            continue;
        }
        // A name rejected by the filter neither counts as skipped nor resets the skip count.
        if (!passes_name_filter(up, options.filter)) continue;
        out.row_map.push_back(r);
        out.names.push_back(cell);
        // Each kept row resets the count, so only 91 consecutive header-like rows end the scan.
        skipped = 0;
    }
    return out;
}

// Wraps a group number into 1..30, with k below 1 taken as 1: 30 gives 30, 31 gives 1, 0 gives 1.
int appended_group_number(int k) {
    return ((std::max(k, 1) - 1) % 30) + 1;
}

// Takes the last analysis's Groupe cell plus one, wrapped: "7" gives 8 and "30" gives 1. A missing
// column, an empty table, a blank cell or a non-number gives 1.
int next_append_group(const AnalysisTable& table) {
    const int n = table.analysis_count();
    const int col = table.find_column("Groupe");
    const std::string last = n > 0 && col >= 0 ? table.cell(n, col) : std::string();
    const int x = !trim_view(last).empty() && is_number(last) ? cell_integer(last) + 1 : 1;
    return appended_group_number(x);
}

// An exact, case-sensitive match against the seven headers, so "ca" or "Ca2+" is not a major ion.
bool is_major_ion(std::string_view header) {
    static const std::array<std::string_view, 7> majors = {"HCO3", "Cl", "SO4", "Ca",
                                                           "Mg",   "Na", "K"};
    return std::find(majors.begin(), majors.end(), header) != majors.end();
}

// The file names are listed above the question. Choices 0, 1 and 2 map to the three units in
// button order; any other return gives nullopt.
std::optional<ImportUnit> ask_import_unit(const std::vector<std::string>& file_names) {
    std::string text;
    for (const auto& name : file_names) text += name + "\n";
    text += "\n" + import_message(1107);
    const int choice = user_prompt().choose("", text, {"mg/L", "meq/L", "mmol/L"});
    switch (choice) {
        case 0:
            return ImportUnit::MgPerLitre;
        case 1:
            return ImportUnit::MeqPerLitre;
        case 2:
            return ImportUnit::MmolPerLitre;
        default:
            return std::nullopt;
    }
}

// Returns true only when the user answers 'O' and blocnote opens the synonym file from the program
// directory; a failed open shows blocnote's error text.
bool edit_synonym_file() {
    if (user_prompt().ask_user(import_message(814), "ONE", "\n" + import_message(815)) != 'O')
        return false;
    std::string error;
    if (blocnote(program_dir() / kSynonymFile, &error)) return true;
    user_prompt().show_message(error);
    return false;
}

std::string too_many_analyses_message() {
    // The message quotes kMaxAnalyses + 1, the count at which the scans stop.
    return import_message(974) + std::to_string(kMaxAnalyses + 1) + "\n" + import_message(975);
}

namespace {

// The column import of a full import, holding what every column needs.
class SheetColumns {
  public:
    /// `first_row` is the table row of the first new analysis; an append gives the new rows
    /// `append_group` when the sheet has no "Groupe" column (0 for a full import).
    SheetColumns(const SheetGrid& sheet, const ImportOptions& options, const Settings& settings,
                 const HeaderSynonyms& synonyms, ImportErrorLog& log, SheetImport& result,
                 int first_row = 1, int append_group = 0)
        : first_row_(first_row),
          append_group_(append_group),
          sheet_(sheet),
          options_(options),
          settings_(settings),
          log_(log),
          result_(result),
          table_(result.table),
          rows_(result.rows.row_map),
          h_(result.rows.header_row) {
        // The context is passed to every recognise_header call, so what one header recognition
        // records can affect later ones.
        ctx_.synonyms = &synonyms;
        last_col_ = std::min(kMaxHeaderColumn, sheet.column_count());
        // Flags the context once for the whole import when any header in the row contains
        // "LIBELL".
        for (int c = 1; c <= last_col_; ++c)
            if (contains(upper_latin(sheet.cell(h_, c)), "LIBELL"))
                ctx_.header_row_has_libell = true;
    }

    // Returns the first column from `from` onward whose header cell is recognised as `target`, or
    // -1; because columns are 1-based, callers test `c > 0`.
    int find(std::string_view target, int from = 1) {
        for (int c = from; c <= last_col_; ++c)
            if (recognise_header(sheet_.cell(h_, c), target, ctx_)) return c;
        return -1;
    }

    // Reuses an existing table column, or appends a new one when the header is absent.
    int table_column(const std::string& header) {
        const int col = table_.find_column(header);
        return col >= 0 ? col : table_.append_column(header);
    }

    // On a full import, Groupe keeps only its digits ("G12a" becomes "12"), and a missing column
    // fills every row with "1", Libellé and Date included. On an append, Groupe is normalised and
    // trimmed, a missing Groupe column gives append_group_, and a missing Libellé or Date stays
    // empty.
    void import_text(const std::string& target) {
        const int col = table_column(target);
        const int c = find(target);
        const bool appending = append_group_ > 0;
        for (std::size_t k = 0; k < rows_.size(); ++k) {
            std::string v;
            if (c > 0) {
                v = sheet_.cell(rows_[k], c);
                if (target == "Groupe") {
                    if (appending) {
                        v = trim(normalise_value(v));
                    } else {
                        std::erase_if(v, [](char ch) { return ch < '0' || ch > '9'; });
                    }
                }
            } else if (!appending) {
                v = "1";
            } else if (target == "Groupe") {
                v = std::to_string(append_group_);
            }
            table_.set_cell(first_row_ + static_cast<int>(k), col, std::move(v));
        }
        // Legends are read only on a full import of the whole sheet with a Groupe column:
        // non-blank cells in the 39 rows below the last analysis, at most 30 of them. A last
        // analysis on row 50 means rows 51 to 89 are read.
        if (!appending && target == "Groupe" && c > 0 && !options_.first_row && !rows_.empty()) {
            for (int r = rows_.back() + 1; r <= rows_.back() + 39; ++r) {
                std::string legend = trim(sheet_.cell(r, c));
                if (legend.empty()) continue;
                if (result_.legend_texts.size() >= 30) break;
                result_.legend_texts.push_back(std::move(legend));
            }
        }
    }

    void import_numeric(const std::string& target, bool convert) {
        const int col = table_column(target);
        int c = find(target);
        // Only unconverted columns with a blank first data cell look for a later column that
        // shares the header.
        if (!convert && c > 0 && trim(sheet_.cell(h_ + 1, c)).empty()) {
            // A merged header cell leaves the values under a second header of the same name.
            const int other = find(target, c + 1);
            if (other > 0) c = other;
        }
        // TAC is aligned to width 2 and every other column to width 4.
        const int width = target == "TAC" ? 2 : 4;
        const int group_col = table_.find_column("Groupe");
        // An append always takes the group of an analysis that lacks a major ion.
        const bool keep_groups = append_group_ == 0 && result_.ne_pas_vider_groupe;
        for (std::size_t k = 0; k < rows_.size(); ++k) {
            const int row = first_row_ + static_cast<int>(k);
            std::string v;
            if (c > 0) {
                v = align_value(normalise_value(sheet_.cell(rows_[k], c)), width);
                if (convert) v = to_mg_per_litre(v, target, options_.unit);
            }
            const bool empty = trim_view(v).empty();
            table_.set_cell(row, col, std::move(v));
            // A missing major-ion column leaves every value empty, so every new row loses its
            // group and is logged under its table row number.
            if (convert && empty && is_major_ion(target) && !keep_groups) {
                // An analysis without a major ion cannot be balanced: it leaves its group.
                if (group_col >= 0) table_.set_cell(row, group_col, "");
                log_.add(row, target);
            }
        }
        // Only the first column found beyond n_col_lointaine produces the warning; later ones
        // leave it as it is.
        if (c > settings_.n_col_lointaine && result_.far_column_warning.empty())
            result_.far_column_warning = import_message(891) + trim(sheet_.cell(h_, c)) +
                                         import_message(892) + " " + std::to_string(c) + " " +
                                         import_message(893);
    }

    // Creates the column without filling it, so the new rows keep whatever the table holds there.
    void ensure(const std::string& header) { table_column(header); }

    // Reads the factor kept in the recognition context that find hands to recognise_header.
    double conductivity_factor() const { return ctx_.conductivity_factor; }
    // Called before c25°C is searched so that no factor recorded earlier carries over to it.
    void reset_conductivity_factor() { ctx_.conductivity_factor = 1; }

  private:
    int first_row_;
    int append_group_;
    const SheetGrid& sheet_;
    const ImportOptions& options_;
    const Settings& settings_;
    ImportErrorLog& log_;
    SheetImport& result_;
    AnalysisTable& table_;
    const std::vector<int>& rows_;
    int h_;
    int last_col_ = 0;
    RecognitionContext ctx_;
};

// Drops the first n characters of UTF-8 text.
std::string drop_chars(std::string_view s, int n) {
    // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx), so drop_chars("été x", 2)
    // leaves "é x".
    std::size_t i = 0;
    for (int k = 0; k < n && i < s.size(); ++k) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return std::string(s.substr(i));
}

// Conductivities given in mS/cm are kept in µS/cm.
void scale_conductivity(AnalysisTable& t, int first, int last, double factor) {
    // A factor of 1 or less leaves the cells untouched; blank or non-numeric cells are skipped.
    if (factor <= 1) return;
    const int col = t.find_column("c25°C");
    if (col < 0) return;
    for (int k = first; k <= last; ++k) {
        const std::string& v = t.cell(k, col);
        if (trim_view(v).empty() || !is_number(v)) continue;
        // A value of 1.5 with a factor of 1000 is written as 1500, using the table's decimal
        // separator.
        std::string scaled = format_plain(cell_number(v) * factor);
        std::replace(scaled.begin(), scaled.end(), '.', decimal_separator());
        t.set_cell(k, col, scaled);
    }
}

}  // namespace

SheetImport import_sheet(const SheetGrid& sheet, const ImportOptions& options,
                         const Settings& settings, const ParameterCatalogue& catalogue,
                         const HeaderSynonyms& synonyms, ImportErrorLog& log) {
    SheetImport result;
    result.ne_pas_vider_groupe = settings.ne_pas_vider_groupe;
    progress().set_text(import_message(966));
    result.rows = collect_analyses(sheet, options);
    // A stopped collection returns with no table and the default status.
    if (result.rows.stopped) return result;
    const int n = static_cast<int>(result.rows.row_map.size());
    // This can only happen because the scan keeps one row beyond kMaxAnalyses.
    if (n > kMaxAnalyses) {
        result.status = SheetImport::Status::TooMany;
        result.message = too_many_analyses_message();
        return result;
    }
    // A missing header leaves header_row below 1 and is reported here, as is a header past row
    // 10500.
    if (result.rows.header_row < 1 || result.rows.header_row > 10500) {
        result.status = SheetImport::Status::NoHeader;
        result.message =
            import_message(673) + import_message(976) + std::to_string(options.sheet_index);
        return result;
    }
    // The question is asked only for more than 50 analyses with the flag off; answering 'N' sets
    // the flag, which then keeps groups of analyses lacking a major ion.
    if (n > 50 && !result.ne_pas_vider_groupe) {
        const char answer =
            user_prompt().ask_user(import_message(949) + " " + std::to_string(n), "ON",
                                   import_message(947) + "\r\r" + import_message(948));
        result.ne_pas_vider_groupe = answer == 'N';
    }

    AnalysisTable& t = result.table;
    // Clearing the table and turning off column creation makes only existing or explicitly
    // appended columns receive values.
    t.reset(catalogue);
    t.create_missing_columns = false;
    t.set_analysis_count(n);
    const int col_n = t.find_column("n"), col_nom = t.find_column("Nom");
    for (int k = 1; k <= n; ++k) {
        // Numbers are padded to four places, and names are stored untrimmed as read from the
        // sheet.
        t.set_cell(k, col_n, padFixed(k, 4, 0));
        t.set_cell(k, col_nom, result.rows.names[static_cast<std::size_t>(k - 1)]);
        for (const char* mark : {"XY", "Stat", "Korjinski"}) {
            const int col = t.find_column(mark);
            if (col >= 0) t.set_cell(k, col, "oui");
        }
    }

    // With the default first_row 1 and append_group 0, SheetColumns runs as a full import.
    SheetColumns columns(sheet, options, settings, synonyms, log, result);
    // Groupe must be filled before the numeric columns, because import_numeric clears the Groupe
    // cell of analyses lacking a major ion; importing it afterwards would overwrite those cleared
    // cells.
    for (const char* text : {"Libellé", "Date", "Groupe"}) columns.import_text(text);
    columns.import_numeric("T°C", true);
    columns.import_numeric("pH", false);
    // The reset must come right before c25°C so that the factor used by scale_conductivity is the
    // one recorded for that column.
    columns.reset_conductivity_factor();
    columns.import_numeric("c25°C", false);
    scale_conductivity(t, 1, n, columns.conductivity_factor());
    columns.import_numeric("c25Lab", false);
    const auto& standard = standard_columns();
    // Starts from entry 17 of the standard columns: measured ones are imported with unit
    // conversion, and the others are only created.
    for (std::size_t i = 17; i < standard.size(); ++i) {
        if (i == 72) continue;  // the Ryznar/Langelier block is computed as one cell
        if (standard[i].kind == ColumnKind::Measured) {
            columns.import_numeric(standard[i].header, true);
        } else {
            columns.ensure(standard[i].header);
        }
    }
    for (const auto& extra : catalogue.extras()) columns.import_numeric(extra, true);

    const HeaderPosition place = find_place_header(sheet);
    if (place.found()) {
        // Drops the first six characters of the place cell and then any leading spaces.
        const std::string p = drop_chars(place.text, 6);
        const std::size_t first = p.find_first_not_of(' ');
        result.place = first == std::string::npos ? std::string() : p.substr(first);
    }
    // Called once at the end, after every column has been written.
    t.refresh_cached_columns();
    result.status = SheetImport::Status::Imported;
    return result;
}

// Unlike a full import, this needs a real name header, asks no questions, reads no legends or
// place, and matches the filter as an exact trimmed name.
SheetImport append_sheet(const SheetGrid& sheet, const ImportOptions& options, int group,
                         const AnalysisTable& base, const Settings& settings,
                         const ParameterCatalogue& catalogue, const HeaderSynonyms& synonyms,
                         ImportErrorLog& log) {
    SheetImport result;
    result.ne_pas_vider_groupe = settings.ne_pas_vider_groupe;
    progress().set_text(import_message(966));
    const HeaderPosition name = find_name_header(sheet);
    if (!name.found()) {
        result.status = SheetImport::Status::NoHeader;
        result.message = import_message(673);
        return result;
    }
    AnalysisRows& rows = result.rows;
    rows.header_row = name.row;
    rows.name_column = name.column;
    const int base_n = base.analysis_count();
    // The window starts at the header row itself rather than the row below it.
    const RowWindow window = row_window(options, name.row, name.row);
    const long limit = window.limit;
    long r = window.first_row;
    const std::string filter = trim(options.filter);
    int skipped = 0;
    // The scan goes one analysis past the table's room, so that an oversized sheet is refused.
    for (; r <= sheet.row_count() && skipped < kMaxConsecutiveSkips &&
           static_cast<long>(rows.row_map.size()) <= std::min<long>(kMaxAnalyses - base_n, limit);
         ++r) {
        if (progress().stop_requested()) {
            rows.stopped = true;
            result.status = SheetImport::Status::Stopped;
            return result;
        }
        const std::string cell = sheet.cell(r, name.column);
        const std::string trimmed = trim(cell);
        // Here, unlike collect_analyses, a name rejected by the filter counts towards the skip
        // limit.
        if (is_header_like(upper_latin(trimmed)) || (!filter.empty() && trimmed != filter)) {
            ++skipped;
            continue;
        }
        rows.row_map.push_back(r);
        rows.names.push_back(cell);
    }
    const int added = static_cast<int>(rows.row_map.size());
    if (base_n + added > kMaxAnalyses) {
        result.status = SheetImport::Status::TooMany;
        result.message = too_many_analyses_message();
        return result;
    }

    AnalysisTable& t = result.table;
    // Works on a copy of the base table, so the caller's table is unchanged when the status is not
    // Imported.
    t = base;
    t.create_missing_columns = false;
    t.set_analysis_count(base_n + added);
    // Only n, Nom and XY are set on the new rows, each only where the column exists.
    const int col_n = t.find_column("n"), col_nom = t.find_column("Nom"),
              col_xy = t.find_column("XY");
    for (int k = 1; k <= added; ++k) {
        const int row = base_n + k;
        if (col_n >= 0) t.set_cell(row, col_n, padFixed(row, 4, 0));
        if (col_nom >= 0) t.set_cell(row, col_nom, rows.names[static_cast<std::size_t>(k - 1)]);
        if (col_xy >= 0) t.set_cell(row, col_xy, "oui");
    }

    // The new rows start right after the base analyses, and the group is wrapped into 1..30.
    SheetColumns columns(sheet, options, settings, synonyms, log, result, base_n + 1,
                         appended_group_number(group));
    for (const char* text : {"Libellé", "Date", "Groupe"}) columns.import_text(text);
    static const std::array<const char*, 37> converted = {
        "Ca",  "Mg",  "Na",   "K",       "Fer",  "Fe(II)", "Fe(III)", "Mn",  "Sr",    "Li+",
        "Al",  "NH4", "HCO3", "CO3",     "Cl",   "SO4",    "PO4",     "NO3", "NO2",   "HS-",
        "S2-", "F",   "Br",   "CO2",     "SiO2", "TOC",    "18O",     "13C", "a_C14", "2H",
        "3H",  "T°C", "eH",   "densité", "O2",   "Débit",  "TAC"};
    for (const char* header : converted) columns.import_numeric(header, true);
    columns.import_numeric("pH", false);
    columns.reset_conductivity_factor();
    columns.import_numeric("c25°C", false);
    // Scales only the appended rows, so the base conductivities are never rescaled.
    scale_conductivity(t, base_n + 1, base_n + added, columns.conductivity_factor());
    columns.import_numeric("c25Lab", false);
    for (const auto& extra : catalogue.extras()) columns.import_numeric(extra, true);
    t.refresh_cached_columns();
    result.status = SheetImport::Status::Imported;
    return result;
}

FileImport import_file_sheet(const SheetGrid& sheet, const std::string& file_name, int k, int n,
                             AnalysisTable& table, const ImportOptions& options, Settings& settings,
                             const ParameterCatalogue& catalogue, const HeaderSynonyms& synonyms,
                             ImportErrorLog& log) {
    FileImport out;
    // Only the first file starts a new log, so later files add to it.
    if (k == 1) log.start();
    if (table.analysis_count() == 0) {
        out.sheet = import_sheet(sheet, options, settings, catalogue, synonyms, log);
    } else if (k == 1) {
        const char answer =
            user_prompt().ask_user(import_message(103) + file_name + ">", "ONE",
                                   import_message(104) + "\r\r\r" + import_message(105) + "\r\r\r",
                                   import_message(107), import_message(106));
        if (answer == 'O') {
            out.sheet = import_sheet(sheet, options, settings, catalogue, synonyms, log);
        } else if (answer == 'N') {
            out.sheet = append_sheet(sheet, options, next_append_group(table), table, settings,
                                     catalogue, synonyms, log);
        } else {
            out.sheet.status = SheetImport::Status::Stopped;
        }
    } else {
        // Later files pass their index k, which append_sheet wraps into group 1..30.
        out.sheet = append_sheet(sheet, options, k, table, settings, catalogue, synonyms, log);
    }
    // Only an imported sheet replaces the caller's table and stores the group flag back into the
    // settings.
    if (out.sheet.imported()) {
        table = out.sheet.table;
        settings.ne_pas_vider_groupe = out.sheet.ne_pas_vider_groupe;
    }
    // The log is closed on the last file whatever its outcome.
    if (k == n) out.show_log = log.close();
    return out;
}

}  // namespace hydrales
