/*
 * Tests the path from a sheet of laboratory results to an AnalysisTable. collect_analyses finds
 * the header row and the name column and picks the analysis rows by filter and row range.
 * import_sheet builds a new table from those rows, converting units, number formats and header
 * spellings and logging analyses that lose their group; append_sheet does the same onto a copy of
 * a base table. import_file_sheet chooses, for the k-th of n files, between replacing and
 * appending. Each question goes through a ScriptedPrompt installed as the global user prompt, so
 * tests set the answers and inspect the questions asked.
 */
#include "core/exchange/sheet_import.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/app/user_prompt.h"
#include "core/exchange/text_import.h"
#include "core/table/cells.h"
#include "core/text/files.h"
#include "core/text/strings.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

// Installs a scripted prompt for one test.
class PromptScope {
  public:
    explicit PromptScope(std::string answers = {}) : prompt(std::move(answers)) {
        set_user_prompt(&prompt);
    }
    ~PromptScope() { set_user_prompt(nullptr); }
    ScriptedPrompt prompt;
};

MemorySheet fixture_sheet(const std::string& name) {
    return read_text_sheet(read_file_bytes(test::data_dir() / "import" / name)).grid;
}

// Copies the collected names into a plain vector so they compare directly with a literal list.
std::vector<std::string> trimmed_names(const AnalysisRows& rows) {
    std::vector<std::string> out;
    for (const auto& n : rows.names) out.push_back(n);
    return out;
}

TEST(CollectAnalyses, NinetyOneEmptyNameRowsEndTheScan) {
    // Only the first block survives, A1 to A3 on sheet rows 2 to 4; row_map gives the sheet row of
    // each kept name.
    const AnalysisRows rows = collect_analyses(fixture_sheet("two_blocks_far_apart.txt"), {});
    EXPECT_EQ(trimmed_names(rows), (std::vector<std::string>{"A1", "A2", "A3"}));
    EXPECT_EQ(rows.header_row, 1);
    EXPECT_EQ(rows.row_map, (std::vector<int>{2, 3, 4}));
}

TEST(CollectAnalyses, NameFilterKeepsOrDropsAPrefixAcrossShortGaps) {
    const MemorySheet sheet = fixture_sheet("filter_names.txt");
    const struct {
        const char* filter;
        std::vector<std::string> names;
    } cases[] = {
        {"", {"FV1", "P1", "FV2", "P2", "fv3"}},
        {"-FV", {"P1", "P2"}},
        {"FV", {"FV1", "FV2", "fv3"}},
        {"fv", {"FV1", "FV2", "fv3"}},
    };
    // An empty filter keeps every name. A prefix keeps the names starting with it regardless of
    // case, so fv3 matches FV and FV1 matches fv; a leading minus drops those names instead.
    for (const auto& c : cases) {
        ImportOptions options;
        options.filter = c.filter;
        EXPECT_EQ(trimmed_names(collect_analyses(sheet, options)), c.names) << c.filter;
    }
}

TEST(CollectAnalyses, RowRangeCountsFromTheHeader) {
    const MemorySheet sheet = fixture_sheet("filter_names.txt");
    ImportOptions options;
    // Bounds count analyses below the header from 1, so rows 2 to 3 are P1 and FV2, the second and
    // third names.
    options.first_row = 2;
    options.last_row = 3;
    EXPECT_EQ(trimmed_names(collect_analyses(sheet, options)),
              (std::vector<std::string>{"P1", "FV2"}));
    // An unset first bound starts from the first analysis, so last_row 1 keeps FV1 alone.
    options.first_row.reset();
    options.last_row = 1;
    EXPECT_EQ(trimmed_names(collect_analyses(sheet, options)), (std::vector<std::string>{"FV1"}));
    options.first_row = std::numeric_limits<int>::max();
    options.last_row = std::numeric_limits<int>::min();
    EXPECT_EQ(collect_analyses(sheet, options).row_map.size(), 5u);  // B before A: every row
    // A first bound past every row, with no last bound, keeps nothing.
    options.last_row.reset();
    EXPECT_TRUE(collect_analyses(sheet, options).row_map.empty());
    // parse_row_range reads "A-B": a missing A leaves a first bound that tests false, while a
    // non-numeric A or a missing dash gives no range at all.
    EXPECT_EQ(parse_row_range("3-7")->first, 3);
    EXPECT_EQ(parse_row_range("3-7")->second, 7);
    EXPECT_FALSE(parse_row_range("-5")->first);
    EXPECT_FALSE(parse_row_range("x-5"));
    EXPECT_FALSE(parse_row_range("5"));
}

