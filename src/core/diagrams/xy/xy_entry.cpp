// The XY entry of the diagram registry: the two variables, the unit, the presets and the
// display options of a render, and the drawing of a dataset with them.
#include <stdexcept>

#include "core/chem/ion_table.h"
#include "core/diagrams/diagram_options.h"
#include "core/diagrams/xy/xy_drawing.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

using namespace diagram_options;

// One value per `--preset` choice; `None` means the variables come from `--x` and `--y`.
enum class Preset { None, Durov, Chadha, O18H2, O18Cl, ClO18, SO4O18 };

// The window's state as a render's options set it, the way a user would have chosen them:
// preset or variables, unit, then "Zoom tout" unless the preset's limits are wanted.
struct XyRenderState {
    // The render works on its own copy of the dataset, so prepared settings, limits and labels
    // stay local to it.
    Dataset doc;
    XyOptions options;
    std::vector<std::string> problems;
};

// Turns the render options into window state in the order a user would follow: unit and preset
// first, then display options, then the variables or the preset, the unit's conversions, the
// optional fit, and the optional regression.
XyRenderState prepare(const DiagramInput& in) {
    const DiagramOptionValues& v = in.options;
    XyRenderState st{in.dataset, {}, {}};
    XyOptions& o = st.options;
    XySettings& s = st.doc.xy;
    const AnalysisTable& t = st.doc.table;
    LabelArray& labels = st.doc.labels.xy;
    const IonTable ions;
    o.font = in.start.font_face;
    o.unit = pick<XyUnit>(v, "unit", XyUnit::MeqL,
                          {{"meq", XyUnit::MeqL}, {"mg", XyUnit::MgL}, {"fc", XyUnit::ConcFactor}},
                          "meq|mg|fc");
    const Preset preset = pick<Preset>(v, "preset", Preset::None,
                                       {{"durov", Preset::Durov},
                                        {"chadha", Preset::Chadha},
                                        {"18O-2H", Preset::O18H2},
                                        {"18O-Cl", Preset::O18Cl},
                                        {"Cl-18O", Preset::ClO18},
                                        {"SO4-18O", Preset::SO4O18}},
                                       "durov|chadha|18O-2H|18O-Cl|Cl-18O|SO4-18O");
    // Accepts both "libelle" and "libellé" for the same choice; without the option, labels show
    // the number.
    o.label = pick<XyLabelContent>(v, "labels", XyLabelContent::Numero,
                                   {{"rien", XyLabelContent::Rien},
                                    {"libelle", XyLabelContent::Libelle},
                                    {"libellé", XyLabelContent::Libelle},
                                    {"nom", XyLabelContent::Nom},
                                    {"n", XyLabelContent::Numero}},
                                   "rien|libelle|nom|n");
    o.colour_mode = colour_mode(v);
    o.legend = on_off(v, "legend", false);
    o.scales.log_x = on_off(v, "log-x", false);
    o.scales.log_y = on_off(v, "log-y", false);
    o.skip_missing = on_off(v, "skip-missing", false);
    // A dataset that names its own variables keeps them unless the render names others.
    const std::string x_item = xy_x_item(t, s), y_item = xy_y_item(t, s);
    // An explicit option, trimmed, wins; otherwise the dataset's current item is used, and
    // otherwise the fallback. An item the table has no column for throws with the option's name.
    auto choose = [&](XyAxis axis, const char* option, const std::string& current,
                      const char* fallback) {
        const auto it = v.find(option);
        const std::string item = it != v.end()      ? std::string(trim(it->second))
                                 : !current.empty() ? current
                                                    : std::string(fallback);
        if (!choose_xy_item(t, s, o, labels, axis, item))
            throw std::invalid_argument("--" + std::string(option) + ": the table has no column '" +
                                        item + "'");
    };
    switch (preset) {
        case Preset::Durov:
            apply_durov(t, s, o, labels);
            break;
        case Preset::Chadha:
            apply_chadha(t, s, o, labels);
            break;
        case Preset::O18H2:
            apply_isotope_preset(t, s, o, labels, XyIsotopePreset::O18H2);
            break;
        case Preset::O18Cl:
            apply_isotope_preset(t, s, o, labels, XyIsotopePreset::O18Cl);
            break;
        case Preset::ClO18:
            apply_isotope_preset(t, s, o, labels, XyIsotopePreset::ClO18);
            break;
        case Preset::SO4O18:
            apply_isotope_preset(t, s, o, labels, XyIsotopePreset::SO4O18);
            break;
        case Preset::None:
            choose(XyAxis::X, "x", x_item, "Ca");
            choose(XyAxis::Y, "y", y_item, "HCO3");
            break;
    }
    // This check runs after the preset has already been applied, so a conflicting render throws
    // rather than mixing the two.
    if (preset != Preset::None && (v.contains("x") || v.contains("y")))
        throw std::invalid_argument("--preset chooses both variables; leave out --x and --y");
    // The isotope presets draw without a main title.
    o.show_title = preset == Preset::None || preset == Preset::Durov || preset == Preset::Chadha;
    // Runs after the variables are final, since it is given the chosen items.
    choose_unit(o, o.unit, xy_x_item(t, s), xy_y_item(t, s));
    o.bisector = on_off(v, "bisector", false);
    // Fitting defaults to on only without a preset, so preset limits survive unless `--fit on` is
    // asked for.
    if (on_off(v, "fit", preset == Preset::None)) fit_xy(t, ions, s, o);
    // The regression is computed on the prepared settings, and its panel and title are switched on
    // so that `draw_title` shows it.
    if (on_off(v, "regression", false)) {
        run_regression(t, ions, s, o);
        o.regression.open = true;
        o.regression.title = true;
    }
    return st;
}

}  // namespace

