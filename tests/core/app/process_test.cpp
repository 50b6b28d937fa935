/*
 * Checks that run_program hands each argument straight to the program with no shell parsing, and
 * that it reports exit codes and programs that cannot start. It also checks that blocnote opens a
 * file through the editor named in VISUAL. Each test builds its files in a TempDir, and the editor
 * test polls a marker file because the editor runs on its own.
 */
#include "core/external/process.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_support.h"

namespace hydrales {
namespace {

TEST(RunProgram, PassesArgumentsWithoutAShell) {
    test::TempDir dir;
    const auto out = dir / "out.txt";
    // sh gets the tricky string as $1 and the output path as $2. If a shell parsed this list, the
    // semicolon, the quotes or $(x) would change what lands in out.txt.
    const auto r = run_program("sh", {"-c", "printf '%s' \"$1\" > \"$2\"", "sh",
                                      "a b; 'c' $(x)", out.string()},
                               true);
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(test::read_bytes(out), "a b; 'c' $(x)");
}

TEST(RunProgram, ReportsExitCodesAndMissingPrograms) {
    EXPECT_EQ(run_program("sh", {"-c", "exit 3"}, true).exit_code, 3);
    // A program that cannot be found yields started false and a non-empty error instead of an exit
    // code.
    const auto r = run_program("no-such-program-hydrales", {}, true);
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.error.empty());
}

TEST(Blocnote, UsesVisualThenEditor) {
    test::TempDir dir;
    const auto marker = dir / "opened";
    const auto script = dir / "editor.sh";
    test::write_bytes(script, "#!/bin/sh\nprintf '%s' \"$1\" > '" + marker.string() + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ::setenv("VISUAL", script.c_str(), 1);
    ASSERT_TRUE(blocnote(dir / "notes file.txt"));
    // The editor runs on its own; wait until it has written the whole path.
    const auto expected = (dir / "notes file.txt").string();
    // Polls up to 1000 times, 10 ms apart, so the test waits about ten seconds at most before the
    // final check.
    for (int i = 0; i < 1000 && test::read_bytes(marker) != expected; ++i) ::usleep(10000);
    ::unsetenv("VISUAL");
    EXPECT_EQ(test::read_bytes(marker), (dir / "notes file.txt").string());
}

}  // namespace
}  // namespace hydrales
