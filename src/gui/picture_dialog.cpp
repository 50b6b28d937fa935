/*
 * Builds the modal picture dialog of a diagram window and turns the window's drawing into a
 * picture, either on the clipboard or in a file. Both output paths draw through a callback from
 * draw_for, which calls the window's draw_on and keeps the first error text it reports.
 * copy_to_clipboard packs SVG, EMF and a bitmap into one MIME bundle, while save_as takes the
 * format from the final file name. prepare must run before the dialog is shown, because it sets
 * the action that ok() dispatches on and draws the preview. The spin box gives the picture size as
 * a percentage of the window's base width.
 */
#include "gui/picture_dialog.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <filesystem>

#include "core/app/user_prompt.h"
#include "core/text/files.h"
#include "gui/captions.h"
#include "gui/diagram_window.h"
#include "gui/main_window.h"
#include "gui/qt_text.h"
#include "render/qt_surface.h"

namespace hydrales::gui {

namespace {

// Fixed preview height in pixels. It is also the preview label's minimum width and height, so the
// frame never shrinks below a square of this side.
constexpr int kPreviewHeightPx = 300;

// The explicit size is passed, so zero bytes inside a rendered picture are copied too instead of
// ending the array.
QByteArray bytes_of(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// Message shown once a picture file is written: vector pictures and bitmaps have their own.
int written_message(PictureFormat f) {
    // Only BMP, JPEG and PNG take the bitmap message; every other format, SVG and PDF included,
    // falls to the default.
    switch (f) {
        case PictureFormat::Bmp:
        case PictureFormat::Jpeg:
        case PictureFormat::Png:
            return 717;
        default:
            return 641;
    }
}

}  // namespace

std::unique_ptr<QMimeData> picture_mime_data(int width_px, int height_px, const std::string& title,
                                             const DrawPictureFn& draw) {
    auto data = std::make_unique<QMimeData>();
    // Each representation calls draw again, so the drawing runs three times and the callback's
    // error string collects from all three runs.
    const std::string svg = render_picture(PictureFormat::Svg, width_px, height_px, title, draw);
    const std::string emf = render_picture(PictureFormat::Emf, width_px, height_px, title, draw);
    const QImage bitmap = render_image(width_px, height_px, draw);
    // The text flavour names the picture and its size; for example, a title of Piper at 800 by 600
    // gives "Piper (800 x 600)".
    data->setText(QStringLiteral("%1 (%2 x %3)").arg(qs(title)).arg(width_px).arg(height_px));
    data->setData(QStringLiteral("image/svg+xml"), bytes_of(svg));
    // The same EMF bytes go under two MIME names, so a receiver asking for either spelling finds
    // them.
    data->setData(QStringLiteral("image/emf"), bytes_of(emf));
    data->setData(QStringLiteral("image/x-emf"), bytes_of(emf));
    // The bitmap is encoded to PNG in memory: the QBuffer writes into png, and it must be opened
    // for writing before save is called.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    bitmap.save(&buffer, "PNG");
    data->setData(QStringLiteral("image/png"), png);
    // This also offers the raw image in Qt's native image flavour, next to the PNG bytes.
    data->setImageData(bitmap);
    return data;
}

// The dialog is a child of the window in Qt's parent tree. Its rows are size, extension, preview,
// status, and then the OK and back buttons. Captions bind each caption to a message number.
PictureDialog::PictureDialog(DiagramWindow& window, Captions& captions)
    : QDialog(&window), window_(window) {
    setModal(true);
    auto* grid = new QGridLayout(this);

    auto* size_caption = new QLabel(this);
    captions.bind(size_caption, 1540);
    size_ = new QSpinBox(this);
    // The size runs from 10 to 200 percent in steps of 30 and starts at 100. For example, one step
    // up from 100 gives 130, and two steps down gives 40.
    size_->setRange(10, 200);
    size_->setSingleStep(30);
    size_->setValue(100);
    auto* percent_caption = new QLabel(this);
    captions.bind(percent_caption, 1541);
    auto* size_row = new QHBoxLayout;
    size_row->addWidget(size_caption);
    size_row->addWidget(size_);
    size_row->addWidget(percent_caption);
    size_row->addStretch(1);
    grid->addLayout(size_row, 0, 0, 1, 2);

    extension_caption_ = new QLabel(this);
    captions.bind(extension_caption_, 1542);
    extension_ = new QComboBox(this);
    // Items follow kPictureExtensions in order with a leading '*'. The combo index therefore
    // equals the array index that chosen_extension and choose_extension use.
    for (const char* ext : kPictureExtensions) extension_->addItem(QStringLiteral("*") + ext);
    auto* ext_row = new QHBoxLayout;
    ext_row->addWidget(extension_caption_);
    ext_row->addWidget(extension_);
    ext_row->addStretch(1);
    grid->addLayout(ext_row, 1, 0, 1, 2);

    preview_ = new QLabel(this);
    preview_->setFrameShape(QFrame::Box);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setMinimumSize(kPreviewHeightPx, kPreviewHeightPx);
    grid->addWidget(preview_, 2, 0, 1, 2);

    status_ = new QLabel(this);
    status_->setWordWrap(true);
    grid->addWidget(status_, 3, 0, 1, 2);

    ok_ = new QPushButton(this);
    captions.bind(ok_, 1543);
    back_ = new QPushButton(this);
    captions.bind(back_, 1544);
    grid->addWidget(ok_, 4, 0);
    grid->addWidget(back_, 4, 1);
    // As the default button, OK also answers the Enter key.
    ok_->setDefault(true);

    connect(ok_, &QPushButton::clicked, this, &PictureDialog::ok);
    connect(back_, &QPushButton::clicked, this, &QDialog::reject);
    connect(size_, &QSpinBox::valueChanged, this, [this] { draw_preview(); });
}

void PictureDialog::prepare(RenderMode action) {
    // Any mode other than Clipboard is stored as File, so action_ only ever holds one of these
    // two.
    action_ = action == RenderMode::Clipboard ? RenderMode::Clipboard : RenderMode::File;
    const bool file = action_ == RenderMode::File;
    setWindowTitle(msg(file ? 643 : 642));
    // The extension choice shows only for files, because the clipboard always carries its fixed
    // set of formats.
    extension_->setVisible(file);
    extension_caption_->setVisible(file);
    status_->clear();
    draw_preview();
}

int PictureDialog::percent() const {
    return size_->value();
}
void PictureDialog::set_percent(int percent) {
    size_->setValue(percent);
}

std::string PictureDialog::chosen_extension() const {
    // Clamping keeps the index inside the array. An index of -1, as choose_extension(-1) would
    // leave, becomes 0 and gives ".emf".
    const int i = std::clamp(extension_->currentIndex(), 0,
                             static_cast<int>(std::size(kPictureExtensions)) - 1);
    return kPictureExtensions[i];
}

void PictureDialog::choose_extension(int index) {
    extension_->setCurrentIndex(index);
}

PictureSize PictureDialog::picture_size_now() const {
    // Scales the window's base picture width by the percentage. Both the clipboard and the file
    // paths use the result.
    return picture_size(window_.picture_base_width(), percent());
}

DrawPictureFn PictureDialog::draw_for(RenderMode mode, std::string& error) const {
    // error is captured by reference, so the caller's string must outlive every call of the
    // callback. Once it holds a message, later calls, even ones returning an empty text, leave it
    // unchanged.
    return [this, mode, &error](PlotSurface& s) {
        const std::string e = window_.draw_on(s, mode);
        if (error.empty()) error = e;
    };
}

void PictureDialog::draw_preview() {
    // The preview is the screen drawing (with its frame) at the picture's proportions; it is
    // drawn at the preview's own size rather than stretched from the full picture.
    const int w =
        std::max(1, picture_preview_width(window_.picture_base_width(), kPreviewHeightPx));
    // RGB32 has no alpha channel, so the white fill is the background under the drawing.
    QImage image(w, kPreviewHeightPx, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block, so it is destroyed and its painting finished before
        // the image becomes a pixmap.
        QPainter painter(&image);
        QtPainterSurface surface(painter, w, kPreviewHeightPx, true, &image);
        window_.draw_on(surface, RenderMode::Screen);
    }
    preview_->setPixmap(QPixmap::fromImage(image));
}

bool PictureDialog::copy_to_clipboard() {
    // The MIME bundle is complete before the clipboard is touched. A drawing error or an exception
    // therefore leaves the clipboard as it was.
    const PictureSize size = picture_size_now();
    std::string error;
    try {
        auto data = picture_mime_data(size.width, size.height, ss(window_.traits().picture_name),
                                      draw_for(RenderMode::Clipboard, error));
        if (!error.empty()) {
            user_prompt().show_message(error);
            return false;
        }
        // release hands the MIME data over to the clipboard, which takes ownership of it.
        QApplication::clipboard()->setMimeData(data.release());
    } catch (const std::exception& e) {
        user_prompt().show_message(message_text(1545) + " " + e.what());
        return false;
    }
    status_->setText(msg(638));
    return true;
}

bool PictureDialog::save_as(const QString& typed_name) {
    // A blank or whitespace-only name writes nothing and shows no message.
    if (typed_name.trimmed().isEmpty()) return false;
    // The final name joins the typed name and the chosen extension, so the format comes from that
    // name, not from what was typed.
    const std::string name = picture_file_name(ss(typed_name), chosen_extension());
    const std::filesystem::path path(name);
    const auto format = picture_format_of(path);
    if (!format) {
        user_prompt().show_message(message_text(1545) + " " + name);
        return false;
    }
    // The save dialog does not ask before replacing, since the chosen extension may change the
    // name afterwards: an existing file is replaced only when the user agrees here.
    if (std::filesystem::exists(path) &&
        user_prompt().ask_user(ss(windowTitle()), "ON", name + "\r\r" + message_text(1546)) != 'O')
        return false;

    // Exceptions end the save with a message. Drawing errors collected in error do not: the file
    // stays written and the user is only told.
    const PictureSize size = picture_size_now();
    std::string error;
    try {
        write_picture(path, size.width, size.height, ss(window_.traits().picture_name),
                      draw_for(RenderMode::File, error));
    } catch (const std::exception& e) {
        user_prompt().show_message(message_text(1545) + " " + e.what());
        return false;
    }
    if (!error.empty()) user_prompt().show_message(error);

    // After a write, the file's folder is kept in memory and in the settings file, and ok() starts
    // the next save dialog there.
    MainState& st = window_.main_window().state();
    st.settings.rep_image = path.parent_path().string();
    st.settings_file.write_setting("rep_image", st.settings.rep_image);
    last_file_ = qs(name);
    // The status shows the format's message, then the full file name on a second line.
    status_->setText(msg(written_message(*format)) + QStringLiteral("\n") + last_file_);
    return true;
}

void PictureDialog::ok() {
    if (action_ == RenderMode::Clipboard) {
        if (copy_to_clipboard()) accept();
        return;
    }
    // The file dialog's title shows the chosen extension. Its filter lists every picture extension
    // and then all files.
    const QString ext = extension_->currentText();
    const QString filter = msg(640) +
                           QStringLiteral(" (*.emf *.wmf *.bmp *.jpg *.svg *.pdf *.png);;") +
                           msg(682) + QStringLiteral(" (*)");
    const QString typed =
        QFileDialog::getSaveFileName(this, msg(639) + QStringLiteral(" ") + ext,
                                     qs(window_.main_window().state().settings.rep_image), filter,
                                     nullptr, QFileDialog::DontConfirmOverwrite);
    // Cancelling the file dialog gives an empty name and leaves this dialog open.
    if (typed.isEmpty()) return;
    // The dialog closes only when a file was written; otherwise it stays open for another try.
    if (save_as(typed)) accept();
}

}  // namespace hydrales::gui
