// Every back-end of the plot surface draws the same test drawing; the pictures are checked by
// decoding them and by looking at the colours where shapes and pen modes must show.
#include <gtest/gtest.h>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include "core/diagrams/recording_surface.h"
#include "core/diagrams/render_start.h"
#include "core/text/files.h"
#include "every_operation.h"
#include "metafile_check.h"
#include "probe_check.h"
#include "render/picture_export.h"
#include "render/qt_surface.h"
#include "render/svg_surface.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

using test::kDrawingHeight;
using test::kDrawingWidth;

// Fixture for the back-end tests: each test gets the GUI application first, and picture() renders
// the shared test drawing at 400 by 300 into the bytes of one format, titled "every operation", a
// title later tests look for in the metafile description and comment.
class BackEnds : public ::testing::Test {
  protected:
    // Qt's font and printer code needs a GUI application object before any painting, so this runs
    // ahead of every test in the fixture.
    void SetUp() override { ensure_gui_application(); }
    std::string picture(PictureFormat f) {
        return render_picture(f, kDrawingWidth, kDrawingHeight, "every operation",
                              test::draw_every_operation);
    }
    // Qt guesses the format from the bytes themselves, so one helper serves PNG, BMP and JPEG; a
    // null image means the bytes did not decode.
    static QImage decode(const std::string& bytes) {
        return QImage::fromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
};

// The recording surface turns each call into one transcript line; pens read
// colour/width/style/mode and brushes colour/style, so a wrong state fails even when the shape is
// right. The first two expected lines come before the "shapes" part begins, so they are the white
// page and the mask-mode frame drawn by begin_render.
TEST_F(BackEnds, RecordingSurfaceListsEveryOperationWithItsState) {
    RecordingSurface rec(kDrawingWidth, kDrawingHeight);
    test::draw_every_operation(rec);
    const std::string t = rec.transcript();
    for (const char* expected :
         {"fill_rect 0,0 400,300 pen=#000000/1/solid/copy brush=#ffffff/solid",
          "rectangle 0,0 400,300 pen=#000000/1/solid/mask brush=#ffffff/solid",
          "rectangle 20,20 120,80 pen=#000000/2/solid/copy brush=#0000ff/solid",
          "ellipse 150,20 250,80 pen=#000000/2/solid/copy brush=#ff0000/solid",
          "rectangle 270,20 380,80 pen=#000000/1/dashed/copy brush=#ff0000/clear",
          "polyline 20,95 45,135 70,95 95,135 120,95",
          "polygon 280,190 330,140 370,190 pen=#000000/1/solid/copy brush=#ff8000/solid",
          "line 150,100 290,100 pen=#000000/1/solid/copy",
          "line 150,112 290,112 pen=#000000/1/dotted/copy",
          "line 150,124 290,124 pen=#000000/1/dashed/copy",
          "text 130,145 \"Hydrales \xc3\x89t\xc3\xa9\" font=DejaVu Sans/13/#000000/0",
          "box_text 130,165 260,190 \"centred|centre\"",
          "text 12,195 \"Turned\" font=DejaVu Sans/13/#000000/900",
          "line 40,215 360,215 pen=#ffff00/9/solid/copy",
          "line 40,240 360,240 pen=#ffff00/9/solid/mask",
          "line 40,265 360,265 pen=#ffff00/9/solid/xor", "begin_group \"symbols\""})
        EXPECT_NE(t.find(expected), std::string::npos) << expected << "\nin\n" << t;
    // The tilted five-sided symbol: radius toPixels(60) = 24, pen toPixels(5) = 2, then its cross.
    const auto polygons = rec.calls_of("polygon");
    // Two polygons in drawing order: the orange triangle at index 0 and the symbol at index 1.
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[1].points.size(), 5u);
    // The fifth vertex lies straight below the centre 70,160 at the radius: 160 + 24 = 184.
    EXPECT_EQ(polygons[1].points[4], (Point{70, 184}));
    EXPECT_EQ(polygons[1].pen.width, 2);
    // The cross spans the same radius each way: 70 - 24 = 46 to 70 + 24 = 94 across, and 136 to
    // 184 down.
    EXPECT_NE(t.find("line 46,160 94,160 pen=#000000/2/solid/copy"), std::string::npos);
    EXPECT_NE(t.find("line 70,136 70,184 pen=#000000/2/solid/copy"), std::string::npos);
    // Every part begun must also be ended, or a back-end that nests groups would leave one open.
    EXPECT_EQ(rec.calls_of("begin_group").size(), rec.calls_of("end_group").size());
}

