/*
 * Adds table editing to the main window: a cell-entry row above the grid, a side panel for modes,
 * rows, sorts, column jumps and extraction, an edit menu, and key, wheel and mouse handling on the
 * grid. The edits themselves are done by a TableEditor over the main state's table. This class
 * translates positions, since editor rows are the view's model rows plus one, then refreshes the
 * model and reruns the compute pass. The constructor installs the model's cell_editable and
 * cell_typed hooks, and the destructor removes them. Keys arrive by three routes: the event filter
 * on the entry box, the filter on the table view, and each cell editor's delegate, which calls
 * grid_key.
 */
#include "gui/table_editing_controls.h"

#include <climits>
#include <functional>
#include <tuple>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/app/group_extraction.h"
#include "core/app/user_prompt.h"
#include "core/chem/bca.h"
#include "core/chem/compute_pass.h"
#include "core/chem/constant_database.h"
#include "core/external/process.h"
#include "core/groups/selection_columns.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "gui/analysis_table_model.h"
#include "gui/analysis_table_view.h"
#include "gui/captions.h"
#include "gui/command_groups.h"
#include "gui/main_window.h"
#include "gui/progress_panel.h"
#include "gui/qt_text.h"

namespace hydrales::gui {
namespace {

// The grid's cell editor: its keys pass the controls' filter before the delegate's own
// handling (which commits on Enter and cancels on Escape).
class GridCellDelegate : public QStyledItemDelegate {
  public:
    using KeyFilter = std::function<bool(QObject*, QEvent*)>;
    // edited_col points at the controls' grid_edit_col_, which both views' delegates share.
    GridCellDelegate(KeyFilter filter, int* edited_col, QObject* parent)
        : QStyledItemDelegate(parent), filter_(std::move(filter)), edited_col_(edited_col) {}
    // The column of the editor just opened is recorded so that grid_key can tell when a "Groupe"
    // cell is being typed into.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* e = QStyledItemDelegate::createEditor(parent, option, index);
        if (e) {
            e->setObjectName(QStringLiteral("grid_cell_editor"));
            *edited_col_ = index.column();
        }
        return e;
    }

  protected:
    // Only key presses and releases are offered to the filter. A true result consumes the key, so
    // the delegate's own Enter and Escape handling never sees it, for example after a decimal mark
    // has been replaced.
    bool eventFilter(QObject* editor, QEvent* event) override {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
            filter_(editor, event))
            return true;
        return QStyledItemDelegate::eventFilter(editor, event);
    }

  private:
    KeyFilter filter_;
    int* edited_col_;
};

// A progress sink that shows nothing and never stops, for the pass after one cell entry.
class SilentProgress : public Progress {};

// Home and End are not counted as cursor keys here, so table_key does not adjust the cursor after
// them.
bool is_cursor_key(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
           key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

// The button is created without a parent and is reparented when its layout is installed on a
// widget.
QPushButton* button(const char* name, int caption, Captions& captions) {
    auto* b = new QPushButton;
    b->setObjectName(QString::fromLatin1(name));
    captions.bind(b, caption);
    return b;
}

}  // namespace

