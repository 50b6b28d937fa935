// The table on screen: group colours with readable text, current row highlight, header blocks,
// and the fixed columns changed by double-clicks on the headers.
#include <QBrush>
#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include "gui/analysis_table_model.h"
#include "gui/analysis_table_view.h"
#include "gui/gradient_background.h"
#include "gui/table_header_view.h"
#include "gui_fixture.h"

namespace hydrales::test {
namespace {

// Fetches the brush the model gives for the background role and returns its colour. Where the
// model sets no background the variant is invalid and only yields a default brush, so tests that
// expect no colour check isValid on the raw data instead.
QColor background(const gui::AnalysisTableModel& m, int row, int col) {
    return m.data(m.index(row, col), Qt::BackgroundRole).value<QBrush>().color();
}
// Same lookup for the text colour, which the model picks to stay readable against the group colour
// of the cell.
QColor foreground(const gui::AnalysisTableModel& m, int row, int col) {
    return m.data(m.index(row, col), Qt::ForegroundRole).value<QBrush>().color();
}

// Table rows passed to set_cell start at 1 while model rows start at 0. The three analyses set in
// table rows 1 to 3 are therefore read back at model rows 0 to 2.
TEST(AnalysisTableModelTest, GroupCellsTakeTheGroupColourWithReadableText) {
    AnalysisTable t;
    GroupColourTable colours;
    t.set_analysis_count(3);
    // The model uses the table's column numbers as they are, so the same g addresses the group
    // cell in both the table and the model.
    const int g = t.group_column();
    t.set_cell(1, g, "6");   // (254,0,6): dark, white text
    t.set_cell(2, g, "3");   // (255,229,61): light, black text
    t.set_cell(3, g, "45");  // beyond 30: entry 0 (white)
    gui::AnalysisTableModel m(t, colours);
    EXPECT_EQ(background(m, 0, g), QColor(254, 0, 6));
    EXPECT_EQ(foreground(m, 0, g), QColor(255, 255, 255));
    EXPECT_EQ(background(m, 0, 0), QColor(254, 0, 6));  // column "n" as well
    EXPECT_EQ(background(m, 1, g), QColor(255, 229, 61));
    EXPECT_EQ(foreground(m, 1, g), QColor(0, 0, 0));
    EXPECT_EQ(background(m, 2, g), QColor(255, 255, 255));
    EXPECT_FALSE(m.data(m.index(0, 1), Qt::BackgroundRole).isValid());  // "Nom" keeps its colour

    // On the current row, column "n" shows the highlight; the group cell keeps its colour.
    m.set_current(0, 1);
    // set_current(0, 1) makes model row 0 current with column 1 as the current cell. Column 0 then
    // drops the group colour for the highlight.
    EXPECT_NE(background(m, 0, 0), QColor(254, 0, 6));
    EXPECT_EQ(background(m, 0, g), QColor(254, 0, 6));
    EXPECT_NE(background(m, 0, 1), background(m, 0, 2));  // the current cell is stronger
    EXPECT_TRUE(m.data(m.index(0, 2), Qt::BackgroundRole).isValid());
}

TEST(AnalysisTableModelTest, HeadersCarryTheirColourBlocks) {
    AnalysisTable t;
    GroupColourTable colours;
    gui::AnalysisTableModel m(t, colours);
    // Looks each column up by its header text and asks the model for that column's colour block.
    // The later checks can then name the header instead of hard-coding column numbers.
    auto block = [&](const char* h) { return m.header_block(t.find_column(h)); };
    EXPECT_EQ(block("T°C"), HeaderBlock::FieldMeasures);
    // The pH header is also given a bold font through the font role of the horizontal header.
    EXPECT_TRUE(
        m.headerData(t.find_column("pH"), Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(block("Mg"), HeaderBlock::Cations);
    EXPECT_EQ(block("Cl"), HeaderBlock::Anions);
    EXPECT_EQ(block("IEB"), HeaderBlock::Anions);
    EXPECT_EQ(block("Nom"), HeaderBlock::Identity);
    EXPECT_EQ(block("FI"), HeaderBlock::Identity);
    EXPECT_EQ(block("Schoeller"), HeaderBlock::Selection);
    // The cation and anion blocks must have different header backgrounds, or the two neighbouring
    // blocks would not read as separate on screen.
    EXPECT_NE(gui::header_colours(HeaderBlock::Cations).background,
              gui::header_colours(HeaderBlock::Anions).background);
    // The Ryznar header shows its four names side by side, without tab characters.
    EXPECT_EQ(m.headerData(t.find_column(kRyznarLangelierHeader), Qt::Horizontal, Qt::DisplayRole)
                  .toString(),
              "Ryznar R-tendance Langelier L-tendance");
}

// Members are built in declaration order, so the table and colours exist before the model that
// takes them, and the model exists before the view that takes its address. Reordering these fields
// would hand the constructors objects that are not built yet.
class FixedColumnsTest : public ::testing::Test {
  protected:
    AnalysisTable table;
    GroupColourTable colours;
    gui::AnalysisTableModel model{table, colours};
    gui::AnalysisTableView view{&model};

    void SetUp() override {
        view.resize(900, 400);
        view.show();
        // The view is shown at a fixed 900 × 400 and the test waits until its window is exposed.
        // The header clicks and geometry reads below need a laid-out, mapped widget, and the
        // ASSERT stops the test at once if it never appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // Double-clicks the header of a column where it shows (in the fixed part or not).
    void double_click_header(const char* name) {
        const int col = table.find_column(name);
        // Columns with an index below fixed_columns() are shown in the fixed part, which has its
        // own header. Any other column is clicked in the main view's header.
        QTableView* where = col < view.fixed_columns() ? view.fixed_view() : &view;
        QHeaderView* h = where->horizontalHeader();
        // sectionViewportPosition is in the header's viewport coordinates, so the centre of the
        // section is computed there and the double-click is sent to that viewport.
        const QPoint p(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
        QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, p);
    }
    int visible_fixed_columns() const {
        int n = 0;
        for (int c = 0; c < model.columnCount(); ++c)
            n += view.fixed_view()->isColumnHidden(c) ? 0 : 1;
        // Counts the columns the fixed part does not hide, but reports 0 when the fixed part
        // itself is not visible. No fixed columns therefore means the whole part is gone, not just
        // that its columns are hidden.
        return view.fixed_view()->isVisible() ? n : 0;
    }
};

TEST_F(FixedColumnsTest, HeaderDoubleClicksChangeTheFixedColumns) {
    EXPECT_EQ(view.fixed_columns(), 2);
    EXPECT_EQ(visible_fixed_columns(), 2);
    struct Step {
        const char* header;
        int expected;
    };
    // From 2 fixed columns, "n" (column 0) gives 1 and a second click gives 0. "Nom" then gives 2
    // and 1, and "Libellé" gives 3 and 2. Two clicks in a row on one header alternate between the
    // count ending just after it and the count ending just before it. "Date" and "Piper" show that
    // a click on another header can lower the count or leave it as it is.
    const Step steps[] = {{"n", 1},       {"n", 0},       {"Nom", 2},    {"Nom", 1},
                          {"Libellé", 3}, {"Libellé", 2}, {"Groupe", 5}, {"Date", 3},
                          {"Piper", 3},   {"Groupe", 5},  {"Groupe", 4}};
    for (const auto& s : steps) {
        double_click_header(s.header);
        EXPECT_EQ(view.fixed_columns(), s.expected) << s.header;
        // The count is checked in three places: the view, the fixed_columns field kept with the
        // table, and the columns actually visible in the fixed part. The checks catch any one of
        // them falling out of step.
        EXPECT_EQ(table.fixed_columns, s.expected) << s.header;
        EXPECT_EQ(visible_fixed_columns(), s.expected) << s.header;
    }
}

TEST_F(FixedColumnsTest, FixedColumnsStayInViewWhenScrolledSideways) {
    view.set_fixed_columns(2);
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    // Events are processed so the scroll and the relayout of the fixed part happen before its
    // geometry is read.
    QApplication::processEvents();
    EXPECT_TRUE(view.fixed_view()->isVisible());
    // Even at the far right of the scroll range, the fixed part sits just inside the frame at the
    // left edge. Its width is exactly the sum of the two fixed columns.
    EXPECT_EQ(view.fixed_view()->geometry().left(), view.frameWidth());
    EXPECT_EQ(view.fixed_view()->width(), view.columnWidth(0) + view.columnWidth(1));
    // Rows scroll together in both parts.
    table.set_analysis_count(200);
    model.reload();
    // The model is reloaded before the view is told the table changed, so both parts see 200 rows
    // and the vertical range is large enough for the value 500.
    view.table_reloaded();
    QApplication::processEvents();
    view.verticalScrollBar()->setValue(500);
    // This is read without processing events, so the fixed part's scroll bar has to follow the
    // main one as soon as its value changes.
    EXPECT_EQ(view.fixed_view()->verticalScrollBar()->value(), 500);
}

TEST(GradientBackgroundTest, PaintsTopAndBottomColours) {
    const GradientFill g{{10, 20, 200}, {240, 230, 20}};
    QImage img(40, 512, QImage::Format_RGB32);
    QPainter p(&img);
    gui::paint_gradient(p, img.rect(), g);
    // Painting is ended before the image is read, so every pixel has been written.
    p.end();
    EXPECT_EQ(QColor(img.pixel(5, 0)), QColor(10, 20, 200));
    EXPECT_EQ(QColor(img.pixel(5, 511)), QColor(240, 230, 20));
    // Band 128 starts at y = 256.
    const auto band = g.bands(512)[128];
    EXPECT_EQ(QColor(img.pixel(5, 256)), QColor(band.colour.r, band.colour.g, band.colour.b));
}

}  // namespace
}  // namespace hydrales::test
