/*
 * Tests the workbook reader and writer. import_workbook reads a chosen sheet of an .xlsx, .ods or
 * .xls file into a table, finding the header row below a title block. import_workbook_into keeps
 * the caller's table unless the import succeeds. table_workbook with xlsx_bytes, ods_bytes and
 * save_workbook writes a table out, and read_workbook_bytes and open_workbook read it back cell
 * for cell. Several tests set the program directory to a temporary home and install a
 * ScriptedPrompt through PromptScope. Values skipped on import are written to an ImportErrorLog
 * under that home. The last tests cover the blank template workbook and its refusal in text-only
 * mode.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "core/app/program_dir.h"
#include "core/app/user_prompt.h"
#include "core/exchange/workbook_file.h"
#include "core/exchange/workbook_import.h"
#include "core/table/cells.h"
#include "core/text/files.h"
#include "core/text/strings.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

class PromptScope {
  public:
    explicit PromptScope(std::string answers = {}) : prompt(std::move(answers)) {
        set_user_prompt(&prompt);
    }
    ~PromptScope() { set_user_prompt(nullptr); }
    ScriptedPrompt prompt;
};

std::filesystem::path fixture(const std::string& name) {
    return test::data_dir() / "workbook" / name;
}

std::string trimmed(const AnalysisTable& t, int row, const std::string& header) {
    return std::string(trim_view(t.cell(row, t.find_column(header))));
}

// The decimal separator the importer writes, for expected cells.
std::string d(std::string s) {
    for (char& c : s)
        if (c == '.') c = decimal_separator();
    return s;
}

// The parameter is the file extension of one laboratory report saved in each format.
class WorkbookImportTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override { set_program_dir(home.path()); }
    WorkbookImport run(const std::filesystem::path& path, int sheet = 1) {
        ImportOptions options;
        options.sheet_index = sheet;
        return import_workbook(path, options, Settings{}, ParameterCatalogue{}, HeaderSynonyms{},
                               log);
    }
    test::TempDir home;
    ImportErrorLog log{home / "erreur_log.txt"};
    // Answers "O" to any question the import asks.
    PromptScope prompt{"O"};
};

// The same laboratory report, saved by a spreadsheet program in each format.
TEST_P(WorkbookImportTest, LaboratoryReportWithTitleBlockImportsTheSameFromEveryFormat) {
    const WorkbookImport r = run(fixture("lab_report_two_sheets." + GetParam()));
    ASSERT_TRUE(r.imported()) << r.message;
    EXPECT_EQ(r.sheet_names, (std::vector<std::string>{"Rapport", "Campagne 2"}));
    const AnalysisTable& t = r.sheet.table;
    ASSERT_EQ(t.analysis_count(), 2);
    // The title block sits above the header, which is found on sheet row 5.
    EXPECT_EQ(r.sheet.rows.header_row, 5);
    EXPECT_EQ(r.sheet.place, "Source du Pré Haut");
    EXPECT_EQ(trimmed(t, 1, "Nom"), "F1");
    EXPECT_EQ(trimmed(t, 2, "Nom"), "F2");
    EXPECT_EQ(trimmed(t, 1, "Date"), "12/05/2024");
    EXPECT_EQ(trimmed(t, 1, "pH"), d("7.2"));
    EXPECT_EQ(trimmed(t, 1, "Ca"), d("102.5"));
    EXPECT_EQ(trimmed(t, 2, "Ca"), d("1234.5"));
    EXPECT_EQ(trimmed(t, 2, "Mg"), "8");
    EXPECT_EQ(trimmed(t, 1, "Cl"), d("15.2"));  // "Chlorures"
    EXPECT_EQ(trimmed(t, 2, "NO3"), d("3.2"));  // "Nitrates"
    EXPECT_EQ(trimmed(t, 1, "c25°C"), "652");   // "Conductivité à 25°C"
    // A two-decimal cell keeps the decimals the sheet shows (FreeXL gives no display formats
    // of .xls cells: there the value is written plainly).
    EXPECT_EQ(trimmed(t, 1, "18O"), d(GetParam() == "xls" ? "-7.2" : "-7.20"));
    // "<0.5" is below the detection limit: no value, and F1 loses its group for lacking K.
    EXPECT_EQ(trimmed(t, 1, "K"), "");
    EXPECT_EQ(trimmed(t, 1, "NO3"), "");
    EXPECT_EQ(trimmed(t, 1, "Groupe"), "");
    EXPECT_EQ(trimmed(t, 2, "Groupe"), "1");
    // The one skipped detection-limit value is the single log entry.
    EXPECT_EQ(log.entry_count(), 1);
}

TEST_P(WorkbookImportTest, SecondSheetChosenByNumber) {
    const WorkbookImport r = run(fixture("lab_report_two_sheets." + GetParam()), 2);
    ASSERT_TRUE(r.imported()) << r.message;
    const AnalysisTable& t = r.sheet.table;
    ASSERT_EQ(t.analysis_count(), 2);
    EXPECT_EQ(trimmed(t, 1, "Nom"), "S2-A");
    EXPECT_EQ(trimmed(t, 2, "Nom"), "S2-B");
    // Each analysis maps to the sheet row it came from, so non-consecutive rows show which sheet
    // rows were skipped.
    EXPECT_EQ(r.sheet.rows.row_map, (std::vector<int>{2, 6}));
    EXPECT_EQ(trimmed(t, 1, "Na"), d("5.5"));
    EXPECT_EQ(trimmed(t, 2, "SO4"), "25");
}

TEST_P(WorkbookImportTest, SheetNumberBeyondTheWorkbookIsRefused) {
    const WorkbookImport r = run(fixture("lab_report_two_sheets." + GetParam()), 3);
    // Sheets are numbered from 1, and this two-sheet workbook has no sheet 3.
    EXPECT_EQ(r.status, WorkbookImport::Status::Failed);
    EXPECT_NE(r.message.find("n'a pas de feuille n° 3"), std::string::npos) << r.message;
}

// A merged title keeps its text in its first cell; the cells it covers keep their places.
TEST_P(WorkbookImportTest, MergedTitleShowsInItsFirstCellOnly) {
    // Reads the raw grid without importing it, so cells appear exactly as stored.
    const MemoryWorkbook book = open_workbook(fixture("lab_report_two_sheets." + GetParam()));
    const SheetGrid& s = book.sheet(1);
    EXPECT_EQ(s.cell(1, 1), "Laboratoire départemental d'analyses des eaux");
    EXPECT_EQ(s.cell(1, 2), "");
    EXPECT_EQ(s.cell(1, 4), "");
    EXPECT_EQ(s.cell(1, 5), "Page 1");
    // The raw grid still holds "<0.5", which only the import empties.
    EXPECT_EQ(s.cell(6, 8), "<0.5");
}

// Runs every TEST_P once for each workbook format.
INSTANTIATE_TEST_SUITE_P(Formats, WorkbookImportTest, ::testing::Values("xlsx", "ods", "xls"));

TEST(WorkbookImportFromCsv, SemicolonCsvSavedAsXlsxImportsWithDates) {
    test::TempDir home;
    set_program_dir(home.path());
    PromptScope prompt("O");
    ImportErrorLog log(home / "erreur_log.txt");
    const WorkbookImport r = import_workbook(fixture("lab_control.xlsx"), {}, Settings{},
                                             ParameterCatalogue{}, HeaderSynonyms{}, log);
    ASSERT_TRUE(r.imported()) << r.message;
    const AnalysisTable& t = r.sheet.table;
    ASSERT_EQ(t.analysis_count(), 2);
    EXPECT_EQ(trimmed(t, 1, "Date"), "03/04/2023");
    EXPECT_EQ(trimmed(t, 2, "Mg"), "11");
    EXPECT_EQ(trimmed(t, 2, "HCO3"), "260");
    // "<1" is below the detection limit, so the cell is left empty.
    EXPECT_EQ(trimmed(t, 2, "SO4"), "");  // "<1"
    EXPECT_EQ(r.sheet.place, "Forage de la Plaine");
}

// Files that are not readable workbooks: a clear message, and the table stays as it was.
TEST(WorkbookImportErrors, BadFilesLeaveTheTableAsItWas) {
    test::TempDir home;
    set_program_dir(home.path());
    const std::string lab = test::read_bytes(fixture("lab_report_two_sheets.xlsx"));
    // Keeping only the first half of a valid package gives a damaged archive.
    test::write_bytes(home / "truncated.xlsx", lab.substr(0, lab.size() / 2));
    std::string damaged_tail = lab;
    damaged_tail.resize(lab.size() - 30);  // central directory cut short
    test::write_bytes(home / "cut_directory.xlsx", damaged_tail);
    test::write_bytes(home / "empty.xlsx", "");
    // Tab text under an .xls name is not a workbook.
    test::write_bytes(home / "text.xls", "Nom\tCa\r\nF1\t12\r\n");
    struct Case {
        std::filesystem::path path;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {home / "truncated.xlsx", "endommagé ou tronqué"},
        {home / "cut_directory.xlsx", "endommagé ou tronqué"},
        {home / "empty.xlsx", "n'est pas un classeur"},
        {home / "text.xls", "n'est pas un classeur"},
        {fixture("zip_not_a_workbook.xlsx"), "n'est pas un classeur"},
        {fixture("password_protected.xls"), "protégé par un mot de passe"},
        {fixture("password_protected.ods"), "protégé par un mot de passe"},
        // FreeXL reads past its buffers on this one: its child process ends, not the program.
        {fixture("damaged_header_strings.xls"), "endommagé ou tronqué"},
        {home / "missing.ods", "n'existe pas"},
    };
    // Each case gets a fresh prompt, log and one-analysis table, so a message or change from one
    // file cannot count for another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        PromptScope prompt;
        AnalysisTable table;
        table.set_analysis_count(1);
        table.set_cell(1, table.find_column("Nom"), "déjà là");
        ImportErrorLog log(home / "erreur_log.txt");
        EXPECT_FALSE(import_workbook_into(table, c.path, {}, Settings{}, ParameterCatalogue{},
                                          HeaderSynonyms{}, log));
        ASSERT_EQ(prompt.prompt.messages.size(), 1u);
        EXPECT_NE(prompt.prompt.messages[0].find(c.expected), std::string::npos)
            << prompt.prompt.messages[0];
        // The message must also name the file concerned.
        EXPECT_NE(prompt.prompt.messages[0].find(c.path.filename().string()), std::string::npos);
        EXPECT_EQ(table.analysis_count(), 1);
        EXPECT_EQ(table.cell(1, table.find_column("Nom")), "déjà là");
    }
}

// A workbook edited and saved again after an import is read anew, never from an old copy;
// the user's file itself is only read.
TEST(WorkbookImportCopies, EditedWorkbookIsReadAgainAndNoCopyIsLeft) {
    test::TempDir home, dir;
    set_program_dir(home.path());
    PromptScope prompt("O");
    const std::filesystem::path path = dir / "campagne.ods";
    std::filesystem::copy_file(fixture("lab_report_two_sheets.ods"), path);
    ImportErrorLog log(home / "erreur_log.txt");
    const WorkbookImport first =
        import_workbook(path, {}, Settings{}, ParameterCatalogue{}, HeaderSynonyms{}, log);
    ASSERT_TRUE(first.imported()) << first.message;
    EXPECT_EQ(trimmed(first.sheet.table, 1, "Nom"), "F1");

    MemoryWorkbook edited = open_workbook(path);
    // The header is on sheet row 5, so analysis 1 ("F1") is on row 6.
    edited.grid(1).set_cell(6, 1, "F1-bis");
    save_workbook(path, edited);
    const std::string saved = test::read_bytes(path);
    const WorkbookImport second =
        import_workbook(path, {}, Settings{}, ParameterCatalogue{}, HeaderSynonyms{}, log);
    ASSERT_TRUE(second.imported()) << second.message;
    EXPECT_EQ(trimmed(second.sheet.table, 1, "Nom"), "F1-bis");
    // The second import leaves the saved bytes unchanged, so the user's file is only read.
    EXPECT_EQ(test::read_bytes(path), saved);

    // Temporary copies carry this prefix with the process id, so any match in the temporary folder
    // would be a copy this test left behind.
    const std::string prefix = "~hydrales-classeur-" + std::to_string(::getpid()) + "-";
    for (const auto& e : std::filesystem::directory_iterator(temp_dir()))
        EXPECT_FALSE(e.path().filename().string().starts_with(prefix)) << e.path();
}

TEST(WorkbookWriting, TableWrittenAsXlsxAndOdsReadsBackCellForCell) {
    AnalysisTable table;
    table.set_analysis_count(2);
    // Spaces, "<", ">", "&" and quotes must survive the package's XML.
    table.set_cell(1, table.find_column("Nom"), "Source  du <Pré> & \"Haut\"");
    // A composite value with padding spaces should come back as a plain number.
    table.set_cell(1, table.find_column("Ca"), "  95.5|4.77|0.7|3.3");
    table.set_cell(1, table.find_column("Date"), "12/05/2024");
    table.set_cell(2, table.find_column("Nom"), " F2");
    table.set_cell(2, table.find_column("Mg"), "1e-3");
    table.set_cell(2, table.find_column("K"), "<0.5");
    const MemoryWorkbook book = table_workbook(table);
    for (const char* ext : {"xlsx", "ods"}) {
        SCOPED_TRACE(ext);
        const std::string bytes = std::string(ext) == "xlsx" ? xlsx_bytes(book) : ods_bytes(book);
        const MemoryWorkbook back = read_workbook_bytes(bytes, std::string("t.") + ext);
        ASSERT_EQ(back.sheet_count(), 1);
        const SheetGrid& s = back.sheet(1);
        // Table columns are numbered from 0, sheet columns from 1. Sheet row 1 holds the headers
        // and analysis k is on row k + 1.
        const int nom = table.find_column("Nom") + 1, ca = table.find_column("Ca") + 1;
        EXPECT_EQ(s.cell(1, nom), "Nom");
        EXPECT_EQ(s.cell(2, nom), "Source  du <Pré> & \"Haut\"");
        EXPECT_EQ(s.cell(2, ca), "95.5");  // a number cell, composite fields dropped
        EXPECT_EQ(s.cell(2, table.find_column("Date") + 1), "12/05/2024");
        EXPECT_EQ(s.cell(3, nom), " F2");
        // "1e-3" is written as a number cell and reads back as 0.001.
        EXPECT_EQ(s.cell(3, table.find_column("Mg") + 1), "0.001");
        // Not a plain number, so it stays text.
        EXPECT_EQ(s.cell(3, table.find_column("K") + 1), "<0.5");
    }
}

TEST(WorkbookWriting, PlainNumbersOnly) {
    struct Case {
        const char* text;
        bool number;
        double value;
    };
    // Accepted are optional leading spaces, a point or comma decimal, a sign and an exponent.
    // Refused are detection-limit markers, grouped thousands, units, composite values, empty text,
    // "nan" and hexadecimal.
    for (const Case& c : std::vector<Case>{{"  12.5", true, 12.5},
                                           {"12,5", true, 12.5},
                                           {"-0.25", true, -0.25},
                                           {"1e-3", true, 0.001},
                                           {"<0.5", false, 0},
                                           {"1.234,5", false, 0},
                                           {"12 mg", false, 0},
                                           {"95.5|4.77", false, 0},
                                           {"", false, 0},
                                           {"nan", false, 0},
                                           {"0x10", false, 0}}) {
        SCOPED_TRACE(c.text);
        double v = 0;
        EXPECT_EQ(plain_cell_number(c.text, v), c.number);
        // The value is checked only when the text is accepted.
        if (c.number) {
            EXPECT_DOUBLE_EQ(v, c.value);
        }
    }
}

TEST(NormalisedWorkbook, TemplateImportsBackEmptyAndWithoutError) {
    test::TempDir home;
    set_program_dir(home.path());
    PromptScope prompt;
    // An empty optional means the template could not be prepared.
    const auto path = prepare_template(home.path());
    ASSERT_TRUE(path);
    EXPECT_EQ(path->filename(), "__Fichier exemple1.xlsx");
    const MemoryWorkbook book = open_workbook(*path);
    ASSERT_EQ(book.sheet_count(), 1);
    const SheetGrid& s = book.sheet(1);
    // Row 1 holds the headers. Row 2 holds units and is not read as an analysis.
    EXPECT_EQ(s.cell(1, 1), "Nom");
    EXPECT_EQ(s.cell(1, 4), "T°C");
    EXPECT_EQ(s.cell(1, 6), "c25°C");
    EXPECT_EQ(s.cell(1, 7), "Ca");
    EXPECT_EQ(s.cell(1, s.column_count()), "SiO2");
    EXPECT_EQ(s.cell(2, 1), "");
    EXPECT_EQ(s.cell(2, 7), "mg/L");

    ImportErrorLog log(home / "erreur_log.txt");
    AnalysisTable table;
    ASSERT_TRUE(import_workbook_into(table, *path, {}, Settings{}, ParameterCatalogue{},
                                     HeaderSynonyms{}, log));
    // The empty template imports with no analyses, no message and no log entry.
    EXPECT_EQ(table.analysis_count(), 0);
    EXPECT_TRUE(prompt.prompt.messages.empty());
    EXPECT_EQ(log.entry_count(), 0);

    // What a user types under the units row imports as an analysis.
    MemoryWorkbook typed = book;
    // Row 3 is the first row below the units row.
    typed.grid(1).set_cell(3, 1, "Puits 1");
    typed.grid(1).set_cell(3, 7, "80");
    save_workbook(home / "typed.ods", typed);
    ASSERT_TRUE(import_workbook_into(table, home / "typed.ods", {}, Settings{},
                                     ParameterCatalogue{}, HeaderSynonyms{}, log));
    ASSERT_EQ(table.analysis_count(), 1);
    EXPECT_EQ(trimmed(table, 1, "Nom"), "Puits 1");
    EXPECT_EQ(trimmed(table, 1, "Ca"), "80");
}

TEST(NormalisedWorkbook, ExistingTemplateIsReplacedOnlyOnYes) {
    test::TempDir home;
    const std::filesystem::path path = home / "__Fichier exemple1.xlsx";
    test::write_bytes(path, "what the user typed");
    {
        // "N" keeps the user's file as it is, after exactly one question.
        PromptScope prompt("N");
        ASSERT_EQ(prepare_template(home.path()), path);
        EXPECT_EQ(test::read_bytes(path), "what the user typed");
        EXPECT_EQ(prompt.prompt.questions.size(), 1u);
    }
    PromptScope prompt("O");
    // "O" overwrites it with a fresh template, whose first header reads back as "Nom".
    ASSERT_EQ(prepare_template(home.path()), path);
    EXPECT_EQ(open_workbook(path).sheet(1).cell(1, 1), "Nom");
}

TEST(NormalisedWorkbook, TextOnlyModeRefusesWithMessage897) {
    PromptScope prompt;
    Settings s;
    // These settings select the text-only spreadsheet mode, which the assertion below confirms.
    s.tableur = "Texte";
    s.librairie = "librairie texte";
    ASSERT_EQ(s.spreadsheet(), Settings::Spreadsheet::TextOnly);
    // In this mode the workbook is refused with one message.
    EXPECT_FALSE(create_normalised_workbook(s));
    ASSERT_EQ(prompt.prompt.messages.size(), 1u);
}

}  // namespace
}  // namespace hydrales
