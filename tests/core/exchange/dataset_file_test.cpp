/*
 * Tests writing a whole Dataset, meaning the analysis table plus legend, colours, diagram settings
 * and moved labels, to a .hyd file and reading it back. Files come from write_dataset or are
 * assembled as bytes for read_dataset_bytes. Each test checks one of three things: exact equality
 * of cells and settings, a byte-for-byte rewrite, or that a refused file leaves the document
 * untouched with a message naming the cause. ReadMode chooses a complete read or the table alone,
 * and ReadOptions or the installed user prompt decides whether a filled legend is replaced.
 */
#include "core/exchange/dataset_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/app/user_prompt.h"
#include "core/text/encoding.h"
#include "core/text/files.h"
#include "example_dataset.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

std::filesystem::path fixture(const std::string& name) {
    return test::data_dir() / "dataset" / name;
}

// Row 0 is the header row, so the loop runs to analysis_count inclusive. ASSERT leaves the helper
// at the first difference, so one shifted column reports once instead of for every cell.
void expect_same_cells(const AnalysisTable& a, const AnalysisTable& b) {
    ASSERT_EQ(a.column_count(), b.column_count());
    ASSERT_EQ(a.analysis_count(), b.analysis_count());
    for (int r = 0; r <= a.analysis_count(); ++r)
        for (int c = 0; c < a.column_count(); ++c)
            ASSERT_EQ(a.cell(r, c), b.cell(r, c)) << "row " << r << " column " << c;
}

// A document whose every section differs from a fresh one, labels included.
Dataset busy_document() {
    // The changes include a quote, a comma, a leading tab, an accent and far label indices, so a
    // section that is dropped, misordered or misquoted on write or read shows up as a difference.
    Dataset doc = example_dataset();
    doc.table.set_cell(2, 1, "Source \"du\" Lison, rive gauche");
    doc.table.set_cell(3, 2, "\t tab");
    doc.piper.title = "Piper des eaux, été 2024";
    doc.piper.styles.set_cell(3, GroupStyleTable::kSizeCol, "14");
    doc.colours.set_fill(30, {1, 2, 3});
    doc.schoeller.styles.set_cell(4, 3, "5");
    doc.stiff.frames = {9, 8, 7};
    doc.stiff.entries[39] = {"40", 12};
    doc.stiff.entries_in_use = 40;
    doc.xy.axes.set_cell(1, 2, "250");
    doc.xy.lines.set_cell(2, 3, "x");
    doc.labels.piper_anions[3] = {100, 200, 130, -15, 'A', true};
    doc.labels.piper_diamond[10500] = {1, 2, 3, 4, 'B', true};
    doc.labels.piper_cations[1] = {5, 6, 7, 8, 'C', true};
    doc.labels.xy[7] = {300, 400, 320, 380, ' ', true};
    return doc;
}

// Relies on each settings type's ==, so it is only as strict as those operators.
void expect_same_settings(const Dataset& a, const Dataset& b) {
    EXPECT_TRUE(a.legend == b.legend);
    EXPECT_TRUE(a.colours == b.colours);
    EXPECT_TRUE(a.piper == b.piper);
    EXPECT_TRUE(a.schoeller == b.schoeller);
    EXPECT_TRUE(a.stiff == b.stiff);
    EXPECT_TRUE(a.xy == b.xy);
    EXPECT_TRUE(a.labels == b.labels);
}

// Writing what was read must reproduce the first file byte for byte, so a field that reads back in
// another form fails here even when the cells compare equal.
TEST(DatasetRoundTrip, CompleteReadGivesBackEveryCellAndSettingAndRewritesTheSameBytes) {
    test::TempDir dir;
    const Dataset doc = busy_document();
    write_dataset(dir / "a.hyd", doc);

    Dataset back;
    ASSERT_TRUE(read_dataset(dir / "a.hyd", back, ReadMode::Complete));
    expect_same_cells(doc.table, back.table);
    expect_same_settings(doc, back);
    EXPECT_EQ(back.table.group_column(), 4);

    write_dataset(dir / "b.hyd", back);
    EXPECT_EQ(test::read_bytes(dir / "a.hyd"), test::read_bytes(dir / "b.hyd"));
}

