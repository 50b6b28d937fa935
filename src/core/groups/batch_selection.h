#pragma once
// Picking analyses on a drawing: the positions each diagram records while drawing, and the
// region the user paints over them to group or label many analyses at once.
#include <cstdint>
#include <span>
#include <vector>

#include "core/diagrams/plot_surface.h"
#include "core/groups/grouping.h"

namespace hydrales {

/// Where a diagram drew one analysis in one sub-diagram.
struct PlottedPoint {
    std::int32_t x_px = 0, y_px = 0;        ///< overwritten by each drawing
    std::int32_t row = 0;                   ///< table row of the analysis
    std::int32_t label_x = 0, label_y = 0;  ///< label position in logical units, when moved
    char letter = ' ';  ///< 'C' cation triangle, 'A' anion triangle, 'B' diamond
    bool label_moved = false;
    bool drawn = false;  ///< the diagram recorded a position for this analysis in this drawing
};

/// One record per table row 1..10500 (index 0 unused) for one sub-diagram.
class PlottedPointArray {
  public:
    static constexpr int kSize = 10501;
    PlottedPointArray() : points_(kSize) {}
    /// The record of row i; rows outside 1..10500 are a programming error.
    PlottedPoint& operator[](int i) { return points_.at(static_cast<std::size_t>(i)); }
    const PlottedPoint& operator[](int i) const { return points_.at(static_cast<std::size_t>(i)); }
    /// Forgets the positions of the last drawing; labels the user moved are kept.
    void begin_drawing();
    /// Records where row i was drawn.
    void record(int i, int x_px, int y_px, char letter);

  private:
    std::vector<PlottedPoint> points_;
};

/// A painted region over a diagram: the dots are drawn in `SelectionColour`, which is then read
/// back from the surface, so that a surface that cannot hold the exact colour still matches.
class BatchSelection {
  public:
    /// The width of the painting pen, in logical units.
    static constexpr int kPenLogical = 20;

    /// Tells whether painting has started and no group was given since.
    bool active() const { return active_; }
    /// Switches batch mode on (the first dot) or off ("Ok" in the group window, the Piper
    /// window activated).
    void start() { active_ = true; }
    void stop() { active_ = false; }
    Rgb selection_colour() const { return colour_; }

    /// Paints a dot at (x, y) pixels with a round pen of `pen_px`, in copy mode, and reads the
    /// pixel back as the new selection colour. Switches batch mode on.
    void paint(PlotSurface& surface, int x_px, int y_px, int pen_px);

    /// Tells whether the pixel at (x, y) has the selection colour.
    bool covers(const PlotSurface& surface, int x_px, int y_px) const;

    /// The rows inside the selection: a row is inside when one of its recorded positions, tried
    /// in the order of the arrays given (Piper: anions, diamond, cations), has the colour.
    std::vector<int> rows_inside(const PlotSurface& surface,
                                 std::span<const PlottedPointArray* const> arrays) const;

  private:
    bool active_ = false;
    Rgb colour_{2, 1, 255};
};

/// "Ok" in batch mode: every row of `rows` whose current group is a listed group shown on the
/// diagram ("Affiche" set in `styles`) receives the group of style row `style_row`; analyses
/// without a group or with a hidden one keep theirs. Returns the number of analyses changed.
int assign_group_to_selection(GroupDocument& doc, const GroupStyleTable& styles,
                              std::span<const int> rows, int style_row);

/// "afficher" / "Effacer" for a set of analyses: the Piper caller adds (or removes) the
/// clicked sub-diagram's letter, the XY caller sets (or empties) the "XY" cell when the table
/// has that column, the Riverside caller changes nothing.
void set_labels(GroupDocument& doc, StyleWindow caller, std::span<const int> rows, char letter,
                bool show);
/// "TOUS les afficher" / "TOUS les effacer": the "Piper" column (Piper caller) or the "XY"
/// column (any other caller) of every analysis set to "CAL" / "oui" or emptied.
void set_all_labels(GroupDocument& doc, StyleWindow caller, bool show);

}  // namespace hydrales
