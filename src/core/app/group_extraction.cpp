/*
 * Provides the extraction tools of the group panel. extract_by_group first empties both work
 * files, then checks the width and decimals texts and finds the chosen column. It then builds the
 * output lines group by group, each group appending its column to the lines of the groups before
 * it, and writes the filtered result. write_extra_column_list asks the user first, then writes the
 * numbered header list and makes sure the extra-columns file exists. extraction_columns,
 * extraction_fields and extraction_directory supply the panel's choices and its folder.
 */
#include "core/app/group_extraction.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/app/user_prompt.h"
#include "core/chem/composite_cell.h"
#include "core/groups/grouping.h"
#include "core/groups/legend_table.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "core/text/files.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

// The whole text as an integer (blanks around it allowed), as the width and decimals boxes need.
std::optional<int> whole_integer(std::string_view text) {
    const std::string_view t = trim_view(text);
    int value = 0;
    const char* first = t.data();
    // from_chars does not accept a leading '+', so it is skipped. " +5 " gives 5, while "5x", "+"
    // or an empty text give nothing.
    if (!t.empty() && t.front() == '+') ++first;
    const auto [end, ec] = std::from_chars(first, t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return value;
}

// The whole text as a number, '.' as decimal mark; nothing when any character is left over.
std::optional<double> whole_number(std::string_view text) {
    const std::string_view t = trim_view(text);
    double value = 0;
    const char* first = t.data();
    if (!t.empty() && t.front() == '+') ++first;
    const auto [end, ec] = std::from_chars(first, t.data() + t.size(), value);
    // from_chars reads only '.' as the decimal mark, so "2.50" gives 2.5 but "2,5" gives nothing.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return value;
}

bool only_blanks_and_tabs(const std::string& line) {
    // An empty line counts as blank too.
    return line.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

std::vector<std::string> extraction_columns(const AnalysisTable& table) {
    std::vector<std::string> out{"n", "TDS", "Libellé"};
    const int from = table.find_column("T°C");
    // Without a "T°C" column the list holds only the three fixed items.
    if (from < 0) return out;
    for (int c = from; c < table.column_count(); ++c) out.push_back(table.header(c));
    return out;
}

const std::vector<std::string>& extraction_fields() {
    static const std::vector<std::string> items = {"mg/L                ou 1ère valeur",
                                                   "meq/L              ou 2ème valeur ",
                                                   "coef d'activité  ou 3ème ....",
                                                   "activité mmol/L",
                                                   "FC",
                                                   "mg/L et meq/L",
                                                   "mmol/L"};
    return items;
}

std::filesystem::path extraction_directory(const std::string& rep_hyd,
                                           const std::filesystem::path& program_dir) {
    // absolute() resolves a relative folder against the current working directory; if that fails,
    // the program folder is used.
    if (trim_view(rep_hyd).empty()) return program_dir;
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::absolute(std::string(trim_view(rep_hyd)), ec);
    if (ec) return program_dir;
    return dir.lexically_normal();
}

ExtractionResult extract_by_group(const AnalysisTable& table, const LegendTable& legend,
                                  const ExtractionOptions& o, const std::filesystem::path& dir) {
    ExtractionResult res;
    const std::filesystem::path r_path = dir / kExtractionWorkFile;
    res.result_file = dir / kExtractionResultFile;
    try {
        // Both files are emptied first, so a run stopped by a bad input leaves empty files rather
        // than an earlier result.
        write_cp1252_lines_atomic(r_path, {});
        write_cp1252_lines_atomic(res.result_file, {});

        const auto width = whole_integer(o.width_text);
        const auto decimals = whole_integer(o.decimals_text);
        if (!width || !decimals || *width < 0 || *width > 40 || *decimals < -16 || *decimals > 16) {
            // When the width is the bad value its text is quoted; otherwise the decimals text is
            // quoted. For example, width "50" gives "<50> " followed by message 1355.
            const std::string& bad =
                !width || *width < 0 || *width > 40 ? o.width_text : o.decimals_text;
            res.message = "<" + bad + "> " + message_text(1355);
            return res;
        }
        const int col = table.find_column(o.column);
        if (col < 0) {
            res.message = "<" + o.column + "> " + message_text(1356);
            return res;
        }
        const int n = table.analysis_count();
        const int group_col = table.group_column();
        std::vector<std::string> r_lines, q_lines;
        int most = 0;
        for (int g = 1; g <= kGroupCount; ++g) {
            // A group whose legend is blank gets no column at all.
            if (trim_view(legend.legend(g)).empty()) continue;
            std::vector<std::string> entries;
            std::string number = std::to_string(g);
            // The group number is padded to at least six characters, so "3" becomes "3" followed
            // by five spaces.
            number.resize(std::max<std::size_t>(number.size(), 6), ' ');
            entries.push_back(number);
            entries.push_back(legend.legend(g));
            int count = 0;
            for (int r = 1; r <= n; ++r) {
                // Without a group column, no analysis belongs to any group and every column holds
                // only its number, legend and blanks.
                if (group_col < 0 || cell_integer(table.cell(r, group_col)) != g) continue;
                ++count;
                std::string v = cellField(table.cell(r, col), o.field);
                if (o.precision) {
                    // Either decimal mark is read; a text that is not a number as a whole
                    // becomes one blank so that the column keeps its rows.
                    if (const auto comma = v.find(','); comma != std::string::npos) v[comma] = '.';
                    const auto value = whole_number(v);
                    v = value ? padFixed(*value, *width, *decimals) : " ";
                }
                entries.push_back(std::move(v));
            }
            // Padding with n - count + 1 empty entries gives every group column exactly n + 3
            // entries, so the columns line up row by row.
            for (int k = 0; k < n - count + 1; ++k) entries.emplace_back();
            most = std::max(most, count);
            q_lines.clear();
            for (std::size_t i = 0; i < entries.size(); ++i) {
                // Only group 1 starts the lines bare. Any other group, including the first one
                // with a legend when group 1 has none, is added after " " and a tab, with an empty
                // prefix while r_lines is still empty.
                if (g == 1) {
                    q_lines.push_back(entries[i]);
                } else {
                    const std::string before = i < r_lines.size() ? r_lines[i] : std::string();
                    q_lines.push_back(before + " " + "\t" + entries[i]);
                }
            }
            // r_lines is rebuilt whole for each group and ends as all kept columns side by side.
            r_lines = q_lines;
        }
        write_cp1252_lines_atomic(r_path, r_lines);
        for (std::size_t i = 0; i < r_lines.size(); ++i)
            if (static_cast<int>(i) + 1 <= most + 5 || !only_blanks_and_tabs(r_lines[i]))
                res.lines.push_back(r_lines[i]);
        write_cp1252_lines_atomic(res.result_file, res.lines);
    } catch (const FileError& e) {
        // The lines are cleared so that ok stays false and the message is the file error's text.
        res.lines.clear();
        res.message = e.what();
        return res;
    }
    // The lines are empty only when no group from 1 to kGroupCount had a non-blank legend.
    if (res.lines.empty()) {
        res.message =
            " Aucun résultat trouvé, car le Libellé des Groupes utilisés ne doit pas être vide.";
        return res;
    }
    res.ok = true;
    res.message = " Résultat dans le Presse papier et dans le fichier\r" + res.result_file.string();
    return res;
}

ExtraColumnList write_extra_column_list(const AnalysisTable& table, UserPrompt& prompt,
                                        const std::filesystem::path& program_dir) {
    ExtraColumnList out;
    // Any answer other than 'O' returns with written false and no file touched.
    if (prompt.ask_user({}, "ON", message_text(1093) + "\n\n" + message_text(1094) + "\n") != 'O')
        return out;
    out.list_file = program_dir / "liste_mots_reserves.txt";
    out.extras_file = program_dir / kExtraColumnsFile;
    std::vector<std::string> lines{message_text(871), ""};
    // Columns are numbered from 1 while header() counts from 0, so the first line reads "1  <tab>"
    // followed by header 0.
    for (int k = 1; k <= table.column_count(); ++k)
        lines.push_back(std::to_string(k) + "  \t" + table.header(k - 1));
    try {
        write_cp1252_lines_atomic(out.list_file, lines);
        // The editor opens the extra-columns file beside the list, so it has to exist.
        if (!std::filesystem::exists(out.extras_file))
            write_cp1252_lines_atomic(out.extras_file, {});
    } catch (const FileError& e) {
        out.error = e.what();
        return out;
    }
    // Each line, the last one included, ends with CR LF in the clipboard text.
    for (const auto& l : lines) out.clipboard_text += l + "\r\n";
    out.written = true;
    return out;
}

}  // namespace hydrales
