/*
 * Checks convert with laboratory text exports as input: the text is imported, saved as a .hyd
 * dataset, and read back for checking. The fixture runs the command with stderr kept in err and
 * resolves inputs under the import test-data folder. It reads outputs back and fetches trimmed
 * cells by header. Import options --unit, --filter and --rows change what is imported, and bad
 * values for them are usage errors (exit 2). Unreadable input gives exit 1, and neither case
 * creates the output file.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "core/app/program_dir.h"
#include "core/exchange/dataset_file.h"
#include "core/table/cells.h"
#include "core/text/strings.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

class ConvertTextCommand : public ::testing::Test {
  protected:
    void SetUp() override { set_program_dir(home.path()); }
    // Keeps stderr in err for the caller's failure messages; stdout is discarded.
    int run(const std::vector<std::string>& args) {
        std::ostringstream o, e;
        const int rc = cli::run_cli(args, o, e);
        err = e.str();
        return rc;
    }
    static std::string input(const std::string& name) {
        return (test::data_dir() / "import" / name).string();
    }
    Dataset read_back(const std::filesystem::path& path) {
        Dataset doc;
        // EXPECT rather than ASSERT, because a gtest ASSERT cannot return from a function that
        // returns a value.
        EXPECT_TRUE(read_dataset(path.string(), doc, ReadMode::Complete));
        return doc;
    }
    static std::string cell(const Dataset& doc, int row, const char* header) {
        // Trimmed so that comparisons ignore any padding around the cell text.
        return trim(doc.table.cell(row, doc.table.find_column(header)));
    }
    test::TempDir home, dir;
    std::string err;
};

TEST_F(ConvertTextCommand, LaboratoryTextFileBecomesADataset) {
    const auto out = dir / "lab.hyd";
    ASSERT_EQ(run({"convert", input("lab_report_title_block.txt"), "-o", out.string()}), 0) << err;
    const Dataset doc = read_back(out);
    ASSERT_EQ(doc.table.analysis_count(), 2);
    EXPECT_EQ(cell(doc, 2, "Nom"), "F2");
    EXPECT_DOUBLE_EQ(cell_number(cell(doc, 2, "Ca")), 1234.5);
    // Reading ran the compute pass: the ion cell carries its equivalents after the value.
    EXPECT_NE(cell(doc, 2, "Ca").find('|'), std::string::npos);
}

TEST_F(ConvertTextCommand, UnitFilterAndRowsOptionsChooseAndConvert) {
    const auto out = dir / "f.hyd";
    // --unit meq makes the input values milliequivalents; --filter and --rows choose which lines
    // are imported.
    ASSERT_EQ(run({"convert", input("filter_names.txt"), "-o", out.string(), "--unit", "meq",
                   "--filter", "-FV", "--rows", "1-2"}),
              0)
        << err;
    // 13 meq/L of calcium becomes 13 × 40.08 / 2 = 260.52 mg/L in the dataset, checked to a
    // relative 1e-3.
    const Dataset doc = read_back(out);
    ASSERT_EQ(doc.table.analysis_count(), 2);
    EXPECT_EQ(cell(doc, 1, "Nom"), "P1");
    EXPECT_EQ(cell(doc, 2, "Nom"), "P2");
    // 13 meq/L of calcium.
    EXPECT_TRUE(test::near_rel(cell_number(cell(doc, 2, "Ca")), 13 * 40.08 / 2, 1e-3));
}

TEST_F(ConvertTextCommand, BadTextInputExitsWithOneAndWritesNothing) {
    for (const char* name : {"empty.txt", "binary.txt"}) {
        const auto out = dir / "out.hyd";
        EXPECT_EQ(run({"convert", input(name), "-o", out.string()}), 1) << name;
        EXPECT_FALSE(err.empty());
        // Error text must carry no carriage return, even when it comes from a CRLF input.
        EXPECT_EQ(err.find('\r'), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST_F(ConvertTextCommand, BadImportOptionsAreUsageErrors) {
    const auto out = (dir / "o.hyd").string();
    const std::string in = input("filter_names.txt");
    EXPECT_EQ(run({"convert", in, "-o", out, "--unit", "ppm"}), 2);
    // A single row number such as "7" is refused as a --rows value.
    EXPECT_EQ(run({"convert", in, "-o", out, "--rows", "7"}), 2);
    EXPECT_EQ(run({"convert", in, "-o", out, "--filter"}), 2);
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace hydrales
