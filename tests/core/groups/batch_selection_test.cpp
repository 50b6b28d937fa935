/*
 * Tests the batch selection tool and the label commands on a document built by the shared fixture.
 * The first test paints a region on a surface that keeps its pixels. It then asks which recorded
 * plot points fall inside that region and regroups the rows it finds. The second test checks how
 * set_labels and set_all_labels rewrite the Piper and XY cells for each diagram.
 */
#include "core/groups/batch_selection.h"

#include <gtest/gtest.h>

#include <map>

#include "group_fixture.h"

namespace hydrales {
namespace {

// A surface that keeps its pixels, holding colours with only 5 bits per channel as some screens
// do, so that the painted colour differs from the one asked for.
class CoarsePixels : public PlotSurface {
  public:
    CoarsePixels() : PlotSurface(200, 200) {}
    void text_out(int, int, std::string_view) override {}
    std::optional<Rgb> read_pixel(int x, int y) const override {
        const auto it = pixels_.find({x, y});
        // A pixel that was never painted reads back as white.
        return it == pixels_.end() ? Rgb{255, 255, 255} : it->second;
    }

  protected:
    // Stamps a filled disc of radius width/2 (integer division) at each path point, keeping points
    // with dx²+dy² ≤ r². The colour is stored with the low three bits of every channel cleared, so
    // a requested 255 is held as 248.
    void draw_path(const Path& path) override {
        const int r = pen().width / 2;
        const Rgb c = pen().colour;
        const Rgb held{static_cast<std::uint8_t>(c.r & 0xF8), static_cast<std::uint8_t>(c.g & 0xF8),
                       static_cast<std::uint8_t>(c.b & 0xF8)};
        for (const Point& p : path.points)
            for (int dx = -r; dx <= r; ++dx)
                for (int dy = -r; dy <= r; ++dy)
                    if (dx * dx + dy * dy <= r * r) pixels_[{p.x + dx, p.y + dy}] = held;
    }

  private:
    std::map<std::pair<int, int>, Rgb> pixels_;
};

TEST(BatchSelection, PaintedRegionRegroupsOnlyShownGroups) {
    Dataset doc = test::named_document({"a", "b", "c", "d", "e"});
    auto g = doc.groups();
    const int col = doc.table.find_column("Groupe");
    doc.table.set_cell(1, col, "1");
    doc.table.set_cell(2, col, "2");  // hidden below
    doc.table.set_cell(3, col, "");   // no group: not drawn
    doc.table.set_cell(4, col, "1");  // outside the painted region
    doc.table.set_cell(5, col, "3");  // caught through its diamond point only
    doc.piper.styles.toggle(2, GroupStyleTable::kShownCol);

    PlottedPointArray anions, diamond, cations;
    for (auto* a : {&anions, &diamond, &cations}) a->begin_drawing();
    for (int r = 1; r <= 4; ++r) anions.record(r, 50, 50 + r, 'A');
    anions.record(4, 150, 150, 'A');
    anions.record(5, 150, 20, 'A');
    diamond.record(5, 60, 52, 'B');

    CoarsePixels surface;
    BatchSelection sel;
    EXPECT_FALSE(sel.active());
    sel.paint(surface, 50, 52, 20);
    sel.paint(surface, 56, 52, 20);
    EXPECT_TRUE(sel.active());
    EXPECT_EQ(sel.selection_colour(), (Rgb{0, 0, 248}));  // the colour the surface holds

    const PlottedPointArray* arrays[] = {&anions, &diamond, &cations};
    const auto rows = sel.rows_inside(surface, arrays);
    // Row 2 is found even though group 2 is hidden, and row 3 is found even though it has no
    // group. Row 5 is caught by its diamond point at (60,52), while its anion point at (150,20)
    // lies outside.
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 5}));

    // Of the four rows, only rows 1 and 5, in shown groups 1 and 3, take group 9, so the count is
    // 2. Row 2 keeps its hidden group and row 3 stays ungrouped.
    EXPECT_EQ(assign_group_to_selection(g, doc.piper.styles, rows, 9), 2);
    EXPECT_EQ(test::groups_of(doc), (std::vector<std::string>{"9", "2", "", "1", "9"}));
    EXPECT_TRUE(doc.modified);
}

TEST(BatchSelection, LabelsChangeForTheCallingDiagram) {
    Dataset doc = test::named_document({"a", "b"});
    auto g = doc.groups();
    const int piper = doc.table.column_index("Piper");
    const int xy = doc.table.column_index("XY");
    const int rows[] = {1, 2};
    doc.table.set_cell(2, piper, "LA");
    // Key 'B' adds L, and row 2's "LA" is rewritten as "AL", with letters kept in C, A, L order.
    set_labels(g, StyleWindow::Piper, rows, 'B', true);
    EXPECT_EQ(doc.table.cell(1, piper), "L");
    EXPECT_EQ(doc.table.cell(2, piper), "AL");
    set_labels(g, StyleWindow::Piper, rows, 'A', false);
    EXPECT_EQ(doc.table.cell(2, piper), "L");
    set_labels(g, StyleWindow::Xy, rows, 'B', true);
    EXPECT_EQ(doc.table.cell(1, xy), "oui");
    // For Riverside, set_labels leaves the XY cell alone, yet set_all_labels with false empties
    // it, as the last check shows.
    set_labels(g, StyleWindow::Riverside, rows, 'B', false);
    EXPECT_EQ(doc.table.cell(1, xy), "oui");
    set_all_labels(g, StyleWindow::Piper, true);
    EXPECT_EQ(doc.table.cell(1, piper), "CAL");
    set_all_labels(g, StyleWindow::Riverside, false);
    EXPECT_EQ(doc.table.cell(2, xy), "");
}

}  // namespace
}  // namespace hydrales
