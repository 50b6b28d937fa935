/*
 * Adds the analyses of one spreadsheet sheet to the analysis table, or, through import_file,
 * replaces the table with them. append_sheet first gathers the rows whose name cell looks like an
 * analysis and refuses the sheet when they would not fit. It then fills a copy of the table column
 * by column and swaps it in at the end. import_file opens the workbook, chooses between replacing
 * and appending, and runs the error log across a batch: started at file 1, closed at file n.
 */
#include "core/exchange/sheet_append.h"

#include <algorithm>

#include "core/app/user_prompt.h"
#include "core/exchange/import_messages.h"
#include "core/exchange/workbook_file.h"
#include "core/external/process.h"
#include "core/table/cells.h"
#include "core/text/files.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

constexpr int kLastHeaderColumn = 255;
constexpr int kMaxSkippedRows = 91;

// Takes the trimmed, upper-cased name cell; an empty cell counts too, so blank rows are skipped
// the same way as repeated header lines.
bool header_like(const std::string& upper) {
    return upper.empty() || upper == "BICARBONATES" || upper == "CATIONS" || upper == "ANIONS" ||
           upper.starts_with("NOM") || upper.starts_with("SAMPLE") ||
           upper.find("NAME") != std::string::npos;
}

/// The columns an append reads with unit conversion, in order (the ion block by parts, then the
/// other measured inputs).
const std::vector<std::string>& converted_columns() {
    static const std::vector<std::string> cols = {
        "Ca",  "Mg",  "Na",   "K",       "Fer",  "Fe(II)", "Fe(III)", "Mn",  "Sr",    "Li+",
        "Al",  "NH4", "HCO3", "CO3",     "Cl",   "SO4",    "PO4",     "NO3", "NO2",   "HS-",
        "S2-", "F",   "Br",   "CO2",     "SiO2", "TOC",    "18O",     "13C", "a_C14", "2H",
        "3H",  "T°C", "eH",   "densité", "O2",   "Débit",  "TAC"};
    return cols;
}

}  // namespace

int next_append_group(std::string_view last_group) {
    const std::string_view g = trim_view(last_group);
    // Only a plain run of fewer than nine digits is read, which keeps std::stoi from overflowing.
    // "7" gives appended_group_number(8), while "", "A" or "3b" give group 1.
    const bool number = !g.empty() && std::all_of(g.begin(), g.end(), [](char c) {
        return c >= '0' && c <= '9';
    }) && g.size() < 9;
    // Groups run 1..30: the group after 30 is 1 again, never 0 (no group).
    return number ? appended_group_number(std::stoi(std::string(g)) + 1) : 1;
}

