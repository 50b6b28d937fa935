#pragma once
// The editing controls of the main table: the two editing modes, the cell entry box with its
// previous-value and result boxes, the insert, delete and sort panels, the search box, the column
// navigation buttons, the extraction panel, the keys and mouse commands of the table and the
// table size toggle. Every command is core's TableEditor; this class only forwards the events,
// asks through the user prompt and shows the result.
#include <QObject>
#include <memory>
#include <vector>

#include "core/app/table_editing.h"
#include "core/app/table_navigation.h"
#include "core/chem/constant_table.h"
#include "core/chem/ion_table.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace hydrales::gui {

class MainWindow;

class TableEditingControls : public QObject {
    Q_OBJECT
  public:
    explicit TableEditingControls(MainWindow& w);
    ~TableEditingControls() override;

    TableEditor& editor() { return *editor_; }
    QLineEdit* cell_entry() const { return entry_; }
    QLineEdit* previous_box() const { return previous_; }
    QLineEdit* result_box() const { return result_; }
    QLineEdit* search_box() const { return search_; }
    QGroupBox* extraction_panel() const { return extraction_; }
    QAction* large_table_action() const { return large_table_; }

    /// Switches the editing mode and shows it on the radio buttons.
    void set_mode(EditMode mode);
    /// Makes a grid cell current in the view (grid row ≥ 1).
    void make_current(int row, int col);

    void insert_analysis();
    void delete_analysis(DeleteDirection direction);
    void sort(char mode);
    void search(bool forward);
    void jump(ColumnJump jump);
    void clear_selected_cells();
    void fill_down();
    void copy_column();
    /// The right or middle button on a cell: the column's question.
    void mouse_question(int row, int col, bool right_button);
    /// Double-click on a data cell (table row, column): the group of the current legend row
    /// into or out of a "Groupe" cell, the marks of the selection columns toggled.
    void cell_double_clicked(int row, int col);
    void run_extraction();
    void show_extra_columns();
    /// "Grand / petit Tableau": the table alone in the window, or back beside its controls.
    void set_large_table(bool large);
    /// Runs the compute pass over the table; `quiet` keeps the progress panel hidden (after a
    /// single cell entry).
    void recompute(bool quiet);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build_panel();
    void build_menu();
    void current_changed();
    void after_cells_changed();
    void after_shape_changed();
    void rebuild_column_list();
    CellBlock selected_block() const;
    VisibleCells visible_cells() const;
    bool grid_key(QObject* editor, QEvent* event);
    bool table_key(QEvent* event);
    bool filter_decimal_key(QObject* target, QEvent* event);

    MainWindow& w_;
    IonTable ions_;
    std::unique_ptr<TableEditor> editor_;
    QRadioButton* cell_mode_ = nullptr;
    QRadioButton* global_mode_ = nullptr;
    QLineEdit* entry_ = nullptr;
    QLineEdit* previous_ = nullptr;
    QLineEdit* result_ = nullptr;
    QLineEdit* search_ = nullptr;
    QGroupBox* extraction_ = nullptr;
    QPushButton* extract_toggle_ = nullptr;
    QComboBox* extract_column_ = nullptr;
    QComboBox* extract_field_ = nullptr;
    QLineEdit* extract_width_ = nullptr;
    QLineEdit* extract_decimals_ = nullptr;
    QCheckBox* extract_precision_ = nullptr;
    QAction* large_table_ = nullptr;
    QWidget* entry_row_ = nullptr;
    std::vector<QWidget*> hidden_for_large_;
    bool grid_enter_ = false;
    int grid_edit_col_ = -1;
};

}  // namespace hydrales::gui
