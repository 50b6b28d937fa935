#pragma once
// The Piper window: the Piper diagram (both triangles and the diamond, or one triangle, or the
// ternary triangle) of every analysis with its group's symbol, its settings panel, the group
// style grid, and the mouse tools: moving the drawing, the legend and the labels, finding the
// analysis under a right click and painting a batch selection.
#include <QString>
#include <optional>
#include <vector>

#include "core/diagrams/piper/piper_drawing.h"
#include "core/diagrams/piper/piper_tools.h"
#include "core/groups/batch_selection.h"
#include "gui/diagram_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace hydrales {
struct PiperSettings;
}

namespace hydrales::gui {

class GroupStyleGrid;
class TernaryPanel;

/// What the left button does on the drawing.
enum class PiperTool { MoveDrawing = 0, MoveLegend = 1, MoveLabels = 2, Batch = 3 };

class PiperWindow : public DiagramWindow {
    Q_OBJECT
  public:
    explicit PiperWindow(MainWindow& main);

    /// The options as the controls last gave them.
    const PiperOptions& options() const { return options_; }
    /// The geometry of the last screen drawing (what the mouse tools search).
    const PiperLayout& layout() const { return layout_; }
    /// The titles and style grid the dataset stores (held by the main window's state).
    PiperSettings& settings() const;
    /// What the last screen drawing told besides the picture (drawn symbols, a notice).
    int drawn_symbols() const { return drawn_symbols_; }

    /// Chooses the diagram as the choice box does: "Cations" takes message 348 as the cation
    /// title; "Ternaire" gives group 1 to every analysis without a group and the letters "CA"
    /// to every analysis when none has label letters (the dataset is then modified).
    void set_mode(PiperMode mode);
    /// The main window's "Piper" command: a ternary choice goes back to "Global", the ternary
    /// "sans échelle" is cleared, then the window opens.
    void open_piper();
    /// Shows the data file's name in the caption.
    void set_data_file(const QString& path);
    /// Shows the style grid from the settings (after a dataset was read).
    void load_style_grid();

    /// The mouse tool of the left button.
    PiperTool tool() const;
    void set_tool(PiperTool tool);
    /// The second label tool: after the question (message 752), every label goes back beside
    /// its point and the drawing is made again. Returns true when the user agreed.
    bool reset_labels();
    /// The right button at an image pixel: the nearest analysis is selected in the table,
    /// shown in the floating panel and highlighted (Global mode). Returns its pick.
    std::optional<PiperPick> pick_point(QPoint image_px);
    /// Paints the batch selection at an image pixel.
    void paint_selection(QPoint image_px);
    /// The analyses inside the painted batch selection (empty when none was painted).
    std::vector<int> selected_rows();
    /// Forgets the painted selection and draws again.
    void clear_selection();

    QComboBox* mode_choice() const { return mode_; }
    QComboBox* cation_grouping_choice() const { return cation_grouping_; }
    QComboBox* anion_grouping_choice() const { return anion_grouping_; }
    QComboBox* tool_choice() const { return tool_; }
    QComboBox* colour_choice() const { return colour_mode_; }
    QComboBox* label_choice() const { return label_; }
    QLineEdit* title_edit() const { return title_; }
    QLineEdit* cation_title_edit() const { return cation_title_; }
    QLineEdit* anion_title_edit() const { return anion_title_; }
    QCheckBox* legend_box() const { return legend_; }
    QCheckBox* circles_box() const { return circles_; }
    QLineEdit* tds_factor_edit() const { return tds_factor_; }
    QCheckBox* without_nitrate_box() const { return without_nitrate_; }
    QCheckBox* example_after_box() const { return example_after_; }
    GroupStyleGrid* style_grid() const { return grid_; }
    QLabel* style_help() const { return grid_help_; }
    QLabel* pick_panel() const { return pick_panel_; }
    /// Outlines an analysis (table row) in xor, erasing the previous outline (Global mode only).
    void outline_analysis(int row) { highlight(row); }
    /// The analysis outlined now (0: none).
    int outlined_row() const { return highlighted_row_; }
    /// The table-and-diagram button: this window on the left two thirds of the screen, the main
    /// window on the right third, enabled, so that moving in the table outlines the analysis.
    void side_by_side();
    /// The ternary panel, shown in the "Ternaire" mode.
    TernaryPanel* ternary_panel() const { return ternary_; }

  signals:
    /// The right button asks the group window for these analyses (one picked analysis, or the
    /// painted batch selection).
    void group_window_requested(std::vector<int> rows);

  protected:
    void render(PlotSurface& surface, DiagramScale& scale, RenderMode mode) override;
    void read_controls() override;
    void after_screen_render() override;
    void on_opened() override;
    bool image_pressed(QMouseEvent* event, QPoint image_px) override;

  private:
    void build_controls();
    void update_modified_title();
    void show_panel(const QString& text);
    void highlight(int row);
    void view_moved(QMouseEvent* event);
    void view_released(QMouseEvent* event);

    PiperOptions options_;
    PiperLayout layout_;
    int drawn_symbols_ = 0;
    std::vector<int> drawn_triangle_rows_;  ///< analyses the last screen drawing showed
    BatchSelection batch_;
    std::optional<PiperPick> label_pick_;
    int highlighted_row_ = 0;
    bool painting_ = false;

    TernaryPanel* ternary_ = nullptr;
    QComboBox* mode_ = nullptr;
    QComboBox* cation_grouping_ = nullptr;
    QComboBox* anion_grouping_ = nullptr;
    QComboBox* tool_ = nullptr;
    QComboBox* colour_mode_ = nullptr;
    QComboBox* label_ = nullptr;
    QCheckBox* first_title_ = nullptr;
    QCheckBox* second_title_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLineEdit* cation_title_ = nullptr;
    QLineEdit* anion_title_ = nullptr;
    QSpinBox* title_size_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QSpinBox* label_size_ = nullptr;
    QSpinBox* label_angle_ = nullptr;
    QCheckBox* transparent_ = nullptr;
    QCheckBox* label_colour_ = nullptr;
    QCheckBox* legend_ = nullptr;
    QSpinBox* legend_size_ = nullptr;
    QCheckBox* hide_axes_ = nullptr;
    QSpinBox* axis_name_size_ = nullptr;
    QSpinBox* scale_number_size_ = nullptr;
    QCheckBox* circles_ = nullptr;
    QLineEdit* tds_factor_ = nullptr;
    QSpinBox* circle_width_ = nullptr;
    QCheckBox* circle_group_colour_ = nullptr;
    QCheckBox* circle_area_ = nullptr;
    QCheckBox* without_nitrate_ = nullptr;
    QCheckBox* example_before_ = nullptr;
    QCheckBox* example_after_ = nullptr;
    QCheckBox* split_mid_lines_ = nullptr;
    GroupStyleGrid* grid_ = nullptr;
    QLabel* grid_help_ = nullptr;
    QLabel* pick_panel_ = nullptr;
};

/// The Piper window of a main window (made on first use).
PiperWindow& piper_window(MainWindow& main);

}  // namespace hydrales::gui