// Tolerance 0: the screen back-end must give exact colours, including the raster results of mask
// and xor.
TEST_F(BackEnds, BitmapShowsShapesAndPenModesAsRasterOperations) {
    const QImage img = render_image(kDrawingWidth, kDrawingHeight, test::draw_every_operation);
    EXPECT_TRUE(test::shows_probes(img, test::shape_probes(), 0));
    EXPECT_TRUE(test::shows_probes(img, test::mode_probes(), 0));
}

// A 20 by 20 canvas filled with one known colour lets each pen mode be checked against channel
// arithmetic worked by hand.
TEST_F(BackEnds, MaskModeNeverLightensAndXorTwiceRestores) {
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(QColor(100, 150, 200));
    QPainter painter(&img);
    QtPainterSurface s(painter, 20, 20, true, &img);
    s.set_pen(Pen{{255, 255, 255}, 1, PenStyle::Solid, PenMode::Mask});
    s.set_brush(Brush{{255, 255, 255}, BrushStyle::Solid});
    s.rectangle(0, 0, 10, 10);  // white in mask mode: nothing changes
    // Mask ANDs the source into the pixel, and AND with 255 keeps every channel as it was.
    EXPECT_EQ(s.read_pixel(5, 5), (Rgb{100, 150, 200}));
    s.set_brush(Brush{{0x0F, 0xF0, 0xFF}, BrushStyle::Solid});
    s.fill_rect(0, 0, 10, 10);
    // 100 AND 0x0F keeps only the low four bits of 100, 150 AND 0xF0 only the high four, and 200
    // AND 0xFF leaves 200; the fill follows the pen mode too, not just the outlines.
    EXPECT_EQ(s.read_pixel(5, 5), (Rgb{100 & 0x0F, 150 & 0xF0, 200}));
    s.set_pen(Pen{{0x55, 0xAA, 0xFF}, 1, PenStyle::Solid, PenMode::Xor});
    s.move_to(12, 15);
    s.line_to(18, 15);
    // Point 15,15 lies on the line drawn from 12,15 to 18,15.
    EXPECT_EQ(s.read_pixel(15, 15), (Rgb{100 ^ 0x55, 150 ^ 0xAA, 200 ^ 0xFF}));
    s.move_to(12, 15);
    s.line_to(18, 15);
    // XOR with the same colour a second time cancels the first.
    EXPECT_EQ(s.read_pixel(15, 15), (Rgb{100, 150, 200}));
    // Outside the 20 by 20 surface, here at x = 25, read_pixel gives no value.
    EXPECT_EQ(s.read_pixel(25, 5), std::nullopt);
}

// Each raster format is decoded back and must keep the full drawing size and the same probe
// colours.
TEST_F(BackEnds, PngBmpAndJpegDecodeToTheSameDrawing) {
    for (auto f : {PictureFormat::Png, PictureFormat::Bmp, PictureFormat::Jpeg}) {
        const QImage img = decode(picture(f));
        ASSERT_FALSE(img.isNull()) << extension_of(f);
        EXPECT_EQ(img.size(), QSize(kDrawingWidth, kDrawingHeight)) << extension_of(f);
        // JPEG compression shifts colours, so each channel may be off by up to 40; PNG and BMP are
        // lossless and must match exactly.
        const int tolerance = f == PictureFormat::Jpeg ? 40 : 0;
        EXPECT_TRUE(test::shows_probes(img, test::shape_probes(), tolerance)) << extension_of(f);
        EXPECT_TRUE(test::shows_probes(img, test::mode_probes(), tolerance)) << extension_of(f);
    }
    const std::string jpeg = picture(PictureFormat::Jpeg);
    ASSERT_GE(jpeg.size(), 4u);
    // Every JPEG file opens with the start-of-image marker, the two bytes FF D8.
    EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
}

