// hydrales-cli render schoeller on a small dataset: one point per water and ion axis, the
// dataset's line colours in the picture.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "core/app/program_dir.h"
#include "core/exchange/dataset_file.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

class RenderSchoeller : public ::testing::Test {
  protected:
    // Three waters with all eight ions at 10. The Schoeller column gives a slot: row 1 slot 2, row
    // 2 slot 1, row 3 none.
    void SetUp() override {
        set_program_dir(home.path());
        Dataset doc;
        AnalysisTable& t = doc.table;
        t.set_analysis_count(3);
        auto put = [&](int r, const char* h, const char* v) { t.set_cell(r, t.find_column(h), v); };
        const char* ions[] = {"Ca", "Mg", "Na", "K", "Cl", "SO4", "HCO3", "NO3"};
        for (int r = 1; r <= 3; ++r)
            for (const char* ion : ions) put(r, ion, "10");
        put(1, "Nom", "Source A");
        put(1, "Schoeller", "2");
        put(2, "Nom", "Puits B");
        put(2, "Schoeller", "1");
        put(2, "SO4", "");          // no sulphate: no point on that axis
        put(3, "Nom", "Forage C");  // not selected
        doc.schoeller.title = "Vallée";
        // Cell (1, 0) of the styles table holds slot 1's colour as a number; Rgb{10, 200, 30} is
        // #0ac81e in the picture.
        doc.schoeller.styles.set_cell(1, 0, std::to_string(Rgb{10, 200, 30}.to_number()));
        write_dataset(dir / "eaux.hyd", doc);
    }
    int run(const std::vector<std::string>& args) {
        std::ostringstream o, e;
        const int rc = cli::run_cli(args, o, e);
        out = o.str();
        err = e.str();
        return rc;
    }
    test::TempDir home, dir;
    std::string out, err;
};

TEST_F(RenderSchoeller, ListsOnePointPerWaterAndIonAxisInSlotOrder) {
    ASSERT_EQ(run({"render", "schoeller", (dir / "eaux.hyd").string(), "--points"}), 0) << err;
    std::istringstream lines(out);
    std::string line;
    std::vector<std::string> rows;
    std::getline(lines, line);
    EXPECT_EQ(line, "row\tname\tgroup\tpart\tx\ty");
    while (std::getline(lines, line)) rows.push_back(line.substr(0, line.find('\t', 15)));
    // Source A has a point on every axis and Puits B one fewer, so 13 rows mean 7 + 6.
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[0].substr(0, 10), "2\tPuits B\t");  // slot 1 first
    EXPECT_EQ(out.find("Forage C"), std::string::npos);
    // The group column is empty, and HCO3 and CO3 share one axis placed at x = 540.
    EXPECT_NE(out.find("1\tSource A\t\tHCO3+CO3\t540.00\t"), std::string::npos);
    EXPECT_EQ(out.find("2\tPuits B\t\tSO4\t"), std::string::npos);
}

TEST_F(RenderSchoeller, DrawsTheTitleAndTheLineColoursOfTheDataset) {
    const auto path = dir / "schoeller.svg";
    ASSERT_EQ(run({"render", "schoeller", (dir / "eaux.hyd").string(), "-o", path.string()}), 0)
        << err;
    const std::string svg = test::read_bytes(path);
    EXPECT_NE(svg.find("Vallée"), std::string::npos);
    EXPECT_NE(svg.find("#0ac81e"), std::string::npos);  // slot 1 as the dataset colours it
    EXPECT_NE(svg.find("#05581e"), std::string::npos) << "slot 2 keeps its default colour";
}

}  // namespace
}  // namespace hydrales
