// Ternary definitions: which side of its lines a point lies on, the zone counts, the scanned
// triangle, the definition file read back as written, the drawing of lines and zone texts, and
// the assignment of groups from zones (only to the analyses the drawing shows).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/chem/ion_table.h"
#include "core/diagrams/piper/piper_drawing.h"
#include "core/diagrams/recording_surface.h"
#include "core/diagrams/render_start.h"
#include "core/diagrams/ternary/ternary_definition.h"
#include "core/diagrams/ternary/ternary_drawing.h"
#include "core/diagrams/ternary/ternary_zones.h"
#include "core/exchange/dataset.h"
#include "core/groups/group_colour_table.h"
#include "core/groups/group_style_table.h"
#include "core/text/files.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

// Definition with only its lines set and everything else at its default.
TernaryDefinition with_lines(std::vector<TernaryLine> lines) {
    TernaryDefinition d;
    d.lines = std::move(lines);
    return d;
}

// Letters follow line order, with A for the first line. A point gets '+' when y ≥ slope · x +
// intercept, so a point on a line counts as '+'. For the vertical line, at x = 401 the line's y is
// 200 + 700 = 900, above 500, giving '-'; at x = 399 it is −500, giving '+'. The diagonal has
// slope −1 and intercept 1000.
TEST(TernarySignature, SidesOfLinesAndPointsOnThem) {
    // A vertical line takes 1 as its run: slope 700, intercept 200 − 400·700.
    const auto vertical = zone_lines(with_lines({{"400", "200", "400", "900", "v"}}));
    ASSERT_EQ(vertical.size(), 1u);
    EXPECT_DOUBLE_EQ(vertical[0].slope, 700);
    EXPECT_DOUBLE_EQ(vertical[0].intercept, 200 - 400.0 * 700);
    // Two lines: a falling diagonal and a horizontal line at y = 500.
    const auto two = zone_lines(
        with_lines({{"100", "900", "900", "100", "d"}, {"0", "500", "1000", "500", "h"}}));
    struct Case {
        const std::vector<ZoneLine>* lines;
        double x, y;
        const char* signature;
    };
    for (const Case& c : std::vector<Case>{
             {&vertical, 400, 200, "+A"},  // on the line
             {&vertical, 401, 500, "-A"},
             {&vertical, 399, 500, "+A"},
             {&two, 200, 200, "-A-B"},
             {&two, 800, 200, "+A-B"},
             {&two, 200, 600, "-A+B"},
             {&two, 800, 800, "+A+B"},
             {&two, 500, 500, "+A+B"},  // on both lines
         })
        EXPECT_EQ(point_signature(*c.lines, c.x, c.y), c.signature) << c.x << ',' << c.y;
}

// Twelve lines yield 10 zone lines. The bad coordinate is on the fourth line, within the ten used,
// and the error names the text that failed to read.
TEST(TernarySignature, OnlyTheFirstTenLinesCountAndBadCoordinatesAreNamed) {
    TernaryDefinition d;
    for (int k = 0; k < 12; ++k) d.lines.push_back({"0", std::to_string(k), "10", "5", ""});
    EXPECT_EQ(zone_lines(d).size(), 10u);
    d.lines[3].y2 = "abc";
    try {
        zone_lines(d);
        FAIL() << "a coordinate that is not a number must stop the command";
    } catch (const ZoneCoordinateError& e) {
        EXPECT_STREQ(e.what(), "'abc' n'est pas une valeur en virgule flottante correcte");
    }
}

// set_line_count replaces the old lines with empty ones. It sizes surfaces and zone_count from
// surfaces_for_lines, which gives 9 for 4 lines.
TEST(TernaryZones, CountsFollowTheNumberOfLines) {
    for (auto [n, m] : std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 4}, {4, 9}, {5, 12}})
        EXPECT_EQ(surfaces_for_lines(n), m) << n;
    TernaryDefinition d;
    d.lines.push_back({"1", "2", "3", "4", "old"});
    set_line_count(d, 4);
    EXPECT_EQ(d.lines.size(), 4u);
    EXPECT_EQ(d.lines[0], TernaryLine{});
    EXPECT_EQ(d.surfaces.size(), 9u);
    EXPECT_EQ(d.zone_count, 9);
}