TEST_F(BackEnds, SvgIsDeterministicWellFormedWithTextAndOneGroupPerPart) {
    const std::string svg = picture(PictureFormat::Svg);
    // Rendering twice and comparing the strings shows the writer puts out no varying ids or
    // ordering.
    EXPECT_EQ(svg, picture(PictureFormat::Svg));
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    QStringList groups, texts;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"g")
            groups << xml.attributes().value("id").toString();
        if (xml.isStartElement() && xml.name() == u"text") texts << xml.readElementText();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(groups, QStringList({"shapes", "pen-styles", "text", "symbols", "pen-modes"}));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Hydrales \xc3\x89t\xc3\xa9")));
    EXPECT_TRUE(texts.contains("Turned"));
    // Angles come in tenths of a degree and SVG turns the other way, so the 900 of "Turned"
    // becomes rotate(-90) about its anchor 12,195, and the label drawn at 450 becomes rotate(-45)
    // about 300,125.
    EXPECT_NE(svg.find("rotate(-90 12 195)"), std::string::npos);
    EXPECT_NE(svg.find("rotate(-45 300 125)"), std::string::npos);
    // A small surface checks odd values: 5 tenths gives -0.5 and -1255 tenths gives 125.5, so
    // fractions survive and negative angles turn the other way.
    SvgSurface small(10, 10);
    small.rotated_text(1, 2, 5, "a");
    small.rotated_text(1, 2, -1255, "b");
    EXPECT_NE(small.document().find("rotate(-0.5 1 2)"), std::string::npos);
    EXPECT_NE(small.document().find("rotate(125.5 1 2)"), std::string::npos);
    // SVG has no raster pen modes, so mask and xor are written as the blend modes multiply and
    // difference.
    EXPECT_NE(svg.find("mix-blend-mode:multiply"), std::string::npos);
    EXPECT_NE(svg.find("mix-blend-mode:difference"), std::string::npos);
    // Qt's own SVG reader draws the shapes where they belong (it knows no blend modes).
    QSvgRenderer renderer(QByteArray::fromStdString(svg));
    ASSERT_TRUE(renderer.isValid());
    QImage img(kDrawingWidth, kDrawingHeight, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    renderer.render(&p);
    p.end();
    // Only the shape probes, at the default tolerance, since the mode probes depend on blending.
    EXPECT_TRUE(test::shows_probes(img, test::shape_probes()));
}

// Shapes only (text depends on the fonts installed): the document must stay byte for byte what
// the reference file holds; after a deliberate change of the writer, run the test with
// HYDRALES_UPDATE_REFERENCE=1 and review the difference.
TEST_F(BackEnds, SvgOfShapesMatchesTheReferenceFile) {
    // A drawing with no text, covering fills, outlines, each pen style and the copy, mask and xor
    // modes on a 120 by 80 surface.
    SvgSurface s(120, 80, "shapes & modes");
    s.begin_group("frame");
    s.set_brush(Brush{{255, 255, 255}, BrushStyle::Solid});
    s.fill_rect(0, 0, 120, 80);
    s.set_pen(Pen{{0, 0, 0}, 1, PenStyle::Solid, PenMode::Mask});
    s.rectangle(0, 0, 120, 80);
    s.end_group();
    s.begin_group("symbols");
    s.set_pen(Pen{{112, 50, 3}, 2, PenStyle::Solid, PenMode::Copy});
    s.set_brush(Brush{{255, 115, 50}, BrushStyle::Solid});
    s.ellipse(10, 10, 21, 21);
    const Point tri[] = {{40, 20}, {50, 10}, {60, 20}};
    s.polygon(tri);
    // set_pen_mode changes only the mode, so the line below keeps the brown 2-pixel pen.
    s.set_pen_mode(PenMode::Xor);
    s.move_to(10, 40);
    s.line_to(60, 40);
    s.end_group();
    s.begin_group("symbols");  // a second part of the same name gets its own id
    s.set_pen(Pen{{0, 0, 255}, 1, PenStyle::Dotted, PenMode::Copy});
    const Point zig[] = {{70, 10}, {80, 30}, {90, 10}};
    s.polyline(zig);
    // Each setter changes one field, so the rectangle gets the blue 1-pixel pen, now dashed, and
    // no fill.
    s.set_pen_style(PenStyle::Dashed);
    s.set_brush_style(BrushStyle::Clear);
    s.rectangle(70, 40, 110, 70);
    // left open: the document closes it
    const std::string svg = s.document();
    const auto reference = test::data_dir() / "render" / "shapes.svg";
    // With the variable set the reference is rewritten before the comparison, which then passes
    // and leaves the new file to review; without it the file is only read.
    if (std::getenv("HYDRALES_UPDATE_REFERENCE")) write_file_atomic(reference, svg);
    EXPECT_EQ(svg, test::read_bytes(reference));
}