SheetAppend append_sheet(AnalysisTable& table, const SheetGrid& sheet, int group,
                         const ImportOptions& options, const ParameterCatalogue& catalogue,
                         const HeaderSynonyms& synonyms, ImportErrorLog& log) {
    SheetAppend result;
    const HeaderPosition name = find_name_header(sheet);
    if (!name.found()) {
        result.message = import_message(673);
        return result;
    }
    const int h = name.row, c = name.column;
    // Rows count from the name header row. With first_row 3 and last_row 10, skip is 2, the scan
    // starts two rows below the header, and limit is 10 - 1 - 2 = 7.
    const int skip = options.first_row ? *options.first_row - 1 : 0;
    int limit = (options.last_row ? *options.last_row : 10000) - 1 - skip;
    int r = h + skip;
    // A last row before the first gives a negative limit; the range is then ignored and the scan
    // starts at the header row itself.
    if (limit < 0) {
        r = h;
        limit = kMaxAnalyses;
    }
    // The analysis rows first, so that a sheet too large for the room left is refused whole.
    std::vector<int> rows;
    const int room = kMaxAnalyses - table.analysis_count();
    int skipped = 0;
    // The loop may collect one row more than min(limit, room), so that a sheet overflowing the
    // room is refused below rather than cut.
    for (; r <= sheet.row_count() && static_cast<int>(rows.size()) <= std::min(limit, room) &&
           skipped < kMaxSkippedRows;
         ++r) {
        if (progress().stop_requested()) return result;
        const std::string text = sheet.cell(r, c);
        const std::string upper = upper_latin(trim(text));
        if (header_like(upper)) {
            // Consecutive blank rows end the sheet; an analysis between them starts the count anew.
            ++skipped;
            continue;
        }
        skipped = 0;
        // A filtered-out row still resets the blank count, because only header-like cells add to
        // it.
        if (!options.filter.empty() && trim(text) != options.filter) continue;
        rows.push_back(r);
    }
    if (static_cast<int>(rows.size()) > room) {
        result.message = too_many_analyses_message();
        return result;
    }
    // After the room check, only the user's last_row can shorten the list, which keeps the first
    // limit rows.
    if (static_cast<int>(rows.size()) > limit) rows.resize(static_cast<std::size_t>(limit));

    // All filling happens on a copy with column creation off, so the caller's table changes only
    // at the final move.
    AnalysisTable t = table;
    t.create_missing_columns = false;
    // New analyses follow the last existing one: with 12 analyses and 3 rows found, they fill rows
    // 13 to 15.
    const int first = t.analysis_count() + 1;
    t.set_analysis_count(t.analysis_count() + static_cast<int>(rows.size()));
    const auto column = [&t](const std::string& header) {
        const int col = t.find_column(header);
        return col >= 0 ? col : t.append_column(header);
    };
    const int col_n = column("n"), col_nom = column("Nom"), col_xy = column("XY");
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const int row = first + static_cast<int>(k);
        t.set_cell(row, col_n, padFixed(row, 4, 0));
        t.set_cell(row, col_nom, sheet.cell(rows[k], c));
        t.set_cell(row, col_xy, "oui");
    }

    RecognitionContext ctx;
    ctx.synonyms = &synonyms;
    const int last_col = std::min(kLastHeaderColumn, sheet.column_count());
    // A "LIBELL" anywhere in the header row is recorded in ctx before any lookup, because
    // recognise_header receives ctx.
    for (int col = 1; col <= last_col; ++col)
        if (upper_latin(sheet.cell(h, col)).find("LIBELL") != std::string::npos)
            ctx.header_row_has_libell = true;
    // Columns are 1-based, so found > 0 below means the header was recognised; the first matching
    // column wins.
    const auto find = [&](const std::string& target) {
        for (int col = 1; col <= last_col; ++col)
            if (recognise_header(sheet.cell(h, col), target, ctx)) return col;
        return -1;
    };
    const auto each_row = [&](auto&& fill) {
        for (std::size_t k = 0; k < rows.size(); ++k) fill(first + static_cast<int>(k), rows[k]);
    };

    for (const char* target : {"Libellé", "Date"}) {
        const int col = column(target), found = find(target);
        each_row([&](int row, int sheet_row) {
            t.set_cell(row, col, found > 0 ? sheet.cell(sheet_row, found) : std::string());
        });
    }
    const int col_group = column("Groupe");
    {
        const int found = find("Groupe");
        // A sheet "Groupe" column gives each row its own normalised value; without one, every
        // appended row takes the group passed in.
        each_row([&](int row, int sheet_row) {
            t.set_cell(row, col_group,
                       found > 0 ? trim(normalise_value(sheet.cell(sheet_row, found)))
                                 : std::to_string(group));
        });
    }
    const auto import_numeric = [&](const std::string& target, bool convert) {
        const int col = column(target), found = find(target);
        const int width = target == "TAC" ? 2 : 4;
        each_row([&](int row, int sheet_row) {
            std::string v;
            if (found > 0) {
                v = align_value(normalise_value(sheet.cell(sheet_row, found)), width);
                if (convert) v = to_mg_per_litre(v, target, options.unit);
            }
            const bool empty = trim_view(v).empty();
            t.set_cell(row, col, std::move(v));
            // Only converted columns clear the group, and the log names the table row, not the
            // sheet row.
            if (convert && empty && is_major_ion(target)) {
                // Appended analyses without a major ion always leave their group.
                t.set_cell(row, col_group, "");
                log.add(row, target);
            }
        });
    };
    for (const auto& target : converted_columns()) import_numeric(target, true);
    import_numeric("pH", false);
    // The factor is reset just before c25°C because the only call that can change it is
    // recognise_header inside find; a value above 1 afterwards triggers the scaling.
    ctx.conductivity_factor = 1;
    import_numeric("c25°C", false);
    if (ctx.conductivity_factor > 1) {
        // Conductivities given in mS/cm are kept in µS/cm, as in a full import.
        const int col = t.find_column("c25°C");
        each_row([&](int row, int) {
            const std::string& v = t.cell(row, col);
            if (trim_view(v).empty() || !is_number(v)) return;
            std::string scaled = format_plain(cell_number(v) * ctx.conductivity_factor);
            std::replace(scaled.begin(), scaled.end(), '.', decimal_separator());
            t.set_cell(row, col, scaled);
        });
    }
    import_numeric("c25Lab", false);
    // Catalogue extras are converted like the ion block, and any extra that is_major_ion accepts
    // clears the group when empty.
    for (const auto& extra : catalogue.extras()) import_numeric(extra, true);

    // Cached columns are refreshed on the copy before it replaces table, and the caller's
    // create_missing_columns setting is put back.
    t.refresh_cached_columns();
    t.create_missing_columns = table.create_missing_columns;
    table = std::move(t);
    result.appended = true;
    result.added = static_cast<int>(rows.size());
    return result;
}