TEST(DatasetRoundTrip, FileIsWindows1252WithCrLfAndSectionsInOrder) {
    // The first LF must be preceded by CR, and the whole must not be valid UTF-8; checking that
    // is_valid_utf8 accepts plain "x" shows that this rejection comes from the Windows-1252
    // encoding.
    const std::string bytes = dataset_bytes(busy_document());
    EXPECT_EQ(bytes.find("\n"), bytes.find("\r\n") + 1);
    EXPECT_NE(bytes.find("n,Nom,Libell\xE9,Date"), std::string::npos);
    EXPECT_TRUE(is_valid_utf8("x") && !is_valid_utf8(bytes));
    const auto lines = split_lines(cp1252_to_utf8(bytes));
    namespace s = dataset_sections;
    // at only moves forward, so each heading must appear after the previous one; a heading that
    // exists only earlier in the file fails the ASSERT.
    std::size_t at = 0;
    for (const char* h : {s::kData, s::kLegend, s::kPiper, s::kPiperTable, s::kGroupColours,
                          s::kSchoeller, s::kSchoellerTable, s::kStiff, s::kStiffTable, s::kXy,
                          s::kXyTable1, s::kXyTable2, s::kXyTable3, s::kPiperLabelsAnions,
                          s::kPiperLabelsDiamond, s::kPiperLabelsCations, s::kXyLabels, s::kEnd}) {
        while (at < lines.size() && lines[at] != h) ++at;
        ASSERT_LT(at, lines.size()) << h;
    }
    // ~END must be the very last line, with nothing after it.
    EXPECT_EQ(lines.back(), "~END");
}

// A CRLF inside a cell becomes two spaces, and a lone LF in a title becomes one space. The legend
// written after them still reads back, which shows that no row was split in two.
TEST(DatasetRoundTrip, LineEndsInsideCellsAreWrittenAsSpacesAndLaterSectionsStillRead) {
    test::TempDir dir;
    Dataset doc;
    doc.table.set_analysis_count(1);
    doc.table.set_cell(1, 1, "Source\r\ndu Lison");
    doc.piper.title = "deux\nlignes";
    doc.legend.set_legend(1, "karst");
    write_dataset(dir / "a.hyd", doc);
    Dataset back;
    ASSERT_TRUE(read_dataset(dir / "a.hyd", back, ReadMode::Complete));
    EXPECT_EQ(back.table.cell(1, 1), "Source  du Lison");
    EXPECT_EQ(back.piper.title, "deux lignes");
    EXPECT_EQ(back.legend.legend(1), "karst");
}

// Even when the header row no longer starts with the usual names and the rightmost column is blank
// from top to bottom, the reader must still find the header and keep that column, or the rewrite
// would differ in bytes.
TEST(DatasetRoundTrip, ATableWithRenamedFirstHeadersAndBlankColumnsRewritesTheSameBytes) {
    test::TempDir dir;
    Dataset doc;
    doc.table.set_cell(0, 0, "N°");  // the header row no longer begins with "n,Nom,Libellé"
    doc.table.append_column("");     // a column blank from top to bottom at the right end
    doc.table.set_analysis_count(1);
    doc.table.set_cell(1, 1, "Source A");
    write_dataset(dir / "a.hyd", doc);
    Dataset back;
    ASSERT_TRUE(read_dataset(dir / "a.hyd", back, ReadMode::Complete));
    EXPECT_EQ(back.table.header(0), "N°");
    EXPECT_EQ(back.table.cell(1, 1), "Source A");
    write_dataset(dir / "b.hyd", back);
    EXPECT_EQ(test::read_bytes(dir / "a.hyd"), test::read_bytes(dir / "b.hyd"));
}

// The old layout ends its data at a tilde line; the table keeps the 113 columns a fresh table has
// even though the file has fewer, a comma decimal such as 88,5 is kept as text, and
// create_missing_columns is set.
TEST(DatasetRead, AcceptsTheOldLayoutUpToTheTildeLine) {
    Dataset doc;
    ASSERT_TRUE(read_dataset(fixture("old_layout.hyd"), doc, ReadMode::Complete));
    EXPECT_EQ(doc.table.analysis_count(), 2);
    EXPECT_EQ(doc.table.column_count(), 113);  // never fewer columns than the table had
    EXPECT_EQ(doc.table.cell(2, 1), "Puits de la Ferme");
    EXPECT_EQ(doc.table.cell(2, 5), "88,5");
    EXPECT_EQ(doc.table.header(6), "HCO3");
    EXPECT_EQ(doc.table.header(7), "");
    EXPECT_EQ(doc.table.group_column(), 4);
    EXPECT_TRUE(doc.table.create_missing_columns);
}

