// The Piper and ternary entries of the diagram registry: their command-line options and the
// drawing of a dataset with them.
#include <stdexcept>

#include "core/chem/ion_table.h"
#include "core/diagrams/diagram_options.h"
#include "core/diagrams/piper/piper_drawing.h"
#include "core/diagrams/piper/piper_mode.h"
#include "core/diagrams/ternary/ternary_definition.h"
#include "core/diagrams/ternary/ternary_drawing.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/cells.h"
#include "core/text/files.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

using namespace diagram_options;

// The nine options shared by both entries, built once on first call; both entries append them
// after their own options, so a name here and in an entry's own list would appear twice.
const std::vector<DiagramOptionSpec>& common_specs() {
    static const std::vector<DiagramOptionSpec> specs = {
        {"labels", "rien|libelle|nom|n|date", "label text of each point (default nom)"},
        {"colour", "couleur|nb|gris|transparent", "colour mode of the groups (default couleur)"},
        {"legend", "on|off", "the group legend (default on)"},
        {"circles", "on|off", "circles proportional to the \"TDS\" cell (default off)"},
        {"tds-factor", "K", "radius factor of the circles (default 10)"},
        {"area", "on|off", "circle area, not radius, proportional to TDS (default off)"},
        {"nitrate", "with|without", "nitrate in the anion sums (default with)"},
        {"example", "off|before|after", "the water-type example (default off)"},
        {"hide-axes", "on|off", "hide axis names and scale numbers (default off)"},
    };
    return specs;
}

// The window's settings as the render's options change them, then the drawing and what it has
// to tell: analyses left out of a sub-diagram, no water-type example for the groupings.
void draw_with(const DiagramInput& in, const Dataset& d, const PiperOptions& o, PlotSurface& s,
               DiagramScale& scale, RenderMode mode, const TernaryDefinition* ternary = nullptr,
               bool paint_zones = false) {
    // A default-built ion table serves this one drawing; the input below holds a reference to it
    // and to the settings copy, so neither may outlive this call.
    const IonTable ions;
    // A copy, so the legends of a definition and the title changes below leave the dataset's own
    // Piper settings untouched.
    PiperSettings settings = d.piper;
    if (ternary) apply_group_legends(*ternary, settings.styles);
    // True only when both groupings are the defaults (Ca-Mg and Cl-SO4); title_for_groupings gets
    // this flag with the stored title.
    const bool defaults =
        o.geometry.cations == CationGrouping::CaMg && o.geometry.anions == AnionGrouping::ClSO4;
    settings.title = title_for_groupings(settings.title, defaults);
    // Only the cation-only mode replaces the cation title, with catalogue message 348.
    if (o.geometry.mode == PiperMode::Cations) settings.cation_title = message_text(348);
    // Aggregate order matters: table, ions, legend, colours, settings, moved labels, options, font
    // face.
    PiperDrawInput input{d.table,  ions,      d.legend, d.colours,
                         settings, &d.labels, o,        in.start.font_face};
    input.ternary = ternary;
    input.paint_ternary_zones = paint_zones;
    const PiperDrawResult r = draw_piper(s, scale, mode, input);
    // Zone groups outside 0..30 are joined with ", ", so {"31", "40"} gives "(31, 40)" in the
    // notice.
    if (in.notices && !r.unusual_zone_groups.empty()) {
        std::string groups;
        for (const auto& g : r.unusual_zone_groups) groups += (groups.empty() ? "" : ", ") + g;
        in.notices->push_back("zones de groupe hors de 0 à 30 (" + groups +
                              ") peintes de la couleur du groupe 0");
    }
    // Without a notice list the counts and the drawing's notice are dropped.
    if (!in.notices) return;
    if (r.layout.zero_sum_count > 0)
        in.notices->push_back(std::to_string(r.layout.zero_sum_count) +
                              " analyse(s) sans cation ou sans anion (somme nulle) non placée(s)");
    if (r.layout.negative_count > 0)
        in.notices->push_back(std::to_string(r.layout.negative_count) +
                              " analyse(s) à valeur négative non placée(s)");
    if (!r.notice.empty()) in.notices->push_back(r.notice);
}

}  // namespace

