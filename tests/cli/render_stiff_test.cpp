// hydrales-cli render stiff and stabler on a small dataset: points per vertex and per segment,
// the dataset's Stiff colours and title in the picture, refused values with exit 2.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "core/app/program_dir.h"
#include "core/exchange/dataset_file.h"
#include "core/i18n/message_catalogue.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

class RenderStiff : public ::testing::Test {
  protected:
    // Every water holds the same ions; the Stiff column gives positions: row 1 position 2, row 2
    // position 1, row 3 none.
    void SetUp() override {
        set_program_dir(home.path());
        Dataset doc;
        AnalysisTable& t = doc.table;
        t.set_analysis_count(3);
        auto put = [&](int r, const char* h, const char* v) { t.set_cell(r, t.find_column(h), v); };
        for (int r = 1; r <= 3; ++r) {
            put(r, "Ca", "40.08");       // 2 meq/L
            put(r, "Na", "22.98977");    // 1 meq/L
            put(r, "Cl", "35.453");      // 1 meq/L
            put(r, "HCO3", "122.0342");  // 2 meq/L
        }
        put(1, "Nom", "Source A");
        put(1, "Stiff", "2");
        put(2, "Nom", "Puits B");
        put(2, "Stiff", "1");
        put(3, "Nom", "Forage C");  // not selected
        doc.stiff.title = "Vallée";
        // The fill colour written here must appear in the picture as #0ac81e.
        doc.stiff.polygon_fill = {10, 200, 30};
        write_dataset(dir / "eaux.hyd", doc);
    }
    int run(const std::vector<std::string>& args) {
        std::ostringstream o, e;
        const int rc = cli::run_cli(args, o, e);
        out = o.str();
        err = e.str();
        return rc;
    }
    std::string file() const { return (dir / "eaux.hyd").string(); }
    test::TempDir home, dir;
    std::string out, err;
};

TEST_F(RenderStiff, ListsSixVerticesPerWaterInPositionOrder) {
    ASSERT_EQ(run({"render", "stiff", file(), "--points"}), 0) << err;
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "row\tname\tgroup\tpart\tx\ty");
    std::vector<std::string> rows;
    while (std::getline(lines, line)) rows.push_back(line);
    // Six vertices for each of the two selected waters.
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0].substr(0, 10), "2\tPuits B\t");  // position 1 first
    EXPECT_EQ(out.find("Forage C"), std::string::npos);
    // Ca 2 meq/L with Max 3 on a 300-unit frame: 100 units left of the axis at x = 500.
    EXPECT_NE(out.find("1\tSource A\t\tCa\t400.00\t"), std::string::npos) << out;
    // No sulphate or nitrate, so that vertex lies on the axis itself at x = 500.
    EXPECT_NE(out.find("1\tSource A\t\tSO4+NO3\t500.00\t"), std::string::npos);
}

TEST_F(RenderStiff, DrawsTheDatasetColoursAndTitle) {
    const auto path = dir / "stiff.svg";
    // --title on draws the dataset's own title.
    ASSERT_EQ(run({"render", "stiff", file(), "-o", path.string(), "--title", "on"}), 0) << err;
    const std::string svg = test::read_bytes(path);
    EXPECT_NE(svg.find("Vallée"), std::string::npos);
    EXPECT_NE(svg.find("#0ac81e"), std::string::npos);  // the polygons' fill
    EXPECT_NE(svg.find("width=\"1062\""), std::string::npos) << "an A4 page by default";
}

TEST_F(RenderStiff, RefusesImpossibleSettingsWithoutWriting) {
    const auto path = dir / "stiff.svg";
    // Each value is refused with exit 2 and a message, and the picture is never created.
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"--max", "0"}, {"--step", "-0.5"}, {"--spacing", "0"}, {"--paper-spacing", "0"}}) {
        std::vector<std::string> args = {"render",      "stiff", file(), "-o",
                                         path.string(), key,     value};
        // --paper-spacing is tried together with --paper axono-h.
        if (key == "--paper-spacing") args.insert(args.end(), {"--paper", "axono-h"});
        EXPECT_EQ(run(args), 2) << key;
        EXPECT_FALSE(err.empty());
        EXPECT_FALSE(std::filesystem::exists(path)) << key;
    }
}

TEST_F(RenderStiff, StablerListsSegmentEndsAndNamesTheEmptySelection) {
    ASSERT_EQ(run({"render", "stabler", file(), "--points"}), 0) << err;
    // Ca 2 of 3 meq/L: 67 % of 300 units; Na 33 %. Anions HCO3 67 %, Cl 33 %.
    EXPECT_NE(out.find("2\tPuits B\t\tCa\t551.00\t"), std::string::npos) << out;
    EXPECT_NE(out.find("2\tPuits B\t\tNa\t650.00\t"), std::string::npos);
    // The alkalinity segment starts at the same x as the Ca segment.
    EXPECT_NE(out.find("2\tPuits B\t\tAlcalinité\t551.00\t"), std::string::npos);

    const auto path = dir / "stabler.png";
    // A .png path gives a raster picture, here in the carre format.
    ASSERT_EQ(run({"render", "stabler", file(), "-o", path.string(), "--format", "carre"}), 0)
        << err;
    EXPECT_TRUE(std::filesystem::exists(path));

    // One empty analysis with no Stiff selection: rendering still exits 0 but writes message 816
    // to stderr after "render: ".
    Dataset none;
    none.table.set_analysis_count(1);
    write_dataset(dir / "none.hyd", none);
    ASSERT_EQ(
        run({"render", "stabler", (dir / "none.hyd").string(), "-o", (dir / "none.svg").string()}),
        0);
    EXPECT_NE(err.find("render: " + message_text(816)), std::string::npos) << err;
}

}  // namespace
}  // namespace hydrales
