#pragma once
// The Stabler window: for each water of the Stiff selection, bars of the cation and anion
// shares, with its page, label, title, alkalinity and ion colour controls.
#include <QString>

#include "core/diagrams/stiff/stabler_layout.h"
#include "gui/diagram_window.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace hydrales::gui {

class StablerWindow : public DiagramWindow {
    Q_OBJECT
  public:
    explicit StablerWindow(MainWindow& main);

    /// The options as the controls last gave them.
    const StablerOptions& options() const { return options_; }
    /// The geometry of the last screen drawing.
    const StablerLayout& layout() const { return layout_; }
    /// Changes an ion's segment colour (background) or name colour (text) and redraws.
    void set_ion_colour(StablerIon ion, bool text, Rgb colour);

    QComboBox* format_choice() const { return format_; }
    QLineEdit* height_edit() const { return height_; }
    QLineEdit* label_size_edit() const { return label_size_; }
    QComboBox* label_choice() const { return label_; }
    QCheckBox* title_box() const { return title_on_; }
    QLineEdit* title_edit() const { return title_; }
    QLineEdit* title_size_edit() const { return title_size_; }
    QCheckBox* bold_box() const { return bold_; }
    QComboBox* align_choice() const { return align_; }
    QCheckBox* caption_box() const { return caption_; }
    QCheckBox* outside_box() const { return outside_; }
    QComboBox* alkalinity_choice() const { return alkalinity_; }
    QLineEdit* alkalinity_caption_edit() const { return alkalinity_caption_; }
    QPushButton* swatch(StablerIon ion) const { return swatches_[static_cast<int>(ion)]; }

  protected:
    void render(PlotSurface& surface, DiagramScale& scale, RenderMode mode) override;
    void read_controls() override;
    void after_screen_render() override;
    void on_opened() override;

  private:
    void build_controls();
    void show_colours();
    void fill_alkalinity_choice();

    StablerOptions options_;
    StablerLayout layout_;
    QString last_height_, last_label_size_, last_title_size_;
    QComboBox* format_ = nullptr;
    QLineEdit* height_ = nullptr;
    QLineEdit* label_size_ = nullptr;
    QComboBox* label_ = nullptr;
    QCheckBox* title_on_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLineEdit* title_size_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QComboBox* align_ = nullptr;
    QCheckBox* caption_ = nullptr;
    QCheckBox* outside_ = nullptr;
    QComboBox* alkalinity_ = nullptr;
    QLineEdit* alkalinity_caption_ = nullptr;
    QPushButton* swatches_[kStablerIons] = {};
};

/// The main window's Stabler window, made on first use; it lives as long as the main window.
StablerWindow& stabler_window(MainWindow& main);

}  // namespace hydrales::gui
