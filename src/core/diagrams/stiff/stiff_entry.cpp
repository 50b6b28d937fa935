// The Stiff and Stabler entries of the diagram registry: their command-line options and the
// drawing of a dataset with them.
#include <charconv>
#include <optional>
#include <stdexcept>

#include "core/chem/ion_table.h"
#include "core/diagrams/diagram_options.h"
#include "core/diagrams/recording_surface.h"
#include "core/diagrams/stiff/stabler_drawing.h"
#include "core/diagrams/stiff/stiff_drawing.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

// The default page height in pixels; the width follows from page_size for the chosen format.
constexpr int kBasePx = 1502;

using namespace diagram_options;

// Returns the option's text when the option is present, even an empty one, and the fallback only
// when it is absent.
std::string text(const DiagramOptionValues& v, std::string_view name, std::string fallback) {
    const auto it = v.find(name);
    return it == v.end() ? fallback : it->second;
}

// A setter's refusal is the user's bad value: the message says what was kept.
void accept(const std::string& refusal) {
    // An empty refusal means the value was accepted; any other text aborts building the options
    // with invalid_argument.
    if (!refusal.empty()) throw std::invalid_argument(refusal);
}

PageFormat format_of(const DiagramOptionValues& v) {
    // Both the plain and the accented spellings of "carré" give the square format.
    return pick<PageFormat>(
        v, "format", PageFormat::A4,
        {{"a4", PageFormat::A4}, {"carre", PageFormat::Square}, {"carré", PageFormat::Square}},
        "a4|carre");
}

std::pair<int, int> size_of(const DiagramOptionValues& v) {
    const PageSizePx p = page_size(format_of(v), kBasePx);
    return {p.width, p.height};
}

WaterLabel label_of(const DiagramOptionValues& v) {
    // Accented and unaccented spellings map to the same label; the help string lists only the
    // plain ones.
    return pick<WaterLabel>(v, "labels", WaterLabel::Name,
                            {{"rien", WaterLabel::Nothing},
                             {"libelle", WaterLabel::Label},
                             {"libellé", WaterLabel::Label},
                             {"nom", WaterLabel::Name},
                             {"n", WaterLabel::Number},
                             {"date", WaterLabel::Date}},
                            "rien|libelle|nom|n|date");
}

TitleAlign align_of(const DiagramOptionValues& v) {
    return pick<TitleAlign>(v, "align", TitleAlign::Right,
                            {{"droite", TitleAlign::Right},
                             {"centre", TitleAlign::Centre},
                             {"centré", TitleAlign::Centre},
                             {"gauche", TitleAlign::Left}},
                            "droite|centre|gauche");
}

// Built once and shared: each entry copies these common options into its own list and appends its
// own options after them.
const std::vector<DiagramOptionSpec>& page_specs() {
    static const std::vector<DiagramOptionSpec> specs = {
        {"format", "a4|carre", "page proportions (default a4: 1062 x 1502 pixels)"},
        {"labels", "rien|libelle|nom|n|date", "name written for each water (default nom)"},
        {"title", "on|off", "the title above the block"},
        {"align", "droite|centre|gauche", "title alignment (default droite)"},
        {"caption", "on|off", "the diagram's name above the block (default on)"},
    };
    return specs;
}

StiffOptions stiff_options_from(const DiagramOptionValues& v) {
    StiffOptions o;
    o.format = format_of(v);
    // max and step go to set_scale together, and a refusal throws through accept.
    accept(o.set_scale(number(v, "max", o.max_meq), number(v, "step", o.step_meq)));
    accept(o.set_spacing(integer(v, "spacing", o.spacing)));
    o.label = label_of(v);
    o.colour_mode = pick<StiffColourMode>(v, "colour", StiffColourMode::Colour,
                                          {{"couleur", StiffColourMode::Colour},
                                           {"nb", StiffColourMode::BlackAndWhite},
                                           {"gris", StiffColourMode::Grey},
                                           {"groupe", StiffColourMode::GroupColour}},
                                          "couleur|nb|gris|groupe");
    o.transparent = on_off(v, "transparent", o.transparent);
    // Applied after "transparent", so turning polygons-only on overrides it through its setter;
    // off leaves the options untouched.
    if (on_off(v, "polygons-only", false)) o.set_polygons_only(true);
    o.compact = on_off(v, "compact", o.compact);
    o.first_column_max = integer(v, "first-column", o.first_column_max);
    o.title_on = on_off(v, "title", o.title_on);
    o.title_align = align_of(v);
    o.stiff_caption = on_off(v, "caption", o.stiff_caption);
    return o;
}

// The graph paper asked for, or nothing for the diagram itself.
std::optional<GraphPaperOptions> paper_from(const DiagramOptionValues& v) {
    // −1 means no paper. The other values are cast straight to GraphPaper, so their order must
    // match that enum.
    const int kind = pick<int>(
        v, "paper", -1,
        {{"off", -1}, {"axono-h", 0}, {"axono-v", 1}, {"90-135", 2}, {"90-120-150", 3}, {"mm", 4}},
        "off|axono-h|axono-v|90-135|90-120-150|mm");
    if (kind < 0) return std::nullopt;
    GraphPaperOptions g;
    g.kind = static_cast<GraphPaper>(kind);
    g.spacing = integer(v, "paper-spacing", g.spacing);
    return g;
}