// The options are read with Ternaire as the forced mode and the dataset is copied before
// prepare_ternary_mode changes it; without "ternary" the setup has no definition and no missing
// messages.
TernarySetup ternary_setup(const DiagramInput& in) {
    TernarySetup t{
        piper_options_from(in.options, PiperMode::Ternaire), in.dataset, std::nullopt, {}};
    prepare_ternary_mode(t.dataset.table);
    const auto it = in.options.find("ternary");
    if (it == in.options.end()) return t;
    // The definition is read on top of a base holding the options' legend position and size as
    // text.
    TernaryDefinition base;
    base.legend_x = std::to_string(t.options.legend_x);
    base.legend_y = std::to_string(t.options.legend_y);
    base.legend_size = std::to_string(t.options.legend_size);
    // A file error becomes std::invalid_argument prefixed with "--ternary: ", as the header
    // promises.
    try {
        t.definition = read_ternary_definition(it->second, base);
    } catch (const FileError& e) {
        throw std::invalid_argument(std::string("--ternary: ") + e.what());
    }
    // A quantity whose column the table lacks keeps the choice it replaces.
    const PiperOptions before = t.options;
    // Missing quantities are checked against the copied table before the options change.
    t.missing = missing_quantities(*t.definition, t.dataset.table);
    apply_to_piper_options(*t.definition, t.options);
    // For each of the three axes, a trimmed definition column the table does not have (find_column
    // below 0) gets back both the column choice and the axis name from --columns; e.g. a
    // definition naming "Sr" on axis 2 in a table without Sr keeps the --columns entry there.
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string& col = t.definition->axes[k].column;
        if (t.dataset.table.find_column(trim(col)) < 0) {
            t.options.geometry.ternary[k] = before.geometry.ternary[k];
            t.options.ternary_names[k] = before.ternary_names[k];
        }
    }
    // The missing messages reach the notices on every call, so a draw and a points request each
    // add them.
    if (in.notices)
        for (const auto& m : t.missing) in.notices->push_back(m);
    return t;
}

// Starts from the PiperOptions defaults; each option present overrides one field.
PiperOptions piper_options_from(const DiagramOptionValues& v, PiperMode default_mode) {
    PiperOptions o;
    PiperGeometryOptions& g = o.geometry;
    // In Ternaire mode the "mode" option is not read at all.
    if (default_mode == PiperMode::Ternaire) {
        g.mode = PiperMode::Ternaire;
    } else {
        g.mode = pick<PiperMode>(v, "mode", default_mode,
                                 {{"global", PiperMode::Global},
                                  {"cations", PiperMode::Cations},
                                  {"anions", PiperMode::Anions}},
                                 "global|cations|anions");
    }
    g.cations = pick<CationGrouping>(v, "cations", CationGrouping::CaMg,
                                     {{"ca-mg", CationGrouping::CaMg},
                                      {"nak-mg", CationGrouping::NaKMg},
                                      {"nak-ca", CationGrouping::NaKCa}},
                                     "ca-mg|nak-mg|nak-ca");
    g.anions = pick<AnionGrouping>(v, "anions", AnionGrouping::ClSO4,
                                   {{"cl-so4", AnionGrouping::ClSO4},
                                    {"cl-hco3", AnionGrouping::ClHCO3},
                                    {"so4-hco3", AnionGrouping::SO4HCO3}},
                                   "cl-so4|cl-hco3|so4-hco3");
    // Nitrate stays in the anion sums unless "without" is given.
    g.without_nitrate =
        pick<bool>(v, "nitrate", false, {{"with", false}, {"without", true}}, "with|without");
    // Both the plain and the accented spelling select Libellé.
    o.label = pick<LabelContent>(v, "labels", LabelContent::Nom,
                                 {{"rien", LabelContent::Rien},
                                  {"libelle", LabelContent::Libelle},
                                  {"libellé", LabelContent::Libelle},
                                  {"nom", LabelContent::Nom},
                                  {"n", LabelContent::Numero},
                                  {"date", LabelContent::Date}},
                                 "rien|libelle|nom|n|date");
    o.colour_mode = colour_mode(v);
    o.legend = on_off(v, "legend", true);
    o.circles = on_off(v, "circles", false);
    o.circle_area = on_off(v, "area", false);
    o.tds_factor = number(v, "tds-factor", 10);
    o.hide_axis_names = on_off(v, "hide-axes", false);
    // One three-way choice sets two flags; "off" leaves both false and they are never both true.
    const int example =
        pick<int>(v, "example", 0, {{"off", 0}, {"before", 1}, {"after", 2}}, "off|before|after");
    o.example_before = example == 1;
    o.example_after = example == 2;
    // "mirror", "unit", "columns" and "title" are read only for the ternary entry; the Piper entry
    // ignores them.
    if (g.mode == PiperMode::Ternaire) {
        g.mirror = on_off(v, "mirror", false);
        const TernaryUnit unit = pick<TernaryUnit>(
            v, "unit", TernaryUnit::MeqL,
            {{"mg", TernaryUnit::MgL}, {"meq", TernaryUnit::MeqL}, {"mmol", TernaryUnit::MmolL}},
            "mg|meq|mmol");
        // The default "Ca,Na,Mg" follows the same path as a given value: split on commas, exactly
        // three parts, each trimmed; "Ca, Na ,Mg" gives Ca, Na and Mg, while "Ca,Na" throws.
        const auto it = v.find("columns");
        const std::string cols = it == v.end() ? "Ca,Na,Mg" : it->second;
        const auto parts = split(cols, ',');
        if (parts.size() != 3)
            throw std::invalid_argument("--columns: three column names separated by commas ('" +
                                        cols + "')");
        // All three quantities share the one unit, and each axis is named after its column.
        for (std::size_t k = 0; k < 3; ++k) {
            g.ternary[k].column = std::string(trim(parts[k]));
            g.ternary[k].unit = unit;
            o.ternary_names[k] = g.ternary[k].column;
        }
        o.ternary_title = "Ternaire";
        const auto t = v.find("title");
        if (t != v.end()) o.ternary_title = t->second;
    }
    return o;
}

