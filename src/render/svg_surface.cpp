/*
 * Writes a drawing as SVG text. Each drawing call appends one element line to body_, indented two
 * spaces per open group, while begin_group and end_group keep depth_ and the list of used ids.
 * Text is measured with Qt metrics of the font from to_qfont, so widths and heights match what the
 * Qt painter surface lays out. document() builds a copy of the whole file and leaves the surface
 * as it was; finish() turns body_ itself into the file and moves it out, so it is the last call on
 * a surface.
 */
#include "render/svg_surface.h"

#include <QFontMetrics>
#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "render/qt_surface.h"

namespace hydrales {

// Each of the four markup characters becomes its entity, and each byte below 0x20 other than tab
// becomes a space, so "a\nb" comes out as "a b". Bytes of 0x80 and above pass unchanged, which
// keeps UTF-8 text whole.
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

SvgSurface::~SvgSurface() = default;

// Cached on face, height and bold only, the three parts of a Font that to_qfont uses; a change of
// colour or angle keeps the same metrics.
const QFontMetrics& SvgSurface::metrics() const {
    // Labels repeat one font thousands of times; the metrics are made once per font.
    const Font& f = font();
    if (!metrics_ || metrics_font_.face != f.face || metrics_font_.height != f.height ||
        metrics_font_.bold != f.bold) {
        metrics_ = std::make_unique<QFontMetrics>(to_qfont(f));
        metrics_font_ = f;
    }
    return *metrics_;
}

// std::to_chars writes into the stack buffer without allocating; the longest int, "-2147483648",
// takes 11 of its 16 bytes.
void SvgSurface::put_int(int v) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    body_.append(buf, r.ptr);
}

// One level more than depth_ for the children of the svg root: 2 spaces outside any group, 4
// inside one.
void SvgSurface::open_element() {
    body_.append(static_cast<std::size_t>(depth_ + 1) * 2, ' ');
}

// The same attributes as paint(), written straight into the document: a diagram of ten thousand
// analyses writes a hundred thousand elements.
void SvgSurface::put_paint(bool stroke, bool fill) {
    // Dotted dashes are w on and 2w off, dashed ones 4w on and 2w off: a dashed pen of width 3
    // writes "12 6". A width below 1 is written as 1.
    if (fill && brush().style == BrushStyle::Solid) {
        body_ += " fill=\"";
        body_ += hex_colour(brush().colour);
        body_ += '"';
    } else {
        body_ += " fill=\"none\"";
    }
    if (stroke) {
        const int w = std::max(1, pen().width);
        body_ += " stroke=\"";
        body_ += hex_colour(pen().colour);
        body_ += "\" stroke-width=\"";
        put_int(w);
        body_ += "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
        if (pen().style != PenStyle::Solid) {
            const bool dotted = pen().style == PenStyle::Dotted;
            body_ += " stroke-dasharray=\"";
            put_int(dotted ? w : 4 * w);
            body_ += ' ';
            put_int(2 * w);
            body_ += '"';
        }
    }
    body_ += blend();
}

// Copy mode adds no attribute; mask and xor have no SVG equivalent and use the nearest CSS blends.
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

// Builds the same attributes that put_paint appends, as a string for the elements made with
// add_element; the two must change together or rectangles and paths are painted differently.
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
    // An empty path writes nothing.
    if (path.points.empty()) return;
    open_element();
    body_ += path.closed ? "<polygon points=\"" : "<polyline points=\"";
    bool first = true;
    for (const auto& p : path.points) {
        if (!first) body_ += ' ';
        first = false;
        put_int(p.x);
        body_ += ',';
        put_int(p.y);
    }
    body_ += '"';
    // Only a closed path is filled; an open polyline gets fill="none" even when path.fill is set.
    put_paint(path.stroke, path.closed && path.fill);
    body_ += "/>\n";
}

