/*
 * Provides the common frame of the diagram windows: a side panel of buttons beside a scroll area
 * holding an image view, plus one drawing scale shared by all of them. redraw reads the controls,
 * renders into a fresh image at the shared scale and shows it while keeping the scroll position.
 * Zoom buttons, the wheel, keys and dragging change the shared scale or the scroll bars. Printing
 * and picture export draw on other surfaces through draw_on, which restores the shared scale
 * afterwards. Opening from the main window disables it until the diagram goes back to the table or
 * is closed.
 */
#include "gui/diagram_window.h"

#include <QAction>
#include <QApplication>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <optional>

#include "core/app/user_prompt.h"
#include "core/diagrams/picture_size.h"
#include "gui/captions.h"
#include "gui/main_window.h"
#include "gui/picture_dialog.h"
#include "gui/qt_text.h"
#include "render/picture_export.h"
#include "render/qt_surface.h"

namespace hydrales::gui {

namespace {

// With no primary screen, 1000 pixels is used, so the start scale still has a height.
int primary_screen_height() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 1000;
}

// A function-local static made on first use; the optional stays empty until shared_diagram_scale
// first needs a value.
std::optional<DiagramScale>& shared_scale_slot() {
    static std::optional<DiagramScale> scale;
    return scale;
}

bool& wheel_zoom_flag() {
    static bool on = false;
    return on;
}

// The busy cursor for as long as a drawing runs.
class BusyCursor {
  public:
    // Restoring in the destructor keeps the override cursor stack balanced even when a drawing
    // throws or returns early.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

DiagramScale& shared_diagram_scale() {
    auto& slot = shared_scale_slot();
    // Made lazily at the start value for the primary screen's height. reset_shared_diagram_scale
    // replaces it even when it already exists.
    if (!slot) slot = DiagramScale::start_value(primary_screen_height());
    return *slot;
}

void reset_shared_diagram_scale() {
    shared_scale_slot() = DiagramScale::start_value(primary_screen_height());
}

bool wheel_zoom_enabled() {
    return wheel_zoom_flag();
}
void set_wheel_zoom_enabled(bool on) {
    wheel_zoom_flag() = on;
}

// ---------------------------------------------------------------------------------------------

DiagramView::DiagramView(QWidget* parent) : QWidget(parent) {
    // The whole area is painted from the image, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DiagramView::set_image(QImage image) {
    image_ = std::move(image);
    // The view takes the image's exact size. Because the scroll area does not resize its widget, a
    // larger image makes it scroll.
    setFixedSize(image_.size());
    update();
}

void DiagramView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

void DiagramView::mousePressEvent(QMouseEvent* event) {
    // Mouse and wheel events are only passed on as signals; the window decides what they do.
    emit pressed(event);
}
void DiagramView::mouseMoveEvent(QMouseEvent* event) {
    emit moved(event);
}
void DiagramView::mouseReleaseEvent(QMouseEvent* event) {
    emit released(event);
}
void DiagramView::wheelEvent(QWheelEvent* event) {
    emit wheeled(event);
}

// ---------------------------------------------------------------------------------------------

DiagramWindow::DiagramWindow(MainWindow& main, DiagramWindowTraits traits)
    : QWidget(nullptr, Qt::Window), main_(main), traits_(std::move(traits)) {
    // The program ends through the main window's quit sequence, never by closing a diagram.
    setAttribute(Qt::WA_QuitOnClose, false);
    build();
    // The filter is installed on the whole application, so keys reach handle_key from any widget
    // of this window.
    qApp->installEventFilter(this);
}

DiagramWindow::~DiagramWindow() = default;

QPushButton* DiagramWindow::add_button(int caption, int hint) {
    auto* b = new QPushButton(this);
    // Buttons never take the keyboard focus. A hint of 0 binds no hint.
    b->setFocusPolicy(Qt::NoFocus);
    main_.captions().bind(b, caption);
    if (hint) main_.captions().bind_hint(b, hint);
    side_panel_->addWidget(b);
    return b;
}

void DiagramWindow::build() {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* panel_widget = new QWidget(this);
    panel_widget->setObjectName(QStringLiteral("diagram_side_panel"));
    side_panel_ = new QVBoxLayout(panel_widget);
    side_panel_->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel_widget, 0);

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setWidgetResizable(false);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new DiagramView;
    scroll_->setWidget(view_);
    outer->addWidget(scroll_, 1);