DiagramEntry xy_diagram_entry() {
    DiagramEntry e;
    e.name = "xy";
    e.summary = "XY: any two columns, with the Durov, Chadha and isotope presets";
    e.options = {
        {"x", "COLUMN", "the X variable: a column header or n (default: the dataset's, else Ca)"},
        {"y", "COLUMN", "the Y variable (default: the dataset's, else HCO3)"},
        {"unit", "meq|mg|fc",
         "ions in meq/L, mg/L, or concentration factor / mmol/L (default meq)"},
        {"preset", "durov|chadha|18O-2H|18O-Cl|Cl-18O|SO4-18O",
         "both variables with their limits; 18O-2H draws the meteoric water line"},
        {"fit", "on|off", "limits fitted to the data (default on, off with a preset)"},
        {"log-x", "on|off", "logarithmic X axis (default off)"},
        {"log-y", "on|off", "logarithmic Y axis (default off)"},
        {"labels", "rien|libelle|nom|n",
         "label of the analyses marked in the XY column (default n)"},
        {"legend", "on|off", "the group legend at the window's place, lower right (default off)"},
        {"colour", "couleur|nb|gris|transparent", "colour mode of the groups (default couleur)"},
        {"bisector", "on|off", "the 1:1 line (default off)"},
        {"regression", "on|off",
         "least-squares line of all shown groups and its title (default off)"},
        {"skip-missing", "on|off", "leave out analyses with an empty X or Y cell (default off)"},
    };
    // Prepares a fresh state for each draw. A failed axis check throws, with all check messages
    // composed from the catalogue and joined by spaces.
    e.draw = [](const DiagramInput& in, PlotSurface& s, DiagramScale& scale, RenderMode mode) {
        XyRenderState st = prepare(in);
        const IonTable ions;
        const XyDrawInput input{st.doc.table,   ions,      st.doc.legend,
                                st.doc.colours, st.doc.xy, st.doc.labels.xy,
                                st.options};
        const XyDrawResult r = draw_xy(s, scale, mode, input);
        if (!r.drawn_axes) {
            std::string why;
            for (const auto& m : r.check.messages)
                why += m.compose([](int n) { return message_text(n); }) + " ";
            throw std::invalid_argument("the axis limits cannot be drawn: " + why);
        }
        // Notices are optional. When they are wanted, they are appended in order: axis check
        // messages, the drawing's notices, then the missing-value counter when it is not empty.
        if (!in.notices) return;
        for (const auto& m : r.check.messages)
            in.notices->push_back(m.compose([](int n) { return message_text(n); }));
        for (const auto& n : r.notices) in.notices->push_back(n);
        if (!r.missing_counter.empty()) in.notices->push_back(r.missing_counter);
    };
    // Gives the same positions as a drawing without drawing. The axes are checked on a copy, the
    // copy that passed replaces the settings, and the layout is built from it; the scale argument
    // is not used.
    e.points = [](const DiagramInput& in, const DiagramScale&) {
        XyRenderState st = prepare(in);
        const IonTable ions;
        XyAxisTable probe = st.doc.xy.axes;
        if (!check_axes(probe, st.options.scales, probe).draw)
            throw std::invalid_argument("the axis limits cannot be drawn");
        st.doc.xy.axes = probe;
        return xy_points(st.doc.table, xy_layout(st.doc.table, ions, st.doc.xy, st.options));
    };
    return e;
}

}  // namespace hydrales