// The 15 bytes searched end on the last letter without its zero byte, so they match UTF-16 in
// either byte order.
TEST_F(BackEnds, PdfHasOnePageOfTheDrawingSize) {
    const std::string pdf = picture(PictureFormat::Pdf);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    // The page box is given in points: 400 by 300 maps one drawing pixel to one point.
    EXPECT_NE(pdf.find("/MediaBox [0 0 400.000000 300.000000]"), std::string::npos);
    // The creator is written in UTF-16.
    EXPECT_NE(pdf.find(std::string("H\0y\0d\0r\0a\0l\0e\0s", 15)), std::string::npos);
}

// Printing goes to a PDF file through QPrinter, so no device is needed; the callback records the
// size print_drawing hands the drawing.
TEST_F(BackEnds, PrinterPageGetsTheDrawingAtThePageSize) {
    test::TempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((dir / "page.pdf").string()));
    printer.setPageSize(QPageSize(QPageSize::A4));
    int width = 0, height = 0;
    ASSERT_TRUE(print_drawing(printer, [&](PlotSurface& s) {
        width = s.width();
        height = s.height();
        test::draw_every_operation(s);
    }));
    // A4 portrait at 1200 dpi less the default margins: about 0.7 as wide as high.
    EXPECT_GT(width, 8000);
    // 210 / 297 is about 0.707, the A4 ratio; the 0.05 allowance absorbs margins, which take a
    // different share of width and height.
    EXPECT_NEAR(static_cast<double>(width) / height, 210.0 / 297.0, 0.05);
    EXPECT_EQ(test::read_bytes(dir / "page.pdf").substr(0, 5), "%PDF-");
}

// walk_emf checks the record structure; the rest counts record types the drawing must produce.
TEST_F(BackEnds, EmfRecordsAreWellFormedAndCarryModesFontsAndDescription) {
    const std::string emf = picture(PictureFormat::Emf);
    const auto w = test::walk_emf(emf);
    ASSERT_EQ(w.error, "");
    EXPECT_EQ(w.width, kDrawingWidth);
    EXPECT_EQ(w.height, kDrawingHeight);
    // The description starts with the program name and a space, and later carries the title given
    // to render_picture.
    EXPECT_EQ(w.emf_description.substr(0, 9), u"Hydrales ");
    EXPECT_NE(w.emf_description.find(u"\0every operation\0\0", 0, 1), std::u16string::npos);
    EXPECT_NE(w.emf_description.find(u"every operation"), std::u16string::npos);
    EXPECT_GE(w.count(20), 3);  // raster operations: copy, mask, xor
    EXPECT_NE(emf.find(std::string("\x14\0\0\0\x0c\0\0\0\x07\0\0\0", 12)), std::string::npos);
    EXPECT_NE(emf.find(std::string("\x14\0\0\0\x0c\0\0\0\x09\0\0\0", 12)), std::string::npos);
    EXPECT_NE(emf.find(std::string("\x14\0\0\0\x0c\0\0\0\x0d\0\0\0", 12)), std::string::npos);
    EXPECT_GE(w.count(82), 2);  // a straight and a turned font
    EXPECT_GE(w.count(84), 5);  // texts
    EXPECT_EQ(w.count(42), 3);  // ellipses: filled, clear, masked symbol
    EXPECT_GE(w.count(3), 2);   // polygons: triangle and symbol
    EXPECT_EQ(w.count(4), 1);   // the zigzag
    EXPECT_EQ(w.count(54), 8);  // three pen styles, three modes, the cross
}

// walk_wmf rejects the file unless the placeable header's checksum and the declared sizes agree;
// width and height come from that header's bounds.
TEST_F(BackEnds, WmfRecordsAreWellFormedWithPlaceableHeaderAndComment) {
    const std::string wmf = picture(PictureFormat::Wmf);
    const auto w = test::walk_wmf(wmf);
    ASSERT_EQ(w.error, "");
    EXPECT_EQ(w.width, kDrawingWidth);
    EXPECT_EQ(w.height, kDrawingHeight);
    EXPECT_EQ(w.wmf_comment.substr(0, 9), "Hydrales ");
    // The explicit length 18 keeps the embedded zero bytes in the search, so the title must stand
    // between zeros.
    EXPECT_NE(w.wmf_comment.find(std::string("\0every operation\0\0", 18)), std::string::npos);
    EXPECT_GE(w.count(0x0104), 3);   // raster operations
    EXPECT_GE(w.count(0x02FB), 2);   // fonts
    EXPECT_GE(w.count(0x0521), 5);   // texts
    EXPECT_EQ(w.count(0x0418), 3);   // ellipses
    EXPECT_EQ(w.count(0x0325), 0);   // the zigzag is written as line segments
    EXPECT_EQ(w.count(0x0213), 12);  // 8 lines and the 4 segments of the zigzag
    // The accented title text is written in Windows-1252.
    EXPECT_NE(wmf.find("Hydrales \xC9t\xE9"), std::string::npos);
}

