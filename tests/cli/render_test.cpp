// hydrales-cli render with a small diagram registered by the test: listing, points, pictures in
// every format and the errors a user can make.
#include <gtest/gtest.h>
#include <QImage>

#include <sstream>

#include "cli/cli.h"
#include "core/app/program_dir.h"
#include "core/diagrams/diagram_registry.h"
#include "core/diagrams/drawing_helpers.h"
#include "core/exchange/dataset_file.h"
#include "core/groups/group_style_table.h"
#include "core/text/strings.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

// One symbol per analysis with a group, in the style of its group's row, along a diagonal.
void register_sample_diagram() {
    // place puts analysis row r at 100·r logical units on both axes. The draw and points callbacks
    // both capture it, so row 1 is at 100, row 2 at 200 and row 3 at 300 in the picture and in the
    // --points table alike.
    const auto place = [](int row) { return 100.0 * row; };
    // Each entry holds a name and a description (both printed by --list), a draw callback, a
    // points callback, and a default size of 600×400 that the PNG check below expects when no
    // --size is given.
    diagram_registry().add(
        {"sample", "symbols of the analyses along a diagonal",
         [place](const DiagramInput& in, PlotSurface& s, DiagramScale& scale, RenderMode mode) {
             // begin_render is called before anything is drawn on the surface.
             begin_render(s, scale, mode, in.start);
             const AnalysisTable& t = in.dataset.table;
             const int group_col = t.find_column("Groupe");
             const auto& styles = in.dataset.piper.styles;
             for (int r = 1; r <= t.analysis_count(); ++r) {
                 const std::string group = trim(t.cell(r, group_col));
                 // Row 3 ("Forage C") has no group, so it gets no symbol. Trimming first also lets
                 // the stored " 2 " parse as group 2.
                 if (group.empty()) continue;
                 const int g = std::stoi(group);
                 // The style cells of group g's row are read here. The size cell "1O" written into
                 // bad_size.hyd reaches this call, and the malformed-cell test expects the run to
                 // stop with exit code 1. The PNG test finds red (255, 0, 0) at the first symbol.
                 const auto sym = GroupSymbol::from_cells(
                     styles.cell(g, GroupStyleTable::kSizeCol),
                     styles.cell(g, GroupStyleTable::kSidesCol),
                     styles.cell(g, GroupStyleTable::kTiltedCol),
                     styles.cell(g, GroupStyleTable::kFilledCol),
                     styles.cell(g, GroupStyleTable::kThicknessCol),
                     styles.cell(g, GroupStyleTable::kCrossCol), {255, 0, 0}, {0, 0, 0});
                 // The test expects 100 logical units to land on pixel 60 in the default 600×400
                 // picture.
                 const int p = scale.toPixels(static_cast<long long>(place(r)));
                 draw_group_symbol(s, scale, p, p, sym, {255, 255, 255});
             }
         },
         [place](const DiagramInput& in, const DiagramScale&) {
             // The scale is unused: points stay in logical units, and --points prints them with
             // two decimals.
             std::vector<PlottedPointRow> pts;
             const AnalysisTable& t = in.dataset.table;
             // Every analysis gives a point, even ungrouped row 3, whose group field is then
             // empty. The group is trimmed, so " 2 " prints as "2".
             for (int r = 1; r <= t.analysis_count(); ++r)
                 pts.push_back({r, t.cell(r, 1), trim(t.cell(r, t.find_column("Groupe"))),
                                "triangle", place(r), place(r)});
             return pts;
         },
         600, 400});
}

// Each test gets a fresh temporary home as program dir and the sample diagram registered. It also
// gets eaux.hyd, with three analyses in groups 1, " 2 " and none, and bad_size.hyd, which adds
// only the size cell "1O" for group 2.
class RenderCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        set_program_dir(home.path());
        register_sample_diagram();
        Dataset doc;
        doc.table.set_analysis_count(3);
        const int g = doc.table.find_column("Groupe");
        doc.table.set_cell(1, 1, "Source A");
        doc.table.set_cell(1, g, "1");
        doc.table.set_cell(2, 1, "Puits B");
        doc.table.set_cell(2, g, " 2 ");
        doc.table.set_cell(3, 1, "Forage C");
        write_dataset(dir / "eaux.hyd", doc);
        // "1O" holds the letter O, not a zero, so the size cell is not an integer.
        doc.piper.styles.set_cell(2, GroupStyleTable::kSizeCol, "1O");
        write_dataset(dir / "bad_size.hyd", doc);
    }
    // Output and error streams are captured into out and err for the assertions, and the exit code
    // is returned.
    int run(const std::vector<std::string>& args) {
        std::ostringstream o, e;
        const int rc = cli::run_cli(args, o, e);
        out = o.str();
        err = e.str();
        return rc;
    }
    test::TempDir home, dir;
    std::string out, err;
};

