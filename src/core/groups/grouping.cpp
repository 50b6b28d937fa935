/*
 * Implements the grouping commands as free functions over a GroupDocument, whose references tie
 * together the analysis table, the legend, the colour table, the three style grids, the undo stack
 * and the modified flag. The bulk commands snapshot the "Groupe" cells or legends, change them,
 * and push only the differences as one undo record. Undo finds the analyses again by their trimmed
 * "n" and "Nom" and refuses if any is ambiguous or has changed since. Legend edits reach the style
 * grids through spread_legend, and spread_style_grid copies one grid to the others and back to the
 * legend.
 */
#include "core/groups/grouping.h"

#include <algorithm>
#include <map>
#include <optional>

#include "core/groups/selection_columns.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "core/text/files.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

constexpr int kMaxNamedRows = 10499;

int column_or_missing(const AnalysisTable& t, std::string_view name) {
    return t.find_column(name);
}

int key_column(const AnalysisTable& t, bool by_label) {
    // Keys come from "Libellé" or "Nom". When that column is absent the result is negative, and
    // callers then use an empty key for every row.
    return column_or_missing(t, by_label ? "Libellé" : "Nom");
}

// The group column, created when a table lacks it so that a grouping command never loses work.
int group_column(AnalysisTable& t) {
    return t.column_index("Groupe");
}

// Cuts a UTF-8 text after its first n characters.
std::string first_characters(std::string_view s, int n) {
    // Counts characters by their UTF-8 lead byte: below 0x80 is one byte, 110xxxxx two, 1110xxxx
    // three and anything else four, so "été" cut at 2 keeps the four bytes of "ét". A length that
    // would run past the end is shortened to what remains.
    std::size_t i = 0;
    int count = 0;
    while (i < s.size() && count < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        i += std::min(len, s.size() - i);
        ++count;
    }
    return std::string(s.substr(0, i));
}

// The (n, Nom) key of every analysis; a key shared by two analyses maps to no row.
std::map<std::pair<std::string, std::string>, int> analysis_keys(const AnalysisTable& t) {
    std::map<std::pair<std::string, std::string>, int> keys;
    const int n_col = t.find_column("n");
    const int name_col = t.find_column("Nom");
    for (int r = 1; r <= t.analysis_count(); ++r) {
        auto key = std::make_pair(std::string(trim_view(n_col >= 0 ? t.cell(r, n_col) : "")),
                                  std::string(trim_view(name_col >= 0 ? t.cell(r, name_col) : "")));
        auto [it, fresh] = keys.emplace(std::move(key), r);
        // A second row with the same key marks the key -1, so a later lookup can pick neither row;
        // a third occurrence leaves it at -1.
        if (!fresh) it->second = -1;
    }
    return keys;
}

// Records the group cells of every analysis before a command changes them.
std::vector<std::string> group_snapshot(const AnalysisTable& t, int group_col) {
    std::vector<std::string> s;
    for (int r = 1; r <= t.analysis_count(); ++r) s.push_back(t.cell(r, group_col));
    return s;
}

void add_group_changes(GroupUndoRecord& rec, const AnalysisTable& t, int group_col,
                       const std::vector<std::string>& before) {
    const int n_col = t.find_column("n");
    const int name_col = t.find_column("Nom");
    for (int r = 1; r <= t.analysis_count() && r <= static_cast<int>(before.size()); ++r) {
        const std::string& now = t.cell(r, group_col);
        if (now == before[static_cast<std::size_t>(r - 1)]) continue;
        // Stores the same trimmed n and Nom that analysis_keys builds, so that undo_rows can look
        // the analysis up again.
        rec.groups.push_back({std::string(trim_view(n_col >= 0 ? t.cell(r, n_col) : "")),
                              std::string(trim_view(name_col >= 0 ? t.cell(r, name_col) : "")),
                              before[static_cast<std::size_t>(r - 1)], now});
    }
}

std::vector<std::string> legend_snapshot(const LegendTable& l) {
    std::vector<std::string> s;
    for (int g = 1; g <= kGroupCount; ++g) s.push_back(l.legend(g));
    return s;
}