TEST(CollectAnalyses, WithoutANameHeaderTheMagnesiumRowAndTheWordiestColumnAreProposed) {
    const MemorySheet sheet({
        {"", "", ""},
        {"Ca", "Mg", "Station"},
        {"--", "--", ""},
        {"10", "2", "Puits du moulin"},
        {"11", "3", "Source haute"},
    });
    {
        // Row 2, the one holding Mg, is proposed as the header, and Station, the column with the
        // most words, as name column 3, all in a single question that O accepts.
        PromptScope scope("O");
        const AnalysisRows rows = collect_analyses(sheet, {});
        EXPECT_EQ(rows.header_row, 2);
        EXPECT_EQ(rows.name_column, 3);
        // The unit row right after the header is never an analysis.
        EXPECT_EQ(rows.names, (std::vector<std::string>{"Puits du moulin", "Source haute"}));
        ASSERT_EQ(scope.prompt.questions.size(), 1u);
        EXPECT_NE(scope.prompt.questions[0].find("en colonne 3"), std::string::npos);
    }
    // Answering N to the same proposal stops the collection.
    PromptScope refuse("N");
    EXPECT_TRUE(collect_analyses(sheet, {}).stopped);
}

TEST(CollectAnalyses, ANameHeaderWithoutNomIsConfirmedFirst) {
    const MemorySheet sheet({{"Sample name", "Ca"}, {"W1", "10"}});
    // A header other than Nom is quoted back in a confirmation question, and N stops the import.
    PromptScope scope("N");
    EXPECT_TRUE(collect_analyses(sheet, {}).stopped);
    ASSERT_EQ(scope.prompt.questions.size(), 1u);
    EXPECT_NE(scope.prompt.questions[0].find("trouvé <Sample name>"), std::string::npos);
}

class SheetImportTest : public ::testing::Test {
  protected:
    // Each test starts with the fixture's prompt installed; TearDown removes it and restores the
    // '.' decimal separator so a separator changed during one test does not carry into the next.
    void SetUp() override { set_user_prompt(&prompt); }
    void TearDown() override {
        set_user_prompt(nullptr);
        set_decimal_separator('.');
    }
    SheetImport run(const MemorySheet& sheet, const ImportOptions& options = {}) {
        return import_sheet(sheet, options, settings, ParameterCatalogue{}, HeaderSynonyms{}, log);
    }
    // Returns the raw, untrimmed cell text.
    std::string cell(const SheetImport& r, int row, const char* header) {
        return r.table.cell(row, r.table.find_column(header));
    }

    ScriptedPrompt prompt{"", 'O'};
    Settings settings;
    test::TempDir dir;
    ImportErrorLog log{dir / kImportLogFile};
};