// The header row may sit on the third line, and a UTF-8 file is read as well, as the accented
// label shows.
TEST(DatasetRead, AcceptsAHeaderRowOnTheThirdLineAndAUtf8File) {
    Dataset doc;
    ASSERT_TRUE(read_dataset(fixture("header_on_third_line.hyd"), doc, ReadMode::Complete));
    EXPECT_EQ(doc.table.analysis_count(), 2);
    EXPECT_EQ(doc.table.cell(2, 4), "540");
    ASSERT_TRUE(read_dataset(fixture("old_layout_utf8.hyd"), doc, ReadMode::Complete));
    EXPECT_EQ(doc.table.cell(1, 1), "Fontaine Saint-Étienne");
}

// Every failing read leaves the whole document as it was and says why.
TEST(DatasetRead, BadFilesAreReportedAndChangeNothing) {
    test::TempDir dir;
    // A folder with a dataset name must be reported as a folder, not opened.
    std::filesystem::create_directory(dir / "dossier.hyd");
    // The causes range from content (foreign first line, no data section, counts past the end, a
    // non-integer value) to the path itself (binary, empty, folder, missing, device).
    const struct {
        std::filesystem::path path;
        std::string message_part;
    } cases[] = {
        {fixture("foreign_first_line.hyd"), "il n'y pas <n,Nom,Libellé...(2)"},
        {fixture("no_data_section.hyd"), "pas de section \"~DONNEES\""},
        {fixture("data_count_past_end.hyd"), "annonce 12 ligne(s), il n'en reste que 3"},
        {fixture("colours_cut_short.hyd"), "\"~COULEURS DES GROUPES\" annonce 60"},
        {fixture("schoeller_entries_in_use_not_integer.hyd"), "'deux' n'est pas une valeur"},
        {fixture("binary.hyd"), "n'est pas un fichier texte"},
        {fixture("empty.hyd"), "est vide"},
        {dir / "dossier.hyd", "est un dossier"},
        {dir / "absent.hyd", " n'existe pas ( problème de plusieurs caractères espace"},
        {"/dev/zero", "n'est pas un fichier ordinaire"},
    };
    // Each case reads into a new busy document and compares it with a separate copy, so any change
    // made by a failed read is caught in cells or settings.
    const Dataset original = busy_document();
    for (const auto& c : cases) {
        Dataset doc = busy_document();
        const ReadResult r = read_dataset(c.path, doc, ReadMode::Complete);
        EXPECT_FALSE(r) << c.path;
        EXPECT_NE(r.message.find(c.message_part), std::string::npos) << r.message;
        expect_same_cells(doc.table, original.table);
        expect_same_settings(doc, original);
    }
}

TEST(DatasetRead, MoreAnalysesThanTheTableHoldsAreRefused) {
    // The section announces 10498 lines, that is one header row and 10497 analyses, and the test
    // expects this to be refused with a message naming that count, leaving 0 analyses.
    std::string text = "~DONNEES\r\n10498\r\nn,Nom,Libellé\r\n";
    for (int i = 1; i <= 10497; ++i) text += std::to_string(i) + ",s\r\n";
    Dataset doc;
    const ReadResult r =
        read_dataset_bytes(utf8_to_cp1252(text), "big.hyd", doc, ReadMode::Complete);
    EXPECT_FALSE(r);
    EXPECT_NE(r.message.find("10497 analyses"), std::string::npos);
    EXPECT_EQ(doc.table.analysis_count(), 0);
}

TEST(DatasetRead, ARowOfThousandsOfFieldsIsRefused) {
    // 5000 commas followed by one field give 5001 fields, more than the limit named in the
    // message; the table keeps the 113 columns it had.
    const std::string text =
        "~DONNEES\r\n2\r\nn,Nom,Libellé\r\n" + std::string(5000, ',') + "x\r\n";
    Dataset doc;
    const ReadResult r =
        read_dataset_bytes(utf8_to_cp1252(text), "large.hyd", doc, ReadMode::Complete);
    EXPECT_FALSE(r);
    EXPECT_NE(r.message.find("au plus 4096 colonnes"), std::string::npos);
    EXPECT_EQ(doc.table.column_count(), 113);
}

TEST(DatasetRead, QuotesAroundThePathAreDroppedAndTextFilesGoToTheTextImport) {
    Dataset doc;
    // Double quotes around the whole path are removed before the file is opened.
    EXPECT_TRUE(
        read_dataset("\"" + fixture("old_layout.hyd").string() + "\"", doc, ReadMode::Complete));
    // A .CSV path is not read here; it fails with needs_text_import set so the caller can route it
    // elsewhere.
    const ReadResult r = read_dataset("mesures.CSV", doc, ReadMode::Complete);
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.needs_text_import);
}