void add_legend_changes(GroupUndoRecord& rec, const LegendTable& l,
                        const std::vector<std::string>& before) {
    for (int g = 1; g <= kGroupCount; ++g)
        if (l.legend(g) != before[static_cast<std::size_t>(g - 1)])
            rec.legends.push_back({g, before[static_cast<std::size_t>(g - 1)], l.legend(g)});
}

// The rows an undo record's assignments go back to, or nothing when one analysis cannot be
// found unambiguously or its group is no longer what the command wrote.
std::optional<std::vector<int>> undo_rows(const GroupDocument& doc, const GroupUndoRecord& rec) {
    const AnalysisTable& t = doc.table;
    std::vector<int> rows;
    if (!rec.groups.empty()) {
        const int group_col = t.find_column("Groupe");
        if (group_col < 0) return std::nullopt;
        const auto keys = analysis_keys(t);
        for (const auto& a : rec.groups) {
            const auto it = keys.find({a.n, a.name});
            // Fails when the analysis is gone or its key is shared by two rows.
            if (it == keys.end() || it->second < 0) return std::nullopt;
            // Also fails when the cell no longer holds what the command wrote, so undo does not
            // overwrite a later change to that cell.
            if (t.cell(it->second, group_col) != a.after) return std::nullopt;
            rows.push_back(it->second);
        }
    }
    for (const auto& l : rec.legends)
        if (doc.legend.legend(l.row) != l.after) return std::nullopt;
    // The rows follow the order of rec.groups; undo_grouping relies on this to pair row i with
    // assignment i.
    return rows;
}

void clamp_legend_row(int& row) {
    // Legend rows outside 1..kGroupCount snap to the nearest end: 0 becomes 1 and 40 becomes
    // kGroupCount.
    row = std::clamp(row, 1, kGroupCount);
}

}  // namespace

void GroupUndoStack::push(GroupUndoRecord record) {
    // Empty records are dropped, so a command that changed nothing leaves the previous record on
    // top.
    if (record.empty()) return;
    // Once there are more than kDepth records, the oldest are discarded from the front, so at most
    // kDepth commands can be undone.
    records_.push_back(std::move(record));
    while (records_.size() > kDepth) records_.pop_front();
}

GroupStyleTable& style_grid(GroupDocument& doc, StyleWindow w) {
    switch (w) {
        case StyleWindow::Xy:
            return doc.xy_styles;
        case StyleWindow::Riverside:
            return doc.riverside_styles;
        case StyleWindow::Piper:
            break;
    }
    return doc.piper_styles;
}

std::string fold_group_key(std::string_view text) {
    // Each accented letter is matched as its multi-byte UTF-8 text at the current position and
    // replaced by one ASCII letter. Other bytes are copied one at a time, with a-z raised to A-Z.
    // For example, "Forêt" gives "FORET".
    static const std::pair<std::string_view, char> kFolds[] = {
        {"è", 'e'}, {"é", 'e'}, {"ê", 'e'}, {"ë", 'e'}, {"à", 'a'}, {"â", 'a'},
        {"ä", 'a'}, {"ù", 'u'}, {"ü", 'u'}, {"È", 'E'}, {"É", 'E'}, {"Ê", 'E'},
        {"Ë", 'E'}, {"À", 'A'}, {"Â", 'A'}, {"Ä", 'A'}, {"Ù", 'U'}, {"Ü", 'U'}};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        bool folded = false;
        for (const auto& [from, to] : kFolds) {
            if (text.substr(i, from.size()) == from) {
                out += to;
                i += from.size();
                folded = true;
                break;
            }
        }
        if (folded) continue;
        char c = text[i++];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        out += c;
    }
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::vector<std::string> legend_fields(std::string_view legend) {
    std::vector<std::string> fields;
    for (const auto& f : split(legend, ',')) {
        std::string t = trim(f);
        if (!t.empty()) fields.push_back(std::move(t));
    }
    return fields;
}

int group_number(std::string_view cell) {
    // Joins every digit wherever it stands and skips other characters: "G12a3" gives 123. The
    // value stops growing at 1000000000, so a long run of digits cannot overflow int.
    long long v = 0;
    bool any = false;
    for (char c : cell) {
        if (c < '0' || c > '9') continue;
        any = true;
        v = std::min<long long>(v * 10 + (c - '0'), 1000000000LL);
    }
    return any ? static_cast<int>(v) : 0;
}