TEST_F(SheetImportTest, FillsANewTableWithConvertedValues) {
    const MemorySheet sheet({
        {"Lieu : Vallée de la Dore"},
        {"Nom", "Groupe", "pH", "COND MS/CM", "Calcium", "Na+", "K+", "Mg", "HCO3", "Cl", "SO4",
         "NO3"},
        {"P1", "G2", "7,1", "0,5", "2", "1", "<0.5", "1", "3", "1", "1", "1.234,5"},
        {"P2", "3", "6.8", "1.2", "4", "2", "0.1", "1", "3", "1", "1", ""},
        {"", "Nappe alluviale"},
    });
    // Values are read as meq/L and stored as mg/L. Ca 2 meq/L × 20.04 gives 40.08, Na gives 2 ×
    // 22.98977, and NO3 "1.234,5", read with dot thousands and comma decimals as 1234.5, gives
    // 1234.5 × 62.0049.
    ImportOptions options;
    options.unit = ImportUnit::MeqPerLitre;
    // The log is started before the import so its entries are counted; close writes the file
    // checked below.
    log.start();
    const SheetImport r = run(sheet, options);
    ASSERT_TRUE(r.imported()) << r.message;
    EXPECT_EQ(r.table.analysis_count(), 2);
    EXPECT_EQ(cell(r, 1, "Nom"), "P1");
    EXPECT_EQ(cell(r, 2, "n"), padFixed(2, 4, 0));
    EXPECT_EQ(cell(r, 1, "XY"), "oui");
    EXPECT_EQ(cell(r, 2, "Groupe"), "3");
    EXPECT_DOUBLE_EQ(cell_number(cell(r, 1, "pH")), 7.1);
    // Conductivity in mS/cm is kept in µS/cm.
    EXPECT_DOUBLE_EQ(cell_number(cell(r, 1, "c25°C")), 500);
    EXPECT_DOUBLE_EQ(cell_number(cell(r, 2, "c25°C")), 1200);
    EXPECT_TRUE(test::near_rel(cell_number(cell(r, 1, "Ca")), 40.08, 1e-3));
    EXPECT_TRUE(test::near_rel(cell_number(cell(r, 2, "Na")), 2 * 22.98977, 1e-3));
    EXPECT_TRUE(test::near_rel(cell_number(cell(r, 1, "NO3")), 1234.5 * 62.0049, 1e-3));
    // A value below the detection limit imports as empty; K being a major ion, P1 leaves its
    // group and the log names it.
    EXPECT_TRUE(trim_view(cell(r, 1, "K")).empty());
    EXPECT_EQ(cell(r, 1, "Groupe"), "");
    ASSERT_EQ(log.entry_count(), 1);
    EXPECT_NE(log.lines().back().find("1 : K = "), std::string::npos);
    EXPECT_TRUE(log.close());
    EXPECT_TRUE(std::filesystem::exists(dir / kImportLogFile));
    // The first row, "Lieu : …", gives the place: the text after the colon, trimmed.
    EXPECT_EQ(r.place, "Vallée de la Dore");
    // The last row has no name, so its text becomes a legend rather than an analysis.
    EXPECT_EQ(r.legend_texts, (std::vector<std::string>{"Nappe alluviale"}));
    EXPECT_TRUE(r.far_column_warning.empty());
    EXPECT_TRUE(r.table.has_column("Balance"));
}

TEST_F(SheetImportTest, KeepingGroupsLeavesThemAndTheLogAlone) {
    // With groups kept, P1 stays in group 4 and no log entry is made, though it has only Ca.
    settings.ne_pas_vider_groupe = true;
    const MemorySheet sheet({{"Nom", "Groupe", "Ca"}, {"P1", "4", "10"}});
    log.start();
    const SheetImport r = run(sheet);
    ASSERT_TRUE(r.imported());
    EXPECT_EQ(cell(r, 1, "Groupe"), "4");
    EXPECT_EQ(log.entry_count(), 0);
}

TEST_F(SheetImportTest, AColumnBeyondTheFarLimitIsReported) {
    // Na is in column 4, past the limit of 3, so the warning names both the header and the column.
    settings.n_col_lointaine = 3;
    const MemorySheet sheet({{"Nom", "Ca", "Mg", "Na", "K"}, {"P1", "10", "2", "3", "1"}});
    const SheetImport r = run(sheet);
    ASSERT_TRUE(r.imported());
    EXPECT_NE(r.far_column_warning.find("Na"), std::string::npos);
    EXPECT_NE(r.far_column_warning.find(" 4 "), std::string::npos);
}

TEST_F(SheetImportTest, MoreAnalysesThanATableHoldsAreRefusedWhole) {
    std::vector<std::vector<std::string>> rows = {{"Nom", "Ca"}};
    // One row over kMaxAnalyses refuses the whole sheet. After pop_back, exactly kMaxAnalyses rows
    // are all collected, so the limit is inclusive.
    for (int i = 1; i <= kMaxAnalyses + 1; ++i) rows.push_back({"W" + std::to_string(i), "1"});
    SheetImport r = run(MemorySheet(rows));
    EXPECT_EQ(r.status, SheetImport::Status::TooMany);
    EXPECT_NE(r.message.find("10497"), std::string::npos);
    rows.pop_back();
    EXPECT_EQ(collect_analyses(MemorySheet(rows), {}).row_map.size(),
              static_cast<std::size_t>(kMaxAnalyses));
}