    redraw_button_ = add_button(1520, 1529);
    auto* zoom_row = new QHBoxLayout;
    side_panel_->addLayout(zoom_row);
    zoom_in_button_ = add_button(1521, 1530);
    zoom_out_button_ = add_button(1522, 1531);
    zoom_row->addWidget(zoom_in_button_);
    zoom_row->addWidget(zoom_out_button_);
    print_button_ = add_button(1523, 0);
    clipboard_button_ = add_button(1524, 0);
    picture_button_ = add_button(1525, 0);
    font_button_ = add_button(1526, 0);
    table_button_ = add_button(1527, 1532);
    quit_button_ = add_button(101, 1533);  // the quit word of the last confirmation
    font_button_->setText(font_face_);
    // The font button shows the face, not a caption.
    main_.captions().bind_custom(font_button_, [this] { font_button_->setText(font_face_); });
    // Without a printer the print button has nothing to do.
    print_button_->setVisible(!QPrinterInfo::availablePrinters().isEmpty());

    // Each button is paired with its command here and connected in the loop below. The font
    // command opens the dialog at the present face in 12 points and redraws only when the dialog
    // is accepted.
    const struct {
        QPushButton* button;
        std::function<void()> run;
    } commands[] = {
        {redraw_button_, [this] { redraw(); }},
        {zoom_in_button_, [this] { zoom_in(); }},
        {zoom_out_button_, [this] { zoom_out(); }},
        {print_button_, [this] { print(); }},
        {clipboard_button_, [this] { export_picture(RenderMode::Clipboard); }},
        {picture_button_, [this] { export_picture(RenderMode::File); }},
        {font_button_,
         [this] {
             bool ok = false;
             QFont start(font_face_, 12);
             const QFont chosen = QFontDialog::getFont(&ok, start, this);
             if (ok) {
                 set_font_face(chosen.family());
                 redraw();
             }
         }},
        {table_button_, [this] { back_to_table(); }},
        {quit_button_, [this] { main_.quit_program(); }},
    };
    for (const auto& c : commands)
        connect(c.button, &QPushButton::clicked, this, [run = c.run] { run(); });

    connect(view_, &DiagramView::pressed, this, &DiagramWindow::on_view_pressed);
    connect(view_, &DiagramView::moved, this, &DiagramWindow::on_view_moved);
    // Releasing ends a drag. Pressing starts one only when image_pressed declines the click.
    connect(view_, &DiagramView::released, this, [this](QMouseEvent*) { dragging_ = false; });
    connect(view_, &DiagramView::wheeled, this, &DiagramWindow::on_view_wheel);
}

void DiagramWindow::set_font_face(const QString& face) {
    // An empty face is ignored, so the button never loses its text.
    if (face.isEmpty()) return;
    font_face_ = face;
    font_button_->setText(face);
}

const QImage& DiagramWindow::screen_image() const {
    return view_->image();
}

std::string DiagramWindow::draw_on(PlotSurface& surface, RenderMode mode) {
    DiagramScale& scale = shared_diagram_scale();
    const DiagramScale saved = scale;
    // run_render reports whether the drawing completed and, if not, its error text; an empty
    // string means success.
    const RenderOutcome outcome = run_render([&] { render(surface, scale, mode); });
    // The drawing set the scale to its target's size; the window's own view keeps the shared
    // size either way, and a preview, a page or a picture must not change it.
    scale = saved;
    return outcome.completed ? std::string() : outcome.error;
}

bool DiagramWindow::redraw() {
    read_controls();
    const BusyCursor busy;
    const DiagramScale& scale = shared_diagram_scale();
    // At least 1 pixel in each direction, so a zero scale still gives a valid image.
    const int w = std::max(1, scale.width()), h = std::max(1, scale.height());
    // The scroll positions are read before the new image replaces the old one and set back
    // afterwards, so a redraw does not jump. If the new image is smaller, the scroll bars keep the
    // values within their new ranges.
    const int sx = scroll_->horizontalScrollBar()->value();
    const int sy = scroll_->verticalScrollBar()->value();

    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::string error;
    {
        QPainter painter(&image);
        QtPainterSurface surface(painter, w, h, true, &image);
        // The painter lives only in this block, so painting ends before the image is moved into
        // the view.
        error = draw_on(surface, RenderMode::Screen);
    }
    view_->set_image(std::move(image));
    last_screen_size_ = QSize(w, h);
    scroll_->horizontalScrollBar()->setValue(sx);
    scroll_->verticalScrollBar()->setValue(sy);
    // The image is shown and redrawn is emitted even when drawing failed; only then is the error
    // shown and false returned.
    after_screen_render();
    emit redrawn();
    if (!error.empty()) {
        user_prompt().show_message(error);
        return false;
    }
    return true;
}

void DiagramWindow::refuse_zoom() {
    QApplication::beep();
    emit zoom_refused();
}

bool DiagramWindow::zoom_in() {
    // At its limit, zoom_in returns false; the refusal beeps and emits zoom_refused without
    // redrawing.
    if (!shared_diagram_scale().zoom_in()) {
        refuse_zoom();
        return false;
    }
    redraw();
    return true;
}

bool DiagramWindow::zoom_out() {
    if (!shared_diagram_scale().zoom_out()) {
        refuse_zoom();
        return false;
    }
    redraw();
    return true;
}

void DiagramWindow::scroll_by(int dx_px, int dy_px) {
    scroll_->horizontalScrollBar()->setValue(scroll_->horizontalScrollBar()->value() + dx_px);
    scroll_->verticalScrollBar()->setValue(scroll_->verticalScrollBar()->value() + dy_px);
}

void DiagramWindow::paint_over(const std::function<void(PlotSurface&)>& paint) {
    // Paints over the image already shown, without a full redraw. Nothing happens before the first
    // drawing.
    QImage& image = view_->image();
    if (image.isNull()) return;
    {
        QPainter painter(&image);
        QtPainterSurface surface(painter, image.width(), image.height(), true, &image);
        paint(surface);
    }
    view_->update();
}

// Derived windows can take a click on the image and return true to keep a drag from starting.
bool DiagramWindow::image_pressed(QMouseEvent*, QPoint) {
    return false;
}

void DiagramWindow::on_view_pressed(QMouseEvent* event) {
    const QPoint px = event->position().toPoint();
    if (image_pressed(event, px)) return;
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        drag_last_ = event->globalPosition().toPoint();
    }
}

