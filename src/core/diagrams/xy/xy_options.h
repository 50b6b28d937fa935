#pragma once
// The settings of the XY window that the dataset file does not keep (display options, the
// panels of the reference lines, regression and frequencies) and the presets that choose the
// two variables with their limits: Durov, Chadha and the isotope plots.
#include <string>

#include "core/diagrams/diagram_settings.h"
#include "core/diagrams/xy/xy_axes.h"
#include "core/diagrams/xy/xy_axes_drawing.h"
#include "core/diagrams/xy/xy_lines.h"
#include "core/diagrams/xy/xy_regression.h"
#include "core/diagrams/xy/xy_values.h"
#include "core/groups/colour_mode.h"

namespace hydrales {

class AnalysisTable;

/// What each point's label shows ("afficher").
enum class XyLabelContent { Rien, Libelle, Nom, Numero };

/// The isotope presets; `Autres` is the plain diagram.
enum class XyIsotopePreset { Autres, O18H2, O18Cl, ClO18, SO4O18 };

/// The regression panel.
struct XyRegressionPanel {
    bool open = false;
    XyGroupChoice groups;
    bool title = false;  ///< "Titre": the regression title on the diagram
    std::string title_text = "droite de régression";
    bool show_line = false;  ///< "Afficher la droite"
    std::string line_caption = "y = a . x + b";
    std::string drawn_title;  ///< the title made by the last regression
};

/// The frequency panel.
struct XyFrequencyPanel {
    bool open = false;
    int classes = 8;
    bool cumulative = true;
    int sides = 4;
    int size = 6;  ///< logical units
    Rgb fill{0, 255, 255};
    Rgb border{0, 0, 128};
    XyGroupChoice groups;
};

/// The display settings of the XY window, with its defaults. Sizes are logical units.
struct XyOptions {
    XyUnit unit = XyUnit::MeqL;
    bool show_title = true;
    std::string title = "Diagramme binaire";
    int title_size = 42;
    bool bold = false;
    XyLabelContent label = XyLabelContent::Numero;
    int label_size = 25;
    int label_angle = 0;  ///< degrees
    bool labels_in_font_colour = true;
    Rgb font_colour{0, 0, 128};
    Rgb axis_title_colour{0, 0, 128};
    bool legend = false;
    int legend_x = 730, legend_y = 730, legend_size = 25;
    bool legend_group_colour = true;
    bool unit_labels = true;
    std::string x_unit_label = "(meq/L)";
    std::string y_unit_label = "(meq/L)";
    int axis_pen_width = 1;  ///< pixels
    XyAxisColours colours;
    XyAxisScales scales;
    bool abs_x = false, abs_y = false;
    bool skip_missing = false;  ///< "Eviter les données manquantes"
    ColourMode colour_mode = ColourMode::Colour;
    bool bars = false;   ///< "Histogramme"
    bool lines = false;  ///< "Lignes": analyses joined in table order
    int line_width = 2;
    bool rings = false;  ///< "Ronds"
    std::string font = "ARIAL";

    XyIsotopePreset preset = XyIsotopePreset::Autres;
    bool linear_mode = false;  ///< "y = a.x + b": row 6 is the line TDS = f × conductivity
    bool bisector = false;     ///< "bissectrice": the 1:1 line
    bool lines_panel_open = false;
    /// The current row of the line table (1–6, 0 none): the mouse places its ends and caption.
    int current_line = 0;
    bool place_line = false;   ///< "Positionner la ligne courante"
    bool place_texts = false;  ///< "Positionnement des textes"
    bool meteoric_panel_open = false;
    XyMeteoricLine meteoric;
    XyMouseSegment segment;
    XyRegressionPanel regression;
    XyFrequencyPanel frequency;
    bool labels_loaded = false;  ///< label positions came from the dataset file
};

/// The list items of the two axes.
std::string xy_x_item(const AnalysisTable& table, const XySettings& s);
std::string xy_y_item(const AnalysisTable& table, const XySettings& s);

/// Chooses an item of an axis by its text: the list index, the axis title and the diagram
/// title ("Y =f(X)", unless the frequency panel is open); clears the moved labels unless they
/// were loaded from the file. Returns false (nothing changes) when the table lists no such item.
bool choose_xy_item(const AnalysisTable& table, XySettings& s, XyOptions& o, LabelArray& labels,
                    XyAxis axis, std::string_view item);

/// The "Durov" and "Chadah" commands: the two coordinate columns of the compute pass on axes
/// 0…100 step 10.
void apply_durov(const AnalysisTable& table, XySettings& s, XyOptions& o, LabelArray& labels);
void apply_chadha(const AnalysisTable& table, XySettings& s, XyOptions& o, LabelArray& labels);

/// An isotope preset: the variables, their titles and limits; "18O / 2H" also opens the
/// meteoric-line panel and activates row 6, every preset first closes it, unchecks the 1:1
/// line and the title and deactivates row 6.
void apply_isotope_preset(const AnalysisTable& table, XySettings& s, XyOptions& o,
                          LabelArray& labels, XyIsotopePreset preset);

/// The unit choice: both unit labels follow the mode's kind of unit.
void choose_unit(XyOptions& o, XyUnit unit, std::string_view x_item, std::string_view y_item);

/// Recomputes row 6 from A and B when the "18O / 2H" preset or the "y = a.x + b" mode is on;
/// returns whether it did.
bool update_meteoric_row(XyLineTable& lines, const XyAxisTable& axes, const XyOptions& o);

/// The "y = a.x + b" mode on or off: A from the TDS/conductivity factor (`tds_factor`), B 0,
/// row 6 active with the equation caption; off restores the meteoric line.
void set_linear_mode(XySettings& s, XyOptions& o, bool on, double tds_factor,
                     std::string_view x_item, std::string_view y_item);

/// The three mouse modes of the line tools: the mouse segment excludes the two placings of the
/// current line (turning it on turns them off, and turning either of them on turns it off).
enum class XyMouseMode { Segment, PlaceLine, PlaceTexts };
void set_mouse_mode(XyOptions& o, XyMouseMode mode, bool on);

/// Shift + click (`end` for the right button): the segment start or end at a logical position;
/// with "Positionner la ligne courante" the same point in data units becomes the start or end
/// of the current line, which is then drawn. Without it a click turns the mouse segment on.
void set_segment_point(XySettings& s, XyOptions& o, bool end, int x_logical, int y_logical);

/// Control + click: a caption position (logical units), for the first that applies of the
/// current line ("Positionnement des textes"), the mouse segment, and the meteoric line when its
/// panel is open with "Texte" on. Returns false when none applies.
bool set_caption_point(XySettings& s, XyOptions& o, int x_logical, int y_logical);

/// The regression of the panel's groups: shows the line (row 5 active, its caption and ends
/// inside the frame) and sets the title drawn on the diagram. Nothing happens when the table
/// holds at most one analysis (the result then has n = 0).
XyRegression run_regression(const AnalysisTable& table, const IonTable& ions, XySettings& s,
                            XyOptions& o);

/// "Calcul" of the frequency panel: Y limits 0…100 step 10, X from 0 with a step of
/// maxi / classes, the Y title, then the classes of the X variable.
XyFrequencies run_frequencies(const AnalysisTable& table, const IonTable& ions, XySettings& s,
                              XyOptions& o);

}  // namespace hydrales