TEST_F(SheetImportTest, ASheetWithoutHeaderSaysSo) {
    // Rows holding only numbers give no header to find.
    const SheetImport r = run(MemorySheet({{"1", "2"}, {"3", "4"}}));
    EXPECT_EQ(r.status, SheetImport::Status::NoHeader);
    EXPECT_FALSE(r.message.empty());
}

TEST_F(SheetImportTest, ManyAnalysesAskWhetherToKeepGroups) {
    std::vector<std::vector<std::string>> rows = {{"Nom", "Ca"}};
    // Fifty-one analyses prompt one question, and the answer N sets ne_pas_vider_groupe in the
    // result.
    for (int i = 1; i <= 51; ++i) rows.push_back({"W" + std::to_string(i), "1"});
    ScriptedPrompt keep("N");
    set_user_prompt(&keep);
    const SheetImport r = run(MemorySheet(rows));
    ASSERT_TRUE(r.imported());
    EXPECT_TRUE(r.ne_pas_vider_groupe);
    EXPECT_EQ(keep.questions.size(), 1u);
}

TEST_F(SheetImportTest, AppendAddsRowsToACopyAndGroupsThem) {
    AnalysisTable base;
    base.set_analysis_count(1);
    base.set_cell(1, base.find_column("Nom"), "old");
    base.set_cell(1, base.find_column("Groupe"), "30");
    // The base's last group is 30, so the next group wraps to 1.
    const int group = next_append_group(base);
    EXPECT_EQ(group, 1);
    settings.ne_pas_vider_groupe = true;  // an append empties the group all the same
    const MemorySheet sheet(std::vector<std::vector<std::string>>{
        {"Nom", "Ca", "Mg", "Na", "K", "HCO3", "Cl", "SO4"},
        {"P1", "10", "1", "2", "1", "50", "3", "4"},
        {"P2", "11", "1", "", "1", "50", "3", "4"},
        {"P3", "12", "1", "2", "1", "50", "3", "4"},
    });
    log.start();
    // append_sheet leaves base untouched and returns a copy: row 1 is the old analysis, then P1 to
    // P3 numbered from 2. P2 lacks Na, so its group is emptied and logged.
    const SheetImport r =
        append_sheet(sheet, {}, group, base, settings, ParameterCatalogue{}, HeaderSynonyms{}, log);
    ASSERT_TRUE(r.imported()) << r.message;
    EXPECT_EQ(base.analysis_count(), 1);
    ASSERT_EQ(r.table.analysis_count(), 4);
    EXPECT_EQ(cell(r, 1, "Nom"), "old");
    EXPECT_EQ(cell(r, 2, "Nom"), "P1");
    EXPECT_EQ(cell(r, 2, "n"), padFixed(2, 4, 0));
    EXPECT_EQ(cell(r, 2, "Groupe"), "1");
    EXPECT_EQ(cell(r, 3, "Groupe"), "");
    EXPECT_EQ(cell(r, 2, "XY"), "oui");
    EXPECT_EQ(log.entry_count(), 1);

    ImportOptions exact;
    exact.filter = "P3";
    // Group 31 wraps to 1, and the exact filter P3 adds that single row.
    const SheetImport only =
        append_sheet(sheet, exact, 31, base, settings, ParameterCatalogue{}, HeaderSynonyms{}, log);
    ASSERT_EQ(only.table.analysis_count(), 2);
    EXPECT_EQ(cell(only, 2, "Nom"), "P3");
    EXPECT_EQ(cell(only, 2, "Groupe"), "1");
}

TEST_F(SheetImportTest, AppendBeyondTheTableLimitIsRefusedWhole) {
    AnalysisTable base;
    base.set_analysis_count(kMaxAnalyses);
    const MemorySheet sheet(std::vector<std::vector<std::string>>{{"Nom", "Ca"}, {"P1", "1"}});
    const SheetImport r =
        append_sheet(sheet, {}, 1, base, settings, ParameterCatalogue{}, HeaderSynonyms{}, log);
    EXPECT_EQ(r.status, SheetImport::Status::TooMany);
    EXPECT_NE(r.message.find("10497"), std::string::npos);
    // A sheet holding only "1" has no header, and NoHeader is reported rather than TooMany.
    const SheetImport none =
        append_sheet(MemorySheet(std::vector<std::vector<std::string>>{{"1"}}), {}, 1, base,
                     settings, ParameterCatalogue{}, HeaderSynonyms{}, log);
    EXPECT_EQ(none.status, SheetImport::Status::NoHeader);
}

