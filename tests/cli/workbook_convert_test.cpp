/*
 * Checks the convert command between workbooks (xls, xlsx, ods) and datasets. A chosen sheet given
 * in meq/L becomes a dataset in mg/L, a dataset survives a round trip through xlsx and ods with
 * its entered values unchanged, and bad workbooks, sheets or options fail while leaving an
 * existing output file as it was. Each test uses a fresh temporary home as program dir. Exit code
 * 1 marks unreadable input and 2 a bad option.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "core/app/program_dir.h"
#include "core/exchange/dataset_file.h"
#include "core/exchange/workbook_file.h"
#include "core/table/cells.h"
#include "core/text/strings.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

// The output stream is discarded; only the exit code and the error text are kept.
int run(const std::vector<std::string>& args, std::string& err) {
    std::ostringstream o, e;
    const int rc = cli::run_cli(args, o, e);
    err = e.str();
    return rc;
}

// Fixtures live in the workbook folder of the test data directory.
std::filesystem::path fixture(const std::string& name) {
    return test::data_dir() / "workbook" / name;
}

// The value entered in a cell: its first "|" field (the compute pass adds the others).
std::string trimmed(const AnalysisTable& t, int row, const std::string& header) {
    // When the cell has no '|', find returns npos and substr keeps the whole cell.
    const std::string& c = t.cell(row, t.find_column(header));
    return std::string(trim_view(std::string_view(c).substr(0, c.find('|'))));
}

class WorkbookConvert : public ::testing::Test {
  protected:
    void SetUp() override { set_program_dir(home.path()); }
    test::TempDir home, dir;
};

TEST_F(WorkbookConvert, ChosenSheetInMeqPerLitreBecomesADataset) {
    std::string err;
    ASSERT_EQ(run({"convert", fixture("lab_report_two_sheets.xls").string(), "--sheet", "2",
                   "--unit", "meq/L", "-o", (dir / "out.hyd").string()},
                  err),
              0)
        << err;
    Dataset doc;
    ASSERT_TRUE(read_dataset(dir / "out.hyd", doc, ReadMode::Complete));
    // Sheet 2 of the fixture holds two analyses, named from "S2-A" on.
    ASSERT_EQ(doc.table.analysis_count(), 2);
    EXPECT_EQ(trimmed(doc.table, 1, "Nom"), "S2-A");
    // 50 meq/L of calcium (z = 2, 40.08 g/mol) is 1002 mg/L.
    EXPECT_TRUE(test::near_rel(cell_number(doc.table.cell(1, doc.table.find_column("Ca"))),
                               50.0 / 2 * 40.08, 1e-3));
}

TEST_F(WorkbookConvert, DatasetToXlsxAndOdsAndBackKeepsTheAnalyses) {
    std::string err;
    ASSERT_EQ(run({"convert", fixture("lab_report_two_sheets.ods").string(), "-o",
                   (dir / "a.hyd").string()},
                  err),
              0)
        << err;
    Dataset first;
    ASSERT_TRUE(read_dataset(dir / "a.hyd", first, ReadMode::Complete));
    // For each format the chain is a.hyd → b.xlsx or b.ods → c.hyd, then c is compared with a.
    for (const char* ext : {".xlsx", ".ods"}) {
        SCOPED_TRACE(ext);
        const auto book = dir / (std::string("b") + ext);
        ASSERT_EQ(run({"convert", (dir / "a.hyd").string(), "-o", book.string()}, err), 0) << err;
        const MemoryWorkbook written = open_workbook(book);
        // The written workbook puts the "Nom" header in row 1, column 2 of its first sheet.
        EXPECT_EQ(written.sheet(1).cell(1, 2), "Nom");
        ASSERT_EQ(run({"convert", book.string(), "-o", (dir / "c.hyd").string()}, err), 0) << err;
        Dataset back;
        ASSERT_TRUE(read_dataset(dir / "c.hyd", back, ReadMode::Complete));
        ASSERT_EQ(back.table.analysis_count(), 2);
        // Only entered values are compared; fields added by the compute pass may differ.
        for (const char* h : {"Nom", "Date", "Ca", "Mg", "HCO3", "c25°C", "18O"})
            for (int r = 1; r <= 2; ++r)
                EXPECT_EQ(trimmed(back.table, r, h), trimmed(first.table, r, h)) << h << r;
    }
}

TEST_F(WorkbookConvert, BadWorkbookOrSheetWritesNothing) {
    // "old" stands for an earlier output that both failing conversions must leave in place.
    test::write_bytes(dir / "out.hyd", "old");
    std::string err;
    EXPECT_EQ(run({"convert", fixture("password_protected.ods").string(), "-o",
                   (dir / "out.hyd").string()},
                  err),
              1);
    EXPECT_NE(err.find("mot de passe"), std::string::npos) << err;
    EXPECT_EQ(run({"convert", fixture("lab_control.xlsx").string(), "--sheet", "2", "-o",
                   (dir / "out.hyd").string()},
                  err),
              1);
    EXPECT_NE(err.find("feuille n° 2"), std::string::npos) << err;
    EXPECT_EQ(test::read_bytes(dir / "out.hyd"), "old");
    // Sheet 0 and the unit g/L are rejected as options with exit code 2, unlike the out-of-range
    // sheet 2 above, which is an input error with exit code 1.
    EXPECT_EQ(run({"convert", fixture("lab_control.xlsx").string(), "--sheet", "0", "-o",
                   (dir / "out.hyd").string()},
                  err),
              2);
    EXPECT_EQ(run({"convert", fixture("lab_control.xlsx").string(), "--unit", "g/L", "-o",
                   (dir / "out.hyd").string()},
                  err),
              2);
}

}  // namespace
}  // namespace hydrales
