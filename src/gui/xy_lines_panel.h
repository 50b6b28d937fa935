#pragma once
// The reference-line tools of the XY window, beside its line grid: the current line and the
// two mouse placings, the mouse segment, and the meteoric-line panel (the world meteoric water
// line of the isotope plot, or the line y = a·x + b of dissolved solids against conductivity).
#include <QWidget>

#include "core/table/colour.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace hydrales::gui {

class Captions;
class XyWindow;

class XyLinesPanel : public QWidget {
  public:
    XyLinesPanel(XyWindow& window, Captions& captions, QWidget* parent);

    /// Shows the options of the window (after a preset, a mode, a regression or a click).
    void show_options();
    /// Shows the caption angle of the meteoric line, which each drawing measures.
    void show_angle();

    QLabel* current_line_label() const { return current_; }
    QCheckBox* place_line_box() const { return place_line_; }
    QCheckBox* place_texts_box() const { return place_texts_; }
    QCheckBox* segment_box() const { return segment_; }
    QGroupBox* meteoric_panel() const { return meteoric_; }
    QCheckBox* meteoric_line_box() const { return show_line_; }
    QCheckBox* meteoric_text_box() const { return show_text_; }
    QLineEdit* slope_box() const { return a_; }
    QLineEdit* intercept_box() const { return b_; }
    QLineEdit* band_box() const { return band_; }
    QLineEdit* meteoric_caption_box() const { return caption_; }
    QSpinBox* meteoric_width_box() const { return width_; }

    /// Gives the meteoric line (row 6) a colour, as the colour chooser does.
    void set_meteoric_colour(Rgb colour);
    /// Gives the mouse segment a colour.
    void set_segment_colour(Rgb colour);

  private:
    void build(Captions& captions);
    void retranslate();
    /// Row 6 of the line table follows the panel: shown or not, caption, colour and width.
    void copy_into_meteoric_row();
    /// Enter in the slope or the intercept: in "y = a.x + b" mode the caption becomes the
    /// equation (the intercept's own form when `from_intercept`).
    void equation_entered(bool from_intercept);
    /// The table of lines changed: the grid shows it, the dataset is modified, a redraw.
    void lines_changed();

    XyWindow& w_;
    bool loading_ = false;
    QLabel* current_ = nullptr;
    QCheckBox* place_line_ = nullptr;
    QCheckBox* place_texts_ = nullptr;
    QCheckBox* segment_ = nullptr;
    QPushButton* segment_colour_ = nullptr;
    QSpinBox* segment_width_ = nullptr;
    QLineEdit* segment_caption_ = nullptr;
    QGroupBox* meteoric_ = nullptr;
    QCheckBox* show_line_ = nullptr;
    QCheckBox* show_text_ = nullptr;
    QLineEdit* a_ = nullptr;
    QLineEdit* b_ = nullptr;
    QLineEdit* caption_ = nullptr;
    QLineEdit* angle_ = nullptr;
    QPushButton* colour_ = nullptr;
    QSpinBox* width_ = nullptr;
    QLineEdit* band_ = nullptr;
    QPushButton* band_colour_ = nullptr;
    QLabel* current_title_ = nullptr;
    QLabel* angle_title_ = nullptr;
    QLabel* band_title_ = nullptr;
};

}  // namespace hydrales::gui