// scan_triangle calls its first function once per point and its second once per row. Rows run from
// y = 124 to 900 in steps of 2, giving (900 − 124) / 2 + 1 = 389 rows.
TEST(TernaryZones, ScannedTriangleStopsAtItsUpperEdges) {
    EXPECT_TRUE(inside_scanned_triangle(500, 600));   // centre
    EXPECT_TRUE(inside_scanned_triangle(500, 130));   // just below the top vertex
    EXPECT_FALSE(inside_scanned_triangle(500, 110));  // above it
    EXPECT_FALSE(inside_scanned_triangle(200, 500));  // left of the left edge
    EXPECT_FALSE(inside_scanned_triangle(800, 500));  // right of the right edge
    EXPECT_TRUE(inside_scanned_triangle(60, 896));    // lower-left corner
    EXPECT_TRUE(inside_scanned_triangle(940, 898));   // lower-right corner
    int rows = 0, points = 0;
    int min_y = 10000;
    scan_triangle([&](int, int y) { ++points, min_y = std::min(min_y, y); }, [&] { ++rows; });
    EXPECT_EQ(rows, (900 - 124) / 2 + 1);
    EXPECT_GT(points, 80000);
    EXPECT_GE(min_y, 124);
}

// The four detected signatures are numbered 1 to 4 in scan order, while their groups are numbered
// the other way, so surface 1 gets group 4 with text "g4". A signature in no listed surface maps
// to group "30".
TEST(TernaryZones, DetectionListsTheSurfacesAndNumbersTheirGroupsDownwards) {
    // Three lines through the mid-points of the sides (the two that meet at the base meet just
    // below it): four faciès.
    TernaryDefinition d = with_lines({{"500", "902", "276", "508", "A"},
                                      {"500", "902", "724", "510", "B"},
                                      {"276", "508", "724", "510", "C"}});
    const auto signatures = scanned_signatures(zone_lines(d));
    EXPECT_EQ(signatures, (std::vector<std::string>{"+A-B+C", "-A+B+C", "-A-B+C", "-A-B-C"}));
    ASSERT_EQ(fill_detected_surfaces(d, signatures), 4);
    EXPECT_EQ(d.surfaces[0], (TernarySurface{"1", "+A-B+C", "4", "g4", "", ""}));
    EXPECT_EQ(d.surfaces[3], (TernarySurface{"4", "-A-B-C", "1", "g1", "", ""}));
    EXPECT_EQ(zone_of(d, "-A-B-C").group, "1");
    EXPECT_EQ(zone_of(d, "+A+B+C").group, "30");  // in no listed surface
}

// One horizontal line splits the picture into two listed zones, with groups 2 and 45. Group 45 is
// over thirty, so it is reported. The painted ellipses must include both group 2's fill and entry
// 0's fill.
TEST(TernaryZones, PaintingUsesGroupColoursAndReportsGroupsBeyondThirty) {
    TernaryDefinition d = with_lines({{"0", "500", "1000", "500", "h"}});
    d.surfaces = {{"1", "-A", "2", "haut", "", ""}, {"2", "+A", "45", "bas", "", ""}};
    GroupColourTable colours;
    RecordingSurface s(200, 200);
    const DiagramScale scale(200, 200);
    const ZonePaintReport r =
        paint_zones(s, scale, d, zone_lines(d), colours, std::nullopt, PenMode::Copy);
    EXPECT_GT(r.points, 0);
    EXPECT_EQ(r.unusual_groups, std::vector<std::string>{"45"});
    bool group_two = false, entry_zero = false;
    for (const RecordedCall& c : s.calls_of("ellipse")) {
        group_two = group_two || c.brush.colour == colours.at(2).fill;
        entry_zero = entry_zero || c.brush.colour == colours.at(0).fill;
    }
    EXPECT_TRUE(group_two);
    EXPECT_TRUE(entry_zero);
}

