// hydrales-cli render piper and ternary: the points of each sub-diagram, analyses with a zero
// sum absent where they cannot be placed, the diagram's own options, and a picture written.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "core/app/program_dir.h"
#include "core/exchange/dataset_file.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

class RenderPiper : public ::testing::Test {
  protected:
    // Row 1 has only Ca and HCO3 and is labelled in the cation triangle; row 2 has only Na, so it
    // has no anions at all.
    void SetUp() override {
        set_program_dir(home.path());
        Dataset doc;
        AnalysisTable& t = doc.table;
        t.set_analysis_count(2);
        // Cells are placed by column header, so the test does not depend on column positions.
        auto put = [&](int r, const char* h, const char* v) { t.set_cell(r, t.find_column(h), v); };
        put(1, "Nom", "Source A");
        put(1, "Groupe", "1");
        put(1, "Ca", "80.16");
        put(1, "HCO3", "305");
        put(1, "Piper", "C");  // label in the cation triangle only
        put(2, "Nom", "Sans anions");
        put(2, "Groupe", "1");
        put(2, "Na", "23");
        // Written to disk because the command reads the dataset from a path.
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

TEST_F(RenderPiper, PointsOfEverySubDiagramWithoutTheImpossibleOnes) {
    ASSERT_EQ(run({"render", "piper", file(), "--points"}), 0) << err;
    // 1502 px: the cation origin is (75, 1351) px, 49.93 and 899.47 in logical units.
    EXPECT_NE(out.find("1\tSource A\t1\tcations\t49.93\t899.47\n"), std::string::npos) << out;
    EXPECT_NE(out.find("1\tSource A\t1\tanions\t"), std::string::npos);
    EXPECT_NE(out.find("1\tSource A\t1\tdiamond\t"), std::string::npos);
    EXPECT_NE(out.find("2\tSans anions\t1\tcations\t"), std::string::npos);
    // With a zero anion sum, row 2 gets no anion or diamond point but keeps its cation point.
    EXPECT_EQ(out.find("2\tSans anions\t1\tanions"), std::string::npos);
    EXPECT_EQ(out.find("2\tSans anions\t1\tdiamond"), std::string::npos);

    ASSERT_EQ(run({"render", "piper", file(), "--points", "--mode", "anions"}), 0) << err;
    EXPECT_EQ(out.find("cations"), std::string::npos);
    // Alone in anions mode, row 1's anion point gets the same coordinates its cation point has in
    // the global diagram.
    EXPECT_NE(out.find("1\tSource A\t1\tanions\t49.93\t899.47\n"), std::string::npos) << out;

    ASSERT_EQ(run({"render", "ternary", file(), "--points", "--columns", "Na,Ca,Mg"}), 0) << err;
    // In ternary mode, Na as the first of the three columns places row 2 at that same spot.
    EXPECT_NE(out.find("2\tSans anions\t1\ttriangle\t49.93\t899.47\n"), std::string::npos) << out;
}

TEST_F(RenderPiper, OptionsOfTheDiagramAreCheckedAndAPictureIsWritten) {
    // An unknown mode exits 2, and the message lists the allowed values.
    EXPECT_EQ(run({"render", "piper", file(), "--points", "--mode", "ternaire"}), 2);
    EXPECT_NE(err.find("global|cations|anions"), std::string::npos);
    // --columns is not a piper option; the refusal lists the options piper does take.
    EXPECT_EQ(run({"render", "piper", file(), "--points", "--columns", "A,B,C"}), 2);
    EXPECT_NE(err.find("--mode"), std::string::npos);  // the options piper does take
    const auto svg = dir / "piper.svg";
    // -o writes the picture; it carries the analysis name and the default title.
    ASSERT_EQ(run({"render", "piper", file(), "-o", svg.string(), "--example", "after", "--circles",
                   "on"}),
              0)
        << err;
    const std::string text = test::read_bytes(svg);
    EXPECT_NE(text.find("Source A"), std::string::npos);
    EXPECT_NE(text.find("Diagramme de Piper"), std::string::npos);
    // --help-options prints the diagram's options and exits 0.
    EXPECT_EQ(run({"render", "piper", "--help-options"}), 0);
    EXPECT_NE(out.find("--cations ca-mg|nak-mg|nak-ca"), std::string::npos);
}

}  // namespace
}  // namespace hydrales
