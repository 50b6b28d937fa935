#pragma once
// A small diagram for the tests of the diagram window frame: a frame, a filled square and a
// label laid out in logical units, which remembers how it was drawn.
#include <QApplication>
#include <QCursor>
#include <QPushButton>
#include <vector>

#include "core/i18n/message_catalogue.h"
#include "gui/diagram_window.h"
#include "gui_fixture.h"

namespace hydrales::test {

class TestDiagramWindow : public gui::DiagramWindow {
  public:
    struct Render {
        RenderMode mode;
        int width_px, height_px;
        bool busy_cursor;
        std::string font_face;
    };

    TestDiagramWindow(gui::MainWindow& main, gui::DiagramWindowTraits traits);

    std::vector<Render> renders;
    /// A setting text read strictly as the drawing goes (a malformed one stops it).
    std::string size_setting = "200";
    int opened = 0;
    int back_to_table_calls = 0;
    /// The last mouse press the window was given, in image pixels.
    QPoint last_press{-1, -1};
    bool consume_presses = false;

  protected:
    void render(PlotSurface& s, DiagramScale& scale, RenderMode mode) override;
    void on_opened() override { ++opened; }
    void on_back_to_table() override { ++back_to_table_calls; }
    bool image_pressed(QMouseEvent*, QPoint px) override {
        last_press = px;
        return consume_presses;
    }
};

/// Traits of a square symbol diagram that keeps its scale, like the Piper window.
gui::DiagramWindowTraits square_traits();

}  // namespace hydrales::test