TableEditingControls::TableEditingControls(MainWindow& w) : QObject(&w), w_(w) {
    setObjectName(QStringLiteral("table_editing_controls"));
    MainState& st = w.state();
    // The editor works directly on the state's table and modified flag. It must exist before the
    // model hooks below, because they call it.
    editor_ = std::make_unique<TableEditor>(st.table, st.modified, ions_);
    editor_->recompute = [this] { recompute(false); };

    AnalysisTableModel& model = w.table_model();
    model.cell_editable = [this](int col) { return editor_->typing_allowed(col); };
    // The analysis count is compared before and after each edit so that the count display is
    // refreshed only when an edit changed it.
    model.cell_typed = [this](int row, int col, std::string text) {
        const int n_before = editor_->table().analysis_count();
        editor_->cell_typed(row, col, std::move(text));
        // grid_enter_ is set by grid_key when Return or Enter is pressed. Commits made any other
        // way, such as moving focus, only store the text, with no cell_enter and no recompute.
        if (grid_enter_) editor_->cell_enter(row, col);
        if (editor_->table().analysis_count() != n_before) w_.af_nb_analyse();
        if (grid_enter_) {
            // The flag is cleared before the recompute, so a commit reached during the pass is not
            // taken for another Enter.
            grid_enter_ = false;
            // The typed value takes part in the row's balance and computed columns at once.
            recompute(true);
        }
        result_->setText(qs(editor_->result_text()));
    };

    AnalysisTableView& view = w.table_view();
    // A double click does not open an editor. eventFilter handles it through cell_double_clicked,
    // and the fixed columns get the same triggers as the scrolling part.
    view.setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    view.fixed_view()->setEditTriggers(view.editTriggers());
    // One delegate per view: a delegate's commit goes to every view that uses it.
    for (QTableView* v : {static_cast<QTableView*>(&view), view.fixed_view()})
        v->setItemDelegate(new GridCellDelegate(
            [this](QObject* editor, QEvent* event) { return grid_key(editor, event); },
            &grid_edit_col_, v));
    // The view itself is watched for keys, and both viewports for the wheel, double clicks and
    // right or middle presses.
    view.installEventFilter(this);
    view.viewport()->installEventFilter(this);
    view.fixed_view()->viewport()->installEventFilter(this);
    // Each change of the view's current cell moves the editor to the same cell.
    connect(view.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { current_changed(); });
    connect(&w, &MainWindow::table_reloaded, this, [this] { rebuild_column_list(); });

    // build_panel creates extract_column_, so it has to run before rebuild_column_list.
    build_panel();
    build_menu();
    rebuild_column_list();
}

// The hooks capture this, so they are removed before the model can call into a destroyed object.
TableEditingControls::~TableEditingControls() {
    w_.table_model().cell_editable = nullptr;
    w_.table_model().cell_typed = nullptr;
}

