#pragma once
// The ternary panel of the Piper window: the definition's quantities, lines and zones, its file
// ("Ouvrir", "Sauver", "Nouveau", "Editer TXT"), the editing gestures on the drawing, and the
// zone commands ("détecter toutes les surfaces", "colorer", "affectation"). The window it sits
// in supplies the drawing, the table and the style table through a host.
#include <QWidget>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/diagrams/diagram_scale.h"
#include "core/diagrams/plot_surface.h"
#include "core/diagrams/ternary/ternary_definition.h"
#include "core/diagrams/ternary/ternary_drawing.h"
#include "core/diagrams/ternary/ternary_zones.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace hydrales {
class AnalysisTable;
class GroupColourTable;
class GroupStyleTable;
}  // namespace hydrales

namespace hydrales::gui {

class Captions;

/// What the panel needs from the window it sits in.
struct TernaryPanelHost {
    std::function<void()> redraw;  ///< draws the window again
    /// Paints over the screen drawing and shows it (the scans of the zone commands).
    std::function<void(const std::function<void(PlotSurface&)>&)> paint_over;
    std::function<const DiagramScale&()> scale;  ///< the scale of the screen drawing
    /// The analyses the last drawing showed on the triangle, with their pixels.
    std::function<std::vector<DrawnTernaryPoint>()> drawn_points;
    std::function<AnalysisTable&()> table;
    std::function<void()> table_changed;  ///< the groups of the table changed (document modified)
    std::function<GroupStyleTable&()> styles;  ///< the style table holding the group legends
    std::function<const GroupColourTable&()> colours;
    std::filesystem::path memory_dir;  ///< where "~hydrales.~ter" and "~hydrales.~t" live
};

class TernaryPanel : public QWidget {
    Q_OBJECT
  public:
    TernaryPanel(TernaryPanelHost host, Captions& captions, QWidget* parent = nullptr);

    /// The definition as the controls last gave it.
    const TernaryDefinition& definition() const { return def_; }
    /// The settings the file does not store (line colour, edited rows, frames around numbers).
    const TernaryPanelState& state() const { return state_; }
    /// The file the definition was last read from or saved to.
    const std::filesystem::path& file() const { return file_; }

    /// Takes the values of every control into the definition; a line name or zone text with a
    /// comma is refused with a message (the cell goes back) since the file separates fields with
    /// commas.
    void read_controls();
    /// Shows the definition in the controls.
    void show_definition();

    /// Reads a definition file, tells which quantities the table lacks, redraws and remembers
    /// the file. False (with the reason shown) when it cannot be read.
    bool open_file(const std::filesystem::path& path);
    /// Reads the remembered definition file when no definition was read or begun since the
    /// panel was made and that file exists; true when it was read.
    bool load_last_definition();
    /// Saves the definition (".ternaire.txt" appended when missing) and remembers the file; the
    /// dataset's own modified flag is left alone. False with the reason shown on failure.
    bool save_file(std::filesystem::path path);
    /// "Nouveau": asks first when lines are defined; empties the definition, black lines.
    void new_definition();
    /// "détecter toutes les surfaces": rebuilds the zone grid from the scan (changes the groups
    /// of the zones), then paints the zones.
    bool detect_surfaces();
    /// "colorer": paints the zones in their groups' colours without changing anything.
    bool colour_zones();
    /// "affectation": gives each analysis shown on the triangle the group of its zone.
    bool assign_groups();
    /// Mouse on the drawing with the editing panel shown, in logical units: Ctrl + left/right
    /// button sets the ends of the current line, Alt + right the text position of the current
    /// zone, Alt + left selects the zone under the point. True when the gesture was taken.
    bool mouse_gesture(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    /// Double-click on the zone grid: sorts by the last clicked column after the question.
    void sort_zone_grid();

    QPushButton* open_button() const { return open_; }
    QPushButton* save_button() const { return save_; }
    QPushButton* new_button() const { return new_; }
    QPushButton* detect_button() const { return detect_; }
    QPushButton* colour_button() const { return colour_; }
    QPushButton* assign_button() const { return assign_; }
    QSpinBox* line_count_box() const { return line_count_; }
    QTableWidget* line_grid() const { return lines_; }
    QTableWidget* zone_grid() const { return zones_; }
    QLabel* file_label() const { return file_label_; }

  signals:
    /// The definition changed in a way the drawing shows.
    void changed();

  private:
    void build(Captions& captions);
    void fill_grids();
    bool zone_command_allowed();
    std::optional<std::vector<ZoneLine>> lines_or_message();
    void remember(const std::filesystem::path& path);
    void set_editing(bool on);

    TernaryPanelHost host_;
    TernaryDefinition def_ = TernaryDefinition::window_default();
    TernaryPanelState state_;
    std::filesystem::path file_;
    bool filling_ = false;
    bool definition_loaded_ = false;
    int last_zone_column_ = 0;

    QLineEdit* title_ = nullptr;
    QLineEdit* authors_ = nullptr;
    QPlainTextEdit* publication_ = nullptr;
    QTableWidget* axes_ = nullptr;
    QSpinBox* line_count_ = nullptr;
    QLineEdit* width_ = nullptr;
    QLineEdit* text_size_ = nullptr;
    QCheckBox* without_scale_ = nullptr;
    QCheckBox* dashed_ = nullptr;
    QCheckBox* mirror_ = nullptr;
    QCheckBox* frame_ = nullptr;
    QCheckBox* circle_ = nullptr;
    QLineEdit* legend_x_ = nullptr;
    QLineEdit* legend_y_ = nullptr;
    QLineEdit* legend_size_ = nullptr;
    QPushButton* line_colour_ = nullptr;
    QTableWidget* lines_ = nullptr;
    QTableWidget* zones_ = nullptr;
    QWidget* editor_ = nullptr;
    QLabel* file_label_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* new_ = nullptr;
    QPushButton* modify_ = nullptr;
    QPushButton* use_ = nullptr;
    QPushButton* edit_text_ = nullptr;
    QPushButton* detect_ = nullptr;
    QPushButton* colour_ = nullptr;
    QPushButton* assign_ = nullptr;
};

}  // namespace hydrales::gui
