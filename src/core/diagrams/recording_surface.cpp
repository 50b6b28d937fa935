/*
 * Records each drawing call in order as a RecordedCall holding the op name, its points, any text
 * and copies of the pen, brush and font at that moment. Tests can then query the list or read it
 * as text. Every shape and text override records one entry under its own name instead of building
 * a path, so "path" entries come only from direct draw_path calls. line_to and polyline also move
 * the current point, as the base class does.
 */
#include "core/diagrams/recording_surface.h"

#include <sstream>

namespace hydrales {

// Group markers show only the op and name. Text entries show font and brush but no pen. Lines and
// polylines show the pen only, and every other op shows pen and brush. Example: a default
// rectangle gives "rectangle 0,0 10,5 pen=#000000/1/solid/copy brush=#ffffff/solid".
std::string RecordedCall::describe() const {
    std::ostringstream s;
    s << op;
    for (const auto& p : points) s << ' ' << p.x << ',' << p.y;
    if (!text.empty()) s << " \"" << text << '"';
    if (op == "begin_group" || op == "end_group") return s.str();
    if (op == "text" || op == "box_text") {
        s << " font=" << font.face << '/' << font.height << (font.bold ? "/bold" : "") << '/'
          << hex_colour(font.colour) << '/' << font.angle_tenths
          << " brush=" << hex_colour(brush.colour) << '/' << name_of(brush.style);
        return s.str();
    }
    s << " pen=" << hex_colour(pen.colour) << '/' << pen.width << '/' << name_of(pen.style) << '/'
      << name_of(pen.mode);
    if (op != "line" && op != "polyline")
        s << " brush=" << hex_colour(brush.colour) << '/' << name_of(brush.style);
    return s.str();
}

std::vector<RecordedCall> RecordingSurface::calls_of(std::string_view op) const {
    std::vector<RecordedCall> out;
    for (const auto& c : calls_)
        if (c.op == op) out.push_back(c);
    return out;
}

// Every line ends in a newline, so an empty recording gives an empty string.
std::string RecordingSurface::transcript() const {
    std::string out;
    for (const auto& c : calls_) out += c.describe() + '\n';
    return out;
}

// The state is copied at record time, so later pen or font changes leave earlier entries as they
// were.
void RecordingSurface::record(std::string op, std::vector<Point> pts, std::string text) {
    calls_.push_back({std::move(op), std::move(pts), std::move(text), pen(), brush(), font()});
}

// The entry takes the current point before move_to replaces it.
void RecordingSurface::line_to(int x, int y) {
    record("line", {current_point(), {x, y}});
    move_to(x, y);
}
// Unlike the base version, a polyline of zero or one point is still recorded, and a single point
// still moves the current point.
void RecordingSurface::polyline(std::span<const Point> points) {
    record("polyline", {points.begin(), points.end()});
    if (!points.empty()) move_to(points.back().x, points.back().y);
}
void RecordingSurface::polygon(std::span<const Point> points) {
    record("polygon", {points.begin(), points.end()});
}
// Only the two given corners are stored, not the four a path would hold.
void RecordingSurface::rectangle(int x1, int y1, int x2, int y2) {
    record("rectangle", {{x1, y1}, {x2, y2}});
}
void RecordingSurface::ellipse(int x1, int y1, int x2, int y2) {
    record("ellipse", {{x1, y1}, {x2, y2}});
}
void RecordingSurface::fill_rect(int x1, int y1, int x2, int y2) {
    record("fill_rect", {{x1, y1}, {x2, y2}});
}
void RecordingSurface::text_out(int x, int y, std::string_view text) {
    record("text", {{x, y}}, std::string(text));
}
// The alignment is appended to the text after '|', so it shows in the text field and in the
// transcript.
void RecordingSurface::draw_text_in_box(int x1, int y1, int x2, int y2, std::string_view text,
                                        TextAlign align) {
    record("box_text", {{x1, y1}, {x2, y2}},
           std::string(text) + (align == TextAlign::Centre ? "|centre" : "|right"));
}
void RecordingSurface::begin_group(std::string_view name) {
    record("begin_group", {}, std::string(name));
}
void RecordingSurface::end_group() {
    record("end_group", {});
}
void RecordingSurface::draw_path(const Path& path) {
    record("path", path.points);
}

}  // namespace hydrales
