/*
 * Writes a one-analysis table as both .xlsx and .ods, then has LibreOffice convert each file to
 * CSV in headless mode. The test checks that the header row and the analysis cells come back from
 * an independent reader. It is skipped when soffice is not on the system.
 */
#include <gtest/gtest.h>

#include "core/exchange/workbook_file.h"
#include "core/exchange/workbook_import.h"
#include "core/external/process.h"
#include "core/text/files.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

// Our packages checked by a program that did not write them: LibreOffice reads them back.
TEST(WorkbookWritingCheckedByLibreOffice, SpreadsheetProgramReadsOurXlsxAndOds) {
    if (!program_available("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    test::TempDir dir;
    AnalysisTable table;
    table.set_analysis_count(1);
    table.set_cell(1, table.find_column("Nom"), "Pré 1");
    table.set_cell(1, table.find_column("Ca"), "95.5");
    const MemoryWorkbook book = table_workbook(table);
    save_workbook(dir / "ours.xlsx", book);
    save_workbook(dir / "ours.ods", book);
    for (const char* name : {"ours.xlsx", "ours.ods"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path out = dir / "csv";
        // A private profile directory inside the temporary folder keeps the conversion from using
        // the user's LibreOffice profile.
        const ProcessResult r =
            run_program("soffice",
                        {"-env:UserInstallation=file://" + (dir / "profile").string(), "--headless",
                         "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir",
                         out.string(), (dir / name).string()},
                        true);
        ASSERT_TRUE(r.started) << r.error;
        // Both inputs convert to "ours.csv" in the same folder, so each pass reads only its own
        // output.
        const std::string csv = test::read_bytes(out / "ours.csv");
        const auto lines = split_lines(csv);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_TRUE(lines[0].starts_with("n,Nom,Libellé,")) << lines[0];
        EXPECT_NE(lines[1].find(",Pré 1,"), std::string::npos) << lines[1];
        EXPECT_NE(lines[1].find(",95.5,"), std::string::npos) << lines[1];
        // Removed so that the next format cannot pass by reading this pass's file.
        std::filesystem::remove(out / "ours.csv");
    }
}

}  // namespace
}  // namespace hydrales