std::string strip_group_cell(std::string_view cell) {
    std::string out;
    for (char c : cell)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

void toggle_group_cell(GroupDocument& doc, int row, int legend_row) {
    if (row < 1 || row > doc.table.analysis_count()) return;
    clamp_legend_row(legend_row);
    const int col = group_column(doc.table);
    const std::string& number = doc.legend.cell(legend_row, LegendTable::kGroupCol);
    // Only the table cell is trimmed before comparing. With legend row number "3", a cell " 3 " is
    // emptied and a cell "5" becomes "3".
    doc.table.set_cell(row, col, trim_view(doc.table.cell(row, col)) == number ? "" : number);
    doc.modified = true;
}

bool double_click_table_cell(GroupDocument& doc, SchoellerSettings& schoeller, StiffSettings& stiff,
                             int row, int col, int legend_row) {
    AnalysisTable& t = doc.table;
    if (row < 1 || row > t.analysis_count() || col < 0 || col >= t.column_count()) return false;
    const std::string header = t.header(col);
    const std::string before = t.cell(row, col);
    bool changed = false;
    if (header == "Groupe") {
        toggle_group_cell(doc, row, legend_row);  // always writes or empties the cell
        return true;
    }
    if (header == "Piper") {
        cycle_piper_cell(t, row);
    } else if (header == "XY") {
        toggle_xy_cell(t, row);
    } else if (header == "Korjinski" || header == "Stat" || header == "Phreeq") {
        toggle_yes_cell(t, row, col);
    } else if (header == "Schoeller") {
        changed = toggle_schoeller_cell(t, schoeller, row);
    } else if (header == "Stiff") {
        changed = toggle_stiff_cell(t, stiff, row);
    }
    // Schoeller and Stiff count as changed whenever their toggle returns true, even if the text is
    // the same. The other columns count as changed only when the cell text differs.
    changed = changed || t.cell(row, col) != before;
    if (changed) doc.modified = true;
    return changed;
}

namespace {
template <typename F>
void for_each_named(AnalysisTable& t, F f) {
    const int name_col = t.find_column("Nom");
    if (name_col < 0) return;
    // Stops at the first blank "Nom", so analyses after a gap are left alone. A table without a
    // "Nom" column is skipped entirely.
    for (int r = 1; r <= std::min(t.analysis_count(), kMaxNamedRows); ++r) {
        if (trim_view(t.cell(r, name_col)).empty()) break;
        f(r);
    }
}
}  // namespace

void assign_group_to_named(GroupDocument& doc, int legend_row) {
    clamp_legend_row(legend_row);
    const int col = group_column(doc.table);
    const std::string number = doc.legend.cell(legend_row, LegendTable::kGroupCol);
    for_each_named(doc.table, [&](int r) { doc.table.set_cell(r, col, number); });
    doc.modified = true;
}

void clear_groups_of_named(GroupDocument& doc) {
    const int col = group_column(doc.table);
    for_each_named(doc.table, [&](int r) { doc.table.set_cell(r, col, ""); });
    doc.modified = true;
}

LegendsFromNamesResult legends_from_names(GroupDocument& doc, const LegendsFromNamesOptions& o) {
    LegendsFromNamesResult res;
    const AnalysisTable& t = doc.table;
    // Both typed fields go through group_number, so "3 car." reads as 3 and text without digits
    // reads as 0. A character count of 0 means whole keys are compared.
    const int chars = group_number(o.characters);
    res.min_count = group_number(o.min_count);
    res.comparison = chars > 0 ? LegendComparison::Prefix : LegendComparison::Complete;

    const int key_col = key_column(t, o.by_label);
    std::vector<std::pair<std::string, int>> keys;  // distinct keys in order, with counts
    // keys holds the distinct keys in first-seen order; the linear search preserves that order.
    for (int r = 1; r <= t.analysis_count(); ++r) {
        std::string key = trim(key_col >= 0 ? t.cell(r, key_col) : "");
        if (chars > 0) key = first_characters(key, chars);
        auto it = std::find_if(keys.begin(), keys.end(), [&](auto& k) { return k.first == key; });
        if (it == keys.end()) {
            // Only the first kGroupCount distinct keys are counted. A later new key is kept with
            // count 0 and never grows, so it is skipped unless the minimum is 0 or less.
            keys.emplace_back(std::move(key), keys.size() < kGroupCount ? 1 : 0);
        } else if (std::distance(keys.begin(), it) < kGroupCount) {
            ++it->second;
        }
    }

    const auto before = legend_snapshot(doc.legend);
    int row = std::clamp(o.legend_row, 1, kGroupCount);
    // Rows from the start row on are emptied first, so legends from an earlier run do not linger
    // below the new ones.
    for (int g = row; g <= kGroupCount; ++g) doc.legend.set_legend(g, "");
    for (const auto& [key, count] : keys) {
        if (row > kGroupCount) break;
        // Example: with minimum 2, start row 5 and keys A(3), B(1), C(2), A goes to row 5 and C to
        // row 6, and res.written is 2.
        if (count < res.min_count) continue;
        doc.legend.set_legend(row++, key);
        ++res.written;
    }
    GroupUndoRecord rec;
    add_legend_changes(rec, doc.legend, before);
    doc.undo.push(std::move(rec));
    spread_legend(doc);
    doc.modified = true;
    res.message = std::to_string(res.written) + " groupes générés, composés au minimum de " +
                  std::to_string(res.min_count) + " échantillons";
    return res;
}

void names_to_legends(GroupDocument& doc, bool by_label) {
    AnalysisTable& t = doc.table;
    const int key_col = key_column(t, by_label);
    const int group_col = group_column(t);
    const auto legends_before = legend_snapshot(doc.legend);
    const auto groups_before = group_snapshot(t, group_col);
    // Only the first kGroupCount rows are used. Table row r is paired with legend row r, and its
    // "Groupe" cell takes that legend row's number.
    for (int r = 1; r <= kGroupCount && r <= t.analysis_count(); ++r) {
        doc.legend.set_legend(r, key_col >= 0 ? t.cell(r, key_col) : "");
        t.set_cell(r, group_col, doc.legend.cell(r, LegendTable::kGroupCol));
    }
    GroupUndoRecord rec;
    add_group_changes(rec, t, group_col, groups_before);
    add_legend_changes(rec, doc.legend, legends_before);
    doc.undo.push(std::move(rec));
    spread_legend(doc);
    doc.modified = true;
}

AssignFromLegendsResult assign_groups_from_legends(GroupDocument& doc,
                                                   const AssignFromLegendsOptions& o) {
    AssignFromLegendsResult res;
    AnalysisTable& t = doc.table;
    const int group_col = group_column(t);
    const auto before = group_snapshot(t, group_col);
    if (o.empty_first)
        for (int r = 1; r <= t.analysis_count(); ++r) t.set_cell(r, group_col, "");

    const int key_col = key_column(t, o.by_label);
    auto prepare = [&](std::string_view s) {
        // With fold_case, keys and legend fields pass through the same trim and fold, so "forêt"
        // matches "FORET".
        return o.fold_case ? fold_group_key(trim_view(s)) : trim(s);
    };
    // The target is decided on the groups as they stand before any legend is applied, so
    // that an analysis grouped by an earlier legend can still be taken by a later one.
    std::vector<bool> addressed(static_cast<std::size_t>(t.analysis_count()) + 1, true);
    // Unassigned addresses only analyses whose current group text the legend does not find; All
    // leaves every entry true.
    if (o.target == GroupTarget::Unassigned)
        for (int r = 1; r <= t.analysis_count(); ++r)
            addressed[static_cast<std::size_t>(r)] =
                doc.legend.row_of_group(t.cell(r, group_col)) == 0;

    std::vector<std::string> keys;
    for (int r = 1; r <= t.analysis_count(); ++r)
        keys.push_back(prepare(key_col >= 0 ? t.cell(r, key_col) : ""));

    // Legends are applied from row 1 to kGroupCount, each field tested against every addressed
    // analysis. An analysis matched by rows 2 and 5 therefore ends with row 5's number.
    for (int g = 1; g <= kGroupCount; ++g) {
        const std::string number = doc.legend.cell(g, LegendTable::kGroupCol);
        for (const auto& field : legend_fields(doc.legend.legend(g))) {
            const std::string f = prepare(field);
            for (int r = 1; r <= t.analysis_count(); ++r) {
                if (!addressed[static_cast<std::size_t>(r)]) continue;
                const std::string& k = keys[static_cast<std::size_t>(r - 1)];
                bool match = false;
                switch (o.comparison) {
                    case LegendComparison::Complete:
                        match = k == f;
                        break;
                    case LegendComparison::Prefix:
                        // Example: the key "PUITS NORD" matches the field "PUITS" here, but not
                        // under Complete.
                        match = k.starts_with(f);
                        break;
                    case LegendComparison::Contains:
                        match = k.find(f) != std::string::npos;
                        break;
                }
                if (!match) continue;
                t.set_cell(r, group_col, number);
                // Every match counts, including repeats on the same analysis, so correspondences
                // can exceed the number of analyses.
                ++res.correspondences;
            }
        }
    }
    // changes compares against the snapshot taken before empty_first ran. A row that was emptied
    // and then given back its old group is therefore not counted.
    for (int r = 1; r <= t.analysis_count(); ++r)
        if (t.cell(r, group_col) != before[static_cast<std::size_t>(r - 1)]) ++res.changes;
    GroupUndoRecord rec;
    add_group_changes(rec, t, group_col, before);
    doc.undo.push(std::move(rec));
    doc.modified = true;
    res.message = std::to_string(res.correspondences) + "  correspondances  trouvées et " +
                  std::to_string(res.changes) + " modifications effectuées";
    return res;
}

void unassign_all(GroupDocument& doc) {
    AnalysisTable& t = doc.table;
    const int group_col = group_column(t);
    const auto before = group_snapshot(t, group_col);
    for (int r = 1; r <= t.analysis_count(); ++r) t.set_cell(r, group_col, "");
    GroupUndoRecord rec;
    add_group_changes(rec, t, group_col, before);
    doc.undo.push(std::move(rec));
    doc.modified = true;
}

bool can_undo_grouping(const GroupDocument& doc) {
    // A record that no longer fits the table makes undo unavailable, even though the stack is not
    // empty.
    return !doc.undo.empty() && undo_rows(doc, doc.undo.top()).has_value();
}

bool undo_grouping(GroupDocument& doc) {
    if (doc.undo.empty()) return false;
    // Rows are found before anything is written, so a refused undo leaves the tables and the stack
    // as they were.
    const auto rows = undo_rows(doc, doc.undo.top());
    if (!rows) return false;
    const GroupUndoRecord& rec = doc.undo.top();
    if (!rec.groups.empty()) {
        const int group_col = group_column(doc.table);
        for (std::size_t i = 0; i < rec.groups.size(); ++i)
            doc.table.set_cell((*rows)[i], group_col, rec.groups[i].before);
    }
    for (const auto& l : rec.legends) doc.legend.set_legend(l.row, l.before);
    if (!rec.legends.empty()) spread_legend(doc);
    // The record is removed only after a successful undo; a refused one stays on top.
    doc.undo.pop();
    doc.modified = true;
    return true;
}

std::string copy_legends(const LegendTable& legend) {
    std::string out;
    for (int g = 1; g <= kGroupCount; ++g) {
        // Stops at an empty legend whose next row is also empty, or at an empty row kGroupCount.
        // With legends "A", "", "B" followed by empty rows, the text is "A", an empty line and
        // "B", each ended by CR LF.
        if (legend.legend(g).empty() && (g == kGroupCount || legend.legend(g + 1).empty())) break;
        out += legend.legend(g);
        out += "\r\n";
    }
    return out;
}

int paste_legends(GroupDocument& doc, std::string_view text, int legend_row) {
    // Pasted lines fill consecutive rows from the clamped start row.
    clamp_legend_row(legend_row);
    auto lines = split_lines(text);
    int written = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const int row = legend_row + static_cast<int>(k);
        if (row > kGroupCount) break;
        doc.legend.set_legend(row, lines[k]);
        ++written;
    }
    if (written > 0) {
        spread_legend(doc);
        doc.modified = true;
    }
    return written;
}