void TableEditingControls::build_panel() {
    Captions& cap = w_.captions();

    // The cell entry row above the table: entry, previous value, result, search.
    entry_row_ = new QWidget;
    entry_row_->setObjectName(QStringLiteral("cell_entry_row"));
    auto* row = new QHBoxLayout(entry_row_);
    row->setContentsMargins(0, 0, 0, 0);
    entry_ = new QLineEdit;
    entry_->setObjectName(QStringLiteral("cell_entry"));
    entry_->setMinimumWidth(160);
    cap.bind_hint(entry_, 1384);
    // The filter on the entry box only turns the decimal mark into the system's.
    entry_->installEventFilter(this);
    previous_ = new QLineEdit;
    previous_->setObjectName(QStringLiteral("previous_value"));
    previous_->setReadOnly(true);
    result_ = new QLineEdit;
    result_->setObjectName(QStringLiteral("result_value"));
    result_->setReadOnly(true);
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("search_box"));
    auto* previous_label = new QLabel;
    cap.bind(previous_label, 1385);
    auto* result_label = new QLabel;
    cap.bind(result_label, 1386);
    auto* search_label = new QLabel;
    cap.bind(search_label, 1387);
    auto* next = button("search_next", 1368, cap);
    auto* back = button("search_previous", 1369, cap);
    row->addWidget(entry_, 2);
    row->addWidget(previous_label);
    row->addWidget(previous_, 1);
    row->addWidget(result_label);
    row->addWidget(result_, 1);
    row->addSpacing(12);
    row->addWidget(search_label);
    row->addWidget(search_, 1);
    row->addWidget(next);
    row->addWidget(back);
    // The row goes right under the top bar, above the table.
    if (auto* outer = qobject_cast<QVBoxLayout*>(w_.top_bar()->parent())) {
        const int at = outer->indexOf(w_.top_bar());
        outer->insertWidget(at + 1, entry_row_);
    } else {
        w_.top_bar()->addWidget(entry_row_);
    }
    connect(entry_, &QLineEdit::returnPressed, this, [this] {
        const int n_before = editor_->table().analysis_count();
        // The entry text goes to the editor's current cell, and the previous value and result are
        // shown as the editor reports them. A quiet recompute then follows, as after an Enter in
        // the grid.
        editor_->enter_cell(entry_->text().toStdString());
        previous_->setText(qs(editor_->previous_value()));
        result_->setText(qs(editor_->result_text()));
        if (editor_->table().analysis_count() != n_before) w_.af_nb_analyse();
        recompute(true);
    });
    connect(search_, &QLineEdit::returnPressed, this, [this] { search(true); });
    connect(next, &QPushButton::clicked, this, [this] { search(true); });
    connect(back, &QPushButton::clicked, this, [this] { search(false); });

    // The side panel: modes, rows, sorts, navigation, extraction.
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("table_editing_panel"));
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    cell_mode_ = new QRadioButton;
    cell_mode_->setObjectName(QStringLiteral("mode_cell"));
    cap.bind(cell_mode_, 1360);
    global_mode_ = new QRadioButton;
    global_mode_->setObjectName(QStringLiteral("mode_global"));
    cap.bind(global_mode_, 1361);
    // The button group makes the two modes exclusive, with cell mode checked at start.
    cell_mode_->setChecked(true);
    auto* modes = new QButtonGroup(panel);
    modes->addButton(cell_mode_);
    modes->addButton(global_mode_);
    v->addWidget(cell_mode_);
    v->addWidget(global_mode_);
    connect(cell_mode_, &QRadioButton::clicked, this, [this] { set_mode(EditMode::Cell); });
    connect(global_mode_, &QRadioButton::clicked, this, [this] { set_mode(EditMode::Global); });

    auto* insert = button("insert_analysis", 1362, cap);
    v->addWidget(insert);
    connect(insert, &QPushButton::clicked, this, [this] { insert_analysis(); });
    auto* del_row = new QHBoxLayout;
    auto* del_down = button("delete_down", 1363, cap);
    auto* del_up = button("delete_up", 1364, cap);
    // "Delete down" gets twice the stretch of "delete up".
    del_row->addWidget(del_down, 2);
    del_row->addWidget(del_up, 1);
    v->addLayout(del_row);
    connect(del_down, &QPushButton::clicked, this,
            [this] { delete_analysis(DeleteDirection::Down); });
    connect(del_up, &QPushButton::clicked, this, [this] { delete_analysis(DeleteDirection::Up); });

    auto* sorts = new QGridLayout;
    // Each entry holds the object name, caption, sort mode character, grid row and grid column.
    // 'A' and 'a' sort as text, 'N' and 'n' as numbers, and both downward buttons use caption
    // 1366.
    const std::tuple<const char*, int, char, int, int> sort_buttons[] = {
        {"sort_text_up", 1365, 'A', 0, 0},
        {"sort_text_down", 1366, 'a', 0, 1},
        {"sort_number_up", 1367, 'N', 1, 0},
        {"sort_number_down", 1366, 'n', 1, 1}};
    for (const auto& [name, caption, mode, r, c] : sort_buttons) {
        auto* b = button(name, caption, cap);
        sorts->addWidget(b, r, c);
        // The mode is copied to a plain variable because a lambda cannot capture a structured
        // binding before C++20.
        const char m = mode;
        connect(b, &QPushButton::clicked, this, [this, m] { sort(m); });
    }
    v->addLayout(sorts);

    auto* nav = new QGridLayout;
    const std::tuple<const char*, int, ColumnJump, int, int> nav_buttons[] = {
        {"column_start", 1370, ColumnJump::Start, 0, 0},
        {"column_cations", 1371, ColumnJump::Cations, 0, 1},
        {"column_anions", 1372, ColumnJump::Anions, 0, 2},
        {"column_back", 0, ColumnJump::Back, 1, 0},
        {"column_forward", 0, ColumnJump::Forward, 1, 1},
        {"column_end", 1373, ColumnJump::End, 1, 2}};
    for (const auto& [name, caption, jump_to, r, c] : nav_buttons) {
        auto* b = new QPushButton;
        b->setObjectName(QString::fromLatin1(name));
        // A caption of 0 marks the Back and Forward buttons, which show "<" and ">" instead of a
        // bound caption.
        if (caption)
            cap.bind(b, caption);
        else
            b->setText(jump_to == ColumnJump::Back ? QStringLiteral("<") : QStringLiteral(">"));
        nav->addWidget(b, r, c);
        const ColumnJump j = jump_to;
        connect(b, &QPushButton::clicked, this, [this, j] { jump(j); });
    }
    v->addLayout(nav);

    extract_toggle_ = button("extract_panel_toggle", 1374, cap);
    extract_toggle_->setCheckable(true);
    v->addWidget(extract_toggle_);
    extraction_ = new QGroupBox;
    extraction_->setObjectName(QStringLiteral("extraction_panel"));
    auto* form = new QFormLayout(extraction_);
    extract_column_ = new QComboBox;
    extract_column_->setObjectName(QStringLiteral("extract_column"));
    extract_field_ = new QComboBox;
    extract_field_->setObjectName(QStringLiteral("extract_field"));
    // The field list is in display order, and run_extraction numbers its entries from 1.
    for (const auto& f : extraction_fields()) extract_field_->addItem(qs(f));
    extract_width_ = new QLineEdit(QStringLiteral("5"));
    extract_width_->setObjectName(QStringLiteral("extract_width"));
    extract_decimals_ = new QLineEdit(QStringLiteral("2"));
    extract_decimals_->setObjectName(QStringLiteral("extract_decimals"));
    extract_precision_ = new QCheckBox;
    extract_precision_->setObjectName(QStringLiteral("extract_precision"));
    extract_precision_->setChecked(true);
    cap.bind(extract_precision_, 1380);
    auto* column_label = new QLabel;
    cap.bind(column_label, 1388);
    auto* width_label = new QLabel;
    cap.bind(width_label, 1389);
    auto* decimals_label = new QLabel;
    cap.bind(decimals_label, 1390);
    form->addRow(column_label, extract_column_);
    form->addRow(extract_field_);
    form->addRow(width_label, extract_width_);
    form->addRow(decimals_label, extract_decimals_);
    auto* run = button("extract_run", 1375, cap);
    form->addRow(extract_precision_, run);
    extraction_->hide();
    v->addWidget(extraction_);
    connect(extract_toggle_, &QPushButton::toggled, this, [this](bool open) {
        extraction_->setVisible(open);
        // When the panel opens with nothing chosen (index 0 or none) and the list holds more than
        // three entries, the fourth is selected.
        if (open && extract_column_->currentIndex() <= 0 && extract_column_->count() > 3)
            extract_column_->setCurrentIndex(3);
    });
    connect(run, &QPushButton::clicked, this, [this] { run_extraction(); });

    auto* extras = button("extra_columns", 1376, cap);
    v->addWidget(extras);
    connect(extras, &QPushButton::clicked, this, [this] { show_extra_columns(); });

    // Above the stretch that closes the side panel.
    QVBoxLayout* side = w_.side_panel();
    // The panel goes just before the last item. For example, with 5 items it goes in at 4. The max
    // keeps an empty layout at index 0.
    side->insertWidget(std::max(side->count() - 1, 0), panel);
}

