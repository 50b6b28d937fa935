// The picture dialog: sizes, the file name and format rules, the written files, the clipboard.
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMimeData>

#include "core/app/user_prompt.h"
#include "gui/picture_dialog.h"
#include "test_diagram_window.h"

namespace hydrales::test {
namespace {

// The fixture opens the main window, resets the shared scale and builds a square diagram window on
// it. It then sets the scale to 700 by 700 and draws once, so the picture dialog has a drawing to
// measure.
class PictureDialogTest : public MainWindowTest {
  protected:
    std::unique_ptr<TestDiagramWindow> diagram;

    void SetUp() override {
        MainWindowTest::SetUp();
        // Resetting first keeps a scale left by an earlier test from leaking into this one.
        gui::reset_shared_diagram_scale();
        open_window();
        diagram = std::make_unique<TestDiagramWindow>(*window, square_traits());
        gui::shared_diagram_scale().set(700, 700);
        diagram->redraw();
    }
    void TearDown() override {
        // The diagram is destroyed before the base teardown, because it was built on *window.
        diagram.reset();
        MainWindowTest::TearDown();
    }
    // The dialog is prepared again on every call with the given action, and the same object owned
    // by the diagram is returned.
    gui::PictureDialog& dialog(RenderMode action) {
        auto& d = diagram->picture_dialog();
        d.prepare(action);
        return d;
    }
    // Linear search in kPictureExtensions. An unknown extension records a failure and falls back
    // to index 0, so the test carries on with the first format.
    int index_of(const char* ext) {
        for (int i = 0; i < static_cast<int>(std::size(gui::kPictureExtensions)); ++i)
            if (std::string(gui::kPictureExtensions[i]) == ext) return i;
        ADD_FAILURE() << ext;
        return 0;
    }
};

TEST_F(PictureDialogTest, ASquareDiagramIs1502UnitsAt100PercentAnd600At40) {
    auto& d = dialog(RenderMode::File);
    EXPECT_EQ(d.percent(), 100);
    EXPECT_EQ(d.picture_size_now(), (PictureSize{1502, 1502}));
    // 40% of 1502 is 600.8, and the size comes out as 600, so the fraction is dropped rather than
    // rounded.
    d.set_percent(40);
    EXPECT_EQ(d.picture_size_now(), (PictureSize{600, 600}));
    // The preview is the screen drawing, and the shared scale comes back after it.
    EXPECT_EQ(diagram->renders.back().mode, RenderMode::Screen);
    // The preview renders in screen mode, and the shared 700 by 700 scale is put back afterwards.
    EXPECT_EQ(gui::shared_diagram_scale(), DiagramScale(700, 700));
    EXPECT_FALSE(d.preview_label()->pixmap().isNull());
}

TEST_F(PictureDialogTest, TitleAndFileTypeChoiceFollowTheAction) {
    auto& d = dialog(RenderMode::Clipboard);
    // For the clipboard the file type box is hidden. For a file it is shown with seven choices,
    // and .emf is the default.
    EXPECT_EQ(d.windowTitle().toStdString(), message_text(642));
    EXPECT_TRUE(d.extension_box()->isHidden());
    d.prepare(RenderMode::File);
    EXPECT_EQ(d.windowTitle().toStdString(), message_text(643));
    EXPECT_FALSE(d.extension_box()->isHidden());
    EXPECT_EQ(d.chosen_extension(), ".emf");  // first by default
    EXPECT_EQ(d.extension_box()->count(), 7);
}

// The chosen extension replaces any extension typed in the file name ("carte.emf" becomes
// "carte.bmp"). The start of each written file must match the given byte prefix.
TEST_F(PictureDialogTest, TheChosenExtensionDecidesTheNameAndTheFormatOnTheFileNameAlone) {
    std::filesystem::create_directories(home / "etude.emf");
    struct Case {
        std::string typed;
        const char* chosen;
        std::string written;
        std::string magic;
    } cases[] = {
        {(home / "carte").string(), ".jpg", (home / "carte.jpg").string(), "\xFF\xD8\xFF"},
        {(home / "carte.emf").string(), ".bmp", (home / "carte.bmp").string(), "BM"},
        // A dot in a folder name is no extension, and the folder's ".emf" decides nothing.
        {(home / "etude.emf" / "carte").string(), ".jpg",
         (home / "etude.emf" / "carte.jpg").string(), "\xFF\xD8\xFF"},
        {(home / "plan.jpg").string(), ".emf", (home / "plan.emf").string(),
         std::string("\x01\x00\x00\x00", 4)},
        {(home / "plan").string(), ".wmf", (home / "plan.wmf").string(), "\xD7\xCD\xC6\x9A"},
        {(home / "plan").string(), ".svg", (home / "plan.svg").string(), "<?xml"},
        {(home / "plan").string(), ".pdf", (home / "plan.pdf").string(), "%PDF-"},
        {(home / "plan").string(), ".png", (home / "plan.png").string(), "\x89PNG"},
    };
    auto& d = dialog(RenderMode::File);
    // At 40%, each file render must be 600 pixels wide, as checked below.
    d.set_percent(40);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed + " " + c.chosen);
        d.choose_extension(index_of(c.chosen));
        ASSERT_TRUE(d.save_as(QString::fromStdString(c.typed)));
        EXPECT_EQ(d.last_file().toStdString(), c.written);
        ASSERT_TRUE(std::filesystem::exists(c.written));
        EXPECT_EQ(read_bytes(c.written).substr(0, c.magic.size()), c.magic);
        EXPECT_EQ(diagram->renders.back().mode, RenderMode::File);
        EXPECT_EQ(diagram->renders.back().width_px, 600);
        // Each save stores the folder of the written file in rep_image.
        EXPECT_EQ(window->state().settings.rep_image,
                  std::filesystem::path(c.written).parent_path().string());
    }
    // No file is left under a typed name whose extension was replaced, nor under the name without
    // an extension.
    EXPECT_FALSE(std::filesystem::exists(home / "carte.emf"));
    EXPECT_FALSE(std::filesystem::exists(home / "etude.emf" / "carte"));
    // The folder is kept in the settings file for the next save.
    EXPECT_NE(read_bytes(home / "~hydrales.~prm").find("rep_image"), std::string::npos);
    // The shared scale is back to 700 by 700 after all the saves.
    EXPECT_EQ(gui::shared_diagram_scale(), DiagramScale(700, 700));
}

