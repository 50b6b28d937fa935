#pragma once
// The diagrams the command line and the picture export can draw, by name: each diagram family
// adds one entry with its drawing and the list of the points it plots.
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/diagrams/diagram_scale.h"
#include "core/diagrams/plot_surface.h"
#include "core/diagrams/render_start.h"
#include "core/exchange/dataset.h"

namespace hydrales {

/// The values of a diagram's own options, by option name (without the leading "--").
using DiagramOptionValues = std::map<std::string, std::string, std::less<>>;

/// An option a diagram takes on the command line as "--name VALUE".
struct DiagramOptionSpec {
    std::string name;   ///< without the leading "--"
    std::string value;  ///< what the value is, e.g. "global|cations|anions"
    std::string help;   ///< one line
};

/// What a diagram is drawn from: the document (table, legend, group colours, diagram settings),
/// the options of the render's start and the diagram's own options. A diagram throws
/// std::invalid_argument with a message for an option value it cannot take.
struct DiagramInput {
    const Dataset& dataset;
    RenderStartOptions start;  ///< the font face chosen for the diagrams
    DiagramOptionValues options{};
    /// Where a diagram puts what it tells the user besides the picture (analyses left out, no
    /// example for these groupings); nothing is kept when null.
    std::vector<std::string>* notices = nullptr;
};

/// One plotted analysis on one sub-diagram, in logical units.
struct PlottedPointRow {
    int row = 0;        ///< table row of the analysis
    std::string name;   ///< its "Nom"
    std::string group;  ///< its "Groupe" cell, trimmed
    std::string part;   ///< "cations", "anions", "diamond", "triangle" or an axis name
    double x_logical = 0;
    double y_logical = 0;
};

/// Draws a whole diagram of the input onto a surface in a render mode (the common start
/// included); an IntegerSettingError ends it.
using DrawDiagramFn =
    std::function<void(const DiagramInput&, PlotSurface&, DiagramScale&, RenderMode)>;
/// Lists the points a diagram plots for a drawing of the given size.
using ListPointsFn =
    std::function<std::vector<PlottedPointRow>(const DiagramInput&, const DiagramScale&)>;

/// A diagram that can be rendered by name.
struct DiagramEntry {
    std::string name;     ///< piper, ternary, schoeller, stiff, stabler, xy, riverside, wilcox,
                          ///< korjinski, titration
    std::string summary;  ///< one line for `render --list`
    DrawDiagramFn draw;
    ListPointsFn points;
    int default_width_px = 1502;  ///< picture size at 100 % for a square diagram
    int default_height_px = 1502;
    std::vector<DiagramOptionSpec> options{};  ///< the diagram's own command-line options
    /// The picture size in pixels (width, height) the diagram's options ask for when no size is
    /// given, for diagrams whose proportions follow an option; the default size when empty.
    std::function<std::pair<int, int>(const DiagramOptionValues&)> size_for_options{};
};

/// Diagrams by name.
class DiagramRegistry {
  public:
    /// Adds a diagram, replacing one of the same name.
    void add(DiagramEntry entry);
    /// The diagram of that name, or nullptr.
    const DiagramEntry* find(std::string_view name) const;
    /// Names in the order added.
    std::vector<std::string> names() const;
    const std::vector<DiagramEntry>& entries() const { return entries_; }

  private:
    std::vector<DiagramEntry> entries_;
};

/// The program's registry, holding every diagram family built in.
DiagramRegistry& diagram_registry();

/// Writes the plotted points as a tab-separated table: the header line
/// "row, name, group, part, x, y" (tabs between), then one line per point, x and y with two
/// decimals and '.'.
void write_points_table(std::ostream& out, const std::vector<PlottedPointRow>& points);

}  // namespace hydrales