TEST_F(RenderCommand, ListsTheRegisteredDiagrams) {
    ASSERT_EQ(run({"render", "--list"}), 0) << err;
    EXPECT_NE(out.find("sample\tsymbols of the analyses along a diagonal\n"), std::string::npos);
}

TEST_F(RenderCommand, PointsAreATabSeparatedTableInLogicalUnits) {
    ASSERT_EQ(run({"render", "sample", (dir / "eaux.hyd").string(), "--points"}), 0) << err;
    EXPECT_EQ(out,
              "row\tname\tgroup\tpart\tx\ty\n"
              "1\tSource A\t1\ttriangle\t100.00\t100.00\n"
              "2\tPuits B\t2\ttriangle\t200.00\t200.00\n"
              "3\tForage C\t\ttriangle\t300.00\t300.00\n");
}

TEST_F(RenderCommand, WritesEveryPictureFormatAtTheDiagramsSizeOrTheOneAsked) {
    // Each of the seven extensions must produce a file of more than 100 bytes, which only checks
    // that something substantial was written.
    for (const char* ext : {".svg", ".pdf", ".png", ".bmp", ".jpg", ".emf", ".wmf"}) {
        const auto path = dir / (std::string("carte") + ext);
        ASSERT_EQ(run({"render", "sample", (dir / "eaux.hyd").string(), "-o", path.string()}), 0)
            << ext << ": " << err;
        EXPECT_GT(std::filesystem::file_size(path), 100u) << ext;
    }
    const QImage png(QString::fromStdString((dir / "carte.png").string()));
    EXPECT_EQ(png.size(), QSize(600, 400));
    // The first symbol (group 1, a triangle by default) sits at 100 logical units = 60 px.
    EXPECT_EQ(png.pixelColor(60, 60), QColor(255, 0, 0));
    // Away from the drawn symbols the test expects plain white.
    EXPECT_EQ(png.pixelColor(300, 300), QColor(255, 255, 255));
    // --size replaces the diagram's default 600×400.
    ASSERT_EQ(run({"render", "sample", (dir / "eaux.hyd").string(), "-o",
                   (dir / "small.png").string(), "--size", "200x150"}),
              0);
    EXPECT_EQ(QImage(QString::fromStdString((dir / "small.png").string())).size(), QSize(200, 150));
}

TEST_F(RenderCommand, AMalformedStyleCellStopsTheDrawingAndWritesNothing) {
    const auto path = dir / "carte.svg";
    // Existing content is written first so the test can show that a failed render leaves the old
    // file untouched.
    test::write_bytes(path, "old picture");
    EXPECT_EQ(run({"render", "sample", (dir / "bad_size.hyd").string(), "-o", path.string()}), 1);
    // The French message holds è as the UTF-8 bytes C3 A8.
    EXPECT_NE(err.find("'1O' n'est pas une valeur enti\xc3\xa8re correcte"), std::string::npos)
        << err;
    EXPECT_EQ(test::read_bytes(path), "old picture");
}

TEST_F(RenderCommand, UsageErrorsExitWith2AndBadInputWith1) {
    // An unknown diagram is a usage error, and err then lists the registered diagrams, hence the
    // "sample\t" check.
    EXPECT_EQ(run({"render", "nopiper", (dir / "eaux.hyd").string(), "-o", "x.svg"}), 2);
    EXPECT_NE(err.find("unknown diagram 'nopiper'"), std::string::npos);
    EXPECT_NE(err.find("sample\t"), std::string::npos);
    EXPECT_EQ(run({"render", "sample", (dir / "eaux.hyd").string()}), 2);
    EXPECT_EQ(run({"render", "sample", (dir / "eaux.hyd").string(), "-o", "x.gif"}), 2);
    EXPECT_NE(err.find("extension"), std::string::npos);
    // Each size is refused: a zero width, no 'x', a missing height, non-digits, a width too large,
    // and a negative width.
    for (const char* size : {"0x10", "10", "10x", "axb", "30000x10", "-5x5"})
        EXPECT_EQ(
            run({"render", "sample", (dir / "eaux.hyd").string(), "-o", "x.svg", "--size", size}),
            2)
            << size;
    // Bad input, as opposed to a bad option, exits with 1: here an absent dataset, then an output
    // folder that does not exist.
    EXPECT_EQ(
        run({"render", "sample", (dir / "missing.hyd").string(), "-o", (dir / "x.svg").string()}),
        1);
    // A failed read leaves no output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "x.svg"));
    EXPECT_EQ(run({"render", "sample", (dir / "eaux.hyd").string(), "-o",
                   (dir / "no-folder" / "x.svg").string()}),
              1);
    // --help succeeds and prints the usage on the output stream.
    EXPECT_EQ(run({"render", "--help"}), 0);
    EXPECT_NE(out.find("Usage: hydrales-cli render"), std::string::npos);
}

}  // namespace
}  // namespace hydrales
