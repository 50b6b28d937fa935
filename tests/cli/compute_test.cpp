/*
 * Tests the compute command end to end. A fixture points the program directory at a temporary home
 * and writes a three-analysis dataset into another temporary directory. Each test runs the command
 * in-process and checks stdout, stderr, the exit code or the dataset written back. Row 1 is a
 * calcium bicarbonate water, row 2 has calcium alone and row 3 has letters in place of numbers.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "core/app/program_dir.h"
#include "core/chem/composite_cell.h"
#include "core/exchange/dataset_file.h"
#include "core/table/cells.h"
#include "core/text/files.h"
#include "core/text/strings.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

struct CliRun {
    int rc;
    std::string out, err;
};

CliRun run(const std::vector<std::string>& args) {
    std::ostringstream o, e;
    const int rc = cli::run_cli(args, o, e);
    return {rc, o.str(), e.str()};
}

class ComputeCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        set_program_dir(home.path());
        Dataset doc;
        doc.table.set_analysis_count(3);
        // put writes a value into row r under the column headed h.
        auto put = [&](int r, const char* h, const char* v) {
            doc.table.set_cell(r, doc.table.find_column(h), v);
        };
        doc.table.set_cell(1, 1, "Calcium bicarbonate");
        // These values give 2.00000 meq of both cations and anions and a balance of +0%, as the
        // first test asserts.
        put(1, "Ca", "40.08");
        put(1, "HCO3", "122.0342");
        put(1, "pH", "7");
        doc.table.set_cell(2, 1, "Calcium alone");
        put(2, "Ca", "40.08");
        doc.table.set_cell(3, 1, "Letters");
        // The letters make compute report a pH error on stderr, yet the run still exits with 0.
        for (const char* h : {"pH", "Ca", "Cl", "T°C"}) put(3, h, "abc");
        write_dataset(dir / "in.hyd", doc);
    }
    test::TempDir home, dir;
};

TEST_F(ComputeCommand, PrintsTheChosenColumnsWithNameFirstAndTheSummaryOnStderr) {
    const CliRun r = run({"compute", (dir / "in.hyd").string(), "--columns",
                          "Cations[meq],Anions[meq],Balance,FI", "--without-h"});
    ASSERT_EQ(r.rc, 0) << r.err;
    const auto lines = split_lines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[0], "Nom\tCations[meq]\tAnions[meq]\tBalance\tFI");
    // The FI cell holds several fields, so the expected text is rebuilt from its own second field.
    // Only the leading 3.00000 and the separator are pinned.
    EXPECT_EQ(lines[1], "Calcium bicarbonate\t2.00000\t2.00000\t+0%\t3.00000  |  " +
                            cellField(split(lines[1], '\t')[4], 2));
    // Calcium with no anions gives a balance of +100%.
    EXPECT_EQ(split(lines[2], '\t')[3], "+100%");
    EXPECT_EQ(split(lines[3], '\t')[0], "Letters");
    EXPECT_NE(r.err.find(" Bal% = "), std::string::npos);
    EXPECT_NE(r.err.find("OK: 3 analyses computed"), std::string::npos);
    EXPECT_NE(r.err.find("la ligne n° 3 contient un pH erroné de abc"), std::string::npos);
}

TEST_F(ComputeCommand, WritesTheComputedDatasetAndKeepsTheValuesEntered) {
    const CliRun r = run({"compute", (dir / "in.hyd").string(), "-o", (dir / "out.hyd").string()});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    Dataset back;
    ASSERT_TRUE(read_dataset(dir / "out.hyd", back, ReadMode::Complete));
    const AnalysisTable& t = back.table;
    // The saved Ca cell has four fields, and the first still holds the entered 40.08. The letters
    // survive both in the first Ca field and as the whole pH cell.
    EXPECT_EQ(cell_field_count(t.cell(1, t.find_column("Ca"))), 4);
    EXPECT_DOUBLE_EQ(cell_number(t.cell(1, t.find_column("Ca"))), 40.08);
    EXPECT_EQ(cellField(t.cell(3, t.find_column("Ca")), 1), "abc");
    EXPECT_EQ(t.cell(3, t.find_column("pH")), "abc");
}

TEST_F(ComputeCommand, RefusesMissingColumnsFilesAndBadOptions) {
    // Exit 1 covers an unknown column and a missing input file. Exit 2 covers bad usage: no file
    // argument, an unknown activity model, "warm" for -t, or an unrecognised output extension,
    // which also leaves no file behind.
    EXPECT_EQ(run({"compute", (dir / "in.hyd").string(), "--columns", "Nom,Uranium"}).rc, 1);
    EXPECT_EQ(run({"compute", (dir / "absent.hyd").string()}).rc, 1);
    EXPECT_EQ(run({"compute"}).rc, 2);
    EXPECT_EQ(run({"compute", (dir / "in.hyd").string(), "--activity", "pitzer"}).rc, 2);
    EXPECT_EQ(run({"compute", (dir / "in.hyd").string(), "-t", "warm"}).rc, 2);
    EXPECT_EQ(run({"compute", (dir / "in.hyd").string(), "-o", (dir / "x.xyz").string()}).rc, 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.xyz"));
}

TEST_F(ComputeCommand, AnEmptyDatasetSaysSoAndPrintsTheHeader) {
    write_dataset(dir / "empty.hyd", Dataset());
    const CliRun r = run({"compute", (dir / "empty.hyd").string(), "--columns", "Balance"});
    EXPECT_EQ(r.rc, 0);
    // Even with no analyses the header line is printed.
    EXPECT_EQ(r.out, "Nom\tBalance\n");
    EXPECT_NE(r.err.find("the table is empty"), std::string::npos);
}

TEST_F(ComputeCommand, PrintsSaturationColumnsAndSeedsTheBcaBlurs) {
    const CliRun r = run(
        {"compute", (dir / "in.hyd").string(), "--columns", "IsCalcite,IsGypse,pCO2 éq.[atm],FI"});
    ASSERT_EQ(r.rc, 0) << r.err;
    const auto lines = split_lines(r.out);
    ASSERT_GE(lines.size(), 3u) << r.out;
    // Row 1's calcite index has a negative first field; row 2 has no carbonate, so its cell stays
    // blank.
    EXPECT_LT(cell_number(cellField(split(lines[1], '\t')[1], 1)), 0);
    EXPECT_EQ(split(lines[2], '\t')[1], "");  // calcium without carbonate

    Dataset doc;
    doc.table.set_analysis_count(1);
    auto put = [&](const char* h, const char* v) {
        doc.table.set_cell(1, doc.table.find_column(h), v);
    };
    put("Ca", "80");
    put("HCO3", "244");
    put("c25°C", "600");
    write_dataset(dir / "bca.hyd", doc);
    auto bca = [&](const char* seed) {
        return run({"compute", (dir / "bca.hyd").string(), "--columns", "BCa_tds,Groupe", "--bca",
                    "--reassign-groups", "--seed", seed});
    };
    // The same seed gives identical output and a different seed differs; the group column then
    // reads 2. A negative or non-numeric seed is a usage error.
    const CliRun a = bca("42"), b = bca("42"), c = bca("43");
    ASSERT_EQ(a.rc, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
    EXPECT_EQ(split(split_lines(a.out)[1], '\t')[2], "2");
    EXPECT_EQ(bca("-1").rc, 2);
    EXPECT_EQ(bca("x").rc, 2);

    // The saved dataset carries the class texts in its empty legend.
    const CliRun saved = run({"compute", (dir / "bca.hyd").string(), "-o",
                              (dir / "bca_out.hyd").string(), "--bca", "--reassign-groups"});
    ASSERT_EQ(saved.rc, 0) << saved.err;
    Dataset back;
    ASSERT_TRUE(read_dataset(dir / "bca_out.hyd", back, ReadMode::Complete));
    // The class texts for groups 1 and 7 are checked exactly as written into the saved legend.
    EXPECT_EQ(back.legend.legend(1), "1-ca bic cter : TDS = .8 x cter => g1=OK");
    EXPECT_EQ(back.legend.legend(7), "7-Bic vide parmis les anions, Ca<>0 ");
}

}  // namespace
}  // namespace hydrales
