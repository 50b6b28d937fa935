// hydrales-cli zones, and render ternary with a definition: the zone of calcium, sodium,
// magnesium and mixed waters in the example faciès definition, analyses that cannot be placed,
// and the errors of a missing or unreadable definition.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "core/app/program_dir.h"
#include "core/exchange/dataset_file.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

class Zones : public ::testing::Test {
  protected:
    // Five analyses, all stored in group 1. The first four each carry one large cation
    // concentration, or comparable amounts for "mixte", and "vide" has empty Ca, Na and Mg cells.
    void SetUp() override {
        set_program_dir(home.path());
        Dataset doc;
        AnalysisTable& t = doc.table;
        t.set_analysis_count(5);
        auto put = [&](int r, const char* h, const char* v) { t.set_cell(r, t.find_column(h), v); };
        struct Water {
            const char *name, *ca, *na, *mg;
        };
        const Water waters[] = {{"calcique", "100", "4.6", "2.43"},
                                {"sodique", "4", "115", "2.43"},
                                {"magnesienne", "4", "4.6", "60.8"},
                                {"mixte", "40", "46", "24.3"},
                                {"vide", "", "", ""}};
        for (int r = 1; r <= 5; ++r) {
            put(r, "Nom", waters[r - 1].name);
            put(r, "Groupe", "1");
            put(r, "Ca", waters[r - 1].ca);
            put(r, "Na", waters[r - 1].na);
            put(r, "Mg", waters[r - 1].mg);
        }
        write_dataset(dir / "eaux.hyd", doc);
    }
    int run(const std::vector<std::string>& args) {
        std::ostringstream o, e;
        const int rc = cli::run_cli(args, o, e);
        out = o.str();
        err = e.str();
        return rc;
    }
    // Path of the dataset written in SetUp.
    std::string file() const { return (dir / "eaux.hyd").string(); }
    // Definitions come from the examples/ternaire folder of the source tree.
    static std::string example(const char* name) {
        return (std::filesystem::path(HYDRALES_SOURCE_DIR) / "examples" / "ternaire" / name)
            .string();
    }
    test::TempDir home, dir;
    std::string out, err;
};

TEST_F(Zones, EachWaterFallsInItsFacies) {
    ASSERT_EQ(run({"zones", file(), "--ternary", example("facies_cationique.ternaire.txt")}), 0)
        << err;
    // The group column shows each zone's number, 1 to 4, in place of the stored "1", and the empty
    // "vide" row is left out.
    EXPECT_EQ(out,
              "row\tname\tzone\tgroup\n"
              "1\tcalcique\tCa\t1\n"
              "2\tsodique\tNa\t2\n"
              "3\tmagnesienne\tMg\t3\n"
              "4\tmixte\tmixte\t4\n");
    // The analysis that could not be placed is only counted on the error stream.
    EXPECT_NE(err.find("1 analyse(s) non placée(s)"), std::string::npos) << err;
}

TEST_F(Zones, MissingOrUnreadableDefinitionIsRefused) {
    // Leaving out --ternary is a usage error (2). An unreadable definition is an input error (1),
    // names the file, and prints no table.
    EXPECT_EQ(run({"zones", file()}), 2);
    EXPECT_EQ(run({"zones", file(), "--ternary", (dir / "absent.ternaire.txt").string()}), 1);
    EXPECT_NE(err.find("absent.ternaire.txt"), std::string::npos) << err;
    EXPECT_TRUE(out.empty());
}

TEST_F(Zones, QuantityMissingFromTheTableIsNamed) {
    // A CRLF definition in sections "& grandeurs", "& nombre" and "& points", whose second
    // quantity "Inconnu" is not a column of the table.
    test::write_bytes(dir / "x.ternaire.txt",
                      "& grandeurs\r\nCa\r\nInconnu\r\nMg\r\n& nombre\r\n1\r\n2\r\n2\r\n"
                      "& points\r\n0,500,1000,500,h\r\n");
    // The run still succeeds; the missing quantity is reported with its position 2 and its name.
    ASSERT_EQ(run({"zones", file(), "--ternary", (dir / "x.ternaire.txt").string()}), 0) << err;
    EXPECT_NE(err.find("grandeur 2 non trouvée <Inconnu>"), std::string::npos) << err;
}

}  // namespace
}  // namespace hydrales