void DiagramWindow::on_view_moved(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    // The view follows the hand at two thirds of the mouse's move, in the drawing's units.
    const QPoint now = event->globalPosition().toPoint();
    const QPoint d = now - drag_last_;
    drag_last_ = now;
    const DiagramScale& scale = shared_diagram_scale();
    // fromPixels turns the mouse move into drawing units, and the scroll goes the opposite way at
    // two thirds: a 30-unit move right scrolls 20 to the left. With integer division, a 1-unit
    // move scrolls 0.
    scroll_by(-2 * scale.fromPixels(d.x()) / 3, -2 * scale.fromPixels(d.y()) / 3);
}

void DiagramWindow::on_view_wheel(QWheelEvent* event) {
    if (!wheel_zoom_enabled()) {
        event->ignore();  // the scroll area scrolls
        return;
    }
    event->accept();
    // Only the sign of the vertical delta counts, giving one zoom step per event; a purely
    // horizontal wheel move does nothing.
    const int steps = event->angleDelta().y();
    if (steps > 0)
        zoom_in();
    else if (steps < 0)
        zoom_out();
}

bool DiagramWindow::handle_key(QKeyEvent* event) {
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
        case Qt::Key_F4:
            // Alt+F4 is left to the system and F4 alone redraws. PageDown zooms in and PageUp
            // zooms out.
            if (alt) return false;
            redraw();
            return true;
        case Qt::Key_PageDown:
            zoom_in();
            return true;
        case Qt::Key_PageUp:
            zoom_out();
            return true;
        case Qt::Key_Escape:
            back_to_caller();
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down: {
            // Arrows scroll, 10 pixels at a time, only with Alt; plain arrows go to the focused
            // control.
            if (!alt) return false;
            const int k = event->key();
            scroll_by(k == Qt::Key_Left    ? -10
                      : k == Qt::Key_Right ? 10
                                           : 0,
                      k == Qt::Key_Up     ? -10
                      : k == Qt::Key_Down ? 10
                                          : 0);
            return true;
        }
        default:
            return false;
    }
}

