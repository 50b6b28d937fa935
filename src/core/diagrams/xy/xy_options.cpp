#include "core/diagrams/xy/xy_options.h"

#include <algorithm>

#include "core/chem/constant_table.h"
#include "core/chem/ion_table.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "core/text/strings.h"

namespace hydrales {
namespace {

using C = XyAxisTable;

// Every limit change also resets kDebPas to "0", whatever it held before.
void set_limits(XyAxisTable& axes, XyAxis axis, const char* mini, const char* maxi,
                const char* pas) {
    axes.set_cell(axis, C::kMini, mini);
    axes.set_cell(axis, C::kMaxi, maxi);
    axes.set_cell(axis, C::kPas, pas);
    axes.set_cell(axis, C::kDebPas, "0");
}

// Gives -1 when the table's variable list lacks the item; otherwise the item's position, which is
// the index the settings store.
int item_index(const AnalysisTable& table, std::string_view item) {
    const auto items = xy_variable_items(table);
    const auto it = std::find(items.begin(), items.end(), item);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

struct IsotopeRow {
    XyIsotopePreset preset;
    const char *x_item, *x_title, *y_item, *y_title;
    const char *x_min, *x_max, *x_step, *y_min, *y_max, *y_step;
};

// One row per isotope preset, with its limits as the texts written into the axis table;
// XyIsotopePreset::Autres has no row, so choosing it only clears the options.
constexpr IsotopeRow kIsotopes[] = {
    {XyIsotopePreset::O18H2, "18O", "d18O% V-SMOW", "2H", "d2H% V-SMOW", "-15", "10", "5", "-100",
     "100", "20"},
    {XyIsotopePreset::O18Cl, "18O", "d18O% V-SMOW", "Cl", "Cl mg/L", "-15", "10", "5", "0", "1000",
     "200"},
    {XyIsotopePreset::ClO18, "Cl", "Cl mg/L", "18O", "d18O% V-SMOW", "0", "1000", "200", "-15",
     "10", "5"},
    {XyIsotopePreset::SO4O18, "SO4", "SO4 mg/L", "18O", "d18O% V-SMOW", "0", "1000", "200", "-15",
     "10", "5"},
};

void set_row6_active(XyLineTable& lines, bool on) {
    lines.set_cell(xy_line::kMeteoricRow, xy_line::kActive, on ? "x" : "");
}

}  // namespace

std::string xy_x_item(const AnalysisTable& table, const XySettings& s) {
    return xy_variable_item(table, s.x_index);
}
std::string xy_y_item(const AnalysisTable& table, const XySettings& s) {
    return xy_variable_item(table, s.y_index);
}

bool choose_xy_item(const AnalysisTable& table, XySettings& s, XyOptions& o, LabelArray& labels,
                    XyAxis axis, std::string_view item) {
    const int index = item_index(table, item);
    if (index < 0) return false;
    if (axis == XyAxis::X) {
        s.x_index = index;
        s.x_title = std::string(item);
        o.x_unit_label = unit_label_for_item(item, o.unit);
    } else {
        s.y_index = index;
        s.y_title = std::string(item);
        o.y_unit_label = unit_label_for_item(item, o.unit);
    }
    // The title is built from both current titles, so choosing X alone still refreshes it with the
    // Y title already set; while the frequency panel is open the title is left alone.
    if (!o.frequency.open) o.title = s.y_title + "=f(" + s.x_title + ")";
    if (!o.labels_loaded) labels.clear_moved();
    return true;
}

static void apply_square_preset(const AnalysisTable& table, XySettings& s, XyOptions& o,
                                LabelArray& labels, const char* x, const char* y) {
    // Return values are ignored: an item missing from the table leaves that axis on its former
    // variable, while the limits below are still set.
    choose_xy_item(table, s, o, labels, XyAxis::X, x);
    choose_xy_item(table, s, o, labels, XyAxis::Y, y);
    set_limits(s.axes, XyAxis::X, "0", "100", "10");
    set_limits(s.axes, XyAxis::Y, "0", "100", "10");
}

void apply_durov(const AnalysisTable& table, XySettings& s, XyOptions& o, LabelArray& labels) {
    apply_square_preset(table, s, o, labels, "Durov_X_SO4_HCO3", "Durov_Y_NaK_Ca");
}

void apply_chadha(const AnalysisTable& table, XySettings& s, XyOptions& o, LabelArray& labels) {
    apply_square_preset(table, s, o, labels, "Ca+Mg-Na-K", "HCO3+CO3-Cl-SO4");
}

void apply_isotope_preset(const AnalysisTable& table, XySettings& s, XyOptions& o,
                          LabelArray& labels, XyIsotopePreset preset) {
    o.meteoric_panel_open = false;
    o.bisector = false;
    o.show_title = false;
    set_row6_active(s.lines, false);
    // The preset must be stored before update_meteoric_row runs, since that call recomputes row 6
    // only under O18H2 or linear mode.
    o.preset = preset;
    for (const IsotopeRow& r : kIsotopes) {
        if (r.preset != preset) continue;
        choose_xy_item(table, s, o, labels, XyAxis::X, r.x_item);
        choose_xy_item(table, s, o, labels, XyAxis::Y, r.y_item);
        // Replaces the item texts that choose_xy_item put in the titles with the row's titles.
        s.x_title = r.x_title;
        s.y_title = r.y_title;
        set_limits(s.axes, XyAxis::X, r.x_min, r.x_max, r.x_step);
        set_limits(s.axes, XyAxis::Y, r.y_min, r.y_max, r.y_step);
    }
    if (preset == XyIsotopePreset::O18H2) {
        o.meteoric_panel_open = true;
        o.meteoric.show_line = true;
        set_row6_active(s.lines, true);
        s.lines.set_cell(xy_line::kMeteoricRow, xy_line::kText, o.meteoric.caption);
        update_meteoric_row(s.lines, s.axes, o);
    }
}

void choose_unit(XyOptions& o, XyUnit unit, std::string_view x_item, std::string_view y_item) {
    o.unit = unit;
    o.x_unit_label = unit_label_for_item(x_item, unit);
    o.y_unit_label = unit_label_for_item(y_item, unit);
}

bool update_meteoric_row(XyLineTable& lines, const XyAxisTable& axes, const XyOptions& o) {
    // With both conditions off, row 6 keeps its ends; A and B are read from their texts with
    // cell_number.
    if (o.preset != XyIsotopePreset::O18H2 && !o.linear_mode) return false;
    set_line_through_frame(lines, xy_line::kMeteoricRow, cell_number(o.meteoric.a),
                           cell_number(o.meteoric.b), axes);
    return true;
}

void set_linear_mode(XySettings& s, XyOptions& o, bool on, double tds_factor,
                     std::string_view x_item, std::string_view y_item) {
    o.linear_mode = on;
    o.meteoric.show_text = false;
    o.meteoric.show_line = true;
    if (on) {
        o.meteoric_panel_open = true;
        // Two decimals: a factor of 0.65 gives A "0.65", and with B "0" the caption has no " + B"
        // part, as in "Y = 0.65 x X".
        o.meteoric.a = format_decimals(tds_factor, 2);
        o.meteoric.b = "0";
        o.meteoric.caption = linear_equation_text(y_item, x_item, o.meteoric);
    } else {
        o.meteoric_panel_open = false;
        o.meteoric.a = "8";
        o.meteoric.b = "10";
        o.meteoric.caption = "droite météorique mondiale";
    }
    // Turning the mode off deactivates row 6 even under the 18O / 2H preset, although
    // update_meteoric_row still recomputes its ends there.
    set_row6_active(s.lines, on);
    s.lines.set_cell(xy_line::kMeteoricRow, xy_line::kText, o.meteoric.caption);
    update_meteoric_row(s.lines, s.axes, o);
}

void set_mouse_mode(XyOptions& o, XyMouseMode mode, bool on) {
    switch (mode) {
        case XyMouseMode::Segment:
            // Turning a mode off changes only its own flag; the other two stay as they are.
            o.segment.enabled = on;
            if (on) {
                o.lines_panel_open = true;
                o.place_line = o.place_texts = false;
            }
            break;
        case XyMouseMode::PlaceLine:
            o.place_line = on;
            if (on) o.segment.enabled = false;
            break;
        case XyMouseMode::PlaceTexts:
            o.place_texts = on;
            if (on) o.segment.enabled = false;
            break;
    }
}

void set_segment_point(XySettings& s, XyOptions& o, bool end, int x_logical, int y_logical) {
    XyMouseSegment& seg = o.segment;
    (end ? seg.x2 : seg.x1) = x_logical;
    (end ? seg.y2 : seg.y1) = y_logical;
    // The logical point is kept in the segment in every case, even when it then goes to the
    // current line instead.
    const int row = o.current_line;
    if (o.place_line) {
        // A current row outside 1…6 ends the call here without turning the segment on.
        if (row < 1 || row > 6) return;
        // Converts with the window's own scales, unlike segment_equation, which always reads with
        // the linear formula.
        const XyValue v = dataAtPosition(s.axes, o.scales, x_logical, y_logical);
        s.lines.set_cell(row, end ? xy_line::kX2 : xy_line::kX1, format_plain(v.x));
        s.lines.set_cell(row, end ? xy_line::kY2 : xy_line::kY1, format_plain(v.y));
        s.lines.set_cell(row, xy_line::kActive, "x");
        return;
    }
    set_mouse_mode(o, XyMouseMode::Segment, true);
}

bool set_caption_point(XySettings& s, XyOptions& o, int x_logical, int y_logical) {
    auto place_row = [&](int row) {
        s.lines.set_cell(row, xy_line::kXt, std::to_string(x_logical));
        s.lines.set_cell(row, xy_line::kYt, std::to_string(y_logical));
    };
    // The order decides: with text placing on and a valid current row, the segment and meteoric
    // captions stay untouched.
    if (o.place_texts && o.current_line >= 1 && o.current_line <= 6) {
        place_row(o.current_line);
    } else if (o.segment.enabled) {
        o.segment.caption_x = x_logical;
        o.segment.caption_y = y_logical;
    } else if (o.meteoric_panel_open && o.meteoric.show_text) {
        place_row(xy_line::kMeteoricRow);
    } else {
        return false;
    }
    return true;
}

XyRegression run_regression(const AnalysisTable& table, const IonTable& ions, XySettings& s,
                            XyOptions& o) {
    // A default XyRegression comes back and no option or row changes.
    if (table.analysis_count() <= 1) return {};
    const XyVariable x = xy_variable(table, ions, xy_x_item(table, s), o.abs_x);
    const XyVariable y = xy_variable(table, ions, xy_y_item(table, s), o.abs_y);
    const XyRegression r = regress_xy(table, s.styles, x, y, o.unit, o.regression.groups);
    o.regression.show_line = true;
    o.regression.drawn_title = regression_texts(r, x.item, y.item).title;
    constexpr int row = xy_line::kRegressionRow;
    // The caption is written even when the fit holds fewer than two analyses.
    s.lines.set_cell(row, xy_line::kText, o.regression.line_caption);
    // A line needs two analyses; fewer leave the row as it was.
    if (r.n >= 2) {
        set_line_through_frame(s.lines, row, r.slope, r.intercept, s.axes);
        s.lines.set_cell(row, xy_line::kActive, "x");
    }
    // The next Control + click places the caption of the regression line.
    o.current_line = row;
    // Turning text placing on also turns the mouse segment off through set_mouse_mode.
    set_mouse_mode(o, XyMouseMode::PlaceTexts, true);
    return r;
}

XyFrequencies run_frequencies(const AnalysisTable& table, const IonTable& ions, XySettings& s,
                              XyOptions& o) {
    // The class count is clamped before it divides the X maximum: a maximum of 40 with 8 classes
    // gives a step of 5, so X runs 0…40.
    o.frequency.classes = clamp_class_count(o.frequency.classes);
    set_limits(s.axes, XyAxis::Y, "0", "100", "10");
    s.axes.set_cell(XyAxis::X, C::kMini, "0");
    s.axes.set_number(XyAxis::X, C::kPas, s.axes.number(XyAxis::X, C::kMaxi) / o.frequency.classes);
    s.y_title = o.frequency.cumulative ? "Fréq. cumulée" : "Fréquence";
    const XyVariable x = xy_variable(table, ions, xy_x_item(table, s), o.abs_x);
    // Both the computed step and its cell text are passed on.
    return frequency_classes(table, x, o.unit, o.frequency.groups, o.frequency.classes,
                             s.axes.number(XyAxis::X, C::kPas), s.axes.cell(XyAxis::X, C::kPas),
                             o.frequency.cumulative);
}

}  // namespace hydrales
