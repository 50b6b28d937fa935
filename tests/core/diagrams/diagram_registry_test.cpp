/*
 * Checks DiagramRegistry lookups by exact, case-sensitive name, where adding a name again replaces
 * the entry in place. Also checks write_points_table, which writes one tab-separated line per
 * point after a header.
 */
#include "core/diagrams/diagram_registry.h"

#include <gtest/gtest.h>

#include <sstream>

namespace hydrales {
namespace {

TEST(DiagramRegistry, FindsByNameAndReplacesAnEntryOfTheSameName) {
    DiagramRegistry r;
    EXPECT_EQ(r.find("piper"), nullptr);
    r.add({"piper", "first", {}, {}});
    r.add({"xy", "plot", {}, {}});
    r.add({"piper", "second", {}, {}});
    // The second "piper" takes the first one's place, so names keeps its original order.
    EXPECT_EQ(r.names(), (std::vector<std::string>{"piper", "xy"}));
    ASSERT_NE(r.find("piper"), nullptr);
    EXPECT_EQ(r.find("piper")->summary, "second");
    EXPECT_EQ(r.find("Piper"), nullptr);
}

TEST(PointsTable, HeaderThenOneLineWithTwoDecimals) {
    std::ostringstream out;
    write_points_table(out, {{3, "Source \xc3\xa9t\xc3\xa9", "2", "cations", 512.345, 40},
                             {4, "F\t2", "", "anions", -0.001, 999.999}});
    // A tab inside a name becomes a space so the columns stay aligned. Values have two decimals,
    // -0.001 prints as 0.00 and 999.999 rounds to 1000.00.
    EXPECT_EQ(out.str(),
              "row\tname\tgroup\tpart\tx\ty\n"
              "3\tSource \xc3\xa9t\xc3\xa9\t2\tcations\t512.35\t40.00\n"
              "4\tF 2\t\tanions\t0.00\t1000.00\n");
}

}  // namespace
}  // namespace hydrales