TEST_F(SheetImportTest, SecondFileIsAppendedWithItsOwnGroupAndTheLogIsShownAtTheEnd) {
    AnalysisTable table;
    const MemorySheet first(
        std::vector<std::vector<std::string>>{{"Nom", "Ca", "Mg", "Na", "K", "HCO3", "Cl", "SO4"},
                                              {"P1", "10", "1", "2", "1", "50", "3", "4"}});
    const MemorySheet second(std::vector<std::vector<std::string>>{
        {"Nom", "Ca", "Mg", "Na", "K", "HCO3", "Cl"}, {"Q1", "10", "1", "2", "1", "50", "3"}});
    // File 1 of 2 fills the empty table in group 1; the log is not shown before the last file.
    const FileImport a = import_file_sheet(first, "a.xlsx", 1, 2, table, {}, settings,
                                           ParameterCatalogue{}, HeaderSynonyms{}, log);
    ASSERT_TRUE(a.sheet.imported());
    EXPECT_FALSE(a.show_log);
    // File 2 appends to the same table passed in, which then holds both analyses.
    const FileImport b = import_file_sheet(second, "b.xlsx", 2, 2, table, {}, settings,
                                           ParameterCatalogue{}, HeaderSynonyms{}, log);
    ASSERT_TRUE(b.sheet.imported());
    ASSERT_EQ(table.analysis_count(), 2);
    EXPECT_EQ(table.cell(1, table.find_column("Groupe")), "1");
    // Q1 lacks sulfate: it leaves group 2 and the log opens after the last file.
    EXPECT_EQ(table.cell(2, table.find_column("Groupe")), "");
    EXPECT_TRUE(b.show_log);
    EXPECT_TRUE(std::filesystem::exists(dir / kImportLogFile));
}

TEST_F(SheetImportTest, AFilledTableIsReplacedAppendedOrKeptAsTheUserSays) {
    const MemorySheet sheet(std::vector<std::vector<std::string>>{{"Nom", "Ca"}, {"P1", "10"}});
    const struct {
        char answer;
        int count;
    } cases[] = {{'O', 1}, {'N', 3}, {'E', 2}};
    // The table already holds two analyses, so the user is asked: O replaces them with P1, N
    // appends P1 as a third, and E cancels and keeps both.
    for (const auto& c : cases) {
        AnalysisTable table;
        table.set_analysis_count(2);
        ScriptedPrompt answer(std::string(1, c.answer));
        set_user_prompt(&answer);
        import_file_sheet(sheet, "a.ods", 1, 1, table, {}, settings, ParameterCatalogue{},
                          HeaderSynonyms{}, log);
        EXPECT_EQ(table.analysis_count(), c.count) << c.answer;
    }
}

TEST(ImportUnitQuestion, ClosingTheBoxCancelsTheImport) {
    const std::pair<char, std::optional<ImportUnit>> cases[] = {
        {'1', ImportUnit::MgPerLitre},
        {'2', ImportUnit::MeqPerLitre},
        {'3', ImportUnit::MmolPerLitre},
        {'E', std::nullopt},
    };
    // Answers 1 to 3 pick mg/L, meq/L and mmol/L, while E, closing the box, gives no unit; the
    // question starts with the file names, one per line.
    for (auto [answer, unit] : cases) {
        PromptScope scope(std::string(1, answer));
        EXPECT_EQ(ask_import_unit({"a.xlsx", "b.xlsx"}), unit) << answer;
        ASSERT_EQ(scope.prompt.questions.size(), 1u);
        EXPECT_TRUE(scope.prompt.questions[0].starts_with("a.xlsx\nb.xlsx\n"));
    }
}

TEST(AppendedGroups, WrapAfterThirtyWithoutGroupZero) {
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {30, 30}, {31, 1}, {60, 30}, {61, 1}};
    // The cases follow ((k − 1) mod 30) + 1: k = 60 gives 59 mod 30 = 29, plus 1 is 30, and k = 61
    // gives 1.
    for (auto [k, g] : cases) EXPECT_EQ(appended_group_number(k), g) << k;
}

}  // namespace
}  // namespace hydrales