TEST_F(PictureDialogTest, BitmapsAreThePictureSizeAndMessagesTellTheKind) {
    auto& d = dialog(RenderMode::File);
    d.choose_extension(index_of(".bmp"));
    ASSERT_TRUE(d.save_as(QString::fromStdString((home / "a").string())));
    QImage bmp(QString::fromStdString((home / "a.bmp").string()));
    // At the default 100%, the bitmap has the full 1502 by 1502 pixel size.
    EXPECT_EQ(bmp.size(), QSize(1502, 1502));
    // The status message differs by kind: one message for bitmaps, another for the .emf vector
    // format.
    EXPECT_NE(d.status_label()->text().toStdString().find(message_text(717)), std::string::npos);
    d.choose_extension(index_of(".emf"));
    ASSERT_TRUE(d.save_as(QString::fromStdString((home / "a").string())));
    EXPECT_NE(d.status_label()->text().toStdString().find(message_text(641)), std::string::npos);
}

TEST_F(PictureDialogTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
    auto& d = dialog(RenderMode::File);
    d.choose_extension(index_of(".svg"));
    write_bytes(home / "old.svg", "keep me");
    ScriptedPrompt no("N");
    set_user_prompt(&no);
    // With .svg chosen, "old.png" resolves to the existing old.svg. The prompt answers "N", so the
    // save returns false and the old content stays.
    EXPECT_FALSE(d.save_as(QString::fromStdString((home / "old.png").string())));
    EXPECT_EQ(read_bytes(home / "old.svg"), "keep me");
    ScriptedPrompt yes("O");
    set_user_prompt(&yes);
    // With a "O" answer, the same file is replaced by a new SVG.
    EXPECT_TRUE(d.save_as(QString::fromStdString((home / "old").string())));
    EXPECT_EQ(read_bytes(home / "old.svg").substr(0, 5), "<?xml");
}

TEST_F(PictureDialogTest, AnUnwritableFolderIsReportedAndNothingIsClaimed) {
    auto& d = dialog(RenderMode::File);
    d.choose_extension(index_of(".png"));
    // A missing folder makes the save fail with exactly one message.
    EXPECT_FALSE(d.save_as(QString::fromStdString((home / "missing" / "carte").string())));
    ASSERT_EQ(prompt.messages.size(), 1u);
    // rfind at position 0 tests that the message starts with the catalogue text.
    EXPECT_EQ(prompt.messages[0].rfind(message_text(1545), 0), 0u);
    // A failed save leaves last_file empty.
    EXPECT_TRUE(d.last_file().isEmpty());
}

TEST_F(PictureDialogTest, TheClipboardGetsTextSvgEmfAndPng) {
    auto& d = dialog(RenderMode::Clipboard);
    d.set_percent(40);
    ASSERT_TRUE(d.copy_to_clipboard());
    EXPECT_EQ(d.status_label()->text().toStdString(), message_text(638));
    EXPECT_EQ(diagram->renders.back().mode, RenderMode::Clipboard);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasText());
    EXPECT_TRUE(data->text().contains(QStringLiteral("Piper")));
    const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
    EXPECT_TRUE(svg.startsWith("<?xml"));
    // The 40% scale sets the SVG width to 600.
    EXPECT_TRUE(svg.contains("width=\"600\""));
    const QByteArray emf = data->data(QStringLiteral("image/x-emf"));
    // At least 44 bytes, so both header checks below stay in range.
    ASSERT_GE(emf.size(), 44);
    EXPECT_EQ(emf.mid(0, 4), QByteArray("\x01\x00\x00\x00", 4));  // EMR_HEADER
    // The four bytes at offset 40 must read " EMF".
    EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
    EXPECT_TRUE(data->data(QStringLiteral("image/png")).startsWith("\x89PNG"));
    // The image data has the same 600 by 600 size as the SVG width.
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(600, 600));
}

}  // namespace
}  // namespace hydrales::test
