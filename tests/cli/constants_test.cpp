/*
 * Drives the constants subcommand through cli::run_cli with string streams and checks the table it
 * prints: a header, then one tab-separated row per constant giving name, log_k and source. Every
 * test first points set_program_dir at a fresh temporary folder, because the command looks in that
 * folder for its database and saved copy. An empty folder yields only built-in rows and a
 * file-not-found warning. Expected values come from the temperature equations written out below,
 * from fixed reference numbers at 40 °C, or from files written into the folder before the run.
 * Exit code 0 means success, 1 an unreadable named database, and 2 bad arguments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "cli/cli.h"
#include "core/app/program_dir.h"
#include "core/table/cells.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

namespace fs = std::filesystem;

// Exit code and both captured streams of one run, so a test can check the table and the warnings
// separately.
struct Result {
    int rc;
    std::string out, err;
};

// Nothing reaches the real console; each call gets its own streams, so output from earlier runs
// never mixes in.
Result run(const std::vector<std::string>& args) {
    std::ostringstream o, e;
    const int rc = cli::run_cli(args, o, e);
    return {rc, o.str(), e.str()};
}

// One parsed table row. The name is the map key, so it is not stored here.
struct Line {
    double log_k;
    std::string source;
};

// The printed table by name (the first line of a name wins, as in the look-up).
std::map<std::string, Line> parse(const std::string& out, std::string* header) {
    std::map<std::string, Line> rows;
    std::istringstream in(out);
    std::string line;
    // The first line is handed back through header, so the caller can check the column titles; the
    // remaining lines are all rows.
    std::getline(in, *header);
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string name, log_k, source;
        // A line with fewer than three tab-separated fields leaves the later strings empty instead
        // of failing.
        std::getline(f, name, '\t');
        std::getline(f, log_k, '\t');
        std::getline(f, source, '\t');
        rows.emplace(name, Line{cell_number(log_k), source});
    }
    return rows;
}

// log K = A + B·T + C/T + D·log10 T + E/T², with T in kelvin; a zero coefficient simply drops its
// term.
double analytical(double a, double b, double c, double d, double e, double t) {
    return a + b * t + c / t + d * std::log10(t) + e / (t * t);
}

TEST(ConstantsCommand, BuiltInConstantsAtTenAndTwentyFiveDegrees) {
    test::TempDir home;
    set_program_dir(home.path());
    for (double t_c : {10.0, 25.0}) {
        // Kelvin from Celsius, e.g. 25 → 298.15. At that temperature the Kd van 't Hoff term (1/t
        // − 1/298.15) is zero, so Kd is exactly −16.54.
        const double t = t_c + 273.15;
        // The temperature equations of the built-in rows, written out independently.
        const std::map<std::string, double> expected = {
            {"K0", analytical(108.3865, 0.01985076, -6919.53, -40.45154, 669365.0, t)},
            {"K1", analytical(-356.3094, -0.06091960, 21834.37, 126.8339, -1684915.0, t)},
            {"K2", analytical(-107.8871, -0.03252849, 5151.79, 38.92561, -563713.9, t)},
            {"Kc", analytical(-171.9065, -0.077993, 2839.319, 71.595, 0, t)},
            {"Kr", analytical(-171.9773, -0.077993, 2903.293, 71.595, 0, t)},
            {"Kd", -16.54 - (1 / t - 1 / 298.15) * -11.09 * 4180 / 8.3143 / std::log(10.0)},
            {"Kg", analytical(68.2401, 0, -3221.51, -25.0627, 0, t)},
            {"Ka", analytical(197.52, 0, -8669.8, -69.835, 0, t)},
            {"Ki13", analytical(-302.3724, -0.050698, 15669.69, 108.18466, -1119669, t)},
            {"Ki14", analytical(-294.0184, -0.07265, 11204.49, 108.18466, -1119669, t)},
        };
        // Default stream formatting prints 10.0 and 25.0 as "10" and "25", which is the form
        // passed to -t.
        std::ostringstream arg;
        arg << t_c;
        const Result r = run({"constants", "-t", arg.str()});
        ASSERT_EQ(r.rc, 0) << r.err;
        // The missing database only warns: the exit code is still 0 and the built-in rows are
        // printed.
        EXPECT_NE(r.err.find("wateq4f.dat: file not found"), std::string::npos) << r.err;
        std::string header;
        const auto rows = parse(r.out, &header);
        EXPECT_EQ(header, "name\tlog_k\tsource");
        // Equal sizes mean no rows besides the ten built-in ones.
        EXPECT_EQ(rows.size(), expected.size());
        for (const auto& [name, log_k] : expected) {
            ASSERT_TRUE(rows.count(name)) << name;
            // 0.6e-4 is a little over half a unit in the fourth decimal, so a value printed to
            // four decimals still passes.
            EXPECT_NEAR(rows.at(name).log_k, log_k, 0.6e-4) << name << " at " << t_c;
            EXPECT_EQ(rows.at(name).source, "built-in");
        }
    }
    // With no -t, Kd prints as −16.54, which the equation gives only at 298.15 K; the default
    // temperature is therefore 25 °C.
    EXPECT_NE(run({"constants"}).out.find("\nKd\t-16.54\tbuilt-in\n"), std::string::npos);
}

TEST(ConstantsCommand, DatabaseValuesAgreeWithPhreeqc) {
    test::TempDir home;
    set_program_dir(home.path());
    const fs::path db = std::filesystem::path(HYDRALES_SOURCE_DIR) / "resources" / "wateq4f.dat";
    // The database in the source tree is named explicitly, so the program folder's contents do not
    // matter here.
    const Result r = run({"constants", "--db", db.string(), "-t", "40"});
    ASSERT_EQ(r.rc, 0) << r.err;
    std::string header;
    const auto rows = parse(r.out, &header);
    // PHREEQC's own log K at 40 °C (tests/data/constants/phreeqc_log_k.tsv, made by the
    // command written in phreeqc_log_k.pqi).
    const std::map<std::string, double> phreeqc = {
        {"Kc", -8.579652203769}, {"Kr", -8.446160330865},   {"Kg", -4.597628214414},
        {"Ka", -4.456643564898}, {"Ki13", -9.625287947342}, {"Ki14", -22.40453806620},
    };
    for (const auto& [name, log_k] : phreeqc) {
        ASSERT_TRUE(rows.count(name)) << name;
        EXPECT_NEAR(rows.at(name).log_k, log_k, 0.6e-4) << name;
        // A constant found in the database is marked as such rather than built-in.
        EXPECT_EQ(rows.at(name).source, "database");
    }
    // Dolomite by van 't Hoff: PHREEQC's gas constant and calorie differ slightly.
    EXPECT_NEAR(rows.at("Kd").log_k, -17.42129994555, 2e-3);
    // Constants the database lacks keep their built-in equation, so one table mixes sources row by
    // row.
    EXPECT_EQ(rows.at("K1").source, "built-in");
}

TEST(ConstantsCommand, BadArgumentsAndUnreadableDatabase) {
    test::TempDir home;
    set_program_dir(home.path());
    // Exit 2 covers a non-numeric value, an option with no value, and a stray positional argument.
    EXPECT_EQ(run({"constants", "-t", "warm"}).rc, 2);
    EXPECT_EQ(run({"constants", "-t"}).rc, 2);
    EXPECT_EQ(run({"constants", "--db"}).rc, 2);
    EXPECT_EQ(run({"constants", "extra"}).rc, 2);
    // A named database that cannot be read is a failure (exit 1), unlike the silent fallback when
    // no database is named.
    const Result r = run({"constants", "--db", (home / "absent.dat").string()});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("absent.dat"), std::string::npos);
    // Even after that failure the built-in table at the default temperature is printed.
    EXPECT_NE(r.out.find("\nKc\t-8.4798\tbuilt-in\n"), std::string::npos) << r.out;
    // Below absolute zero the constants are given at 25 °C.
    const Result cold = run({"constants", "-t", "-300"});
    // A temperature below absolute zero is not an error.
    EXPECT_EQ(cold.rc, 0);
    EXPECT_NE(cold.out.find("\nKd\t-16.54\tbuilt-in\n"), std::string::npos);
}

// The program folder holds both a tab-layout wateq4f.dat and a comma-separated wateq4f_comma.dat.
// The saved copy wins, because its row appears and nothing from wateq4f.dat does.
TEST(ConstantsCommand, SavedCopyInTheProgramFolderTakesPrecedence) {
    test::TempDir home;
    set_program_dir(home.path());
    test::write_bytes(home / "wateq4f.dat",
                      test::read_bytes(test::data_dir() / "constants" / "tab_layout.dat"));
    // A comma file with CRLF line ends and a quoted field containing a comma, so the reader must
    // honour the quotes. Only the 25-degree column is filled, giving −2.5 at the default
    // temperature.
    test::write_bytes(home / "wateq4f_comma.dat",
                      "n\xB0,min\xE9ral_ions,\xE9quilibre,cste,Log(K(T)),Log(K(25)),K(T),"
                      "dH[kcal/Mol],A,B,C,D,E\r\n1,\"my, water\",x,Kmine,,-2.5,,,,,,,\r\n");
    const Result r = run({"constants"});
    ASSERT_EQ(r.rc, 0);
    std::string header;
    const auto rows = parse(r.out, &header);
    EXPECT_EQ(rows.at("Kmine").source, "saved copy");
    EXPECT_DOUBLE_EQ(rows.at("Kmine").log_k, -2.5);
    EXPECT_EQ(rows.count("Kp101"), 0u);           // nothing from wateq4f.dat
    // A constant absent from the copy is still listed, taken from the built-in set, and a warning
    // names it.
    EXPECT_EQ(rows.at("K0").source, "built-in");  // missing from the copy: built-in row added
    EXPECT_NE(r.err.find("no row for K0"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace hydrales
