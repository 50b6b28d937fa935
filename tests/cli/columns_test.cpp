/*
 * Runs the command-line tool in-process with captured output streams. Checks the columns listing,
 * including an extra column read from the program directory, and the exit codes for usage errors
 * and help.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "core/app/program_dir.h"
#include "core/table/parameter_catalogue.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

int run(const std::vector<std::string>& args, std::string& out, std::string& err) {
    std::ostringstream o, e;
    const int rc = cli::run_cli(args, o, e);
    out = o.str();
    err = e.str();
    return rc;
}

TEST(ColumnsCommand, PrintsStandardThenExtraColumnsWithKinds) {
    test::TempDir home;
    set_program_dir(home.path());
    // The extra-columns file ends its line with CR LF, yet the listing shows the bare name.
    test::write_bytes(home / kExtraColumnsFile, "Uranium\r\n");
    std::string out, err;
    ASSERT_EQ(run({"columns"}, out, err), 0) << err;
    std::istringstream lines(out);
    std::vector<std::string> v;
    for (std::string l; std::getline(lines, l);) v.push_back(l);
    // 114 lines: the standard columns, then the single extra one last with kind M.
    ASSERT_EQ(v.size(), 114u);
    EXPECT_EQ(v[0], "n\tI");
    EXPECT_EQ(v[5], "Piper\tS");
    EXPECT_EQ(v[13], "T°C\tM");
    // Tabs inside a column name are printed as a backslash and t, so the only real tab on a line
    // separates the name from its kind letter.
    EXPECT_EQ(v[72], "Ryznar\\tR-tendance\\tLangelier\\tL-tendance\tC");
    EXPECT_EQ(v[112], "FI\tC");
    EXPECT_EQ(v[113], "Uranium\tM");
}

// Usage errors give exit code 2: no command, an unknown command, a stray argument or an unknown
// language. --help alone or after a command gives 0 and prints usage on stdout.
TEST(CommandLine, UsageErrorsExitWithTwo) {
    std::string out, err;
    EXPECT_EQ(run({}, out, err), 2);
    EXPECT_EQ(run({"no-such-command"}, out, err), 2);
    EXPECT_EQ(run({"columns", "extra"}, out, err), 2);
    EXPECT_EQ(run({"--lang", "xx", "columns"}, out, err), 2);
    EXPECT_EQ(run({"--help"}, out, err), 0);
    EXPECT_NE(out.find("columns"), std::string::npos);
    EXPECT_EQ(run({"columns", "--help"}, out, err), 0);
    EXPECT_NE(out.find("Usage: hydrales-cli columns"), std::string::npos);
}

}  // namespace
}  // namespace hydrales
