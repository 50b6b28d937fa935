/*
 * Tests that an analysis table is turned into exchange rows and then into file bytes, using one
 * two-analysis table built by sample_table. exchange_rows gives a header row followed by one row
 * per analysis, all the same width. tab_text_bytes and csv_bytes are checked for their encodings,
 * line ends and quoting.
 */
#include "core/exchange/table_export.h"

#include <gtest/gtest.h>

#include "core/text/encoding.h"
#include "core/text/files.h"

namespace hydrales {
namespace {

// The second analysis sets only its name, so its other cells, including the spread Ryznar columns,
// show what an empty source cell exports as.
AnalysisTable sample_table() {
    AnalysisTable t(ParameterCatalogue({"Uranium"}));
    t.set_analysis_count(2);
    t.set_cell(1, 0, "      1");
    t.set_cell(1, 1, "Source \"A\", rive droite");
    t.set_cell(1, 2, "1,2 km");  // a text column keeps its comma
    // A composite value: only its first '|' field should reach the export, with the decimal comma
    // turned into a point.
    t.set_cell(1, t.find_column("Ca"), "95,5|4.765|0.71|3.4");
    t.set_cell(1, t.find_column("Uranium"), "0,8");
    // Tabs split this cell across several export columns. Padding spaces around the tabs show
    // which whitespace survives the split.
    t.set_cell(1, t.find_column(kRyznarLangelierHeader),
               " 7.10  \tlégèrement agressive  \t-0.05  \teau agressive");
    t.set_cell(2, 1, "Forage é");
    return t;
}

TEST(ExchangeRows, OneHeaderRowFirstFieldsPointDecimalsAndSpreadTabColumns) {
    const auto rows = exchange_rows(sample_table());
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(rows[0].size(), 117u);  // 114 columns, the Ryznar one spread over four
    // Every row, including the mostly empty second analysis, must be as wide as the header row.
    for (const auto& r : rows) EXPECT_EQ(r.size(), rows[0].size());
    EXPECT_EQ(rows[0][72], "Ryznar");
    EXPECT_EQ(rows[0][75], "L-tendance");
    EXPECT_EQ(rows[1][28], "95.5");
    EXPECT_EQ(rows[1][2], "1,2 km");
    EXPECT_EQ(rows[1][116], "0.8");
    // The tab-separated piece keeps its trailing spaces.
    EXPECT_EQ(rows[1][73], "légèrement agressive  ");
    EXPECT_EQ(rows[2][73], "");
}

TEST(ExchangeFiles, TabTextIsWindows1252AndCsvIsQuotedUtf8) {
    const AnalysisTable t = sample_table();
    const std::string txt = tab_text_bytes(t);
    EXPECT_TRUE(txt.starts_with("n\tNom\tLibell\xE9\tDate\t"));
    // The bytes are decoded from Windows-1252 before splitting, so the "é" in "Forage é" survives
    // as UTF-8.
    const auto lines = split_lines(cp1252_to_utf8(txt));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(txt.find("Forage \xE9\t"), std::string::npos);
    EXPECT_NE(txt.find("\r\n"), std::string::npos);

    const std::string csv = csv_bytes(t);
    EXPECT_TRUE(is_valid_utf8(csv));
    EXPECT_TRUE(csv.starts_with("n,Nom,Libellé,Date,"));
    // Fields holding a comma or a quote are enclosed in quotes, and inner quotes are doubled.
    EXPECT_NE(csv.find("\"Source \"\"A\"\", rive droite\",\"1,2 km\""), std::string::npos);
    EXPECT_NE(csv.find(",95.5,"), std::string::npos);
}

}  // namespace
}  // namespace hydrales
