#include "core/chem/constant_search.h"

#include <gtest/gtest.h>

namespace hydrales {
namespace {

ConstantTable builtin_table() {
    ConstantTable t;
    t.add_builtin_mineral_rows();
    return t;
}

TEST(ConstantSearch, FindsNameOrReactionIgnoringCaseBothWays) {
    const ConstantTable t = builtin_table();  // 1-3 Carbone, 4 calcite, 5 aragonite, ...
    struct Case {
        const char* text;
        int from;
        bool forward;
        int expected;
    };
    const Case cases[] = {
        {"ca", 0, true, 1},          // "Carbone"
        {"  CALCITE ", 0, true, 4},  // spaces around the text are ignored
        {"ca", 4, true, 5},         {"ca", 8, true, -1},
        {"ca", 8, false, 7},  // gypse: CaSO4, the current row itself is skipped
        {"carbone", 9, false, 3},   {"carbone", 1, false, -1},
        {"so4--", 0, true, 7},      {"absent", 0, true, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find_constant_row(t, c.text, c.from, c.forward), c.expected)
            << c.text << " from " << c.from;
}

TEST(ConstantSearch, CopyTextHasHeaderThenSelectedCells) {
    const ConstantTable t = builtin_table();
    EXPECT_EQ(constants_copy_text(t, 4, 5, 1, 3),
              "minéral_ions\téquilibre\tcste\t\r\n"
              "calcite\tCaCO3(c) <=> Ca++   +   CO3--\tKc\t\r\n"
              "aragonite\tCaCO3(c) <=> Ca++   +   CO3--\tKr\t\r\n");
    // A selection beyond the grid is cut to it.
    EXPECT_EQ(constants_copy_text(t, 8, 50, 12, 20), "E\t\r\n0.0\t\r\n");
}

}  // namespace
}  // namespace hydrales