StablerOptions stabler_options_from(const DiagramOptionValues& v) {
    StablerOptions o;
    o.format = format_of(v);
    // A refused height throws; see set_element_height's rule of at least 1.
    accept(o.set_element_height(integer(v, "height", o.element_height)));
    o.label = label_of(v);
    o.title_on = on_off(v, "title", o.title_on);
    o.title = text(v, "title-text", o.title);
    o.title_align = align_of(v);
    o.caption = on_off(v, "caption", o.caption);
    o.names_outside = on_off(v, "outside", o.names_outside);
    // The alkalinity column name is trimmed; its caption is kept as typed.
    o.alkalinity_column = std::string(trim(text(v, "alkalinity", o.alkalinity_column)));
    o.alkalinity_caption = text(v, "alkalinity-caption", o.alkalinity_caption);
    return o;
}

// Notices are optional and dropped when the input carries no list.
void notify(const DiagramInput& in, std::string text) {
    if (in.notices) in.notices->push_back(std::move(text));
}

}  // namespace

DiagramEntry stiff_diagram_entry() {
    DiagramEntry e;
    e.name = "stiff";
    e.summary = "Stiff: one polygon per water of the \"Stiff\" column (positions 1 to 40)";
    e.default_width_px = page_size(PageFormat::A4, kBasePx).width;
    e.default_height_px = kBasePx;
    e.options = page_specs();
    e.options.insert(
        e.options.end(),
        {
            {"max", "MEQ", "meq/L at the frame's edge (default 3)"},
            {"step", "MEQ", "step of the scale lines (default 0.5)"},
            {"spacing", "N", "distance between two polygons, logical units (default 100)"},
            {"colour", "couleur|nb|gris|groupe", "colour mode (default couleur)"},
            {"transparent", "on|off", "polygons in mask mode, no white backgrounds (default on)"},
            {"polygons-only", "on|off", "only the polygons (turns transparent off; default off)"},
            {"compact", "on|off", "all polygons superimposed in one frame (default off)"},
            {"first-column", "N", "compact: most waters in one frame (default 12)"},
            {"paper", "off|axono-h|axono-v|90-135|90-120-150|mm", "draw a graph paper instead"},
            {"paper-spacing", "N", "graph-paper spacing, logical units (default 25)"},
        });
    e.size_for_options = size_of;
    // A requested graph paper replaces the diagram. The scale is set to the surface's size first,
    // and the paper is checked against its width before drawing.
    e.draw = [](const DiagramInput& in, PlotSurface& s, DiagramScale& scale, RenderMode mode) {
        if (const auto paper = paper_from(in.options)) {
            scale.set(s.width(), s.height());
            accept(check_graph_paper(*paper, s.width()));
            // A truncated ruling is reported with the line limit, not as an error.
            if (draw_graph_paper(s, scale, mode, *paper, in.start.font_face).truncated)
                notify(in, "quadrillage limité à " + std::to_string(kMaxDiagramLines) + " lignes");
            return;
        }
        // Each call builds its own IonTable and options from the input.
        const IonTable ions;
        const StiffOptions o = stiff_options_from(in.options);
        const StiffLayout L =
            draw_stiff(s, scale, mode,
                       {in.dataset.table, ions, in.dataset.legend, in.dataset.colours,
                        in.dataset.stiff, o, in.start.font_face});
        // Message 819 is raised when the layout says no analysis is selected.
        if (L.nothing_selected) notify(in, message_text(819));
    };
    e.points = [](const DiagramInput& in, const DiagramScale& scale) {
        // A graph paper has no plotted points.
        if (paper_from(in.options)) return std::vector<PlottedPointRow>{};
        const IonTable ions;
        const StiffOptions o = stiff_options_from(in.options);
        // The layout is rebuilt without drawing, with the page height taken from the given scale.
        return stiff_points(in.dataset.table,
                            stiff_layout(in.dataset.table, ions, in.dataset.legend, o,
                                         page_height_logical(scale, o.format)));
    };
    return e;
}

DiagramEntry stabler_diagram_entry() {
    DiagramEntry e;
    e.name = "stabler";
    e.summary = "Stabler: cation and anion percentage bars of the waters of the \"Stiff\" column";
    e.default_width_px = page_size(PageFormat::A4, kBasePx).width;
    e.default_height_px = kBasePx;
    e.options = page_specs();
    e.options.insert(
        e.options.end(),
        {
            {"height", "N", "height of one water's element, logical units (default 100)"},
            {"title-text", "TEXT", "the title (default Lieu)"},
            {"outside", "on|off", "ion names outside the bars (default on)"},
            {"alkalinity", "COLUMN", "the alkalinity column (default HCO3)"},
            {"alkalinity-caption", "TEXT", "its name on the bars (default Alcalinité)"},
        });
    e.size_for_options = size_of;
    e.draw = [](const DiagramInput& in, PlotSurface& s, DiagramScale& scale, RenderMode mode) {
        const IonTable ions;
        const StablerOptions o = stabler_options_from(in.options);
        const StablerLayout L =
            draw_stabler(s, scale, mode, {in.dataset.table, ions, o, in.start.font_face});
        // The Stabler diagram reports the same case with message 816.
        if (L.nothing_selected) notify(in, message_text(816));
    };
    e.points = [](const DiagramInput& in, const DiagramScale& scale) {
        const IonTable ions;
        const StablerOptions o = stabler_options_from(in.options);
        // stabler_layout_on is given a NullSurface of the scale's size instead of a real surface,
        // so the layout is computed without drawing.
        NullSurface measure(scale.width(), scale.height());
        return stabler_points(
            in.dataset.table,
            stabler_layout_on(measure, scale, {in.dataset.table, ions, o, in.start.font_face}));
    };
    return e;
}

}  // namespace hydrales
