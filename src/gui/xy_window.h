#pragma once
// The XY window: any two columns of the table against each other, with the Durov, Chadha and
// isotope presets, the axis and reference-line grids, the regression and frequency panels, and
// the mouse tools (pan, label and legend moves, identification, painted batch selection).
#include <QString>

#include "core/diagrams/xy/xy_drawing.h"
#include "core/groups/batch_selection.h"
#include "gui/diagram_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace hydrales::gui {

class GroupStyleGrid;
class XyLinesPanel;

class XyWindow : public DiagramWindow {
    Q_OBJECT
  public:
    /// The mouse tools of the left button.
    enum class Tool { Pan, MoveLabel, MoveLegend, Paint };

    explicit XyWindow(MainWindow& main);

    /// The axis titles, chosen variables and grids the dataset stores (in the main state).
    XySettings& settings() const;
    /// The label records of the analyses (in the main state).
    LabelArray& labels() const;
    XyOptions& options() { return options_; }
    /// The colour mode of the groups and the label and legend sizes.
    QComboBox* colour_choice() const { return colour_mode_; }
    QSpinBox* label_size_box() const { return label_size_; }
    QSpinBox* legend_size_box() const { return legend_size_; }
    /// What the last screen drawing found (points, counters, notices).
    const XyDrawResult& last_result() const { return result_; }
    const XyFrequencies& frequencies() const { return frequencies_; }
    const XyRegression& regression() const { return regression_; }

    /// Refills the variable lists from the table, keeping the chosen items; the first time it
    /// chooses Ca against HCO3 without labels.
    void refresh_lists();
    /// Chooses a variable by its item text, as picking it in its list does.
    bool choose_item(XyAxis axis, const QString& item);
    /// "Zoom tout".
    void zoom_all();
    /// The "Durov" and "Chadah" commands.
    void show_durov();
    void show_chadha();
    /// An isotope preset (index of the preset list: 0 "autres" … 4 "SO4 / 18O").
    void choose_preset(int index);
    /// The unit choice (0 meq/L, 1 mg/L, 2 Fact. Conc.).
    void choose_unit(int index);
    /// "Y/n" (y_axis) and "X/n": the chosen Y (or X) against the rank of the analyses, the table
    /// sorted on that column.
    void plot_against_rank(bool y_axis);
    /// "Y/X": the previous variables again, the table back in the order of "n".
    void back_to_y_against_x();
    /// "Valider les choix" of the regression panel.
    void compute_regression();
    /// "Calcul" of the frequency panel (opens it).
    void compute_frequencies();
    /// The label reset tool: after the user agrees, every label goes back beside its symbol.
    void reset_labels();
    /// The "y = a.x + b" mode: dissolved solids against conductivity with the factor of the
    /// settings, or back to the meteoric water line.
    void set_linear(bool on);
    /// Chooses the tool of the left button.
    void set_tool(Tool tool) { tool_ = tool; }
    /// The table row of the point nearest to a logical position within the given squared
    /// distance, or 0.
    int nearest_point(int x_logical, int y_logical, long long max_squared) const;
    /// Right click away from a painted region: moves the table to the analysis and shows its
    /// note ("n : Nom Balance"). Returns the row, or 0 when no point is near.
    int identify(QPoint image_px);
    /// The rows whose symbol lies in the painted region.
    std::vector<int> painted_rows() const;
    /// Gives the painted analyses a group (style row), as "Ok" of the group window does in
    /// batch mode; returns the number changed.
    int assign_painted(int style_row);

