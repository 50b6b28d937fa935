/*
 * Builds a grouped document through the grouping commands, writes it with dataset_bytes and reads
 * it back in complete mode. It then checks that groups, legend, colours and the Piper and XY style
 * grids come back equal, down to single style cells.
 */
#include <gtest/gtest.h>

#include "core/exchange/dataset_file.h"
#include "core/groups/grouping.h"
#include "group_fixture.h"

namespace hydrales {
namespace {

TEST(GroupedDataset, ReadsBackWithTheSameGroupsLegendsColoursAndStyles) {
    Dataset doc = test::named_document({"Font 1", "Font 2", "Puits", "Éveché"});
    auto g = doc.groups();
    doc.legend.set_legend(1, "Font");
    doc.legend.set_legend(2, "puits, EVE");
    spread_legend(g);
    AssignFromLegendsOptions o;
    o.comparison = LegendComparison::Prefix;
    // The prefix keys are "Font", "puits" and "EVE". Both Font names take group 1, while "Puits"
    // and "Éveché" take group 2, which needs the default options to fold both case and accents.
    assign_groups_from_legends(g, o);
    set_group_colour(g, 2, false, {12, 34, 56});
    set_group_colour(g, 30, true, {1, 2, 3});
    set_style_cell(g, StyleWindow::Piper, 2, GroupStyleTable::kSizeCol, "15");
    toggle_style_cell(g, StyleWindow::Piper, 2, GroupStyleTable::kTiltedCol);
    spread_style_grid(g, StyleWindow::Piper);
    set_style_cell(g, StyleWindow::Xy, 1, GroupStyleTable::kSidesCol, "4");
    ASSERT_EQ(test::groups_of(doc), (std::vector<std::string>{"1", "1", "2", "2"}));

    const std::string bytes = dataset_bytes(doc);
    Dataset back;
    ReadOptions ro;
    ro.replace_legend = [] { return true; };
    ASSERT_TRUE(read_dataset_bytes(bytes, "grouped.hyd", back, ReadMode::Complete, ro));
    EXPECT_EQ(test::groups_of(back), test::groups_of(doc));
    EXPECT_EQ(back.legend, doc.legend);
    EXPECT_EQ(back.colours, doc.colours);
    EXPECT_EQ(back.piper.styles, doc.piper.styles);
    EXPECT_EQ(back.xy.styles, doc.xy.styles);
    EXPECT_EQ(back.xy.styles.cell(1, GroupStyleTable::kSidesCol), "4");
    EXPECT_EQ(back.piper.styles.cell(2, GroupStyleTable::kTiltedCol), "x");
}

}  // namespace
}  // namespace hydrales
