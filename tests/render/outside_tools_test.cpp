// The pictures we write, opened by programs that did not write them: librsvg, ImageMagick,
// poppler, libwmf and Inkscape (installed by scripts/install-check-tools).
#include <gtest/gtest.h>
#include <QImage>

#include <cstdio>

#include "core/external/process.h"
#include "every_operation.h"
#include "probe_check.h"
#include "render/picture_export.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

using test::kDrawingHeight;
using test::kDrawingWidth;

// Runs a command line made of quoted words and returns its standard output; the exit status
// goes to *status.
std::string run(const std::vector<std::string>& words, int* status) {
    // Each word is wrapped in single quotes, and a quote inside a word becomes '\'' (close,
    // escaped quote, reopen), so the shell passes it through whole; for example it's becomes
    // 'it'\''s' followed by a space.
    std::string cmd;
    for (const auto& w : words) {
        std::string q = "'";
        for (char c : w) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        cmd += q + "' ";
    }
    // Standard error is thrown away, so the returned text holds only what the tool printed to
    // standard output and can be compared exactly, as with "100" below.
    cmd += "2>/dev/null";
    std::string out;
    // popen runs the line through the shell; when it cannot start, the status is -1 and the output
    // is empty.
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        *status = -1;
        return out;
    }
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    *status = pclose(p);
    return out;
}

class OutsideTools : public ::testing::Test {
  protected:
    void SetUp() override { ensure_gui_application(); }
    // Each call writes the same every-operation drawing at the drawing's size; only the file name,
    // and with it the extension, differs between calls.
    std::filesystem::path write(const char* name) {
        const auto path = dir_ / name;
        write_picture(path, kDrawingWidth, kDrawingHeight, "every operation",
                      test::draw_every_operation);
        return path;
    }
    static bool have(const char* tool) { return program_available(tool); }
    // The folder and every picture in it are removed when the fixture is destroyed.
    test::TempDir dir_;
};

// A missing tool skips the test instead of failing it; the macro expands to an unbraced if, so it
// must stand as a statement of its own.
#define REQUIRE_TOOL(t) \
    if (!have(t)) GTEST_SKIP() << t << " is not installed (scripts/install-check-tools)"

TEST_F(OutsideTools, RsvgDrawsTheSvgWithShapesAndBlendModes) {
    REQUIRE_TOOL("rsvg-convert");
    const auto svg = write("every.svg");
    int status = 0;
    run({"rsvg-convert", "-o", (dir_ / "svg.png").string(), svg.string()}, &status);
    ASSERT_EQ(status, 0);
    const QImage img(QString::fromStdString((dir_ / "svg.png").string()));
    EXPECT_EQ(img.size(), QSize(kDrawingWidth, kDrawingHeight));
    EXPECT_TRUE(test::shows_probes(img, test::shape_probes()));
    EXPECT_TRUE(test::shows_probes(img, test::mode_probes()));
}

TEST_F(OutsideTools, ImageMagickReadsBitmapsAndTheJpegQualityIs100) {
    REQUIRE_TOOL("identify");
    int status = 0;
    // "%Q" makes identify print the JPEG quality it estimates from the file's tables.
    EXPECT_EQ(run({"identify", "-format", "%Q", write("every.jpg").string()}, &status), "100");
    EXPECT_EQ(status, 0);
    for (const char* name : {"every.png", "every.bmp", "every.jpg"}) {
        // every.jpg was already written for the quality check, so only the PNG and BMP are written
        // here; the comparison is on the string's contents.
        const auto path = name == std::string("every.jpg") ? dir_ / name : write(name);
        // The literal must match kDrawingWidth and kDrawingHeight, the size write() passes to
        // write_picture.
        EXPECT_EQ(run({"identify", "-format", "%w %h", path.string()}, &status), "400 300") << name;
        EXPECT_EQ(status, 0) << name;
        const auto png = dir_ / (std::string(name) + ".png");
        // Converting with ImageMagick means the probes check the pixels ImageMagick decoded, not
        // those of Qt's own readers.
        run({"convert", path.string(), png.string()}, &status);
        ASSERT_EQ(status, 0) << name;
        const QImage img(QString::fromStdString(png.string()));
        EXPECT_TRUE(test::shows_probes(img, test::shape_probes())) << name;
        EXPECT_TRUE(test::shows_probes(img, test::mode_probes())) << name;
    }
}

TEST_F(OutsideTools, PopplerRendersThePdfPage) {
    REQUIRE_TOOL("pdftoppm");
    const auto pdf = write("every.pdf");
    int status = 0;
    // At 72 dpi one PDF point is one pixel, so the page comes out at the drawing's size;
    // -singlefile names the output pdf.png with no page number.
    run({"pdftoppm", "-r", "72", "-png", "-singlefile", pdf.string(), (dir_ / "pdf").string()},
        &status);
    ASSERT_EQ(status, 0);
    const QImage img(QString::fromStdString((dir_ / "pdf.png").string()));
    EXPECT_EQ(img.size(), QSize(kDrawingWidth, kDrawingHeight));
    // Qt's PDF engine writes no blend modes: mask and xor lines come out in copy mode.
    EXPECT_TRUE(test::shows_probes(img, test::shape_probes()));
}

// Only the shape probes are checked for the WMF path; the blend-mode probes are not.
TEST_F(OutsideTools, LibwmfConvertsTheWmfWithShapesInPlace) {
    REQUIRE_TOOL("wmf2svg");
    REQUIRE_TOOL("rsvg-convert");
    const auto wmf = write("every.wmf");
    int status = 0;
    run({"wmf2svg", "-o", (dir_ / "wmf.svg").string(), wmf.string()}, &status);
    ASSERT_EQ(status, 0);
    // wmf2svg copies the Windows-1252 text bytes into an SVG that declares no encoding.
    const std::string latin = test::read_bytes(dir_ / "wmf.svg");
    // Latin-1 decoding maps each byte to the code point of the same value, so the rewrite yields
    // valid UTF-8 that rsvg-convert accepts; text is not probed, only shapes.
    test::write_bytes(dir_ / "wmf.svg",
                      QString::fromLatin1(latin.data(), static_cast<qsizetype>(latin.size()))
                          .toUtf8()
                          .toStdString());
    // The SVG is rendered at a fixed 400 by 300 on white so that transparent areas read as white
    // at the probe points.
    run({"rsvg-convert", "-b", "white", "-w", "400", "-h", "300", "-o", (dir_ / "wmf.png").string(),
         (dir_ / "wmf.svg").string()},
        &status);
    ASSERT_EQ(status, 0);
    const QImage img(QString::fromStdString((dir_ / "wmf.png").string()));
    EXPECT_TRUE(test::shows_probes(img, test::shape_probes()));
}

TEST_F(OutsideTools, InkscapeImportsTheEmfWithShapesInPlace) {
    REQUIRE_TOOL("inkscape");
    const auto emf = write("every.emf");
    int status = 0;
    // Inkscape gets only a width; shows_probes scales whatever height results to the drawing's
    // size before probing.
    run({"inkscape", emf.string(), "--export-type=png", "--export-background=white",
         "--export-background-opacity=1", "--export-width=400",
         "--export-filename=" + (dir_ / "emf.png").string()},
        &status);
    ASSERT_EQ(status, 0);
    const QImage img(QString::fromStdString((dir_ / "emf.png").string()));
    // A null image stops the test here with its own failure before the probe check runs.
    ASSERT_FALSE(img.isNull());
    EXPECT_TRUE(test::shows_probes(img, test::shape_probes()));
}

}  // namespace
}  // namespace hydrales
