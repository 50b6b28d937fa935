/*
 * Exercises the convert and append subcommands end to end through cli::run_cli. Inputs are
 * datasets written here with write_dataset, or fixture files. Outputs are read back with
 * read_dataset in Complete mode, or compared as raw bytes. The output format follows the extension
 * after -o: .hyd, .csv or .txt. The fixture sets the program folder to an empty temporary
 * directory before each test, so columns saved by another setup must survive on their own. Exit
 * codes are 0 on success, 1 when input cannot be read, and 2 for usage errors. A failed run leaves
 * no new output file and does not touch an existing one.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "core/app/program_dir.h"
#include "core/exchange/dataset_file.h"
#include "core/table/cells.h"
#include "core/text/encoding.h"
#include "core/text/files.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

// Only the exit code and stderr are kept; stdout is discarded.
int run(const std::vector<std::string>& args, std::string& err) {
    std::ostringstream o, e;
    const int rc = cli::run_cli(args, o, e);
    err = e.str();
    return rc;
}

// Prepared bad or unusual .hyd files under the test data folder.
std::filesystem::path fixture(const std::string& name) {
    return test::data_dir() / "dataset" / name;
}

// A dataset saved on a machine whose extra-column list had "Uranium" and "Radon".
void write_dataset_with_extra_columns(const std::filesystem::path& path) {
    // Giving the catalogue these two names adds matching columns to the table, which is why
    // find_column can locate them below.
    Dataset doc(ParameterCatalogue({"Uranium", "Radon"}));
    doc.table.set_analysis_count(2);
    doc.table.set_cell(1, 1, "Source A");
    // The Ca cell holds a '|'-separated list whose first field is the value, 95.5, as the
    // read-back check confirms.
    doc.table.set_cell(1, doc.table.find_column("Ca"), "95.5|4.77|0.7|3.3");
    doc.table.set_cell(1, doc.table.find_column("Uranium"), "0.8");
    doc.table.set_cell(2, doc.table.find_column("Radon"), "12");
    doc.legend.set_legend(1, "karst");
    write_dataset(path, doc);
}

class ConvertCommand : public ::testing::Test {
  protected:
    void SetUp() override { set_program_dir(home.path()); }  // no extra columns here
    // home is the program folder and dir holds inputs and outputs; both are fresh for every test.
    test::TempDir home, dir;
};

TEST_F(ConvertCommand, KeepsColumnsThisMachineDoesNotKnowInEveryFormat) {
    write_dataset_with_extra_columns(dir / "in.hyd");
    std::string err;
    ASSERT_EQ(run({"convert", (dir / "in.hyd").string(), "-o", (dir / "out.hyd").string()}, err), 0)
        << err;
    Dataset back;
    ASSERT_TRUE(read_dataset(dir / "out.hyd", back, ReadMode::Complete));
    // The extra columns follow the built-in ones, starting at index 113, and survive even though
    // this program folder does not list them.
    EXPECT_EQ(back.table.header(113), "Uranium");
    EXPECT_EQ(back.table.cell(2, 114), "12");
    EXPECT_EQ(back.legend.legend(1), "karst");
    // Reading computes the analyses: the ion cells gain their fields, the values stay.
    EXPECT_DOUBLE_EQ(cell_number(back.table.cell(1, back.table.find_column("Ca"))), 95.5);
    // The only ion is calcium and there are no anions, so the computed balance comes out at +100%.
    EXPECT_EQ(back.table.cell(1, back.table.find_column("Balance")), "+100%");

    ASSERT_EQ(run({"convert", (dir / "in.hyd").string(), "-o", (dir / "out.csv").string()}, err),
              0);
    // A header plus one line per analysis gives three lines.
    const auto csv = split_lines(test::read_bytes(dir / "out.csv"));
    ASSERT_EQ(csv.size(), 3u);
    EXPECT_TRUE(csv[0].ends_with(",Uranium,Radon"));
    EXPECT_NE(csv[1].find(",95.5,"), std::string::npos);
    // Radon is the last column, so row 2's only extra value ends its line.
    EXPECT_TRUE(csv[2].ends_with(",12"));

    ASSERT_EQ(run({"convert", (dir / "in.hyd").string(), "-o", (dir / "out.txt").string()}, err),
              0);
    const std::string txt = test::read_bytes(dir / "out.txt");
    // The text header is compared byte for byte, so its encoding must stay as written.
    EXPECT_TRUE(txt.starts_with("n\tNom\tLibell\xE9\t"));
    // The text format is tab-separated with CRLF line ends.
    EXPECT_NE(txt.find("\tUranium\tRadon\r\n"), std::string::npos);
}

// --data-only copies the table but not the legend, which stays as in a new document.
TEST_F(ConvertCommand, DataOnlyLeavesTheSettingsOfAFreshDocument) {
    write_dataset_with_extra_columns(dir / "in.hyd");
    std::string err;
    ASSERT_EQ(
        run({"convert", (dir / "in.hyd").string(), "-o", (dir / "out.hyd").string(), "--data-only"},
            err),
        0);
    Dataset back;
    ASSERT_TRUE(read_dataset(dir / "out.hyd", back, ReadMode::Complete));
    EXPECT_EQ(back.legend.legend(1), "");
    EXPECT_EQ(back.table.cell(1, 1), "Source A");
}

TEST_F(ConvertCommand, BadInputExitsWithOneAndWritesNothing) {
    // A folder with a dataset-like name makes opening it as a file fail.
    std::filesystem::create_directory(dir / "dossier.hyd");
    for (const auto& in :
         {fixture("empty.hyd"), fixture("binary.hyd"), fixture("data_count_past_end.hyd"),
          fixture("colours_cut_short.hyd"), fixture("foreign_first_line.hyd"), dir / "absent.hyd",
          dir / "dossier.hyd"}) {
        // Every bad input is tried against every output format; each must give exit 1, a message,
        // and no output file.
        for (const char* ext : {".hyd", ".csv", ".txt"}) {
            const auto out = dir / (std::string("out") + ext);
            std::string err;
            EXPECT_EQ(run({"convert", in.string(), "-o", out.string()}, err), 1) << in;
            EXPECT_FALSE(err.empty());
            EXPECT_FALSE(std::filesystem::exists(out)) << in;
        }
    }
}

TEST_F(ConvertCommand, AnOldOutputFileSurvivesAFailedConversion) {
    // An existing output must be left byte for byte as it was after a failed read.
    test::write_bytes(dir / "out.hyd", "ancien");
    std::string err;
    EXPECT_EQ(run({"convert", fixture("data_count_past_end.hyd").string(), "-o",
                   (dir / "out.hyd").string()},
                  err),
              1);
    EXPECT_EQ(test::read_bytes(dir / "out.hyd"), "ancien");
}

TEST_F(ConvertCommand, UsageErrorsExitWithTwo) {
    std::string err;
    // Usage errors: no -o; an unknown output extension; two inputs to convert; append with a
    // single input.
    EXPECT_EQ(run({"convert", "in.hyd"}, err), 2);
    EXPECT_EQ(run({"convert", "in.hyd", "-o", "out.xyz"}, err), 2);
    EXPECT_EQ(run({"convert", "a.hyd", "b.hyd", "-o", "c.hyd"}, err), 2);
    EXPECT_EQ(run({"append", "a.hyd", "-o", "c.hyd"}, err), 2);
}

TEST_F(ConvertCommand, AppendAddsTheAnalysesOfEveryFileInTurn) {
    write_dataset_with_extra_columns(dir / "base.hyd");
    std::string err;
    ASSERT_EQ(run({"append", (dir / "base.hyd").string(),
                   fixture("append_other_case_headers.hyd").string(),
                   fixture("append_old_layout.hyd").string(), "-o", (dir / "all.hyd").string()},
                  err),
              0)
        << err;
    Dataset all;
    ASSERT_TRUE(read_dataset(dir / "all.hyd", all, ReadMode::Complete));
    // Two analyses in the base plus four from the other two files give six, in argument order.
    ASSERT_EQ(all.table.analysis_count(), 6);
    EXPECT_EQ(all.table.cell(3, 1), "Source C");
    EXPECT_EQ(all.table.cell(6, 1), "Source F");
    // Column 0 is renumbered for the combined table and right-aligned in seven characters.
    EXPECT_EQ(all.table.cell(6, 0), "      6");
    // The legend comes from the first file.
    EXPECT_EQ(all.legend.legend(1), "karst");

    // One unreadable file fails the whole append, and nothing is written.
    EXPECT_EQ(run({"append", (dir / "base.hyd").string(), fixture("binary.hyd").string(), "-o",
                   (dir / "bad.hyd").string()},
                  err),
              1);
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.hyd"));
}

}  // namespace
}  // namespace hydrales
