#pragma once
// The frame every diagram window reuses: a scrollable image of the drawing, the common buttons
// and keys (redraw, zoom, print, clipboard, picture file, font, back to the table, quit), zoom on
// the shared DiagramScale with its limits, scrolling by keys and by dragging, the busy cursor,
// and the opening from the main window (recovery copy, main window disabled, same place).
//
// A concrete window supplies its drawing — render(surface, scale, mode), the whole picture from
// the common start on — and adds its own controls to side_panel().
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "core/diagrams/diagram_scale.h"
#include "core/diagrams/plot_surface.h"
#include "core/diagrams/render_start.h"

class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace hydrales::gui {

class MainWindow;
class PictureDialog;

/// The drawing size all diagram windows share. Made on first use at its start value (screen
/// height · 27 div 30 for both sides).
DiagramScale& shared_diagram_scale();
/// Puts the shared size back to its start value for the primary screen.
void reset_shared_diagram_scale();

/// Whether the mouse wheel zooms the diagrams (the main window's "Zoom par molette" option);
/// off, the wheel scrolls.
bool wheel_zoom_enabled();
void set_wheel_zoom_enabled(bool on);

/// How a diagram window behaves where the diagram families differ.
struct DiagramWindowTraits {
    /// The name the picture export knows the window by ("Piper", "Schoeller", "XY", "pH",
    /// "Stiff", "Stadler", "Korj", "Riverside").
    QString picture_name;
    /// Opening from the main window makes the shared size square on its larger side.
    bool square_on_open = false;
    /// Going back to the table puts the shared size back to its start value.
    bool reset_scale_on_table = false;
    /// Resizing the window zooms out while the drawing is taller than the window less 40 pixels.
    bool zoom_out_on_resize = false;
};

/// The image of the drawing inside the scroll area; reports the mouse in image pixels.
class DiagramView : public QWidget {
    Q_OBJECT
  public:
    explicit DiagramView(QWidget* parent = nullptr);
    /// Shows a new drawing; the widget takes its size.
    void set_image(QImage image);
    const QImage& image() const { return image_; }
    QImage& image() { return image_; }

  signals:
    void pressed(QMouseEvent* event);
    void moved(QMouseEvent* event);
    void released(QMouseEvent* event);
    void wheeled(QWheelEvent* event);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    QImage image_;
};

class DiagramWindow : public QWidget {
    Q_OBJECT
  public:
    /// A top-level window (never a child of the main window, which is disabled while a diagram
    /// is worked in) bound to the main window it returns to.
    DiagramWindow(MainWindow& main, DiagramWindowTraits traits);
    ~DiagramWindow() override;

    /// Opens the window from the main window: writes the recovery copy, disables the main
    /// window, takes its position and size, makes the scale square when the diagram asks,
    /// shows itself with the focus and draws.
    void open_from_main();
    /// "Tableau" (also Escape): enables the main window again and gives it the focus; this
    /// window stays open behind it.
    void back_to_table();
    /// Opens the window from another window (the statistics window shows a pair of columns on
    /// the XY diagram): as from the main window, but Escape then goes back to that window.
    void open_from(QWidget* caller);
    /// Escape: back to the window that opened this one, or to the table.
    void back_to_caller();

    /// "Valider" (also F4): draws the screen again at the shared size, keeping the scroll
    /// positions, under the busy cursor. Returns false when a setting stopped the drawing (the
    /// user was told why; what was drawn stays shown).
    bool redraw();
    /// "+" (also PageDown): enlarges by 12/10 and redraws; refused with a beep past 2500 pixels.
    bool zoom_in();
    /// "-" (also PageUp): reduces by 10/12 and redraws; refused with a beep from 150 pixels.
    bool zoom_out();
    /// Moves the view by a number of pixels (Alt + arrows move by 10).
    void scroll_by(int dx_px, int dy_px);

    /// "Imprimer": with no printer nothing happens; with several the set-up dialog comes first.
    void print();
    /// Prints on a printer chosen already: shows the page layout at 420 × 594, puts the scale
    /// back, asks for confirmation (message 350 and the printer's name), then prints the page.
    /// Returns true when a page was printed.
    bool print_on(QPrinter& printer);

    /// "Presse papier" and "Enregistrer l'image": opens the picture dialog for the clipboard
    /// ('C') or a file ('F').
    void export_picture(RenderMode action);
    /// The picture dialog (made on first use).
    PictureDialog& picture_dialog();