TEST(DatasetRead, TheTableGrowsToTheFilesWidestRowAndKeepsEveryColumn) {
    test::TempDir dir;
    // The catalogue adds two parameters, so this document writes 115 columns, with headers 113 and
    // 114 holding Uranium and Radon.
    Dataset wide(ParameterCatalogue({"Uranium", "Radon"}));
    wide.table.set_analysis_count(2);
    wide.table.set_cell(1, 113, "0.8");
    wide.table.set_cell(2, 114, "12");
    std::string bytes = dataset_bytes(wide);
    // A data row longer than the header row keeps its extra field too.
    const std::string row2 = ",0.8,";
    // The text held by row2 ends analysis 1's line, where column 113 holds 0.8 and column 114 is
    // empty; inserting two more fields puts surplus at column 116, so the reader must widen the
    // table to 117.
    const auto at = bytes.find(row2 + "\r\n");
    ASSERT_NE(at, std::string::npos);
    bytes.insert(at + row2.size(), ",,surplus");
    test::write_bytes(dir / "wide.hyd", bytes);

    Dataset doc;  // this machine has no extra columns
    ASSERT_TRUE(read_dataset(dir / "wide.hyd", doc, ReadMode::Complete));
    ASSERT_EQ(doc.table.column_count(), 117);
    EXPECT_EQ(doc.table.header(113), "Uranium");
    EXPECT_EQ(doc.table.header(114), "Radon");
    EXPECT_EQ(doc.table.cell(1, 113), "0.8");
    EXPECT_EQ(doc.table.cell(1, 116), "surplus");
    EXPECT_EQ(doc.table.cell(2, 114), "12");

    // The widened table is written and read again to show that the extra headers and the surplus
    // field survive a second round.
    write_dataset(dir / "again.hyd", doc);
    Dataset again;
    ASSERT_TRUE(read_dataset(dir / "again.hyd", again, ReadMode::Complete));
    EXPECT_EQ(again.table.cell(1, 116), "surplus");
    EXPECT_EQ(again.table.header(114), "Radon");
}

// DataOnly replaces the table with the file's analyses but leaves every setting, including a
// filled legend, equal to what it was before the read.
TEST(DatasetRead, DataOnlyTakesTheTableAndLeavesEverySettingAsItWas) {
    test::TempDir dir;
    write_dataset(dir / "a.hyd", busy_document());
    Dataset doc;
    doc.legend.set_legend(1, "ma légende");
    const Dataset before = doc;
    ASSERT_TRUE(read_dataset(dir / "a.hyd", doc, ReadMode::DataOnly));
    EXPECT_EQ(doc.table.analysis_count(), busy_document().table.analysis_count());
    expect_same_settings(doc, before);
}

// Sections are searched forward from the one found last, so a section placed earlier in the file
// is missed and keeps its default value.
TEST(DatasetRead, ASectionPlacedBeforeTheOneFoundLastIsNotFound) {
    Dataset doc;
    ASSERT_TRUE(read_dataset(fixture("piper_before_legend.hyd"), doc, ReadMode::Complete));
    EXPECT_EQ(doc.legend.row_count(), 3);
    EXPECT_EQ(doc.legend.legend(1), "Sources karstiques");
    // "~PIPER" sits before "~GROUPES LEGENDES" in this file: it is not read.
    EXPECT_EQ(doc.piper.title, PiperSettings{}.title);
}

// After the read exactly two anion labels are moved, index 3 with the file's values and index
// 10500, while the flag set at 9 beforehand is cleared.
TEST(DatasetRead, PiperLabelsOutsideTheAnalysisIndicesAreIgnored) {
    Dataset doc;
    doc.labels.piper_anions[9] = {1, 1, 1, 1, 'A', true};  // from a previous document
    ASSERT_TRUE(read_dataset(fixture("piper_labels_index_range.hyd"), doc, ReadMode::Complete));
    EXPECT_EQ(doc.labels.piper_anions.moved_count(), 2);
    EXPECT_EQ(doc.labels.piper_anions[3], (LabelRecord{120, 340, 150, -20, 'A', true}));
    EXPECT_TRUE(doc.labels.piper_anions[10500].moved);
    EXPECT_FALSE(doc.labels.piper_anions[9].moved);
}

