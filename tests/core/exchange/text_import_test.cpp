/*
 * Tests import_text, which reads a text or CSV file into an AnalysisTable, and import_text_into,
 * which replaces an existing table only on success. The parameterised fixture sets the global
 * decimal separator and a ScriptedPrompt before each case and restores both afterwards, so every
 * import case runs once with '.' and once with ','. The failure fixture first fills the table with
 * one "kept" analysis. Each refused file must then show one prompt message and leave that analysis
 * in place. The last tests cover the quote-aware field splitter and separator detection.
 */
#include "core/exchange/text_import.h"

#include <gtest/gtest.h>

#include "core/app/user_prompt.h"
#include "core/table/cells.h"
#include "core/text/files.h"
#include "core/text/strings.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

std::filesystem::path fixture(const std::string& name) {
    return test::data_dir() / "import" / name;
}

// The parameter is the decimal separator that imported numbers are written with.
class TextImportTest : public ::testing::TestWithParam<char> {
  protected:
    // The separator and the prompt are process-wide settings, so SetUp sets them before any import
    // runs.
    void SetUp() override {
        set_decimal_separator(GetParam());
        set_user_prompt(&prompt);
    }
    // Both settings are restored so later tests see the default point separator and no scripted
    // prompt.
    void TearDown() override {
        set_user_prompt(nullptr);
        set_decimal_separator('.');
    }
    TextImport run(const std::string& name, const ImportOptions& options = {}) {
        return import_text(fixture(name), options, ParameterCatalogue{}, HeaderSynonyms{});
    }
    // Returns "<missing>" when the header is not found, so an unknown column fails the comparison
    // visibly instead of reading column -1.
    static std::string cell(const TextImport& r, int row, const char* header) {
        const int col = r.table.find_column(header);
        return col < 0 ? std::string("<missing>") : trim(r.table.cell(row, col));
    }
    // The expected cell text with D.
    std::string d(std::string s) const {
        for (char& c : s)
            if (c == '.') c = GetParam();
        return s;
    }
    ScriptedPrompt prompt;
};

TEST_P(TextImportTest, LaboratoryReportWithTitleBlockAndUnitsGivesTheTable) {
    const TextImport r = run("lab_report_title_block.txt");
    ASSERT_TRUE(r.imported()) << r.message;
    ASSERT_EQ(r.table.analysis_count(), 2);
    EXPECT_EQ(cell(r, 1, "Nom"), "F1");
    EXPECT_EQ(cell(r, 2, "Nom"), "F2");
    EXPECT_EQ(r.place, "Source du Pré Haut");
    // "Station" is not the analysis number column, and "Silica" is not calcium.
    EXPECT_EQ(r.table.cell(1, r.table.find_column("n")), padFixed(1, 4, 0));
    EXPECT_EQ(cell(r, 1, "Ca"), d("102.5"));
    EXPECT_EQ(cell(r, 2, "Ca"), d("1234.5"));
    EXPECT_EQ(cell(r, 1, "Mg"), d("12.1"));
    EXPECT_EQ(cell(r, 1, "Na"), d("8.4"));
    // The text import keeps the "<" marker of a detection-limit value, while cell_number reads the
    // number behind it as 0.5.
    EXPECT_EQ(cell(r, 1, "K"), d("<0.5"));
    EXPECT_DOUBLE_EQ(cell_number(cell(r, 1, "K")), 0.5);
    EXPECT_EQ(cell(r, 1, "HCO3"), "320");
    EXPECT_EQ(cell(r, 1, "SO4"), d("45.1"));
    EXPECT_EQ(cell(r, 2, "NO3"), d("3.2"));
    EXPECT_EQ(cell(r, 1, "SiO2"), "");
    EXPECT_EQ(cell(r, 1, "18O"), d("-7.20"));
    EXPECT_EQ(cell(r, 1, "Date"), "12/05/2024");
    EXPECT_EQ(cell(r, 1, "pH"), d("7.2"));
    EXPECT_EQ(cell(r, 1, "Groupe"), "1");
}