void TableEditingControls::build_menu() {
    // The menu is placed just before the options menu in the menu bar.
    auto* menu = new QMenu(&w_);
    menu->setObjectName(QStringLiteral("edit_menu"));
    w_.captions().bind(menu, 1383);
    w_.menuBar()->insertMenu(w_.options_menu()->menuAction(), menu);
    auto add = [&](const char* name, int caption, auto slot) {
        auto* a = menu->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        w_.captions().bind(a, caption);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add("action_clear_cells", 1378, [this] { clear_selected_cells(); });
    add("action_extract", 1379, [this] { extract_toggle_->toggle(); });
    add("action_insert_analysis", 1381, [this] { insert_analysis(); });
    add("action_delete_analysis", 1382, [this] { delete_analysis(DeleteDirection::Down); });
    menu->addSeparator();
    // The only slot here that takes the bool from triggered is this one, which receives the
    // action's checked state.
    large_table_ = add("action_large_table", 1377, [this](bool on) { set_large_table(on); });
    large_table_->setCheckable(true);
    add("action_extra_columns", 1376, [this] { show_extra_columns(); });
}

void TableEditingControls::set_mode(EditMode mode) {
    const int n_before = editor_->table().analysis_count();
    editor_->set_mode(mode);
    // The radio buttons are set here as well, because insert_analysis also calls this method.
    cell_mode_->setChecked(mode == EditMode::Cell);
    global_mode_->setChecked(mode == EditMode::Global);
    AnalysisTableView& view = w_.table_view();
    // If switching mode changed the number of analyses, the whole table is refreshed and the
    // cursor is restored.
    if (editor_->table().analysis_count() != n_before) after_shape_changed();
    view.set_fixed_columns(editor_->table().fixed_columns);
    // In global mode the view scrolls back to its first column.
    if (mode == EditMode::Global) view.horizontalScrollBar()->setValue(0);
}

void TableEditingControls::make_current(int row, int col) {
    AnalysisTableView& view = w_.table_view();
    // Editor rows are converted to model rows by subtracting 1. A row outside the model, such as
    // 0, leaves the cursor where it is.
    const QModelIndex idx = w_.table_model().index(row - 1, col);
    if (!idx.isValid()) return;
    // Moving the current index fires current_changed, which selects the same cell in the editor.
    view.selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
    view.scrollTo(idx);
}

void TableEditingControls::current_changed() {
    const QModelIndex cur = w_.table_view().currentIndex();
    if (!cur.isValid()) return;
    editor_->select_cell(cur.row() + 1, cur.column());
    previous_->setText(qs(editor_->previous_value()));
    result_->clear();
    // The entry box shows the raw cell text from the table, and the result box is cleared until
    // the next entry.
    entry_->setText(qs(editor_->table().cell(editor_->row(), editor_->col())));
}

void TableEditingControls::after_cells_changed() {
    // Every row is refreshed, while the column set is left alone. A change of shape goes through
    // after_shape_changed instead.
    w_.table_model().cells_changed(0, w_.table_model().rowCount() - 1);
}

void TableEditingControls::after_shape_changed() {
    // The position is saved before table_changed and then clamped to the table's new last row. For
    // example, row 12 in a table whose row_count is 11 becomes 10, which is model row 9.
    const int row = editor_->row(), col = editor_->col();
    w_.table_changed();
    make_current(std::min(row, editor_->table().row_count() - 1), col);
}

void TableEditingControls::rebuild_column_list() {
    const QString chosen = extract_column_->currentText();
    extract_column_->clear();
    for (const auto& h : extraction_columns(editor_->table())) extract_column_->addItem(qs(h));
    // The previous choice is kept when its header still exists. Otherwise the combo stays on the
    // first item added.
    const int again = extract_column_->findText(chosen);
    if (again >= 0) extract_column_->setCurrentIndex(again);
}

CellBlock TableEditingControls::selected_block() const {
    const AnalysisTableView& view = w_.table_view();
    const QModelIndexList sel = view.selectionModel()->selectedIndexes();
    CellBlock b;
    // With no selection, the block is the single current cell, or the editor's cell when the view
    // has no current index.
    if (sel.isEmpty()) {
        const QModelIndex cur = view.currentIndex();
        b.top = b.bottom = (cur.isValid() ? cur.row() : editor_->row() - 1) + 1;
        b.left = b.right = cur.isValid() ? cur.column() : editor_->col();
        return b;
    }
    // The block is the bounding rectangle of every selected cell, so a scattered selection is
    // widened. For example, model cells (0,2) and (3,5) give rows 1..4 and columns 2..5.
    b.top = b.left = INT_MAX;
    b.bottom = b.right = -1;
    for (const QModelIndex& i : sel) {
        b.top = std::min(b.top, i.row() + 1);
        b.bottom = std::max(b.bottom, i.row() + 1);
        b.left = std::min(b.left, i.column());
        b.right = std::max(b.right, i.column());
    }
    return b;
}

VisibleCells TableEditingControls::visible_cells() const {
    const AnalysisTableView& view = w_.table_view();
    VisibleCells v;
    v.fixed_columns = view.fixed_columns();
    int fixed_width = 0;
    for (int c = 0; c < v.fixed_columns; ++c) fixed_width += view.columnWidth(c);
    // The first scrolling column is the one just right of the fixed columns. For example, with
    // fixed widths 80 and 60 it is the column at x 141. columnAt returns -1 past the last column,
    // hence the fallbacks below.
    const int first = view.columnAt(fixed_width + 1);
    const int last = view.columnAt(view.viewport()->width() - 1);
    v.first_column = first < 0 ? v.fixed_columns : first;
    // Both counts are at least 1. For example, first column 4 and last column 9 give 6 columns.
    v.columns =
        std::max((last < 0 ? view.model()->columnCount() - 1 : last) - v.first_column + 1, 1);
    const int top = view.rowAt(0);
    const int bottom = view.rowAt(view.viewport()->height() - 1);
    v.top_row = (top < 0 ? 0 : top) + 1;
    v.rows =
        std::max((bottom < 0 ? view.model()->rowCount() - 1 : bottom) - (v.top_row - 1) + 1, 1);
    return v;
}

void TableEditingControls::insert_analysis() {
    const int n_before = editor_->table().analysis_count();
    editor_->inserer_analyse(user_prompt());
    // In global mode, set_mode is applied again so that the fixed columns and scroll position suit
    // the new row.
    if (editor_->mode() == EditMode::Global) set_mode(EditMode::Global);
    if (editor_->table().analysis_count() != n_before) after_shape_changed();
    make_current(editor_->row(), editor_->col());
}

void TableEditingControls::delete_analysis(DeleteDirection direction) {
    // The shape is refreshed whether or not the editor deleted anything.
    editor_->effacer_analyse(user_prompt(), direction);
    after_shape_changed();
    make_current(editor_->row(), editor_->col());
}

void TableEditingControls::sort(char mode) {
    // Sorting, clearing, fill-down and copying each refresh only when the editor reports a change
    // or returns text.
    if (editor_->sort_current_column(user_prompt(), mode)) after_cells_changed();
}

void TableEditingControls::search(bool forward) {
    if (editor_->search(search_->text().toStdString(), forward))
        make_current(editor_->row(), editor_->col());
}

void TableEditingControls::jump(ColumnJump j) {
    AnalysisTableView& view = w_.table_view();
    // The target column is scrolled so that it sits just right of the fixed columns. For example,
    // with the bar at 300, the column at 500 in the viewport and 140 of fixed width, the bar moves
    // to 660.
    const int l = column_after_jump(editor_->table(), j, visible_cells().first_column);
    int fixed_width = 0;
    for (int c = 0; c < view.fixed_columns(); ++c) fixed_width += view.columnWidth(c);
    QScrollBar* bar = view.horizontalScrollBar();
    bar->setValue(bar->value() + view.columnViewportPosition(l) - fixed_width);
    const QModelIndex cur = view.currentIndex();
    make_current(cur.isValid() ? cur.row() + 1 : editor_->row(), l);
}

void TableEditingControls::clear_selected_cells() {
    if (editor_->clear_cells(user_prompt(), selected_block())) after_cells_changed();
}

void TableEditingControls::fill_down() {
    if (editor_->fill_down(user_prompt(), selected_block())) after_cells_changed();
}

void TableEditingControls::copy_column() {
    if (const auto text = editor_->copy_column(user_prompt(), selected_block()))
        QApplication::clipboard()->setText(qs(*text));
}

void TableEditingControls::mouse_question(int row, int col, bool right_button) {
    editor_->select_cell(row, col);
    MainState& st = w_.state();
    GroupDocument groups = st.groups();
    // The targets point into the main state, so the whole-column question can change the legend
    // row and the Schoeller and Stiff settings directly. The table is refreshed only on Changed.
    WholeColumnTargets targets{&groups, st.legend_row, &st.schoeller, &st.stiff, {}};
    if (editor_->whole_column_question(user_prompt(), col, right_button, targets) ==
        WholeColumnOutcome::Changed)
        after_cells_changed();
}

void TableEditingControls::cell_double_clicked(int row, int col) {
    MainState& st = w_.state();
    GroupDocument groups = st.groups();
    // A double click refreshes the table only when the handler reports a change.
    if (double_click_table_cell(groups, st.schoeller, st.stiff, row, col, st.legend_row))
        after_cells_changed();
}

void TableEditingControls::run_extraction() {
    MainState& st = w_.state();
    ExtractionOptions o;
    o.column = extract_column_->currentText().toStdString();
    // The field combo is numbered from 1 here, so its first entry is field 1.
    o.field = extract_field_->currentIndex() + 1;
    o.width_text = extract_width_->text().toStdString();
    o.decimals_text = extract_decimals_->text().toStdString();
    o.precision = extract_precision_->isChecked();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ExtractionResult r = extract_by_group(
        st.table, st.legend, o, extraction_directory(st.settings.rep_hyd, st.program_dir));
    if (r.ok) {
        QString text;
        // Each result line is followed by '\n', and the clipboard is cleared before the text is
        // set.
        for (const auto& line : r.lines) text += qs(line) + QLatin1Char('\n');
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(text);
    }
    // The wait cursor is restored before the message, which is shown whether or not the extraction
    // succeeded.
    QApplication::restoreOverrideCursor();
    user_prompt().show_message(r.message);
    std::string error;
    // The result file is opened with blocnote only on success. A failure is reported as message
    // 1391, the path and the error, separated by "\r".
    if (r.ok && !blocnote(r.result_file, &error))
        user_prompt().show_message(message_text(1391) + "\r" + r.result_file.string() + "\r" +
                                   error);
}

void TableEditingControls::show_extra_columns() {
    MainState& st = w_.state();
    const ExtraColumnList list = write_extra_column_list(st.table, user_prompt(), st.program_dir);
    if (!list.error.empty()) {
        user_prompt().show_message(list.error);
        return;
    }
    // When no list was written and there was no error, nothing more happens.
    if (!list.written) return;
    QApplication::clipboard()->setText(qs(list.clipboard_text));
    // Both files are opened, and each failure is reported on its own.
    for (const auto& file : {list.list_file, list.extras_file}) {
        std::string error;
        if (!blocnote(file, &error))
            user_prompt().show_message(message_text(1391) + "\r" + file.string() + "\r" + error);
    }
}

void TableEditingControls::set_large_table(bool large) {
    // The action's check mark is kept in step when this is called directly rather than from the
    // menu.
    if (large_table_->isChecked() != large) large_table_->setChecked(large);
    if (large) {
        // Only the widgets visible at this moment are recorded, so leaving large mode shows
        // exactly those and leaves already hidden ones hidden. Only direct widgets of the two
        // layouts are recorded, not widgets inside nested layouts.
        hidden_for_large_.clear();
        auto hide_layout = [this](QLayout* layout) {
            for (int i = 0; i < layout->count(); ++i)
                if (QWidget* wdg = layout->itemAt(i)->widget(); wdg && wdg->isVisible()) {
                    hidden_for_large_.push_back(wdg);
                    wdg->hide();
                }
        };
        hide_layout(w_.top_bar());
        hide_layout(w_.side_panel());
        for (QWidget* wdg : {entry_row_, static_cast<QWidget*>(w_.help_panel())})
            if (wdg->isVisible()) {
                hidden_for_large_.push_back(wdg);
                wdg->hide();
            }
    } else {
        for (QWidget* wdg : hidden_for_large_) wdg->show();
        hidden_for_large_.clear();
    }
}

void TableEditingControls::recompute(bool quiet) {
    MainState& st = w_.state();
    SilentProgress silent;
    Progress* before = &progress();
    // In quiet mode the global progress sink is swapped for a silent one for this pass and then
    // put back.
    if (quiet) set_progress(&silent);
    // The same pass as "Calculer": the choices and the constants of the compute controls.
    const ComputeSummary summary = compute_window_table(w_, st.table, false);
    if (quiet) set_progress(before);
    // A quiet pass, such as after a cell entry, never shows the pass's message.
    if (!summary.message.empty() && !quiet) user_prompt().show_message(summary.message);
    after_cells_changed();
}

bool TableEditingControls::filter_decimal_key(QObject* target, QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString t = key->text();
    if (t != QLatin1String(".") && t != QLatin1String(",")) return false;
    const QChar d = QLatin1Char(decimal_separator());
    // A mark that already matches the system's passes through unchanged.
    if (t.at(0) == d) return false;
    // The decimal mark typed either way becomes the system's.
    QKeyEvent replaced(QEvent::KeyPress, key->key(), key->modifiers(), QString(d));
    QApplication::sendEvent(target, &replaced);
    return true;
}

bool TableEditingControls::grid_key(QObject* editor, QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    // find_column gives a negative value when there is no "Groupe" column, and the first test
    // keeps -1 from matching it.
    const bool group_cell =
        grid_edit_col_ >= 0 && grid_edit_col_ == editor_->table().find_column("Groupe");
    // Only digits typed on the keypad count as acceptable group keys.
    const bool keypad_digit =
        key->modifiers() & Qt::KeypadModifier && key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9;
    if (event->type() == QEvent::KeyRelease) {
        // A group is a number: whatever else was typed goes as soon as its key is released.
        if (group_cell && !keypad_digit)
            if (auto* line = qobject_cast<QLineEdit*>(editor)) {
                const QString digits = qs(strip_group_cell(ss(line->text())));
                if (digits != line->text()) line->setText(digits);
            }
        // A release is never consumed, and releases do not pass through the decimal-mark filter.
        return false;
    }
    // In a group cell, every other key press beeps, including backspace and the digits on the main
    // row. The text is then stripped when the key is released.
    if (group_cell && !keypad_digit) QApplication::beep();
    // Enter is not consumed, so the delegate still commits, and cell_typed reads the flag after
    // the commit.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) grid_enter_ = true;
    return filter_decimal_key(editor, event);
}

bool TableEditingControls::table_key(QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool undo = key->key() == Qt::Key_Escape ||
                      (key->key() == Qt::Key_Z && key->modifiers() & Qt::ControlModifier);
    // The undo beeps and is consumed even when the editor has nothing to restore.
    if (undo) {
        QApplication::beep();
        if (editor_->restore_cell()) {
            after_cells_changed();
            recompute(true);
        }
        return true;
    }
    switch (key->key()) {
        case Qt::Key_Delete:
            clear_selected_cells();
            return true;
        case Qt::Key_F9:
            fill_down();
            return true;
        case Qt::Key_F8:
            copy_column();
            return true;
        case Qt::Key_Insert:
            insert_analysis();
            return true;
        default:
            break;
    }
    // On a "Piper" cell that cannot be typed into, C, A and L toggle the label letters and
    // any other character beeps.
    const int piper = editor_->table().find_column("Piper");
    // The character is handed on only if it is printable, typed without Ctrl or Alt, and in the
    // ASCII range.
    if (piper >= 0 && editor_->col() == piper && !editor_->typing_allowed(piper) &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !key->text().isEmpty() &&
        key->text().at(0).isPrint()) {
        const QChar c = key->text().at(0);
        if (c.unicode() < 128 &&
            type_piper_key(w_.state().table, editor_->row(), static_cast<char>(c.unicode()))) {
            w_.state().modified = true;
            after_cells_changed();
        } else {
            QApplication::beep();
        }
        return true;
    }
    if (is_cursor_key(key->key())) {
        // The filter runs before the view handles the key, so this is the cell before the move.
        // When keep_cursor_visible gives another cell, that cell is made current. False is still
        // returned so that the view then moves the cursor.
        const CellPosition now{editor_->row(), editor_->col()};
        const CellPosition kept = keep_cursor_visible(now, visible_cells());
        if (!(kept == now)) make_current(kept.row, kept.col);
    }
    return false;
}

bool TableEditingControls::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The entry box is handled without touching the table view, which may already be gone
    // while the window is being destroyed.
    if (watched == entry_) return type == QEvent::KeyPress && filter_decimal_key(entry_, event);
    AnalysisTableView& view = w_.table_view();
    // Accepting the ShortcutOverride makes Escape arrive at the table as a key press instead of
    // triggering a shortcut.
    if (watched == &view) {
        // Escape belongs to the table (its undo) unless a long loop is waiting for it.
        if (type == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            !w_.progress_panel().running()) {
            event->accept();
            return true;
        }
        if (type == QEvent::KeyPress) return table_key(event);
        return false;
    }
    if (watched == view.viewport() || watched == view.fixed_view()->viewport()) {
        if (type == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            const int dy = wheel->angleDelta().y();
            // A purely horizontal wheel turn is swallowed. A negative dy moves the cursor down,
            // and consuming the event keeps the view from scrolling on its own.
            if (dy == 0) return true;
            const CellPosition next = wheel_move({editor_->row(), editor_->col()}, visible_cells(),
                                                 dy < 0, editor_->table().row_count() - 1);
            make_current(next.row, next.col);
            return true;
        }
        if (type == QEvent::MouseButtonDblClick) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Only a left double click on a cell is handled. Any other double click goes on to the
            // view.
            if (mouse->button() != Qt::LeftButton) return false;
            auto* table =
                watched == view.viewport() ? static_cast<QTableView*>(&view) : view.fixed_view();
            const QModelIndex idx = table->indexAt(mouse->position().toPoint());
            if (!idx.isValid()) return false;
            cell_double_clicked(idx.row() + 1, idx.column());
            return true;
        }
        if (type == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const bool right = mouse->button() == Qt::RightButton;
            // Right and middle presses ask the whole-column question, with middle passed as
            // right_button false.
            if (!right && mouse->button() != Qt::MiddleButton) return false;
            auto* table =
                watched == view.viewport() ? static_cast<QTableView*>(&view) : view.fixed_view();
            const QModelIndex idx = table->indexAt(mouse->position().toPoint());
            // With several cells selected, the press goes on to the view, and neither the cursor
            // nor the question is touched.
            if (!idx.isValid() || view.selectionModel()->selectedIndexes().size() > 1) return false;
            make_current(idx.row() + 1, idx.column());
            mouse_question(idx.row() + 1, idx.column(), right);
            return true;
        }
    }
    return false;
}

}  // namespace hydrales::gui