// Each kind of damage must be caught: byte 52 is the lowest byte of the EMF header's record count,
// so adding one makes it disagree with the records walked.
TEST_F(BackEnds, MetafileCheckerCatchesBrokenCounts) {
    std::string emf = picture(PictureFormat::Emf);
    emf[52] = static_cast<char>(emf[52] + 1);
    EXPECT_NE(test::walk_emf(emf).error, "");
    std::string wmf = picture(PictureFormat::Wmf);
    // Byte 20 is the low byte of the placeable checksum; flipping its lowest bit makes it differ
    // from the XOR of the first ten words.
    wmf[20] = static_cast<char>(wmf[20] ^ 1);
    EXPECT_EQ(test::walk_wmf(wmf).error, "placeable checksum wrong");
    // Cut to 200 bytes, the file no longer matches its size in words, so the walk ends in an
    // error.
    EXPECT_NE(test::walk_wmf(picture(PictureFormat::Wmf).substr(0, 200)).error, "");
}

// The drawing throws after a rectangle; write_picture must let the exception through and leave the
// file already at the path untouched.
TEST_F(BackEnds, WritePictureKeepsTheOldFileWhenTheDrawingStops) {
    test::TempDir dir;
    const auto path = dir / "carte.png";
    test::write_bytes(path, "old");
    EXPECT_THROW(write_picture(path, 50, 50, "t",
                               [](PlotSurface& s) {
                                   s.rectangle(0, 0, 10, 10);
                                   (void)strict_integer("9a");
                               }),
                 IntegerSettingError);
    EXPECT_EQ(test::read_bytes(path), "old");
    // GIF is no known picture format, so it is refused.
    EXPECT_THROW(write_picture(dir / "carte.gif", 50, 50, "t", [](PlotSurface&) {}), PictureError);
    // A missing folder raises a file error, not a picture error.
    EXPECT_THROW(write_picture(dir / "no-folder" / "x.png", 50, 50, "t", [](PlotSurface&) {}),
                 FileError);
    // A zero width is refused, and so are a 20000 by 20000 raster and an SVG 20001 wide, so size
    // limits apply to vector formats too.
    EXPECT_THROW(render_picture(PictureFormat::Png, 0, 50, "t", [](PlotSurface&) {}), PictureError);
    EXPECT_THROW(render_picture(PictureFormat::Png, 20000, 20000, "t", [](PlotSurface&) {}),
                 PictureError);
    EXPECT_THROW(render_picture(PictureFormat::Svg, 20001, 10, "t", [](PlotSurface&) {}),
                 PictureError);
    // An upper-case extension still selects JPEG, and the decoded file keeps the 50 by 40 size
    // asked for.
    write_picture(dir / "CARTE.JPG", 50, 40, "t", [](PlotSurface&) {});
    EXPECT_EQ(decode(test::read_bytes(dir / "CARTE.JPG")).size(), QSize(50, 40));
}

// Folders in the path do not matter, case is ignored, and both jpg and jpeg give JPEG; no
// extension or an unknown one gives no format.
TEST(PictureFormats, ChosenByExtensionIgnoringCase) {
    EXPECT_EQ(picture_format_of("a/b.Emf"), PictureFormat::Emf);
    EXPECT_EQ(picture_format_of("x.WMF"), PictureFormat::Wmf);
    EXPECT_EQ(picture_format_of("x.jpeg"), PictureFormat::Jpeg);
    EXPECT_EQ(picture_format_of("x.jpg"), PictureFormat::Jpeg);
    EXPECT_EQ(picture_format_of("x.svg"), PictureFormat::Svg);
    EXPECT_EQ(picture_format_of("x.pdf"), PictureFormat::Pdf);
    EXPECT_EQ(picture_format_of("x.bmp"), PictureFormat::Bmp);
    EXPECT_EQ(picture_format_of("x.png"), PictureFormat::Png);
    EXPECT_EQ(picture_format_of("x"), std::nullopt);
    EXPECT_EQ(picture_format_of("x.tif"), std::nullopt);
}

}  // namespace
}  // namespace hydrales

