#pragma once
// The Schoeller-Berkaloff window: the diagram of up to 25 waters chosen through the "Schoeller"
// column, its scale, title, label and colour controls, and the line-style grid of its waters.
#include <QString>

#include "core/diagrams/schoeller/schoeller_layout.h"
#include "gui/diagram_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTableWidget;

namespace hydrales {
struct SchoellerSettings;
}

namespace hydrales::gui {

class SchoellerWindow : public DiagramWindow {
    Q_OBJECT
  public:
    explicit SchoellerWindow(MainWindow& main);

    /// The options as the controls last gave them.
    const SchoellerOptions& options() const { return options_; }
    /// The geometry of the last drawing (what a press on the drawing picks from).
    const SchoellerLayout& layout() const { return layout_; }
    /// The title, line styles and slots the dataset stores (held by the main window's state).
    SchoellerSettings& settings() const;

    /// Reads "Max." and "Min.": an impossible scale (a minimum not above zero, a maximum not
    /// above the minimum, a text that is no number) is refused with a message and the fields
    /// go back to the previous values. Returns true when the scale was taken.
    bool apply_scale();
    /// Shows the data file's name in the caption.
    void set_data_file(const QString& path);
    /// Shows the title and the style grid from the settings (after a dataset was read).
    void load_style_grid();
    /// The slot outlined on the drawing after a press (0: none).
    int picked_slot() const { return picked_slot_; }
    /// Selects the water of a slot as a press on it would: shows it in the floating panel and
    /// outlines it; choosing it again removes the outline.
    void pick_slot(int slot);
    /// Copies the selected style cell into every row below after the user agrees (F9).
    void fill_down_style_cell();

    QLineEdit* max_edit() const { return max_; }
    QLineEdit* min_edit() const { return min_; }
    QLineEdit* read_max_edit() const { return read_max_; }
    QLineEdit* read_min_edit() const { return read_min_; }
    QLineEdit* title_edit() const { return title_; }
    QCheckBox* title_box() const { return title_on_; }
    QCheckBox* second_title_box() const { return second_title_; }
    QSpinBox* label_size_box() const { return label_size_; }
    QCheckBox* bold_box() const { return bold_; }
    QComboBox* label_choice() const { return label_; }
    QComboBox* colour_choice() const { return colour_mode_; }
    QCheckBox* dashes_box() const { return dashes_; }
    QLineEdit* spacing_edit() const { return spacing_; }
    QCheckBox* empty_cell_box() const { return empty_on_; }
    QLineEdit* empty_cell_edit() const { return empty_value_; }
    QTableWidget* style_grid() const { return grid_; }
    QListWidget* style_panel() const { return style_panel_; }
    QLabel* pick_panel() const { return pick_panel_; }

  protected:
    void render(PlotSurface& surface, DiagramScale& scale, RenderMode mode) override;
    void read_controls() override;
    void after_screen_render() override;
    void on_opened() override;
    bool image_pressed(QMouseEvent* event, QPoint image_px) override;
    bool handle_key(QKeyEvent* event) override;

  private:
    void build_controls();
    void grid_cell_changed(int row, int column);
    void grid_context(const QPoint& pos);
    void outline(int slot);

    SchoellerOptions options_;
    SchoellerLayout layout_;
    QString last_max_, last_min_;
    int picked_slot_ = 0;
    bool filling_grid_ = false;
    QLineEdit* max_ = nullptr;
    QLineEdit* min_ = nullptr;
    QLineEdit* read_max_ = nullptr;
    QLineEdit* read_min_ = nullptr;
    QCheckBox* title_on_ = nullptr;
    QLineEdit* title_ = nullptr;
    QCheckBox* second_title_ = nullptr;
    QSpinBox* label_size_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QComboBox* label_ = nullptr;
    QComboBox* colour_mode_ = nullptr;
    QCheckBox* dashes_ = nullptr;
    QLineEdit* spacing_ = nullptr;
    QCheckBox* empty_on_ = nullptr;
    QLineEdit* empty_value_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QListWidget* style_panel_ = nullptr;
    QLabel* pick_panel_ = nullptr;
};

/// The main window's Schoeller window, made on first use; it lives as long as the main window.
SchoellerWindow& schoeller_window(MainWindow& main);

}  // namespace hydrales::gui