void sort_legends(GroupDocument& doc, int legend_row) {
    clamp_legend_row(legend_row);
    std::vector<std::string> legends;
    for (int g = legend_row; g <= kGroupCount; ++g)
        if (!doc.legend.legend(g).empty()) legends.push_back(doc.legend.legend(g));
    // Sorting uses plain byte order: upper-case ASCII comes before lower-case, and accented
    // letters come after both. For example, "b", "A" from the legend row give "A", "b", with the
    // rest of the range emptied.
    std::sort(legends.begin(), legends.end());
    for (int g = legend_row; g <= kGroupCount; ++g) {
        const auto k = static_cast<std::size_t>(g - legend_row);
        doc.legend.set_legend(g, k < legends.size() ? legends[k] : "");
    }
    spread_legend(doc);
    doc.modified = true;
}

void copy_legend_down(GroupDocument& doc, int legend_row) {
    clamp_legend_row(legend_row);
    const std::string text = doc.legend.legend(legend_row);
    for (int g = legend_row + 1; g <= kGroupCount; ++g) doc.legend.set_legend(g, text);
    spread_legend(doc);
    doc.modified = true;
}

void spread_legend(GroupDocument& doc) {
    for (auto w : {StyleWindow::Piper, StyleWindow::Xy, StyleWindow::Riverside}) {
        GroupStyleTable& grid = style_grid(doc, w);
        for (int g = 1; g <= kGroupCount; ++g) {
            // Each grid receives the legend's group number in "Gr." and its legend text in
            // "Légende" for rows 1..kGroupCount.
            grid.set_cell(g, GroupStyleTable::kGroupCol,
                          doc.legend.cell(g, LegendTable::kGroupCol));
            grid.set_cell(g, GroupStyleTable::kLegendCol, doc.legend.legend(g));
        }
    }
    doc.modified = true;
}