TEST_P(TextImportTest, SemicolonCsvInWindows1252WithDecimalCommasAndQuotes) {
    const TextImport r = run("semicolon_decimal_comma_cp1252.csv");
    ASSERT_TRUE(r.imported()) << r.message;
    ASSERT_EQ(r.table.analysis_count(), 2);
    EXPECT_EQ(cell(r, 1, "Libellé"), "Puits; village");
    EXPECT_EQ(cell(r, 1, "Ca"), d("85.2"));
    EXPECT_EQ(cell(r, 1, "HCO3"), d("250.4"));
    EXPECT_EQ(cell(r, 1, "Débit"), d("1.5"));
    // A data row whose name holds "SAMPLE" is an analysis, not a second header line.
    EXPECT_EQ(cell(r, 2, "Nom"), "SAMPLE 3");
    EXPECT_EQ(cell(r, 2, "Mg"), d("5.5"));
    EXPECT_EQ(cell(r, 2, "Libellé"), "forage");
    EXPECT_EQ(cell(r, 2, "18O"), d("-6.9"));
    EXPECT_EQ(cell(r, 1, "18O"), d("-7.2"));
}

TEST_P(TextImportTest, Utf8WithMarkAndUnitLineConvertsTheIonBlock) {
    const TextImport r = run("utf8_bom_unit_meq.txt");
    ASSERT_TRUE(r.imported()) << r.message;
    EXPECT_EQ(r.unit, ImportUnit::MeqPerLitre);
    ASSERT_EQ(r.table.analysis_count(), 1);
    EXPECT_EQ(cell(r, 1, "Nom"), "E1");
    // Each expected mg/L is meq/L times molar mass over ionic charge. For example, Fe(II) at 0.02
    // meq/L with z = 2 and 55.847 g/mol gives 0.02 / 2 × 55.847 ≈ 0.558.
    const struct {
        const char* header;
        double mg_per_litre;
    } cases[] = {
        {"Ca", 40.08},
        {"Mg", 24.305 / 2},
        {"Na", 0.5 * 22.98977},
        {"K", 0.1 * 39.0983},
        {"Li+", 0.1 * 6.941},
        {"Fe(II)", 0.02 / 2 * 55.847},
        {"Fe(III)", 0.01 * 55.847},
        {"HS-", 0.04 * 33.073},
        {"S2-", 0.05 / 2 * 32.065},
    };
    // A relative tolerance of 2e-3 allows for the precision of the molar masses written above.
    for (const auto& c : cases)
        EXPECT_TRUE(test::near_rel(cell_number(cell(r, 1, c.header)), c.mg_per_litre, 2e-3))
            << c.header << " = " << cell(r, 1, c.header);
    // Columns outside the ion block keep their value.
    EXPECT_EQ(cell(r, 1, "densité"), d("1.001"));
    EXPECT_EQ(cell(r, 1, "T°C"), d("12.5"));
}

TEST_P(TextImportTest, FilterAndRowsChooseTheAnalyses) {
    ImportOptions options;
    // The leading "-" selects by what a name must not hold. Of the file's five analyses, two
    // remain.
    options.filter = "-FV";
    const TextImport r = run("filter_names.txt", options);
    ASSERT_TRUE(r.imported());
    ASSERT_EQ(r.table.analysis_count(), 2);
    EXPECT_EQ(cell(r, 2, "Nom"), "P2");
    // The same options object is reused, so the filter is cleared to let only the row range
    // choose.
    options.filter.clear();
    options.first_row = 2;
    // The range is inclusive: rows 2 to 3 give two analyses.
    options.last_row = 3;
    const TextImport ranged = run("filter_names.txt", options);
    ASSERT_EQ(ranged.table.analysis_count(), 2);
    EXPECT_EQ(cell(ranged, 1, "Nom"), "P1");
    EXPECT_EQ(cell(ranged, 2, "Nom"), "FV2");
}

// Runs every TEST_P twice, once per decimal separator.
INSTANTIATE_TEST_SUITE_P(PointAndComma, TextImportTest, ::testing::Values('.', ','));

// Failure cases use import_text_into on a table that already holds one "kept" analysis, so each
// test can check that a refusal changes nothing.
class TextImportFailure : public ::testing::Test {
  protected:
    void SetUp() override {
        set_user_prompt(&prompt);
        table.set_analysis_count(1);
        table.set_cell(1, table.find_column("Nom"), "kept");
    }
    void TearDown() override { set_user_prompt(nullptr); }
    // Returns false when the file is refused, in which case the table must be untouched.
    bool import(const std::filesystem::path& path) {
        return import_text_into(table, path, {}, ParameterCatalogue{}, HeaderSynonyms{});
    }
    void expect_table_kept() {
        EXPECT_EQ(table.analysis_count(), 1);
        EXPECT_EQ(table.cell(1, table.find_column("Nom")), "kept");
    }
    ScriptedPrompt prompt;
    AnalysisTable table;
    test::TempDir dir;
};

