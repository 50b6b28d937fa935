#pragma once
// The group window ("Choix du groupe et affichage"): gives one analysis, or every analysis of a
// region painted on a diagram, the group chosen in the calling diagram's style grid, and shows
// or removes their labels on that diagram. The style grid is the diagram's own, with its colour
// choosers, so symbols and colours can be changed on the way.
//
// A diagram window calls it through group_window(main):
//   auto& gw = gui::group_window(main);
//   gw.open_for_analysis(StyleWindow::Piper, table_row, 'A');      // one clicked point
//   gw.open_for_selection(StyleWindow::Piper, rows_inside, 'B');    // a painted region
// (the XY window passes StyleWindow::Xy and any letter, say 'X', so that its labels can change;
// rows_inside comes from BatchSelection::rows_inside over the diagram's PlottedPointArray)
// and listens to redraw_requested() (labels or styles changed, the window closed) and to
// batch_finished() (the painted region has been used: batch mode ends).
#include <QDialog>
#include <vector>

#include "core/groups/grouping.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace hydrales::gui {

class GroupStyleGrid;
class MainWindow;

class GroupWindow : public QDialog {
    Q_OBJECT
  public:
    explicit GroupWindow(MainWindow& main);

    /// Opens the window for one analysis (table row) of the calling diagram; `clicked_letter`
    /// is the sub-diagram clicked ('C' cations, 'A' anions, 'B' diamond; 0 when the window is
    /// opened from the table, which leaves the label buttons off).
    void open_for_analysis(StyleWindow caller, int row, char clicked_letter = 0);
    /// Opens the window for the analyses inside a painted region (batch mode).
    void open_for_selection(StyleWindow caller, std::vector<int> rows, char clicked_letter = 0);

    /// "Ok" (or a double-click on a group row): the analysis, or every selected analysis whose
    /// group is shown, takes the group of the selected style row; the window closes. Without a
    /// selected row nothing changes and the window stays.
    bool give_group();
    /// "afficher" (true) / "Effacer" (false): the label of the analysis, or of every selected
    /// analysis, on the clicked sub-diagram; the window closes.
    void set_label(bool show);
    /// "TOUS les afficher" (true) / "TOUS les effacer" (false), after a question; the window
    /// closes in every case.
    void set_every_label(bool show);

    /// The selected style row (group 1..30), 0 when none.
    int selected_group() const;
    void select_group(int group);
    bool batch_mode() const { return batch_; }
    StyleWindow caller() const { return caller_; }
    GroupStyleGrid* style_grid() const { return grid_; }

  signals:
    /// The calling diagram draws again (groups, labels or styles changed, or the window closed).
    void redraw_requested();
    /// "Ok" in batch mode: the painted region has been used.
    void batch_finished();

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    void open_common(StyleWindow caller, char clicked_letter);
    GroupDocument document();

    MainWindow& main_;
    StyleWindow caller_ = StyleWindow::Piper;
    bool batch_ = false;
    std::vector<int> rows_;
    char clicked_letter_ = 0;
    QLabel* number_value_;
    QLabel* name_value_;
    QLabel* group_value_;
    QLabel* letters_value_;
    QGroupBox* label_box_;
    GroupStyleGrid* grid_;
};

/// The group window of the main window (made on first use); the diagram windows open it.
GroupWindow& group_window(MainWindow& main);

}  // namespace hydrales::gui