// Its own three options come first, then the common ones.
DiagramEntry piper_diagram_entry() {
    DiagramEntry e;
    e.name = "piper";
    e.summary = "Piper: cation and anion triangles and the diamond (or one triangle)";
    e.options = {
        {"mode", "global|cations|anions", "the whole diagram or one triangle (default global)"},
        {"cations", "ca-mg|nak-mg|nak-ca", "cation grouping (default ca-mg)"},
        {"anions", "cl-so4|cl-hco3|so4-hco3", "anion grouping (default cl-so4)"},
    };
    // Both calls return the same static vector, so the two iterators belong to one range.
    e.options.insert(e.options.end(), common_specs().begin(), common_specs().end());
    // The options are parsed again on each draw, with Global as the default mode.
    e.draw = [](const DiagramInput& in, PlotSurface& s, DiagramScale& scale, RenderMode mode) {
        draw_with(in, in.dataset, piper_options_from(in.options, PiperMode::Global), s, scale,
                  mode);
    };
    // The layout is recomputed from the table here, independently of any drawing.
    e.points = [](const DiagramInput& in, const DiagramScale& scale) {
        const IonTable ions;
        const PiperOptions o = piper_options_from(in.options, PiperMode::Global);
        return piper_points(in.dataset.table,
                            piper_layout(in.dataset.table, ions, scale, o.geometry), scale,
                            o.geometry.mode);
    };
    return e;
}

// Its six options precede the common ones; the "mode" option is not listed here.
DiagramEntry ternary_diagram_entry() {
    DiagramEntry e;
    e.name = "ternary";
    e.summary = "Ternary: one triangle of three table columns";
    e.options = {
        {"columns", "A,B,C", "the three columns: lower left, lower right, top (default Ca,Na,Mg)"},
        {"unit", "mg|meq|mmol", "unit the columns are read in (default meq)"},
        {"mirror", "on|off", "left/right mirror: the first two quantities swap (default off)"},
        {"title", "TEXT", "the title (default Ternaire)"},
        {"ternary", "FILE",
         "a ternary definition (*.ternaire.txt): its quantities, lines, zones "
         "and legends replace --columns, --unit, --mirror and --title"},
        {"zones", "on|off",
         "paint the zones of the definition in their groups' colours (default off)"},
    };
    e.options.insert(e.options.end(), common_specs().begin(), common_specs().end());
    // The window gives ungrouped analyses group 1 and "CA" labels when it enters this mode;
    // the render works on its own copy of the document, so the file is never changed.
    e.draw = [](const DiagramInput& in, PlotSurface& s, DiagramScale& scale, RenderMode mode) {
        // The setup, and the reading of any definition file, is redone on every draw.
        TernarySetup t = ternary_setup(in);
        // The presence of "zones" is tested, not its value, so even "--zones off" without a
        // definition throws.
        if (!t.definition && in.options.count("zones"))
            throw std::invalid_argument("--zones needs a definition (--ternary FILE)");
        // The pointer into the optional stays valid while t lives, which covers the whole drawing
        // call.
        draw_with(in, t.dataset, t.options, s, scale, mode, t.definition ? &*t.definition : nullptr,
                  on_off(in.options, "zones", false));
    };
    e.points = [](const DiagramInput& in, const DiagramScale& scale) {
        const IonTable ions;
        // The points see the same copied, prepared table and ternary choice as the drawing.
        const TernarySetup t = ternary_setup(in);
        return piper_points(t.dataset.table,
                            piper_layout(t.dataset.table, ions, scale, t.options.geometry), scale,
                            t.options.geometry.mode);
    };
    return e;
}

}  // namespace hydrales
