// What a replacing import changes beside the table: legends, the Stiff and Schoeller
// selections, the moved labels.
#include <gtest/gtest.h>

#include "core/exchange/import_effects.h"

namespace hydrales {
namespace {

// A document whose old table had selections and a moved label, now holding n new analyses.
Dataset imported_document(int n) {
    Dataset doc{ParameterCatalogue{}};
    doc.schoeller.entries[0] = {"1", 7};
    doc.schoeller.entries_in_use = 1;
    doc.stiff.entries_in_use = 1;
    doc.labels.xy[3].moved = true;
    doc.legend.set_legend(5, "old legend");
    doc.table.set_analysis_count(n);
    for (int r = 1; r <= n; ++r) doc.table.set_cell(r, 1, "W" + std::to_string(r));
    return doc;
}

TEST(ImportEffects, SmallTablesGoWholeOnTheStiffAndSchoellerDiagrams) {
    struct Case {
        int n;
        bool mark;
        int schoeller, stiff;
        bool reset_xy;
    };
    for (const Case c :
         {Case{3, true, 3, 3, false}, Case{14, true, 14, 14, false}, Case{15, true, 0, 15, false},
          Case{40, true, 0, 40, false}, Case{41, true, 0, 0, false}, Case{51, true, 0, 0, true},
          Case{3, false, 0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.n << (c.mark ? " marked" : " unmarked"));
        Dataset doc = imported_document(c.n);
        const ImportEffects fx = apply_import_effects(doc, {}, c.mark);
        EXPECT_EQ(doc.schoeller.entries_in_use, c.schoeller);
        EXPECT_EQ(doc.stiff.entries_in_use, c.stiff);
        EXPECT_EQ(fx.schoeller_marked, c.schoeller);
        EXPECT_EQ(fx.stiff_marked, c.stiff);
        EXPECT_EQ(fx.reset_xy_label_choice, c.reset_xy);
        const int stiff_col = doc.table.find_column("Stiff");
        EXPECT_EQ(doc.table.cell(c.n, stiff_col), c.stiff ? std::to_string(c.n) : "");
        // The label moved on the old analysis 3 does not stick to the new one.
        EXPECT_FALSE(doc.labels.xy[3].moved);
    }
}

TEST(ImportEffects, LegendTextsFillTheFirstGroupsAndTheStyleGrids) {
    Dataset doc = imported_document(2);
    const ImportEffects fx = apply_import_effects(doc, {"Karst", "Alluvions"});
    EXPECT_EQ(fx.legends_written, 2);
    EXPECT_EQ(doc.legend.legend(1), "Karst");
    EXPECT_EQ(doc.legend.legend(2), "Alluvions");
    EXPECT_EQ(doc.legend.legend(5), "old legend");  // groups beyond the texts keep theirs
    for (const GroupStyleTable* s : {&doc.piper.styles, &doc.xy.styles, &doc.riverside_styles})
        EXPECT_EQ(s->cell(2, GroupStyleTable::kLegendCol), "Alluvions");
    EXPECT_TRUE(doc.modified);

    Dataset untouched = imported_document(2);
    EXPECT_EQ(apply_import_effects(untouched, {}).legends_written, 0);
    EXPECT_EQ(untouched.legend.legend(5), "old legend");
    EXPECT_FALSE(untouched.modified);
}

}  // namespace
}  // namespace hydrales