void spread_style_grid(GroupDocument& doc, StyleWindow from) {
    const GroupStyleTable& source = style_grid(doc, from);
    for (auto w : {StyleWindow::Piper, StyleWindow::Xy, StyleWindow::Riverside}) {
        if (w == from) continue;
        GroupStyleTable& grid = style_grid(doc, w);
        for (int g = 1; g <= kGroupCount; ++g)
            for (int c = 0; c < 10; ++c) grid.set_cell(g, c, source.cell(g, c));
    }
    // Only the legend text goes back; the legend's group numbers stay as they are.
    for (int g = 1; g <= kGroupCount; ++g)
        doc.legend.set_legend(g, source.cell(g, GroupStyleTable::kLegendCol));
    doc.modified = true;
}

bool toggle_style_cell(GroupDocument& doc, StyleWindow w, int row, int col) {
    // The grid's toggle refuses rows outside 1..row_count()-1 and any column other than the four
    // check boxes; in that case the modified flag is left alone.
    if (!style_grid(doc, w).toggle(row, col)) return false;
    doc.modified = true;
    return true;
}

void set_style_cell(GroupDocument& doc, StyleWindow w, int row, int col, std::string text) {
    if (row < 1 || row > kGroupCount) return;
    style_grid(doc, w).set_cell(row, col, std::move(text));
    doc.modified = true;
}

void set_group_colour(GroupDocument& doc, int group, bool border, Rgb colour) {
    if (group < 1 || group > kGroupCount) return;
    if (border)
        doc.colours.set_border(group, colour);
    else
        doc.colours.set_fill(group, colour);
    doc.modified = true;
}

void copy_style_down(GroupDocument& doc, StyleWindow w, int row, int col) {
    if (row < 1 || row > kGroupCount) return;
    GroupStyleTable& grid = style_grid(doc, w);
    for (int g = row + 1; g <= kGroupCount; ++g) {
        // Columns "Gr." and "Bord" copy the row's fill or border colour rather than the cell text;
        // every other column copies the text.
        if (col == GroupStyleTable::kGroupCol)
            doc.colours.set_fill(g, doc.colours.fill(row));
        else if (col == GroupStyleTable::kBorderCol)
            doc.colours.set_border(g, doc.colours.border(row));
        else
            grid.set_cell(g, col, grid.cell(row, col));
    }
    doc.modified = true;
}

}  // namespace hydrales