// Label positions in the XY section are applied only when the ~XY section names the same variables
// they were saved with; a.hyd restores label 7, while b.hyd, whose x index is changed to 3, ends
// with no moved label.
TEST(DatasetRead, XyLabelsAreTakenOnlyForTheVariablesTheyWereSavedWith) {
    test::TempDir dir;
    Dataset doc = busy_document();
    write_dataset(dir / "a.hyd", doc);
    std::string bytes = test::read_bytes(dir / "a.hyd");
    // The same file whose "~XY" section names other variables than its label section.
    const std::string xy = "~XY\r\n4\r\n18O\r\n2H\r\n" + std::to_string(doc.xy.x_index);
    const auto at = bytes.find(xy);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, xy.size(), "~XY\r\n4\r\n18O\r\n2H\r\n3");
    test::write_bytes(dir / "b.hyd", bytes);

    Dataset a, b;
    a.labels.xy[2].moved = true;
    ASSERT_TRUE(read_dataset(dir / "a.hyd", a, ReadMode::Complete));
    ASSERT_TRUE(read_dataset(dir / "b.hyd", b, ReadMode::Complete));
    EXPECT_TRUE(a.labels.xy[7].moved);
    EXPECT_FALSE(a.labels.xy[2].moved);  // every flag of rows 1..N is cleared first
    EXPECT_EQ(b.xy.x_index, 3);
    EXPECT_EQ(b.labels.xy.moved_count(), 0);
}

// The callback is asked exactly once per read when the document already has a legend. Its answer
// decides only the legend: the Piper second title comes from the file either way.
TEST(DatasetRead, AFilledLegendIsReplacedOnlyWhenTheUserSaysSo) {
    test::TempDir dir;
    write_dataset(dir / "a.hyd", busy_document());
    for (bool replace : {false, true}) {
        Dataset doc;
        doc.legend.set_legend(1, "ma légende");
        int asked = 0;
        ReadOptions options;
        options.replace_legend = [&] {
            ++asked;
            return replace;
        };
        ASSERT_TRUE(read_dataset(dir / "a.hyd", doc, ReadMode::Complete, options));
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(doc.legend.legend(1), replace ? "Sources karstiques Ca-HCO3" : "ma légende");
        EXPECT_EQ(doc.piper.second_title, "Eaux naturelles de contextes variés");
    }
}

// Without a replace_legend option the question goes to the installed prompt, which consumes its
// scripted answers one per read, in order.
TEST(DatasetRead, WithoutAnAnswerGivenTheUserIsAskedAboutAFilledLegend) {
    test::TempDir dir;
    write_dataset(dir / "a.hyd", busy_document());
    ScriptedPrompt prompt("ON");  // keep the legend first, then replace it
    set_user_prompt(&prompt);
    for (const char* expected : {"ma légende", "Sources karstiques Ca-HCO3"}) {
        Dataset doc;
        doc.legend.set_legend(1, "ma légende");
        ASSERT_TRUE(read_dataset(dir / "a.hyd", doc, ReadMode::Complete));
        EXPECT_EQ(doc.legend.legend(1), expected);
    }
    // Reset before the local prompt is destroyed, so no later code can reach it.
    set_user_prompt(nullptr);
    EXPECT_EQ(prompt.questions.size(), 2u);
}

// A path whose parent is a file cannot be created; the FileError must name the full path and carry
// a non-empty reason.
TEST(DatasetWrite, AFailedWriteReportsPathAndReasonAndLeavesTheOldFile) {
    test::TempDir dir;
    test::write_bytes(dir / "base.hyd", "ancien contenu");
    const auto bad = dir / "base.hyd" / "dessous.hyd";  // a file is no folder
    try {
        write_dataset(bad, busy_document());
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(bad.string()), std::string::npos);
        EXPECT_FALSE(e.reason().empty());
    }
    // A folder in the way of the rename: the old entry stays and no temporary file remains.
    std::filesystem::create_directories(dir / "occupé.hyd" / "x");
    EXPECT_THROW(write_dataset(dir / "occupé.hyd", busy_document()), FileError);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "occupé.hyd" / "x"));
    EXPECT_EQ(test::read_bytes(dir / "base.hyd"), "ancien contenu");
    // Only base.hyd and occupé.hyd may be left in the folder, so a temporary file left behind by
    // the failed write would raise the count.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 2);
}

}  // namespace
}  // namespace hydrales