    /// "Fonte": the face the drawing uses; the button shows it.
    const QString& font_face() const { return font_face_; }
    void set_font_face(const QString& face);

    /// Draws the whole diagram on any target in any mode at the target's size, saving and
    /// restoring the shared scale around it. Returns the message of a setting that stopped the
    /// drawing (empty when it ran to its end).
    std::string draw_on(PlotSurface& surface, RenderMode mode);
    /// Base width of this window's pictures at 100 % (39720, or the proportions of the last
    /// screen drawing for the Stiff and Stabler windows).
    virtual int picture_base_width() const;

    const DiagramWindowTraits& traits() const { return traits_; }
    /// The screen drawing as last made (and painted over since).
    const QImage& screen_image() const;
    /// Size of the last screen drawing in pixels.
    QSize last_screen_size() const { return last_screen_size_; }
    QScrollArea* scroll_area() const { return scroll_; }
    DiagramView* view() const { return view_; }
    MainWindow& main_window() const { return main_; }

    /// The common buttons, for tests and for windows that hide one.
    QPushButton* redraw_button() const { return redraw_button_; }
    QPushButton* zoom_in_button() const { return zoom_in_button_; }
    QPushButton* zoom_out_button() const { return zoom_out_button_; }
    QPushButton* print_button() const { return print_button_; }
    QPushButton* clipboard_button() const { return clipboard_button_; }
    QPushButton* picture_button() const { return picture_button_; }
    QPushButton* font_button() const { return font_button_; }
    QPushButton* table_button() const { return table_button_; }
    QPushButton* quit_button() const { return quit_button_; }

  signals:
    /// A zoom was refused at its limit (after the beep).
    void zoom_refused();
    /// The screen was drawn again.
    void redrawn();

  protected:
    /// Draws the whole diagram (common start included) on a surface in a mode; the scale is
    /// the shared one, which the drawing sets to the target's size. An IntegerSettingError
    /// stops it.
    virtual void render(PlotSurface& surface, DiagramScale& scale, RenderMode mode) = 0;
    /// Called before every drawing to take the values of the window's own controls (a value it
    /// refuses is reported here, outside the drawing).
    virtual void read_controls() {}
    /// Called after each screen drawing (to show values the drawing found).
    virtual void after_screen_render() {}
    /// Called when the window is opened or activated from the main window.
    virtual void on_opened() {}
    /// Called by "Tableau" after the main window is enabled again.
    virtual void on_back_to_table() {}
    /// A mouse press on the drawing at a pixel of the image; return true to keep it from
    /// starting a drag of the view.
    virtual bool image_pressed(QMouseEvent* event, QPoint image_px);

    /// The column of controls beside the drawing; a concrete window adds its own below the
    /// common buttons.
    QVBoxLayout* side_panel() const { return side_panel_; }
    /// Draws over the screen image (a selection outline, a painted mark) and shows it; nothing
    /// drawn this way survives the next redraw.
    void paint_over(const std::function<void(PlotSurface&)>& paint);

    /// The window's keys, whichever of its controls has the focus: F4 redraws, PageDown and
    /// PageUp zoom, Escape goes back to the table, Alt + arrows scroll. Returns true when the
    /// key was used; a concrete window adds its own keys and passes the rest on.
    virtual bool handle_key(QKeyEvent* event);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QPointer<QWidget> caller_;
    void build();
    void refuse_zoom();
    void fit_height();
    void on_view_pressed(QMouseEvent* event);
    void on_view_moved(QMouseEvent* event);
    void on_view_wheel(QWheelEvent* event);
    QPushButton* add_button(int caption, int hint);

    MainWindow& main_;
    DiagramWindowTraits traits_;
    QString font_face_ = QStringLiteral("Arial");
    QSize last_screen_size_;
    QScrollArea* scroll_ = nullptr;
    DiagramView* view_ = nullptr;
    QVBoxLayout* side_panel_ = nullptr;
    QPushButton* redraw_button_ = nullptr;
    QPushButton* zoom_in_button_ = nullptr;
    QPushButton* zoom_out_button_ = nullptr;
    QPushButton* print_button_ = nullptr;
    QPushButton* clipboard_button_ = nullptr;
    QPushButton* picture_button_ = nullptr;
    QPushButton* font_button_ = nullptr;
    QPushButton* table_button_ = nullptr;
    QPushButton* quit_button_ = nullptr;
    PictureDialog* picture_dialog_ = nullptr;
    bool dragging_ = false;
    QPoint drag_last_;
    bool fitting_ = false;
};

}  // namespace hydrales::gui
