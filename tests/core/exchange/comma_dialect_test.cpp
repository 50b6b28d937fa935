#include "core/exchange/comma_dialect.h"

#include <gtest/gtest.h>

namespace hydrales {
namespace {

using Row = std::vector<std::string>;

TEST(CommaDialectWriting, QuotesOnlyCellsHoldingBlanksQuotesOrCommas) {
    const struct {
        Row cells;
        std::string line;
    } cases[] = {
        {{"12.5", "Ca", ""}, "12.5,Ca,"},
        {{"Source du Lison", "a,b"}, "\"Source du Lison\",\"a,b\""},
        {{"dit \"la Fontaine\""}, "\"dit \"\"la Fontaine\"\"\""},
        {{"Ryznar\tR-tendance"}, "\"Ryznar\tR-tendance\""},
        {{"      1"}, "\"      1\""},
        {{""}, "\"\""},  // a row of one empty cell is not an empty line
        {{"", ""}, ","},
        {{"Libellé", "T°C"}, "Libellé,T°C"},
        // Line ends inside a cell would cut the row in two on reading: they become spaces.
        {{"ligne 1\r\nligne 2", "x"}, "\"ligne 1  ligne 2\",x"},
    };
    for (const auto& c : cases) EXPECT_EQ(comma_row(c.cells), c.line);
}

TEST(CommaDialectReading, SplitsFieldsAsTheWriterMeantThem) {
    const struct {
        std::string line;
        Row fields;
    } cases[] = {
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,", {"a"}},  // a final comma adds no field
        {"", {}},
        {"  \t a , b ", {"a", "b"}},
        {"\"\"", {""}},
        {"\"x \"\"y\"\"\",z", {"x \"y\"", "z"}},
        {"\"a,b\",c", {"a,b", "c"}},
        // A hand-edited file with an unquoted space splits into two fields.
        {"Source du,Lison", {"Source", "du", "Lison"}},
        {"\"pas de fin", {"pas de fin"}},
        {"\"a\"b", {"a", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_comma_row(c.line), c.fields) << c.line;
}

TEST(CommaDialect, TrickyCellsComeBackUnchanged) {
    const Row cells = {"",  "a b", " lead", "trail ", "\"",    "\"\"",
                       ",", ",,",  "x\ty",  "é€",     "<0.02", "1|2|3|4"};
    EXPECT_EQ(parse_comma_row(comma_row(cells)), cells);
}

}  // namespace
}  // namespace hydrales