void SvgSurface::line_to(int x, int y) {
    // The start is read before move_to replaces the current point; each segment becomes its own
    // stroke-only line element.
    const Point from = current_point();
    move_to(x, y);
    open_element();
    body_ += "<line x1=\"";
    put_int(from.x);
    body_ += "\" y1=\"";
    put_int(from.y);
    body_ += "\" x2=\"";
    put_int(x);
    body_ += "\" y2=\"";
    put_int(y);
    body_ += '"';
    put_paint(true, false);
    body_ += "/>\n";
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

// Example: the box (1,1)-(4,6) gives sums 5 and 7 and sizes 3 and 5, written as cx 2.5, cy 3.5, rx
// 1.5, ry 2.5. A negative odd sum works too: -3/2 truncates to -1, and the nonzero remainder adds
// ".5", giving -1.5.
void SvgSurface::ellipse(int x1, int y1, int x2, int y2) {
    // Centre and radii in half pixels keep odd boxes exact.
    auto half = [this](int twice) {
        put_int(twice / 2);
        if (twice % 2) body_ += ".5";
    };
    open_element();
    body_ += "<ellipse cx=\"";
    half(x1 + x2);
    body_ += "\" cy=\"";
    half(y1 + y2);
    body_ += "\" rx=\"";
    half(std::abs(x2 - x1));
    body_ += "\" ry=\"";
    half(std::abs(y2 - y1));
    body_ += '"';
    put_paint(true, true);
    body_ += "/>\n";
}

void SvgSurface::text_out(int x, int y, std::string_view text) {
    if (text.empty()) return;
    const Font& f = font();
    // y is the top of the text cell, while SVG places text on its baseline, so the ascent is added
    // below.
    const int ascent = metrics().ascent();
    std::string turn;
    if (f.angle_tenths != 0) {
        // SVG turns clockwise with y downwards: the counter-clockwise angle changes sign.
        const int a = -f.angle_tenths;
        // Tenths become decimal degrees: angle_tenths 450 gives "-45", -125 gives "12.5", 5 gives
        // "-0.5". The turn is about (x, y), and the background rect gets the same turn so it stays
        // behind the text.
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
    // font-size is the em from qt_em_pixels, not the cell height that Font::height holds, so the
    // SVG text comes out as tall as the measured text.
    add_element("<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y + ascent) +
                "\" font-family=\"" + xml_escape(f.face) + "\" font-size=\"" +
                std::to_string(qt_em_pixels(f)) + "\"" + (f.bold ? " font-weight=\"bold\"" : "") +
                " fill=\"" + hex_colour(f.colour) + "\" xml:space=\"preserve\"" + turn + ">" +
                xml_escape(text) + "</text>");
}

int SvgSurface::text_width(std::string_view text) const {
    return metrics().horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}
int SvgSurface::text_height(std::string_view) const {
    return metrics().height();
}

void SvgSurface::begin_group(std::string_view name) {
    // An id is an XML name: letters, digits, '-', '_' and '.', starting with a letter; repeats
    // get a number so that every id stays unique.
    std::string id;
    // Example: "1 flow" becomes "1_flow", then "g_1_flow" because it starts with a digit; a second
    // group of that name gets "g_1_flow-2", the next "g_1_flow-3". used_ids_ is searched from its
    // start on each try.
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
    // An end_group without an open group writes nothing, so depth_ never goes below zero.
    if (depth_ == 0) return;
    --depth_;
    add_element("</g>");
}

std::string SvgSurface::header() const {
    const std::string w = std::to_string(width()), h = std::to_string(height());
    std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
        w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    if (!title_.empty()) doc += "  <title>" + xml_escape(title_) + "</title>\n";
    doc += "  <desc>Hydrales</desc>\n";
    return doc;
}

std::string SvgSurface::footer() const {
    std::string end;
    // Groups still open at the end are closed here, each at its own indentation.
    for (int d = depth_; d > 0; --d)
        end += std::string(static_cast<std::size_t>(d) * 2, ' ') + "</g>\n";
    end += "</svg>\n";
    return end;
}

// Copies the body, so drawing may go on after this call.
std::string SvgSurface::document() const {
    return header() + body_ + footer();
}

std::string SvgSurface::finish() {
    // The body of a large diagram runs to tens of megabytes: it becomes the document in place.
    body_.insert(0, header());
    body_ += footer();
    // body_ is left moved-from and depth_ at zero; the footer has already closed every open group.
    depth_ = 0;
    return std::move(body_);
}

}  // namespace hydrales