namespace hydrales {
namespace {

// The ink rows of an image: the first and last rows holding a non-white pixel.
std::pair<int, int> ink_rows(const QImage& img) {
    // -1 marks "no ink yet"; an all-white image returns -1 for both.
    int top = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) != QColor(Qt::white)) {
                if (top < 0) top = y;
                bottom = y;
                // One non-white pixel marks the row, so the rest of it is skipped.
                break;
            }
    return {top, bottom};
}

// For two faces and four heights, measuring must return the height asked for within one pixel.
TEST(FontHeight, AFontHeightIsTheCellHeightATextMeasures) {
    ensure_gui_application();
    for (const char* face : {"Arial", "DejaVu Sans"})
        for (int height : {12, 25, 40, 90}) {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(height));
            Font f;
            f.face = face;
            f.height = height;
            // Measured text comes back at the height asked for, so a label turned with the
            // height of a measured character keeps its size.
            EXPECT_NEAR(qt_text_height(f), height, 1);
            // The em the font is set to is smaller than the whole cell.
            EXPECT_LT(qt_em_pixels(f), height);
            // Feeding the measured height back in must give the same height, so repeated measuring
            // does not drift.
            f.height = qt_text_height(f);
            EXPECT_NEAR(qt_text_height(f), height, 1);
        }
}

// Draws accented and descending letters in a 60-pixel cell from y = 20 and compares their ink rows
// with that cell, on screen and after the SVG is read back.
TEST(FontHeight, TextInkStaysInsideItsCellOnTheScreenAndInTheVectorPictures) {
    ensure_gui_application();
    Font f;
    f.face = "DejaVu Sans";
    f.height = 60;
    const auto draw = [&](PlotSurface& s) {
        s.set_font(f);
        s.set_brush_style(BrushStyle::Clear);
        s.text_out(10, 20, "ÉgÀp");
    };
    QImage img(300, 120, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        QtPainterSurface s(p, 300, 120, true, &img);
        draw(s);
    }
    const auto [top, bottom] = ink_rows(img);
    ASSERT_GE(top, 20);
    EXPECT_LE(bottom, 20 + 60);
    // 60 * 3 / 4 = 45, so the ink must span more than 45 of the 60 rows.
    EXPECT_GT(bottom - top, 60 * 3 / 4);  // accents and descenders fill most of the cell

    // The SVG names the same em as the screen, and the metafiles the cell height itself.
    const std::string svg = render_picture(PictureFormat::Svg, 300, 120, "t", draw);
    EXPECT_NE(svg.find("font-size=\"" + std::to_string(qt_em_pixels(f)) + "\""), std::string::npos);
    QImage from_svg(300, 120, QImage::Format_RGB32);
    from_svg.fill(Qt::white);
    {
        QSvgRenderer renderer(QByteArray::fromStdString(svg));
        QPainter p(&from_svg);
        renderer.render(&p);
    }
    const auto [svg_top, svg_bottom] = ink_rows(from_svg);
    // Qt's SVG reader must put the ink within two rows of where the screen surface put it.
    EXPECT_NEAR(svg_top, top, 2);
    EXPECT_NEAR(svg_bottom, bottom, 2);
    const std::string emf = render_picture(PictureFormat::Emf, 300, 120, "t", draw);
    const std::string wmf = render_picture(PictureFormat::Wmf, 300, 120, "t", draw);
    // Searches for the value's four bytes in host order, which matches the little-endian metafiles
    // on a little-endian machine.
    const auto has_i32 = [](const std::string& b, std::int32_t v) {
        return b.find(std::string(reinterpret_cast<const char*>(&v), 4)) != std::string::npos;
    };
    // The EMF must carry the cell height as positive 60, not as -60.
    EXPECT_TRUE(has_i32(emf, 60));
    EXPECT_FALSE(has_i32(emf, -60));
    // WMF holds the height in 16 bits, so the search uses two bytes.
    const std::int16_t wmf_height = 60;
    EXPECT_NE(wmf.find(std::string(reinterpret_cast<const char*>(&wmf_height), 2)),
              std::string::npos);
}

}  // namespace
}  // namespace hydrales
