#pragma once
// The Stiff window: one polygon per water chosen through the "Stiff" column, stacked in one or
// two columns or superimposed, with its scale, colours, title and compact controls, and the
// graph papers it can print instead ("Grilles").
#include <QString>

#include "core/diagrams/stiff/stiff_layout.h"
#include "gui/diagram_form.h"
#include "gui/diagram_window.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace hydrales::gui {

class StiffWindow : public DiagramWindow {
    Q_OBJECT
  public:
    explicit StiffWindow(MainWindow& main);

    /// The options as the controls last gave them.
    const StiffOptions& options() const { return options_; }
    /// The graph paper as the controls last gave it.
    const GraphPaperOptions& paper() const { return paper_; }
    /// The geometry of the last screen drawing.
    const StiffLayout& layout() const { return layout_; }
    /// The title, colours and positions the dataset stores (held by the main window's state).
    StiffSettings& settings() const;

    /// "Zoom tout": Max and Pas from the values read, then a redraw; false when the values read
    /// give no scale (nothing changes).
    bool zoom_all();
    /// Changes one of the four colours (0 border, 1 fill, 2 frames, 3 names) and redraws.
    void set_colour(int which, Rgb colour);
    /// Shows the data file's name in the caption.
    void set_data_file(const QString& path);

    QComboBox* format_choice() const { return format_; }
    QLineEdit* max_edit() const { return max_; }
    QLineEdit* step_edit() const { return step_; }
    QLineEdit* read_edit() const { return read_; }
    QPushButton* zoom_all_button() const { return zoom_all_; }
    QLineEdit* spacing_edit() const { return spacing_; }
    QLineEdit* ion_size_edit() const { return ion_size_; }
    QLineEdit* label_size_edit() const { return label_size_; }
    QComboBox* label_choice() const { return label_; }
    QComboBox* colour_choice() const { return colour_mode_; }
    QCheckBox* transparent_box() const { return transparent_; }
    QCheckBox* polygons_only_box() const { return polygons_only_; }
    QCheckBox* compact_box() const { return compact_; }
    QLineEdit* line_width_edit() const { return line_width_; }
    QLineEdit* name_spacing_edit() const { return name_spacing_; }
    QLineEdit* first_column_edit() const { return first_column_; }
    QCheckBox* title_box() const { return title_on_; }
    QLineEdit* title_edit() const { return title_; }
    QLineEdit* title_size_edit() const { return title_size_; }
    QCheckBox* bold_box() const { return bold_; }
    QComboBox* align_choice() const { return align_; }
    QCheckBox* caption_box() const { return caption_; }
    QCheckBox* grids_box() const { return grids_; }
    QComboBox* paper_choice() const { return paper_kind_; }
    QLineEdit* paper_width_edit() const { return paper_width_; }
    QLineEdit* paper_spacing_edit() const { return paper_spacing_; }
    QLineEdit* multiple_edit() const { return multiple_; }
    QLineEdit* divisor_edit() const { return divisor_; }
    QPushButton* swatch(int which) const { return swatches_[which]; }

  protected:
    void render(PlotSurface& surface, DiagramScale& scale, RenderMode mode) override;
    void read_controls() override;
    void after_screen_render() override;
    void on_opened() override;

  private:
    void build_controls();
    void read_scale();
    void read_paper();
    void show_colours();

    StiffOptions options_;
    GraphPaperOptions paper_;
    StiffLayout layout_;
    QString last_max_, last_step_, last_spacing_, last_ion_size_, last_label_size_,
        last_line_width_, last_name_spacing_, last_first_column_, last_title_size_,
        last_paper_width_, last_paper_spacing_, last_multiple_, last_divisor_;
    QComboBox* format_ = nullptr;
    QLineEdit* max_ = nullptr;
    QLineEdit* step_ = nullptr;
    QLineEdit* read_ = nullptr;
    QPushButton* zoom_all_ = nullptr;
    QLineEdit* spacing_ = nullptr;
    QLineEdit* ion_size_ = nullptr;
    QLineEdit* label_size_ = nullptr;
    QComboBox* label_ = nullptr;
    QComboBox* colour_mode_ = nullptr;
    QPushButton* swatches_[4] = {};
    QCheckBox* transparent_ = nullptr;
    QCheckBox* polygons_only_ = nullptr;
    QCheckBox* compact_ = nullptr;
    QLineEdit* line_width_ = nullptr;
    QLineEdit* name_spacing_ = nullptr;
    QLineEdit* first_column_ = nullptr;
    QCheckBox* title_on_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLineEdit* title_size_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QComboBox* align_ = nullptr;
    QCheckBox* caption_ = nullptr;
    QCheckBox* grids_ = nullptr;
    QGroupBox* paper_panel_ = nullptr;
    QComboBox* paper_kind_ = nullptr;
    QLineEdit* paper_width_ = nullptr;
    QLineEdit* paper_spacing_ = nullptr;
    QLineEdit* multiple_ = nullptr;
    QLineEdit* divisor_ = nullptr;
};

/// The main window's Stiff window, made on first use; it lives as long as the main window.
StiffWindow& stiff_window(MainWindow& main);

}  // namespace hydrales::gui