// Sets every field the file stores to a non-default value, with accented text. zone_count is set
// to 3 after set_line_count made four surfaces, so the round trip shows that the count is stored
// apart from them.
TernaryDefinition sample_definition() {
    TernaryDefinition d = TernaryDefinition::window_default();
    d.title = "Faciès";
    d.authors = "Équipe hydro";
    d.publication = {"ligne 1", "ligne 2"};
    d.axes[1].unit = "2";
    d.axes[2].divisor = "0";
    set_line_count(d, 2);
    d.lines[0] = {"500", "898", "276", "508", "Ca 50 %"};
    d.lines[1] = {"276", "508", "724", "510", "Mg 50 %"};
    d.surfaces[0] = {"1", "+A+B", "1", "carbonatée", "170", "800"};
    d.surfaces[1] = {"2", "-A+B", "2", "mixte", "640", "800"};
    d.zone_count = 3;
    d.line_width = "4";
    d.without_scale = true;
    d.dashed = false;
    d.group_legends = {"calcique", "mixte", "magnésienne"};
    d.mirror = true;
    d.legend_x = "60";
    return d;
}

TEST(TernaryFile, WrittenDefinitionReadsBackAsWritten) {
    test::TempDir dir;
    const auto path = dir / "essai.ternaire.txt";
    const TernaryDefinition d = sample_definition();
    write_ternary_definition(path, d);
    const TernaryDefinition back = read_ternary_definition(path, TernaryDefinition{});
    EXPECT_EQ(back, d);
    // The file is the program's 8-bit text with CR LF lines.
    const std::string bytes = test::read_bytes(path);
    // Each key line starts with "& " and its value follows on the next line, both ended by CR LF.
    // Line points are stored as comma-separated fields.
    EXPECT_NE(bytes.find("& \xE9paisseur\r\n4\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("& points\r\n500,898,276,508,Ca 50 %\r\n"), std::string::npos);
}

// Grid numbers are rounded on reading: 10.6 gives 11 and 20.4 gives 20, while halves go down here,
// 2.5 to 2 and 100.5 to 100. A non-number such as "abc" is kept as text. Absent keys leave the
// title empty but keep the base's legend position and size. Group legend lines are trimmed, and
// "#" is not taken as a legend.
TEST(TernaryFile, ReadingRoundsGridNumbersAndKeepsWhatIsMissing) {
    const std::vector<std::string> lines = {
        "& nombre",
        "1",
        "2",
        "2",
        "& points",
        "10.6,20.4,abc,30,nom",
        "& surfaces",
        "1,+A,2.5,texte,100.5,200",
        "2,-A,3,autre,0,0",
        "& groupes",
        " un ",
        "deux",
        "trois",
        "#",
    };
    TernaryDefinition base;
    base.legend_x = "11";
    base.legend_y = "22";
    base.legend_size = "33";
    const TernaryDefinition d = parse_ternary_definition(lines, base);
    ASSERT_EQ(d.lines.size(), 1u);
    EXPECT_EQ(d.lines[0], (TernaryLine{"11", "20", "abc", "30", "nom"}));
    ASSERT_EQ(d.surfaces.size(), 2u);
    EXPECT_EQ(d.surfaces[0], (TernarySurface{"1", "+A", "2", "texte", "100", "200"}));
    EXPECT_EQ(d.title, "");  // no key: empty
    EXPECT_EQ(d.legend_x, "11");
    EXPECT_EQ(d.legend_size, "33");
    // Three legend lines fill groups 1..3; the others keep their texts.
    GroupStyleTable styles;
    styles.set_cell(4, GroupStyleTable::kLegendCol, "quatre");
    apply_group_legends(d, styles);
    EXPECT_EQ(styles.cell(1, GroupStyleTable::kLegendCol), "un");
    EXPECT_EQ(styles.cell(3, GroupStyleTable::kLegendCol), "trois");
    EXPECT_EQ(styles.cell(4, GroupStyleTable::kLegendCol), "quatre");
    EXPECT_EQ(group_legends_of(styles),
              (std::vector<std::string>{"un", "deux", "trois", "quatre"}));
}

// Writing each example back out reproduces its exact bytes, so reading loses nothing. Each example
// has more than one line, and all its coordinates read as numbers.
TEST(TernaryFile, ExampleDefinitionsReadBackAsWritten) {
    for (const char* name : {"facies_cationique", "facies_anionique", "alteration_silicates"}) {
        const auto path = std::filesystem::path(HYDRALES_SOURCE_DIR) / "examples" / "ternaire" /
                          (std::string(name) + ".ternaire.txt");
        const TernaryDefinition d = read_ternary_definition(path, TernaryDefinition{});
        EXPECT_EQ(join_cp1252_lines(ternary_definition_lines(d)), test::read_bytes(path)) << name;
        EXPECT_GT(d.lines.size(), 1u) << name;
        EXPECT_NO_THROW(zone_lines(d)) << name;
    }
}

// Fields are stored comma-separated, as in the "& points" line above, so a comma inside a field
// would split it.
TEST(TernaryFile, CommasAreRefusedInNamesAndTexts) {
    EXPECT_TRUE(storable_field("Ca 50 %"));
    EXPECT_FALSE(storable_field("Ca, Mg"));
}

// Loading from a folder without memory files creates both, empty. A saved file and folder are then
// read back unchanged.
TEST(TernaryFile, MemoryFilesAreCreatedEmptyThenKept) {
    test::TempDir dir;
    const TernaryMemory empty = load_ternary_memory(dir.path());
    EXPECT_TRUE(empty.file.empty());
    EXPECT_TRUE(std::filesystem::exists(dir / "~hydrales.~ter"));
    EXPECT_TRUE(std::filesystem::exists(dir / "~hydrales.~t"));
    save_ternary_memory(dir.path(), {"/données/zones.ternaire.txt", "/données"});
    const TernaryMemory m = load_ternary_memory(dir.path());
    EXPECT_EQ(m.file, "/données/zones.ternaire.txt");
    EXPECT_EQ(m.folder, "/données");
}

// Straight strokes sent to the surface, whichever call carried them.
TEST(TernaryPanelEdits, SortingTheZoneGridNumericallyOrAsText) {
    // Sorting moves whole rows, so texts follow their signatures. Numeric sorting gives 9, 10, 30,
    // and a non-number counts as 0. Text sorting puts "-A-B", then "+A-B", then "+A+B": '-' comes
    // before '+', the reverse of their character codes.
    TernaryDefinition d;
    d.surfaces = {{"1", "+A-B", "10", "b", "5", ""},
                  {"2", "-A-B", "9", "a", "x", ""},
                  {"3", "+A+B", "30", "c", "12", ""}};
    auto column = [&](auto member) {
        std::vector<std::string> v;
        for (const auto& s : d.surfaces) v.push_back(s.*member);
        return v;
    };
    sort_surfaces(d, SurfaceColumn::Group, true);  // 9 < 10 < 30, not "10" < "30" < "9"
    EXPECT_EQ(column(&TernarySurface::group), (std::vector<std::string>{"9", "10", "30"}));
    sort_surfaces(d, SurfaceColumn::Signature, false);
    EXPECT_EQ(column(&TernarySurface::signature),
              (std::vector<std::string>{"-A-B", "+A-B", "+A+B"}));
    EXPECT_EQ(column(&TernarySurface::text), (std::vector<std::string>{"a", "b", "c"}));
    sort_surfaces(d, SurfaceColumn::X, true);  // "x" counts as 0
    EXPECT_EQ(column(&TernarySurface::x), (std::vector<std::string>{"x", "5", "12"}));
}

// With mirror on, the stored x is 1000 − x, so 100 becomes 900 and 600 becomes 400. A line index
// past the end returns false. The mirrored text position goes to row 2, which repeats row 0's
// group and text, while row 1 stays empty. Mirrored, (100, 800) is (900, 800), exactly on the line
// from (900, 800) to (400, 300), so its signature is "+A", which is row 0.
TEST(TernaryPanelEdits, MouseSetsLineEndsAndTheTextOfAWholeZone) {
    TernaryDefinition d = with_lines({{"", "", "", "", "l"}});
    d.mirror = true;
    ASSERT_TRUE(set_line_end(d, 0, false, 100, 800));
    ASSERT_TRUE(set_line_end(d, 0, true, 600, 300));
    EXPECT_EQ(d.lines[0], (TernaryLine{"900", "800", "400", "300", "l"}));
    EXPECT_FALSE(set_line_end(d, 1, false, 0, 0));
    d.surfaces = {
        {"1", "+A", "4", "z", "", ""}, {"2", "-A", "5", "y", "", ""}, {"3", "?", "4", "z", "", ""}};
    EXPECT_EQ(set_zone_text_position(d, 0, 250, 700), 2);
    EXPECT_EQ(d.surfaces[2].x, "750");
    EXPECT_EQ(d.surfaces[2].y, "700");
    EXPECT_EQ(d.surfaces[1].x, "");
    // Mirrored, the zone under (100, 800) is that of (900, 800): below and right of the line.
    EXPECT_EQ(zone_row_at(d, 100, 800), 0);
}

// Counts straight strokes whether they arrived as line, polyline or path calls.
int strokes(const RecordingSurface& s) {
    int n = 0;
    for (const RecordedCall& c : s.calls())
        n += c.op == "line" || c.op == "polyline" || c.op == "path";
    return n;
}

std::vector<RecordedCall> texts(const RecordingSurface& s) {
    return s.calls_of("text");
}

// For each size, the first dash must begin at the line's start and the last must end at its end. A
// solid line is a single stroke.
TEST(TernaryDrawing, DashedLinesStartAndEndWithADashEvenOnATinyPicture) {
    TernaryDefinition d = with_lines({{"100", "500", "900", "500", "h"}});
    struct Case {
        int side;
        Point a, b;
        std::size_t dashes;  // (N + 1) / 2 with N = round(length / dash) made odd
    };
    // 800 px with dashes of 12 px: N = 67. On 40 px a dash of 12 units is 0 px, so 1 px: N = 33.
    for (const Case& c :
         {Case{1000, {100, 500}, {900, 500}, 34}, Case{40, {4, 20}, {36, 20}, 17}}) {
        RecordingSurface s(c.side, c.side);
        draw_ternary_lines(s, DiagramScale(c.side, c.side), d, TernaryPanelState{}, 0);
        std::vector<std::vector<Point>> strokes;
        for (const RecordedCall& call : s.calls())
            if (call.op == "line" || call.op == "path" || call.op == "polyline")
                strokes.push_back(call.points);
        ASSERT_EQ(strokes.size(), c.dashes) << c.side;
        EXPECT_EQ(strokes.front().front(), c.a) << c.side;
        EXPECT_EQ(strokes.back().back(), c.b) << c.side;
    }
    d.dashed = false;
    RecordingSurface solid(1000, 1000);
    draw_ternary_lines(solid, DiagramScale(1000, 1000), d, TernaryPanelState{}, 0);
    EXPECT_EQ(strokes(solid), 1);
}

// A coordinate that does not read as a number is taken as 0 and drawing goes on. "12.5" reads as a
// number but not a whole one, so it throws IntegerSettingError.
TEST(TernaryDrawing, CoordinatesThatAreNotNumbersCountAsZeroButFractionsStopTheDrawing) {
    RecordingSurface s(1000, 1000);
    const DiagramScale scale(1000, 1000);
    TernaryDefinition d = with_lines({{"x", "500", "900", "500", "h"}});
    d.dashed = false;
    EXPECT_NO_THROW(draw_ternary_lines(s, scale, d, TernaryPanelState{}, 0));
    d.lines[0].x1 = "12.5";
    EXPECT_THROW(draw_ternary_lines(s, scale, d, TernaryPanelState{}, 0), IntegerSettingError);
}

// A text is drawn only when its position is set and is not (0, 0). Mirrored, x becomes 1000 − 100
// minus 12 units per character of "Ca".
TEST(TernaryDrawing, ZoneTextsOnlyWithAPositionAndMirrored) {
    TernaryDefinition d;
    d.surfaces = {{"1", "+A", "1", "Ca", "100", "200"},
                  {"2", "-A", "2", "Na", "0", "0"},
                  {"3", "-A", "2", "Mg", "", ""}};
    RecordingSurface s(1000, 1000);
    draw_zone_texts(s, DiagramScale(1000, 1000), d, TernaryPanelState{}, 0);
    ASSERT_EQ(texts(s).size(), 1u);
    EXPECT_EQ(texts(s)[0].text, "Ca");
    EXPECT_EQ(texts(s)[0].points.at(0), (Point{100, 200}));
    d.mirror = true;
    RecordingSurface m(1000, 1000);
    draw_zone_texts(m, DiagramScale(1000, 1000), d, TernaryPanelState{}, 0);
    ASSERT_EQ(texts(m).size(), 1u);
    EXPECT_EQ(texts(m)[0].points.at(0), (Point{1000 - 100 - 12 * 2, 200}));
}

// Water 1 is rich in Ca, water 2 in Na and water 3 in Mg. Group 2 is hidden, so only rows 1 and 3
// are drawn.
TEST(TernaryAssignment, OnlyTheAnalysesDrawnReceiveTheGroupOfTheirZone) {
    Dataset doc;
    AnalysisTable& t = doc.table;
    t.set_analysis_count(3);
    auto put = [&](int r, const char* h, const char* v) { t.set_cell(r, t.find_column(h), v); };
    // Calcium, sodium and magnesium waters, the sodium one in a hidden group.
    put(1, "Groupe", "1");
    put(1, "Ca", "8");
    put(1, "Na", "1");
    put(1, "Mg", "1");
    put(2, "Groupe", "2");
    put(2, "Ca", "1");
    put(2, "Na", "8");
    put(2, "Mg", "1");
    put(3, "Groupe", "1");
    put(3, "Ca", "1");
    put(3, "Na", "1");
    put(3, "Mg", "8");
    // Clearing the shown cell of group 2's style row hides that group.
    doc.piper.styles.set_cell(doc.piper.styles.row_of_group("2"), GroupStyleTable::kShownCol, "");

    TernaryDefinition def = with_lines({{"500", "902", "276", "508", "A"},
                                        {"500", "902", "724", "510", "B"},
                                        {"276", "508", "724", "510", "C"}});
    def.axes = {TernaryAxis{"Ca", "Ca", "1"}, TernaryAxis{"Na", "Na", "1"},
                TernaryAxis{"Mg", "Mg", "1"}};
    def.surfaces = {{"1", "+A-B+C", "11", "Ca", "", ""},
                    {"2", "-A+B+C", "12", "Na", "", ""},
                    {"3", "-A-B-C", "13", "Mg", "", ""},
                    {"4", "-A-B+C", "14", "mixte", "", ""}};
    PiperOptions o;
    o.geometry.mode = PiperMode::Ternaire;
    // Copies the definition's settings into the Piper options.
    apply_to_piper_options(def, o);
    const IonTable ions;
    RecordingSurface s(1000, 1000);
    DiagramScale scale(1000, 1000);
    PiperDrawInput in{t, ions, doc.legend, doc.colours, doc.piper, nullptr, o};
    in.ternary = &def;
    const PiperDrawResult r = draw_piper(s, scale, RenderMode::Screen, in);
    ASSERT_EQ(r.drawn_triangle_rows, (std::vector<int>{1, 3}));

    std::vector<DrawnTernaryPoint> drawn;
    // placements is indexed by row − 1, and each drawn row's cation point is its position in the
    // triangle.
    for (int row : r.drawn_triangle_rows)
        drawn.push_back({row, *r.layout.placements[static_cast<std::size_t>(row - 1)].cation});
    // Two analyses get the group of their zone: 11 for the calcium water in "+A-B+C" and 13 for
    // the magnesium water in "-A-B-C".
    EXPECT_EQ(assign_zone_groups(t, def, zone_lines(def), drawn, scale), 2);
    EXPECT_EQ(t.cell(1, t.find_column("Groupe")), "11");
    EXPECT_EQ(t.cell(2, t.find_column("Groupe")), "2");  // not drawn: left alone
    EXPECT_EQ(t.cell(3, t.find_column("Groupe")), "13");
}

}  // namespace
}  // namespace hydrales
