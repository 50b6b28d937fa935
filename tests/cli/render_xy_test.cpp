// hydrales-cli render xy on the example dataset: the points of two columns, the isotope preset
// with its meteoric water line, the option errors.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "core/app/program_dir.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

class RenderXy : public ::testing::Test {
  protected:
    // Only the program dir is redirected. The example dataset is read from the source tree through
    // HYDRALES_SOURCE_DIR.
    void SetUp() override { set_program_dir(home.path()); }
    int run(const std::vector<std::string>& args) {
        std::ostringstream o, e;
        const int rc = cli::run_cli(args, o, e);
        out = o.str();
        err = e.str();
        return rc;
    }
    // Counts the newline characters in out, so a header plus 48 rows gives 49.
    int lines() const {
        int n = 0;
        for (char c : out) n += c == '\n';
        return n;
    }
    test::TempDir home, dir;
    std::string out, err;
    const std::string example = std::string(HYDRALES_SOURCE_DIR) + "/examples/eaux_naturelles.hyd";
};

TEST_F(RenderXy, ListsEveryAnalysisOfTwoColumnsInsideTheFittedFrame) {
    ASSERT_EQ(run({"render", "xy", example, "--points", "--x", "Na", "--y", "Cl"}), 0) << err;
    // One header line and one line per analysis of the example dataset.
    EXPECT_EQ(lines(), 1 + 48);
    std::istringstream in(out);
    std::string line;
    std::getline(in, line);
    // Each row is split into six fields: five end at a tab, and y runs to the end of the line.
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string row, name, group, part, x, y;
        for (std::string* s : {&row, &name, &group, &part, &x}) std::getline(f, *s, '\t');
        std::getline(f, y);
        EXPECT_EQ(part, "xy");
        // "Zoom tout" puts every point inside the frame.
        EXPECT_GE(std::stod(x), 100);
        EXPECT_LE(std::stod(x), 900);
        EXPECT_GE(std::stod(y), 100);
        EXPECT_LE(std::stod(y), 900);
    }
}

// The 18O-2H preset needs no --x or --y; it picks its own columns and draws the line from the line
// table.
TEST_F(RenderXy, IsotopePresetDrawsTheMeteoricLine) {
    const auto svg_path = dir / "isotopes.svg";
    ASSERT_EQ(run({"render", "xy", example, "--preset", "18O-2H", "-o", svg_path.string()}), 0)
        << err;
    const std::string svg = test::read_bytes(svg_path);
    // Row 6 of the line table, in its colour RGB(39, 12, 194).
    EXPECT_NE(svg.find("#270cc2"), std::string::npos);
    // The isotope axis labels carry a δ, matched here as UTF-8 from the source file.
    EXPECT_NE(svg.find("δ"), std::string::npos);
    const auto png_path = dir / "na_cl.png";
    ASSERT_EQ(run({"render", "xy", example, "--x", "Na", "--y", "Cl", "--regression", "on", "-o",
                   png_path.string()}),
              0)
        << err;
    // Bytes 1 to 3 of a PNG signature spell "PNG", so this checks that the format follows the .png
    // extension.
    EXPECT_EQ(test::read_bytes(png_path).substr(1, 3), "PNG");
}

TEST_F(RenderXy, RefusesUnknownColumnsAndPresetsWithVariables) {
    // All three are usage errors with exit code 2: an unknown column, whose name is echoed in err,
    // a preset combined with --x, and an unknown unit.
    EXPECT_EQ(run({"render", "xy", example, "--points", "--x", "Nitrite"}), 2);
    EXPECT_NE(err.find("Nitrite"), std::string::npos);
    EXPECT_EQ(run({"render", "xy", example, "--points", "--preset", "durov", "--x", "Na"}), 2);
    EXPECT_EQ(run({"render", "xy", example, "--points", "--unit", "ppm"}), 2);
}

}  // namespace
}  // namespace hydrales
