// hydrales-cli regress against lines fitted outside the project (exact rational arithmetic,
// tests/data/xy/regress_reference.py) on the example dataset, and its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "cli/cli.h"
#include "core/app/program_dir.h"
#include "core/exchange/dataset_file.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

// Each run keeps both streams; values() then reads stdout as name-tab-value lines. example is the
// dataset shipped in the source tree.
class Regress : public ::testing::Test {
  protected:
    void SetUp() override { set_program_dir(home.path()); }
    int run(const std::vector<std::string>& args) {
        std::ostringstream o, e;
        const int rc = cli::run_cli(args, o, e);
        out = o.str();
        err = e.str();
        return rc;
    }
    std::map<std::string, double> values() const {
        std::map<std::string, double> v;
        std::istringstream in(out);
        std::string name, value;
        while (std::getline(in, name, '\t') && std::getline(in, value)) v[name] = std::stod(value);
        return v;
    }
    test::TempDir home;
    std::string out, err;
    const std::string example = std::string(HYDRALES_SOURCE_DIR) + "/examples/eaux_naturelles.hyd";
};

TEST_F(Regress, AgreesWithAnIndependentFitOfTheExampleDataset) {
    std::ifstream ref(std::string(HYDRALES_SOURCE_DIR) + "/tests/data/xy/regress_reference.tsv");
    ASSERT_TRUE(ref) << "reference file missing";
    std::string line;
    int cases = 0;
    while (std::getline(ref, line)) {
        std::istringstream f(line);
        std::string x, y, group, slope, intercept, r2, n;
        // Reference columns: x, y, group, slope, intercept, r2, and n last to the line end.
        for (std::string* s : {&x, &y, &group, &slope, &intercept, &r2}) std::getline(f, *s, '\t');
        std::getline(f, n);
        SCOPED_TRACE(line);
        std::vector<std::string> args = {"regress", example, "--x", x, "--y", y, "--unit", "mg"};
        // An empty group column means no --group option, so the fit runs over every analysis.
        if (!group.empty()) args.insert(args.end(), {"--group", group});
        ASSERT_EQ(run(args), 0) << err;
        const auto v = values();
        auto near = [](double got, const std::string& want) {
            const double w = std::stod(want);
            // Relative tolerance of 1e-9; for a reference value of exactly zero only an exact
            // match passes.
            return std::fabs(got - w) <= 1e-9 * std::fabs(w);
        };
        EXPECT_TRUE(near(v.at("slope"), slope)) << out;
        EXPECT_TRUE(near(v.at("intercept"), intercept)) << out;
        EXPECT_TRUE(near(v.at("r2"), r2)) << out;
        // n is a count, so it is compared exactly.
        EXPECT_EQ(v.at("n"), std::stod(n));
        ++cases;
    }
    // Exactly four reference lines; an empty or truncated file cannot pass by checking nothing.
    EXPECT_EQ(cases, 4);
}

TEST_F(Regress, MeqAndMgGiveTheSameLineUpToTheMolarMasses) {
    ASSERT_EQ(run({"regress", example, "--x", "Na", "--y", "Cl", "--unit", "mg"}), 0) << err;
    const double mg_slope = values().at("slope");
    // Without --unit the same columns are fitted in meq.
    ASSERT_EQ(run({"regress", example, "--x", "Na", "--y", "Cl"}), 0) << err;
    // Cl (35.453) against Na (22.99): slope scales by M(Na)/M(Cl), r2 stays.
    EXPECT_NEAR(values().at("slope"), mg_slope * 22.99 / 35.453, 2e-3 * mg_slope);
}

// Each refusal must exit with its code, print nothing on stdout, and put the fragment on stderr.
// The empty fragment for the missing file matches any stderr.
TEST_F(Regress, RefusesWhatItCannotFit) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"regress", example, "--x", "Na"}, 2, "usage"},
        {{"regress", example, "--x", "Na", "--y", "Cl", "--unit", "ppm"}, 2, "--unit"},
        {{"regress", example, "--x", "Nitrite", "--y", "Cl"}, 1, "no column 'Nitrite'"},
        {{"regress", example, "--x", "Na", "--y", "Cl", "--group", "17"}, 1, "needs two"},
        {{"regress", "/nonexistent/x.hyd", "--x", "Na", "--y", "Cl"}, 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args), c.code) << c.message;
        EXPECT_TRUE(out.empty());
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace hydrales
