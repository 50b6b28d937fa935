#include "render/svg_surface.h"

#include <algorithm>
#include <cstdlib>

#include "render/qt_surface.h"

namespace hydrales {

std::string xml_escape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // Control characters other than tab are not allowed in XML 1.0.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                    out += ' ';
                else
                    out += c;
        }
    }
    return out;
}

SvgSurface::SvgSurface(int width_px, int height_px, std::string title)
    : PlotSurface(width_px, height_px), title_(std::move(title)) {}

std::string SvgSurface::blend() const {
    switch (pen().mode) {
        case PenMode::Mask:
            return " style=\"mix-blend-mode:multiply\"";
        case PenMode::Xor:
            return " style=\"mix-blend-mode:difference\"";
        case PenMode::Copy:
            break;
    }
    return {};
}

std::string SvgSurface::paint(bool stroke, bool fill) const {
    std::string a;
    if (fill && brush().style == BrushStyle::Solid)
        a += " fill=\"" + hex_colour(brush().colour) + "\"";
    else
        a += " fill=\"none\"";
    if (stroke) {
        const int w = std::max(1, pen().width);
        a += " stroke=\"" + hex_colour(pen().colour) + "\" stroke-width=\"" + std::to_string(w) +
             "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
        if (pen().style == PenStyle::Dotted)
            a += " stroke-dasharray=\"" + std::to_string(w) + " " + std::to_string(2 * w) + "\"";
        else if (pen().style == PenStyle::Dashed)
            a +=
                " stroke-dasharray=\"" + std::to_string(4 * w) + " " + std::to_string(2 * w) + "\"";
    }
    return a + blend();
}

void SvgSurface::add_element(const std::string& element) {
    body_.append(static_cast<std::size_t>(depth_ + 1) * 2, ' ');
    body_ += element;
    body_ += '\n';
}

void SvgSurface::draw_path(const Path& path) {
    if (path.points.empty()) return;
    std::string pts;
    for (const auto& p : path.points) {
        if (!pts.empty()) pts += ' ';
        pts += std::to_string(p.x) + ',' + std::to_string(p.y);
    }
    add_element(std::string(path.closed ? "<polygon" : "<polyline") + " points=\"" + pts + "\"" +
                paint(path.stroke, path.closed && path.fill) + "/>");
}

void SvgSurface::line_to(int x, int y) {
    const Point from = current_point();
    move_to(x, y);
    add_element("<line x1=\"" + std::to_string(from.x) + "\" y1=\"" + std::to_string(from.y) +
                "\" x2=\"" + std::to_string(x) + "\" y2=\"" + std::to_string(y) + "\"" +
                paint(true, false) + "/>");
}

void SvgSurface::rectangle(int x1, int y1, int x2, int y2) {
    add_element("<rect x=\"" + std::to_string(std::min(x1, x2)) + "\" y=\"" +
                std::to_string(std::min(y1, y2)) + "\" width=\"" +
                std::to_string(std::abs(x2 - x1)) + "\" height=\"" +
                std::to_string(std::abs(y2 - y1)) + "\"" + paint(true, true) + "/>");
}

void SvgSurface::fill_rect(int x1, int y1, int x2, int y2) {
    if (brush().style == BrushStyle::Clear) return;
    add_element("<rect x=\"" + std::to_string(std::min(x1, x2)) + "\" y=\"" +
                std::to_string(std::min(y1, y2)) + "\" width=\"" +
                std::to_string(std::abs(x2 - x1)) + "\" height=\"" +
                std::to_string(std::abs(y2 - y1)) + "\"" + paint(false, true) + "/>");
}

void SvgSurface::ellipse(int x1, int y1, int x2, int y2) {
    // Centre and radii in half pixels keep odd boxes exact.
    auto half = [](int twice) { return std::to_string(twice / 2) + (twice % 2 ? ".5" : ""); };
    add_element("<ellipse cx=\"" + half(x1 + x2) + "\" cy=\"" + half(y1 + y2) + "\" rx=\"" +
                half(std::abs(x2 - x1)) + "\" ry=\"" + half(std::abs(y2 - y1)) + "\"" +
                paint(true, true) + "/>");
}

void SvgSurface::text_out(int x, int y, std::string_view text) {
    if (text.empty()) return;
    const Font& f = font();
    const int ascent = qt_text_ascent(f);
    std::string turn;
    if (f.angle_tenths != 0) {
        // SVG turns clockwise with y downwards: the counter-clockwise angle changes sign.
        const int a = -f.angle_tenths;
        const std::string degrees = (a < 0 ? "-" : "") + std::to_string(std::abs(a) / 10) +
                                    (a % 10 ? "." + std::to_string(std::abs(a % 10)) : "");
        turn = " transform=\"rotate(" + degrees + " " + std::to_string(x) + " " +
               std::to_string(y) + ")\"";
    }
    if (brush().style == BrushStyle::Solid)
        add_element("<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                    "\" width=\"" + std::to_string(text_width(text)) + "\" height=\"" +
                    std::to_string(text_height(text)) + "\" fill=\"" + hex_colour(brush().colour) +
                    "\"" + turn + "/>");
    add_element("<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y + ascent) +
                "\" font-family=\"" + xml_escape(f.face) + "\" font-size=\"" +
                std::to_string(qt_em_pixels(f)) + "\"" + (f.bold ? " font-weight=\"bold\"" : "") +
                " fill=\"" + hex_colour(f.colour) + "\" xml:space=\"preserve\"" + turn + ">" +
                xml_escape(text) + "</text>");
}

int SvgSurface::text_width(std::string_view text) const {
    return qt_text_width(font(), text);
}
int SvgSurface::text_height(std::string_view) const {
    return qt_text_height(font());
}

void SvgSurface::begin_group(std::string_view name) {
    // An id is an XML name: letters, digits, '-', '_' and '.', starting with a letter; repeats
    // get a number so that every id stays unique.
    std::string id;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        id += ok ? c : '_';
    }
    if (id.empty() || !((id[0] >= 'a' && id[0] <= 'z') || (id[0] >= 'A' && id[0] <= 'Z')))
        id = "g_" + id;
    const std::string base = id;
    for (int n = 2; std::find(used_ids_.begin(), used_ids_.end(), id) != used_ids_.end(); ++n)
        id = base + "-" + std::to_string(n);
    used_ids_.push_back(id);
    add_element("<g id=\"" + id + "\">");
    ++depth_;
}

void SvgSurface::end_group() {
    if (depth_ == 0) return;
    --depth_;
    add_element("</g>");
}

std::string SvgSurface::document() const {
    const std::string w = std::to_string(width()), h = std::to_string(height());
    std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
        w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    if (!title_.empty()) doc += "  <title>" + xml_escape(title_) + "</title>\n";
    doc += "  <desc>Hydrales</desc>\n";
    doc += body_;
    for (int d = depth_; d > 0; --d)
        doc += std::string(static_cast<std::size_t>(d) * 2, ' ') + "</g>\n";
    doc += "</svg>\n";
    return doc;
}

}  // namespace hydrales
