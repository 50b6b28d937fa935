/*
 * Drives TableEditor and the navigation helpers over small documents built by Doc. It checks cell
 * contents, the current row and column, the edit mode, the modified flag, and the questions and
 * messages a ScriptedPrompt records. Commands that ask something take the prompt as an argument
 * and consume its answers in order, and the tests pin down which answers change rows and which
 * leave the table alone. Several tests also count the recompute passes the editor triggers through
 * its callback. The last two tests cover column jumps, cursor clamping and wheel moves, which work
 * on plain values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/table_editing.h"
#include "core/app/table_navigation.h"
#include "core/app/user_prompt.h"
#include "core/chem/ion_table.h"
#include "core/diagrams/diagram_settings.h"
#include "core/exchange/dataset.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"

namespace hydrales {
namespace {

// A document of `n` named analyses S1..Sn with an editor over it.
struct Doc {
    // Column 0 holds the formatted analysis number and column 1 the name. recompute only counts
    // calls, so a test can check that a command ran the pass exactly once.
    explicit Doc(int n) {
        d.table.set_analysis_count(n);
        for (int r = 1; r <= n; ++r) {
            d.table.set_cell(r, 0, format_analysis_number(r));
            d.table.set_cell(r, 1, "S" + std::to_string(r));
        }
        editor.recompute = [this] { ++passes; };
    }
    // Row 0 is the header and row_count includes it, so an empty table's blank row shows up as one
    // empty name.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (int r = 1; r < d.table.row_count(); ++r) out.push_back(d.table.cell(r, 1));
        return out;
    }
    int col(const char* h) const { return d.table.find_column(h); }
    Dataset d;
    IonTable ions;
    // Declared after d and ions, so both exist before the editor binds to them. The recompute
    // lambda captures this, so a Doc must stay where it was built.
    TableEditor editor{d.table, d.modified, ions};
    int passes = 0;
};

using Names = std::vector<std::string>;

TEST(EditingModes, GlobalInputCountsTheBlankRowAndFixesNoColumn) {
    Doc doc(0);
    // Cell mode refuses typing in an ion column but allows it in Groupe. Global mode makes an
    // empty table count its blank row as one analysis, fixes no column and lets Ca be typed, and
    // going back to Cell fixes one column again.
    EXPECT_FALSE(doc.editor.typing_allowed(doc.col("Ca")));
    EXPECT_TRUE(doc.editor.typing_allowed(doc.col("Groupe")));
    doc.editor.set_mode(EditMode::Global);
    EXPECT_EQ(doc.d.table.analysis_count(), 1);
    EXPECT_EQ(doc.d.table.fixed_columns, 0);
    EXPECT_TRUE(doc.editor.typing_allowed(doc.col("Ca")));
    doc.editor.set_mode(EditMode::Cell);
    EXPECT_EQ(doc.d.table.fixed_columns, 1);
}

TEST(CellEntry, StoresThroughTheFormulaByColumnKindAndSetsModified) {
    struct Case {
        const char* header;
        const char* typed;
        const char* stored;
    };
    const std::vector<Case> cases = {
        {"Ca", "2*20", "40"},   // measured: the expression is evaluated
        {"Nom", "3-1", "3-1"},  // identity columns keep the text as typed
        {"Date", "12-03-2020", "12-03-2020"},
        {"XY", "1+1", "1+1"},  // selection marks too
        {"pH", "7.2", "7.2"},
        {"Balance", "abc", "abc"},  // computed column: text that is no expression stays
    };
    // Each case gets a fresh document, so modified starts false and must be set by the entry
    // itself.
    for (const auto& c : cases) {
        Doc doc(2);
        doc.editor.select_cell(2, doc.col(c.header));
        doc.editor.enter_cell(c.typed);
        EXPECT_EQ(doc.d.table.cell(2, doc.col(c.header)), c.stored) << c.header;
        EXPECT_TRUE(doc.d.modified) << c.header;
    }
}

TEST(CellEntry, ExtraColumnsEvaluateOnlyNumbersAndExpressions) {
    Doc doc(1);
    const int extra = doc.d.table.append_column("Aquifère");
    doc.editor.select_cell(1, extra);
    doc.editor.enter_cell("Craie-Séno");
    EXPECT_EQ(doc.d.table.cell(1, extra), "Craie-Séno");
    // "10/4" evaluates to 2.5, and result_text shows that same result after the entry.
    doc.editor.enter_cell("10/4");
    EXPECT_EQ(doc.d.table.cell(1, extra), "2.5");
    EXPECT_EQ(doc.editor.result_text(), "2.5");
}

TEST(CellEntry, EmptyTableGainsItsFirstAnalysis) {
    Doc doc(0);
    // Row 1 of an empty table is its blank row, and typing into it turns it into the first
    // analysis.
    doc.editor.select_cell(1, 1);
    doc.editor.enter_cell("Source");
    EXPECT_EQ(doc.d.table.analysis_count(), 1);
    EXPECT_EQ(doc.d.table.cell(1, 1), "Source");
}

TEST(CellEntry, PreviousValueBoxAndEscapeRestoreTheCellAsItWas) {
    Doc doc(1);
    const int ca = doc.col("Ca"), extra = doc.d.table.append_column("Aquifère");
    // The cell holds several values joined by '|'. The previous-value box shows only the first
    // one, 40, and restore_cell writes back just that.
    doc.d.table.set_cell(1, ca, "40|1.996|0.9|1.8");
    doc.d.table.set_cell(1, extra, "Craie");
    doc.editor.select_cell(1, ca);
    EXPECT_EQ(doc.editor.previous_value(), "40");
    doc.editor.enter_cell("55");
    // Even after the entry, previous_value still reports the value from before it, not 55, so
    // restore_cell can use it.
    EXPECT_EQ(doc.editor.previous_value(), "40");
    EXPECT_TRUE(doc.editor.restore_cell());
    EXPECT_EQ(doc.d.table.cell(1, ca), "40");
    // A text column right of the ions keeps its text through an entry and its undo.
    doc.editor.select_cell(1, extra);
    doc.editor.enter_cell("Sable");
    doc.editor.restore_cell();
    EXPECT_EQ(doc.d.table.cell(1, extra), "Craie");
    // A blank ion cell stays blank.
    doc.editor.select_cell(1, doc.col("Mg"));
    EXPECT_EQ(doc.editor.previous_value(), "");
}

TEST(TypingInTable, EnterEvaluatesMeasuredCellsAndTypingSetsModified) {
    Doc doc(1);
    const int na = doc.col("Na");
    // cell_typed only marks the document modified. Evaluation waits for cell_enter, which turns
    // 3*5 into 15 in Na but leaves "2+2" as text in the name column.
    doc.editor.cell_typed(1, na, "3*5");
    EXPECT_TRUE(doc.d.modified);
    doc.editor.cell_enter(1, na);
    EXPECT_EQ(doc.d.table.cell(1, na), "15");
    doc.editor.cell_typed(1, 1, "2+2");
    doc.editor.cell_enter(1, 1);
    EXPECT_EQ(doc.d.table.cell(1, 1), "2+2");
}

TEST(InsertAnalysis, BeforeAndAfterTheCurrentOne) {
    {
        // O inserts a blank row before row 2, pushing S2 down, and keeps the cursor on the new row
        // in Global mode. The question quotes the current name in angle brackets.
        Doc doc(3);
        doc.editor.select_cell(2, 1);
        ScriptedPrompt p("O");
        doc.editor.inserer_analyse(p);
        EXPECT_EQ(doc.names(), (Names{"S1", "", "S2", "S3"}));
        EXPECT_EQ(doc.d.table.analysis_count(), 4);
        EXPECT_EQ(doc.editor.row(), 2);
        EXPECT_EQ(doc.editor.mode(), EditMode::Global);
        EXPECT_TRUE(doc.d.modified);
        ASSERT_EQ(p.questions.size(), 1u);
        EXPECT_NE(p.questions[0].find("<S2>"), std::string::npos);
    }
    {
        Doc doc(3);
        doc.editor.select_cell(3, 1);
        // N inserts after the current row 3, and the cursor moves to the new row 4.
        ScriptedPrompt p("N");
        doc.editor.inserer_analyse(p);
        EXPECT_EQ(doc.names(), (Names{"S1", "S2", "S3", ""}));
        EXPECT_EQ(doc.editor.row(), 4);
    }
    {
        Doc doc(3);
        // E adds nothing, the mode stays Cell, and modified stays false.
        ScriptedPrompt p("E");
        doc.editor.inserer_analyse(p);
        EXPECT_EQ(doc.d.table.analysis_count(), 3);
        EXPECT_EQ(doc.editor.mode(), EditMode::Cell);
        EXPECT_FALSE(doc.d.modified);
    }
}

TEST(InsertAnalysis, EmptyTableCountsItsBlankRowFirst) {
    // The blank row is counted as an analysis first, and the insertion then adds one, giving 2
    // analyses and 3 rows including the header.
    Doc doc(0);
    ScriptedPrompt p("O");
    doc.editor.inserer_analyse(p);
    EXPECT_EQ(doc.d.table.analysis_count(), 2);
    EXPECT_EQ(doc.d.table.row_count(), 3);
}

TEST(InsertAnalysis, FullTableIsRefusedWithAMessage) {
    // At kMaxAnalyses no question is asked, and one message is shown instead.
    Doc doc(kMaxAnalyses);
    ScriptedPrompt p("O");
    doc.editor.inserer_analyse(p);
    EXPECT_EQ(doc.d.table.analysis_count(), kMaxAnalyses);
    EXPECT_TRUE(p.questions.empty());
    EXPECT_EQ(p.messages.size(), 1u);
}

TEST(DeleteAnalysis, TheThreeDeletionsThenTheComputePass) {
    struct Case {
        DeleteDirection dir;
        int row;
        const char* answers;
        Names left;
        int current;
    };
    // Traced on S1 to S4: one O deletes only the current row, in either direction. N then O
    // deletes from the current row down to the end, or up to the first row. NN and E delete
    // nothing. Every case runs recompute once, and modified is set only when rows went.
    const std::vector<Case> cases = {
        {DeleteDirection::Down, 2, "O", {"S1", "S3", "S4"}, 2},
        {DeleteDirection::Up, 2, "O", {"S1", "S3", "S4"}, 2},
        {DeleteDirection::Down, 3, "NO", {"S1", "S2"}, 2},
        {DeleteDirection::Up, 3, "NO", {"S4"}, 1},
        {DeleteDirection::Up, 1, "NO", {"S2", "S3", "S4"}, 1},
        {DeleteDirection::Down, 2, "NN", {"S1", "S2", "S3", "S4"}, 2},
        {DeleteDirection::Down, 2, "E", {"S1", "S2", "S3", "S4"}, 2},
    };
    for (const auto& c : cases) {
        Doc doc(4);
        doc.editor.select_cell(c.row, 1);
        ScriptedPrompt p(c.answers);
        doc.editor.effacer_analyse(p, c.dir);
        EXPECT_EQ(doc.names(), c.left) << c.answers << c.row;
        EXPECT_EQ(doc.d.table.analysis_count(), static_cast<int>(c.left.size()));
        // The cursor keeps its index while rows remain there; otherwise it moves to the last
        // remaining row, as after Down from row 3.
        EXPECT_EQ(doc.editor.row(), c.current) << c.answers << c.row;
        EXPECT_EQ(doc.passes, 1);
        EXPECT_EQ(doc.d.modified, c.left.size() != 4);
    }
}

TEST(DeleteAnalysis, DownToAnEmptyTableKeepsTheHeaderAndOneBlankRow) {
    // Both ways of removing every row leave the header, where column 1 still reads Nom, and one
    // blank row.
    for (const auto& [dir, row, answers] :
         std::vector<std::tuple<DeleteDirection, int, const char*>>{
             {DeleteDirection::Down, 1, "NO"},
             {DeleteDirection::Up, 2, "NO"},
         }) {
        Doc doc(2);
        doc.editor.select_cell(row, 1);
        ScriptedPrompt p(answers);
        doc.editor.effacer_analyse(p, dir);
        EXPECT_EQ(doc.d.table.analysis_count(), 0);
        EXPECT_EQ(doc.d.table.row_count(), 2);
        EXPECT_EQ(doc.names(), (Names{""}));
        EXPECT_EQ(doc.d.table.header(1), "Nom");
    }
    Doc one(1);
    ScriptedPrompt p("O");
    one.editor.effacer_analyse(p, DeleteDirection::Down);
    EXPECT_EQ(one.d.table.analysis_count(), 0);
    EXPECT_EQ(one.d.table.row_count(), 2);
    // An empty table says so, removes nothing, and the pass still runs.
    ScriptedPrompt again("O");
    // On an already empty table the command shows a message and asks nothing, yet recompute still
    // runs, so passes reaches 2.
    one.editor.effacer_analyse(again, DeleteDirection::Down);
    EXPECT_EQ(again.messages.size(), 1u);
    EXPECT_TRUE(again.questions.empty());
    EXPECT_EQ(one.d.table.row_count(), 2);
    EXPECT_EQ(one.passes, 2);
}

TEST(ClearCells, QuestionsByModeAndSelection) {
    {
        Doc doc(2);
        ScriptedPrompt p("E");
        // In Cell mode, clearing one cell asks first and quotes its value. E leaves the cell as it
        // was, and the call returns false.
        EXPECT_FALSE(doc.editor.clear_cells(p, {1, 1, 1, 1}));
        EXPECT_EQ(doc.d.table.cell(1, 1), "S1");
        ASSERT_EQ(p.questions.size(), 1u);
        EXPECT_NE(p.questions[0].find("<S1> ?"), std::string::npos);
    }
    {
        Doc doc(2);
        doc.editor.set_mode(EditMode::Global);
        ScriptedPrompt p("E");
        // Global mode clears a single cell without asking and sets modified.
        EXPECT_TRUE(doc.editor.clear_cells(p, {1, 1, 1, 1}));
        EXPECT_TRUE(p.questions.empty());
        EXPECT_EQ(doc.d.table.cell(1, 1), "");
        EXPECT_TRUE(doc.d.modified);
    }
    {
        Doc doc(3);
        doc.editor.set_mode(EditMode::Global);
        ScriptedPrompt p("O");
        // The selection spans rows 2 to 3 and columns 0 to 1. A block asks once even in Global
        // mode, then blanks both the numbers and the names.
        EXPECT_TRUE(doc.editor.clear_cells(p, {2, 0, 3, 1}));
        EXPECT_EQ(p.questions.size(), 1u);
        EXPECT_EQ(doc.names(), (Names{"S1", "", ""}));
        EXPECT_EQ(doc.d.table.cell(2, 0), "");
    }
}

TEST(FillDown, CopiesTheCellIntoEveryRowBelowAfterConfirmation) {
    Doc doc(4);
    const int t = doc.col("T°C");
    doc.d.table.set_cell(2, t, "12.5");
    ScriptedPrompt no("N");
    // N declines and leaves the document unmodified.
    EXPECT_FALSE(doc.editor.fill_down(no, {2, t, 2, t}));
    EXPECT_FALSE(doc.d.modified);
    ScriptedPrompt yes("O");
    // O copies 12.5 into rows 3 and 4 only, so row 1 above stays blank. The question starts with
    // the value, or with "< > " when the cell is blank.
    EXPECT_TRUE(doc.editor.fill_down(yes, {2, t, 2, t}));
    EXPECT_EQ(doc.d.table.cell(1, t), "");
    EXPECT_EQ(doc.d.table.cell(3, t), "12.5");
    EXPECT_EQ(doc.d.table.cell(4, t), "12.5");
    EXPECT_TRUE(doc.d.modified);
    EXPECT_EQ(yes.questions[0].rfind("12.5", 0), 0u);
    ScriptedPrompt empty("N");
    doc.editor.fill_down(empty, {1, t, 1, t});
    EXPECT_EQ(empty.questions[0].rfind("< > ", 0), 0u);
    ScriptedPrompt block("O");
    // A selection of two rows is not filled, and no question is asked.
    EXPECT_FALSE(doc.editor.fill_down(block, {1, t, 2, t}));
    EXPECT_TRUE(block.questions.empty());
}

TEST(CopyColumn, HeaderAndTrimmedCellsOnePerLine) {
    Doc doc(2);
    doc.d.table.set_cell(1, 1, "  S1 ");
    ScriptedPrompt yes("O");
    // The text is the header followed by each cell trimmed, each line ending in CRLF. The question
    // counts the values, here 2.
    const auto text = doc.editor.copy_column(yes, {1, 1, 1, 1});
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "Nom\r\nS1\r\nS2\r\n");
    EXPECT_NE(yes.questions[0].find("2 valeurs et l'intitulé"), std::string::npos);
    ScriptedPrompt no("N");
    EXPECT_FALSE(doc.editor.copy_column(no, {1, 1, 1, 1}));
}

TEST(SearchAnalysis, CaseInsensitiveBothWaysOnNameAndLabel) {
    Doc doc(4);
    doc.d.table.set_cell(2, 1, "Source du Lez");
    doc.d.table.set_cell(4, 2, "FORAGE LEZ 2");
    // The term is trimmed and matched without regard to case. The search starts after the given
    // row, in the chosen direction, over the name and label columns. Forward from 1 finds row 2,
    // and forward from 2 finds row 4.
    EXPECT_EQ(search_analysis(doc.d.table, " lez ", 1, true), 2);
    EXPECT_EQ(search_analysis(doc.d.table, "lez", 2, true), 4);
    EXPECT_EQ(search_analysis(doc.d.table, "lez", 4, false), 2);
    // There is no wrap-around: forward from 4 and backward from 2 find nothing, and a blank term
    // finds nothing.
    EXPECT_EQ(search_analysis(doc.d.table, "lez", 4, true), std::nullopt);
    EXPECT_EQ(search_analysis(doc.d.table, "lez", 2, false), std::nullopt);
    EXPECT_EQ(search_analysis(doc.d.table, "  ", 0, true), std::nullopt);
    doc.editor.select_cell(4, 5);
    // A failed search leaves the cursor where it was. The hit backward from row 4 puts it on row
    // 2, column 2.
    EXPECT_FALSE(doc.editor.search("lez", true));
    EXPECT_EQ(doc.editor.row(), 4);
    EXPECT_TRUE(doc.editor.search("lez", false));
    EXPECT_EQ(doc.editor.row(), 2);
    EXPECT_EQ(doc.editor.col(), 2);
}

TEST(SortCommand, SetsModifiedOnlyWhenRowsMoveAndReportsBadDates) {
    Doc doc(3);
    const int ca = doc.col("Ca");
    // Ca runs 3, 2, 1 down the rows, so the sort reverses the names. Sorting again moves nothing
    // and leaves modified false.
    for (int r = 1; r <= 3; ++r) doc.d.table.set_cell(r, ca, std::to_string(4 - r));
    doc.editor.select_cell(1, ca);
    ScriptedPrompt p;
    EXPECT_TRUE(doc.editor.sort_current_column(p, 'N'));
    EXPECT_EQ(doc.names(), (Names{"S3", "S2", "S1"}));
    EXPECT_TRUE(doc.d.modified);
    doc.d.modified = false;
    EXPECT_FALSE(doc.editor.sort_current_column(p, 'N'));
    EXPECT_FALSE(doc.d.modified);
    doc.editor.select_cell(1, doc.col("Date"));
    // The Date column, never filled here, yields one message and returns false.
    EXPECT_FALSE(doc.editor.sort_current_column(p, 'N'));
    EXPECT_EQ(p.messages.size(), 1u);
}

// The whole-column answers, each on a table of three analyses from the current row 2.
TEST(WholeColumnQuestion, AnswersFillOrEmptyTheColumn) {
    struct Case {
        const char* header;
        char answer;
        std::vector<std::string> cells;
    };
    // With O, XY, Korjinski and Phreeq get oui, Piper gets CLA, Groupe gets the 4 from targets and
    // Libellé gets row numbers. Stiff and Schoeller are numbered from the current row 2, which
    // leaves row 1 blank. With N, Libellé takes the names back and the others shown are emptied. E
    // leaves the x values.
    const std::vector<Case> cases = {
        {"XY", 'O', {"oui", "oui", "oui"}},
        {"XY", 'N', {"", "", ""}},
        {"Korjinski", 'O', {"oui", "oui", "oui"}},
        {"Stat", 'N', {"", "", ""}},
        {"Phreeq", 'O', {"oui", "oui", "oui"}},
        {"Piper", 'O', {"CLA", "CLA", "CLA"}},
        {"Piper", 'E', {"x", "x", "x"}},
        {"Libellé", 'O', {"1", "2", "3"}},
        {"Libellé", 'N', {"S1", "S2", "S3"}},
        {"Stiff", 'O', {"", "1", "2"}},
        {"Stiff", 'N', {"", "", ""}},
        {"Schoeller", 'O', {"", "1", "2"}},
        {"Groupe", 'O', {"4", "4", "4"}},
        {"Groupe", 'N', {"", "", ""}},
    };
    for (const auto& c : cases) {
        Doc doc(3);
        const int col = doc.col(c.header);
        for (int r = 1; r <= 3; ++r) doc.d.table.set_cell(r, col, "x");
        doc.editor.select_cell(2, col);
        GroupDocument groups = doc.d.groups();
        // The 4 is the value Groupe is filled with, and the empty last member leaves no phreeqc
        // callback.
        WholeColumnTargets targets{&groups, 4, &doc.d.schoeller, &doc.d.stiff, {}};
        ScriptedPrompt p(std::string(1, c.answer));
        const auto outcome = doc.editor.whole_column_question(p, col, true, targets);
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(doc.d.table.cell(r, col), c.cells[static_cast<std::size_t>(r - 1)])
                << c.header << " " << c.answer << " row " << r;
        // The returned outcome must agree with the modified flag, and only E leaves both
        // unchanged.
        EXPECT_EQ(doc.d.modified, outcome == WholeColumnOutcome::Changed) << c.header;
        EXPECT_EQ(doc.d.modified, c.answer != 'E') << c.header;
    }
}

TEST(WholeColumnQuestion, RenumberKeepsExactlyOnePreviousNumber) {
    // Row 1000 gets 17 before two renumbering passes. After the second pass the cell holds the new
    // number and a single previous one, and the 17 is gone.
    Doc doc(1200);
    doc.d.table.set_cell(1000, 0, "17");
    const int n = doc.col("n");
    for (int pass = 0; pass < 2; ++pass) {
        doc.editor.select_cell(1, n);
        WholeColumnTargets targets;
        ScriptedPrompt p("O");
        doc.editor.whole_column_question(p, n, true, targets);
    }
    EXPECT_EQ(doc.d.table.cell(1000, 0), "1000   | 1000");
    EXPECT_EQ(doc.d.table.cell(2, 0), format_analysis_number(2) + "   | 2");
    EXPECT_TRUE(doc.d.modified);
}

TEST(WholeColumnQuestion, OtherColumnsOfferPhreeqcOnlyToTheRightButton) {
    Doc doc(2);
    const int ca = doc.col("Ca");
    doc.editor.select_cell(2, ca);
    WholeColumnTargets targets;
    ScriptedPrompt p("N");
    // With false nothing is asked. With true the question names the current analysis S2, and with
    // no phreeqc callback set, one message follows.
    EXPECT_EQ(doc.editor.whole_column_question(p, ca, false, targets),
              WholeColumnOutcome::NoQuestion);
    EXPECT_TRUE(p.questions.empty());
    EXPECT_EQ(doc.editor.whole_column_question(p, ca, true, targets),
              WholeColumnOutcome::Unchanged);
    EXPECT_NE(p.questions[0].find("S2"), std::string::npos);
    EXPECT_EQ(p.messages.size(), 1u);  // the exchange is not there yet
    int asked_row = 0;
    char variant = 0;
    targets.phreeqc = [&](int row, char v) { asked_row = row, variant = v; };
    ScriptedPrompt q("O");
    // Once a callback is set, O hands it the current row and the answer letter.
    doc.editor.whole_column_question(q, ca, true, targets);
    EXPECT_EQ(asked_row, 2);
    EXPECT_EQ(variant, 'O');
}

TEST(ColumnNavigation, ButtonsMoveTheLeftmostScrollingColumn) {
    AnalysisTable t;
    t.fixed_columns = 1;
    const int count = t.column_count();
    // From column 40, Back goes to 30 and Forward to 50, and going back from 5 stops at 1. Forward
    // from count - 12 stops at count - 9. Cations and Anions land on Ca and HCO3, and End lands on
    // count - 26.
    EXPECT_EQ(column_after_jump(t, ColumnJump::Start, 40), 1);
    EXPECT_EQ(column_after_jump(t, ColumnJump::Back, 40), 30);
    EXPECT_EQ(column_after_jump(t, ColumnJump::Back, 5), 1);
    EXPECT_EQ(column_after_jump(t, ColumnJump::Forward, 40), 50);
    EXPECT_EQ(column_after_jump(t, ColumnJump::Forward, count - 12), count - 9);
    EXPECT_EQ(column_after_jump(t, ColumnJump::Cations, 3), t.find_column("Ca"));
    EXPECT_EQ(column_after_jump(t, ColumnJump::Anions, 3), t.find_column("HCO3"));
    EXPECT_EQ(column_after_jump(t, ColumnJump::End, 3), count - 26);
}

TEST(KeepCursorVisible, CursorOffScreenJumpsToTheFirstVisibleCell) {
    const VisibleCells v{20, 10, 1, 100, 30};
    // With these values, column 25 and row 105 stay put. Columns 5 and 32 move to 20, row 3 and
    // row 500 move to 100, and column 0 is kept.
    EXPECT_EQ(keep_cursor_visible({105, 25}, v), (CellPosition{105, 25}));
    EXPECT_EQ(keep_cursor_visible({105, 5}, v), (CellPosition{105, 20}));
    EXPECT_EQ(keep_cursor_visible({105, 32}, v), (CellPosition{105, 20}));
    EXPECT_EQ(keep_cursor_visible({3, 25}, v), (CellPosition{100, 25}));
    EXPECT_EQ(keep_cursor_visible({500, 0}, v), (CellPosition{100, 0}));
    // Moving from the off-screen row 500 gives row 101. At either end, row 1 going up or row 400
    // of 400 going down, the cursor stays where it is.
    EXPECT_EQ(wheel_move({500, 25}, v, true, 400), (CellPosition{101, 25}));
    EXPECT_EQ(wheel_move({1, 25}, {20, 10, 1, 1, 30}, false, 400), (CellPosition{1, 25}));
    EXPECT_EQ(wheel_move({400, 25}, {20, 10, 1, 390, 30}, true, 400), (CellPosition{400, 25}));
}

}  // namespace
}  // namespace hydrales