bool DiagramWindow::eventFilter(QObject* watched, QEvent* event) {
    // The window's keys act whichever of its controls has the focus (a scroll area would take
    // PageUp and PageDown, a field Escape), but not in its dialogs.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // Handles only keys aimed at widgets of this window, and only while it is enabled. Dialogs
        // are separate windows, so their keys pass through.
        if (widget->window() == this && isEnabled())
            return handle_key(static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

void DiagramWindow::fit_height() {
    // fitting_ stops a nested call while a fit is running. Windows whose traits do not ask for it,
    // and hidden windows, are never fitted.
    if (fitting_ || !traits_.zoom_out_on_resize || !isVisible()) return;
    fitting_ = true;
    bool changed = false;
    // Zooms out step by step until the drawing fits or the zoom-out limit stops it; the limit
    // is not an error here, so no beep.
    while (shared_diagram_scale().height() > height() - 40 && shared_diagram_scale().zoom_out())
        changed = true;
    if (changed) redraw();
    fitting_ = false;
}

void DiagramWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fit_height();
}

void DiagramWindow::closeEvent(QCloseEvent* event) {
    // Closing the diagram enables the main window again, which open_from_main disabled.
    main_.setEnabled(true);
    QWidget::closeEvent(event);
}

void DiagramWindow::open_from_main() {
    caller_ = nullptr;
    // The recovery command, when installed, runs before the main window is disabled and the
    // diagram drawn.
    if (main_.write_recovery_command) main_.write_recovery_command();
    main_.setEnabled(false);
    if (traits_.square_on_open) shared_diagram_scale().make_square();
    // The diagram takes the main window's place and size. on_opened lets the derived window
    // prepare before the first redraw.
    setGeometry(main_.geometry());
    show();
    raise();
    activateWindow();
    setFocus();
    on_opened();
    redraw();
}

void DiagramWindow::open_from(QWidget* caller) {
    open_from_main();
    // open_from_main clears caller_, so it is set only after that call. A direct open leaves it
    // empty, and Escape then goes back to the table.
    caller_ = caller;
}

void DiagramWindow::back_to_caller() {
    // Without a caller, Escape acts like the table button.
    if (!caller_) {
        back_to_table();
        return;
    }
    caller_->show();
    caller_->raise();
    caller_->activateWindow();
}

void DiagramWindow::back_to_table() {
    // Only diagrams whose traits ask for it reset the shared scale; the others keep their zoom
    // across visits.
    if (traits_.reset_scale_on_table) reset_shared_diagram_scale();
    main_.setEnabled(true);
    main_.raise();
    main_.activateWindow();
    on_back_to_table();
}

// ---------------------------------------------------------------------------------------------

void DiagramWindow::print() {
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (printers.isEmpty()) return;
    // The default printer is preferred, otherwise the first one. The dialog appears only when
    // there are at least two printers to choose from.
    QPrinterInfo chosen = QPrinterInfo::defaultPrinter();
    if (chosen.isNull()) chosen = printers.first();
    QPrinter printer(chosen, QPrinter::HighResolution);
    if (printers.size() >= 2) {
        QPrintDialog setup(&printer, this);
        if (setup.exec() != QDialog::Accepted) return;
    }
    print_on(printer);
}

bool DiagramWindow::print_on(QPrinter& printer) {
    // The screen shows the page layout: the proportions of an A-series portrait page.
    DiagramScale& scale = shared_diagram_scale();
    const DiagramScale saved = scale;
    // The screen is redrawn at 420 by 594 and the shared scale is then restored; the view keeps
    // that page drawing until the next redraw.
    scale.set(420, 594);
    redraw();  // reads the window's controls too
    scale = saved;

    QString name = printer.printerName();
    if (name.isEmpty()) name = printer.outputFileName();
    const std::string question = message_text(350) + "\r\r" + ss(name);
    // Printing goes on only when the answer is 'O'.
    if (user_prompt().ask_user(ss(windowTitle()), "ON", question) != 'O') return false;

    std::string error;
    const BusyCursor busy;
    const bool printed =
        print_drawing(printer, [&](PlotSurface& s) { error = draw_on(s, RenderMode::Printer); });
    if (!error.empty()) user_prompt().show_message(error);
    return printed;
}

// ---------------------------------------------------------------------------------------------

int DiagramWindow::picture_base_width() const {
    // Based on the size of the last screen drawing, so it follows the present zoom.
    return hydrales::picture_base_width(ss(traits_.picture_name), last_screen_size_.width(),
                                        last_screen_size_.height());
}

PictureDialog& DiagramWindow::picture_dialog() {
    // Made on first use and reused for later exports.
    if (!picture_dialog_) picture_dialog_ = new PictureDialog(*this, main_.captions());
    return *picture_dialog_;
}

void DiagramWindow::export_picture(RenderMode action) {
    // The controls are read first, so the export uses the values now in the form.
    read_controls();
    PictureDialog& dialog = picture_dialog();
    dialog.prepare(action);
    dialog.exec();
}

}  // namespace hydrales::gui