TEST_F(TextImportFailure, EmptyFileIsRefusedWithAMessage) {
    EXPECT_FALSE(import(fixture("empty.txt")));
    // Exactly one message per refused file.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_NE(prompt.messages[0].find("empty.txt> est vide"), std::string::npos);
    expect_table_kept();
}

TEST_F(TextImportFailure, BinaryFileIsRefusedWithAMessage) {
    EXPECT_FALSE(import(fixture("binary.txt")));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_NE(prompt.messages[0].find("n'est pas un fichier texte"), std::string::npos);
    expect_table_kept();
}

TEST_F(TextImportFailure, MissingFileAndHeaderlessFileAreRefused) {
    EXPECT_FALSE(import(dir / "absent.txt"));
    // A file of numbers has no header line to find columns by.
    test::write_bytes(dir / "numbers.txt", "1\t2\r\n3\t4\r\n");
    EXPECT_FALSE(import(dir / "numbers.txt"));
    // A single title line gives no analysis columns either.
    test::write_bytes(dir / "title.txt", "Nom du laboratoire : Hydrolab\r\n");
    EXPECT_FALSE(import(dir / "title.txt"));
    // Three refused files, one message each.
    EXPECT_EQ(prompt.messages.size(), 3u);
    expect_table_kept();
}

TEST_F(TextImportFailure, UnknownUnitLineIsRefused) {
    // The unit line names a unit the importer does not know, and the message quotes it.
    test::write_bytes(dir / "unit.txt", "#unit=ppm\r\nNom\tCa\r\nP1\t3\r\n");
    EXPECT_FALSE(import(dir / "unit.txt"));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_NE(prompt.messages[0].find("ppm"), std::string::npos);
    expect_table_kept();
}

TEST_F(TextImportFailure, MoreAnalysesThanATableHoldsAreRefused) {
    std::string text = "Nom\tCa\r\n";
    // The loop runs from 0 to kMaxAnalyses inclusive, writing one more analysis than a table
    // holds.
    for (int i = 0; i <= kMaxAnalyses; ++i) text += "W" + std::to_string(i) + "\t1\r\n";
    test::write_bytes(dir / "big.txt", text);
    EXPECT_FALSE(import(dir / "big.txt"));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_NE(prompt.messages[0].find("10497"), std::string::npos);
    expect_table_kept();
}

TEST_F(TextImportFailure, SuccessfulImportReplacesTheTable) {
    EXPECT_TRUE(import(fixture("filter_names.txt")));
    // Five analyses and not six: the earlier "kept" analysis is replaced, not appended to.
    EXPECT_EQ(table.analysis_count(), 5);
    EXPECT_TRUE(prompt.messages.empty());
}

TEST(TextFields, SplitOutsideQuotes) {
    // A doubled quote inside a quoted field becomes one quote, and separators inside quotes do not
    // split.
    EXPECT_EQ(split_text_fields("a;\"b;c\";\"say \"\"hi\"\"\"", ";"),
              (std::vector<std::string>{"a", "b;c", "say \"hi\""}));
    // Each character of the separator string splits on its own. Two tabs in a row give an empty
    // field.
    EXPECT_EQ(split_text_fields("a\t\tb", "\t;"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(split_text_fields("x,\"1,5\",2", ","), (std::vector<std::string>{"x", "1,5", "2"}));
    // An unclosed quote runs to the end of the line.
    EXPECT_EQ(split_text_fields("\"open", ","), (std::vector<std::string>{"open"}));
}

TEST(TextFields, CommaSeparatedFileKeepsQuotedDecimalCommas) {
    // The separator is detected from the text. The grid is numbered from 1 with the header as row
    // 1, so cell (2, 2) is the first data row's Ca.
    const TextSheet sheet = read_text_sheet("Name,Ca,Notes\r\nW1,\"1,5\",\"a, b\"\r\n");
    EXPECT_EQ(sheet.separators, ",");
    EXPECT_EQ(sheet.grid.cell(2, 2), "1,5");
    EXPECT_EQ(sheet.grid.cell(2, 3), "a, b");
}

}  // namespace
}  // namespace hydrales