FileImportOutcome import_file(AnalysisTable& table, const std::filesystem::path& path, int k, int n,
                       const ImportOptions& options, const Settings& settings,
                       const ParameterCatalogue& catalogue, const HeaderSynonyms& synonyms,
                       ImportErrorLog& log, std::string* place, FileImportDetails* details) {
    std::string name = path.string();
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    // k runs from 1 to n over a batch: the log starts with the first file and is closed after the
    // last, whatever each file's outcome.
    if (k == 1) log.start();
    FileImportOutcome outcome = FileImportOutcome::NotImported;
    // The body runs in a lambda so that every early return still reaches the log closing below.
    [&] {
        MemoryWorkbook book;
        try {
            book = open_workbook(name);
        } catch (const WorkbookError& e) {
            user_prompt().show_message(e.what());
            return;
        }
        if (options.sheet_index < 1 || options.sheet_index > book.sheet_count()) {
            user_prompt().show_message(import_message(673) + import_message(976) +
                                       std::to_string(options.sheet_index));
            return;
        }
        const SheetGrid& sheet = book.sheet(options.sheet_index);
        // An empty table is always replaced; otherwise file k appends into group
        // appended_group_number(k) unless the question below decides.
        bool replace = table.analysis_count() == 0;
        int group = appended_group_number(k);
        // Only the first file of a batch asks. 'E' cancels, 'O' replaces, and any other answer
        // appends into the group after the last analysis's group.
        if (!replace && k == 1) {
            const std::string file = std::filesystem::path(name).filename().string();
            const char answer = user_prompt().ask_user(
                import_message(103) + file + ">", "ONE",
                import_message(104) + "\r\r\r" + import_message(105) + "\r\r\r",
                import_message(107), import_message(106));
            if (answer == 'E') {
                outcome = FileImportOutcome::Cancelled;
                return;
            }
            replace = answer == 'O';
            const int col_group = table.find_column("Groupe");
            group = next_append_group(col_group >= 0 ? table.cell(table.analysis_count(), col_group)
                                                     : std::string());
        }
        if (replace) {
            SheetImport r = import_sheet(sheet, options, settings, catalogue, synonyms, log);
            // details gets the header status even when the import fails, with a negative header
            // row reported as 0.
            if (details) {
                details->no_header = r.status == SheetImport::Status::NoHeader;
                details->header_row = std::max(r.rows.header_row, 0);
            }
            if (!r.imported()) {
                if (!r.message.empty()) user_prompt().show_message(r.message);
                return;
            }
            table = std::move(r.table);
            if (details) {
                details->place = r.place;
                details->legend_texts = std::move(r.legend_texts);
                details->far_column_warning = std::move(r.far_column_warning);
                details->ne_pas_vider_groupe = r.ne_pas_vider_groupe;
            }
            if (place) *place = std::move(r.place);
            outcome = FileImportOutcome::Replaced;
            return;
        }
        const SheetAppend a = append_sheet(table, sheet, group, options, catalogue, synonyms, log);
        if (!a.appended) {
            if (!a.message.empty()) user_prompt().show_message(a.message);
            return;
        }
        outcome = FileImportOutcome::Appended;
    }();
    // Only a log holding an analysis line is opened with blocnote; a write failure is shown to the
    // user rather than thrown.
    if (k == n) {
        try {
            if (log.close()) {
                std::string error;
                if (!blocnote(log.path(), &error)) user_prompt().show_message(error);
            }
        } catch (const FileError& e) {
            user_prompt().show_message(e.what());
        }
    }
    return outcome;
}

}  // namespace hydrales
