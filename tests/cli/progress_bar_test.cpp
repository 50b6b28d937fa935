// The progress bar of long subcommands.
#include "cli/progress_bar.h"

#include <gtest/gtest.h>

#include <sstream>

namespace hydrales::cli {
namespace {

TEST(ProgressBar, FillsInProportionAndKeepsItsWidth) {
    const struct {
        long done, total;
        const char* line;
    } cases[] = {
        {0, 10, "[..........]   0 %"},
        {4, 10, "[####......]  40 %"},
        {10, 10, "[##########] 100 %"},
        {15, 10, "[##########] 100 %"},  // past the end stays full
        {-3, 10, "[..........]   0 %"},
        {1, 0, "[##########] 100 %"},  // an empty loop does not divide by zero
    };
    for (const auto& c : cases)
        EXPECT_EQ(progress_bar_line(c.done, c.total, 10), c.line) << c.done << "/" << c.total;
}

TEST(ProgressBar, DrawsOnlyWhenEnabledAndClearsItsLine) {
    std::ostringstream off;
    {
        TerminalProgressBar bar(off, false);
        progress().set_fraction(5, 10);
    }
    EXPECT_TRUE(off.str().empty());

    std::ostringstream on;
    {
        TerminalProgressBar bar(on, true);
        progress().set_fraction(5, 10);
        progress().set_fraction(5, 10);  // same percentage: not drawn again
        progress().set_fraction(6, 10);
    }
    const std::string s = on.str();
    EXPECT_EQ(s.find("50 %"), s.rfind("50 %"));
    EXPECT_NE(s.find("60 %"), std::string::npos);
    EXPECT_EQ(s.substr(s.size() - 4), "\r\x1b[K");
    // Removed again: the process's progress no longer reaches the bar.
    progress().set_fraction(9, 10);
    EXPECT_EQ(on.str(), s);
}

}  // namespace
}  // namespace hydrales::cli