    QComboBox* x_list() const { return x_list_; }
    QComboBox* y_list() const { return y_list_; }
    QComboBox* unit_list() const { return unit_; }
    QComboBox* preset_list() const { return preset_; }
    QComboBox* label_list() const { return label_; }
    QCheckBox* log_x_box() const { return log_x_; }
    QCheckBox* log_y_box() const { return log_y_; }
    QCheckBox* legend_box() const { return legend_; }
    QCheckBox* bisector_box() const { return bisector_; }
    QTableWidget* axis_grid() const { return axis_grid_; }
    QTableWidget* line_grid() const { return line_grid_; }
    XyLinesPanel* lines_panel() const { return lines_panel_; }
    /// The group style grid of the XY diagram and the help box of its columns.
    GroupStyleGrid* style_grid() const { return style_grid_; }
    QLabel* style_help() const { return style_help_; }
    /// Shows the line table again in its grid, the current line highlighted.
    void show_line_grid() { load_grids(); }
    /// Makes a line of the table (1–6) the current one.
    void set_current_line(int row);
    /// A click on the line grid: the colour cell opens the colour chooser, the "?" cell turns
    /// the line on or off; the diagram is drawn again.
    void line_cell_clicked(int grid_row, int column);
    /// Gives line `grid_row` (0..5) a colour and redraws.
    void set_line_colour(int grid_row, Rgb colour);
    QLabel* counter_label() const { return counter_; }
    QLabel* regression_label() const { return regression_text_; }
    QLabel* frequency_label() const { return frequency_text_; }
    QLabel* note_label() const { return note_; }

  protected:
    void render(PlotSurface& surface, DiagramScale& scale, RenderMode mode) override;
    void read_controls() override;
    void after_screen_render() override;
    void on_opened() override;
    bool image_pressed(QMouseEvent* event, QPoint image_px) override;

  private:
    void build_controls();
    void load_grids();
    void read_grids();
    void show_choices();
    bool sort_table_on(const std::string& item);
    void released(QMouseEvent* event);
    void moved(QMouseEvent* event);
    int logical(int px) const;

    XyOptions options_;
    XyDrawResult result_;
    XyFrequencies frequencies_;
    XyRegression regression_;
    XyAxisTable accepted_;
    BatchSelection batch_;
    Tool tool_ = Tool::Pan;
    int moving_label_ = 0;
    std::string previous_x_, previous_y_;
    bool painting_ = false;
    bool loading_ = false;

    QComboBox* x_list_ = nullptr;
    QComboBox* y_list_ = nullptr;
    QComboBox* unit_ = nullptr;
    QComboBox* preset_ = nullptr;
    QComboBox* label_ = nullptr;
    QComboBox* tool_list_ = nullptr;
    QComboBox* colour_mode_ = nullptr;
    QSpinBox* label_size_ = nullptr;
    QSpinBox* legend_size_ = nullptr;
    QCheckBox* log_x_ = nullptr;
    QCheckBox* log_y_ = nullptr;
    QCheckBox* abs_x_ = nullptr;
    QCheckBox* abs_y_ = nullptr;
    QCheckBox* title_on_ = nullptr;
    QLineEdit* title_ = nullptr;
    QCheckBox* legend_ = nullptr;
    QCheckBox* bisector_ = nullptr;
    QCheckBox* skip_missing_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QCheckBox* unit_labels_ = nullptr;
    QCheckBox* bars_ = nullptr;
    QCheckBox* joined_ = nullptr;
    QCheckBox* rings_ = nullptr;
    QCheckBox* linear_ = nullptr;
    QCheckBox* show_line_ = nullptr;
    QCheckBox* regression_title_ = nullptr;
    QCheckBox* all_groups_ = nullptr;
    QLineEdit* group_ = nullptr;
    QSpinBox* classes_ = nullptr;
    QCheckBox* cumulative_ = nullptr;
    QTableWidget* axis_grid_ = nullptr;
    QTableWidget* line_grid_ = nullptr;
    XyLinesPanel* lines_panel_ = nullptr;
    GroupStyleGrid* style_grid_ = nullptr;
    QLabel* style_help_ = nullptr;
    QLabel* counter_ = nullptr;
    QLabel* regression_text_ = nullptr;
    QLabel* frequency_text_ = nullptr;
    QLabel* note_ = nullptr;
};

/// The program's XY window, made on first use.
XyWindow& xy_window(MainWindow& main);

}  // namespace hydrales::gui
