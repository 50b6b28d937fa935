/*
 * Draws a small fixed picture through the DiagramWindow frame and records, for each render, the
 * mode, the surface size in pixels, whether a wait cursor was overriding, and the font face. The
 * frame's tests use this record to check how they were called. The picture is laid out in logical
 * units converted with the scale: a blue square, a red square sized by size_setting, and a
 * caption.
 */
#include "test_diagram_window.h"

namespace hydrales::test {

TestDiagramWindow::TestDiagramWindow(gui::MainWindow& main, gui::DiagramWindowTraits traits)
    : DiagramWindow(main, std::move(traits)) {}

void TestDiagramWindow::render(PlotSurface& s, DiagramScale& scale, RenderMode mode) {
    const QCursor* cursor = QApplication::overrideCursor();
    // The call is recorded before begin_render, so the entry shows the cursor and font as the
    // frame left them when it asked for the drawing.
    renders.push_back({mode, s.width(), s.height(), cursor && cursor->shape() == Qt::WaitCursor,
                       font_face().toStdString()});
    RenderStartOptions start;
    start.font_face = font_face().toStdString();
    begin_render(s, scale, mode, start);
    s.set_pen_mode(PenMode::Copy);
    s.set_brush_colour({0, 0, 255});
    s.rectangle(scale.toPixels(100), scale.toPixels(100), scale.toPixels(400), scale.toPixels(400));
    const int size = strict_integer(size_setting);
    s.set_brush_colour({255, 0, 0});
    // The red square runs from 500 to 500 + size logical units. With the default "200" that is 500
    // to 700, scaled to pixels.
    s.rectangle(scale.toPixels(500), scale.toPixels(500), scale.toPixels(500 + size),
                scale.toPixels(500 + size));
    Font f = s.font();
    f.height = scale.toPixels(40);
    s.set_font(f);
    s.set_brush_style(BrushStyle::Clear);
    s.text_out(scale.toPixels(100), scale.toPixels(800), "Diagramme d'essai");
}

gui::DiagramWindowTraits square_traits() {
    gui::DiagramWindowTraits t;
    t.picture_name = QStringLiteral("Piper");
    t.square_on_open = true;
    return t;
}

}  // namespace hydrales::test
