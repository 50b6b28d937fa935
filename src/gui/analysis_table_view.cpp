/*
 * Shows the analysis table in a scrolling table view. A second view with no frame and no scroll
 * bars, fixed_, lies over its left edge and shows only the leading fixed columns. Both views share
 * one model and one selection model and get the same row and header sizes from setup_common, so
 * their rows line up. Their vertical scroll bars follow each other. Column widths are copied from
 * the main view to the overlay, and only widths dragged in the overlay go back the other way. The
 * fixed count is stored in the table itself (fixed_columns). set_fixed_columns and table_reloaded
 * both end in sync_fixed_columns, which hides the overlay's other columns, copies widths and
 * places the overlay.
 */
#include "gui/analysis_table_view.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QScrollBar>

#include "gui/analysis_table_model.h"
#include "gui/table_header_view.h"

namespace hydrales::gui {
namespace {

constexpr int kRowHeight = 20;
constexpr int kHeaderHeight = 22;
constexpr int kDefaultColumnWidth = 64;

// Both views get identical settings here; the overlay only lines up with the table if row heights
// and header height match exactly.
void setup_common(QTableView* v) {
    v->setHorizontalHeader(new TableHeaderView(v));
    v->horizontalHeader()->setFixedHeight(kHeaderHeight);
    v->horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth);
    v->verticalHeader()->hide();
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setDefaultSectionSize(kRowHeight);
    v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    v->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Cells are never edited through the view's own triggers.
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionMode(QAbstractItemView::ContiguousSelection);
    v->setWordWrap(false);
}

}  // namespace

AnalysisTableView::AnalysisTableView(AnalysisTableModel* model, QWidget* parent)
    : QTableView(parent), model_(model), fixed_(new QTableView(this)) {
    setup_common(this);
    setModel(model_);
    setup_common(fixed_);
    fixed_->setModel(model_);
    // Sharing the selection model makes the selection and current cell show in both views.
    fixed_->setSelectionModel(selectionModel());
    fixed_->setFocusPolicy(Qt::NoFocus);
    fixed_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed_->setFrameShape(QFrame::NoFrame);
    fixed_->setStyleSheet(QStringLiteral("QTableView { border-right: 2px solid #808080; }"));
    // Above the table's own header and cells, which were made after it.
    fixed_->raise();

    // The two bars follow each other both ways. setValue with the value a bar already holds emits
    // nothing, so this does not loop.
    connect(fixed_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, fixed_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int size) {
                if (logical < fixed_columns()) fixed_->setColumnWidth(logical, size);
                update_fixed_geometry();
            });
    // A width dragged in the fixed part applies to the table; hiding a column there does not.
    connect(fixed_->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int size) {
                // syncing_ ignores the overlay's own resizes while widths are copied into it. The
                // size > 0 check stops a column hidden in the overlay (section width 0) from
                // shrinking the table's column to 0.
                if (!syncing_ && size > 0 && logical < fixed_columns())
                    setColumnWidth(logical, size);
            });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            &AnalysisTableView::header_double_clicked);
    connect(fixed_->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            &AnalysisTableView::header_double_clicked);
    table_reloaded();
}

int AnalysisTableView::fixed_columns() const {
    return model_->table().fixed_columns;
}

void AnalysisTableView::set_fixed_columns(int count) {
    count = std::clamp(count, 0, model_->columnCount());
    // This is compared before the count is stored, so fixed_columns_changed is emitted only for a
    // real change.
    const bool changed = count != model_->table().fixed_columns;
    model_->table().fixed_columns = count;
    sync_fixed_columns();
    // The first scrolling column must not hide under the fixed ones.
    if (count < model_->columnCount()) {
        const int first_scrolling_x = columnViewportPosition(count);
        // Example: fixed widths 40 + 120 give 160; if the first scrolling column starts at x =
        // 100, the scroll value drops by 60, so the column starts right after the overlay.
        if (first_scrolling_x < fixed_width())
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + first_scrolling_x -
                                            fixed_width());
    }
    if (changed) emit fixed_columns_changed(count);
}

void AnalysisTableView::header_double_clicked(int logical) {
    set_fixed_columns(
        fixed_columns_after_header_double_click(model_->table().header(logical), fixed_columns()));
}

void AnalysisTableView::table_reloaded() {
    apply_column_widths();
    sync_fixed_columns();
}

void AnalysisTableView::apply_column_widths() {
    const AnalysisTable& t = model_->table();
    // Every column is reset to the default width, then known names get their own width; a name
    // that is not found (find_column < 0) is skipped. Widths the user dragged are lost on each
    // reload.
    for (int c = 0; c < t.column_count(); ++c) setColumnWidth(c, kDefaultColumnWidth);
    const std::pair<const char*, int> widths[] = {{"n", 40},      {"Nom", 120},   {"Libellé", 120},
                                                  {"Date", 70},   {"Groupe", 48}, {"Schoeller", 72},
                                                  {"Balance", 60}};
    for (const auto& [name, w] : widths)
        if (const int c = t.find_column(name); c >= 0) setColumnWidth(c, w);
    // This column's header is several names joined by tabs and is matched whole.
    const int ryznar = t.find_column("Ryznar\tR-tendance\tLangelier\tL-tendance");
    if (ryznar >= 0) setColumnWidth(ryznar, 220);
}

void AnalysisTableView::sync_fixed_columns() {
    // The rollback restores syncing_ when the function returns, including an early exit by
    // exception.
    const QScopedValueRollback<bool> guard(syncing_, true);
    const int count = fixed_columns();
    for (int c = 0; c < model_->columnCount(); ++c) {
        // The overlay keeps every column but hides the scrolling ones, so its column indices stay
        // equal to the table's.
        fixed_->setColumnHidden(c, c >= count);
        if (c < count) fixed_->setColumnWidth(c, columnWidth(c));
    }
    fixed_->setVisible(count > 0);
    update_fixed_geometry();
}

int AnalysisTableView::fixed_width() const {
    int w = 0;
    // The count is also capped by the model's columns, in case the stored count exceeds the
    // current column count.
    for (int c = 0; c < fixed_columns() && c < model_->columnCount(); ++c) w += columnWidth(c);
    return w;
}

void AnalysisTableView::update_fixed_geometry() {
    // Placed inside the frame at the left edge, tall enough to cover the header and the viewport
    // but not the horizontal scroll bar, and exactly as wide as the fixed columns.
    fixed_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), fixed_width(),
                        viewport()->height() + horizontalHeader()->height());
}

void AnalysisTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    update_fixed_geometry();
}

QModelIndex AnalysisTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    const int fw = fixed_width();
    // Moving left from a scrolling column can land on one that lies under the overlay; it is
    // scrolled until its left edge meets the overlay's right edge.
    if (action == MoveLeft && current.column() >= fixed_columns() &&
        visualRect(current).topLeft().x() < fw) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() +
                                        visualRect(current).topLeft().x() - fw);
    }
    return current;
}

void AnalysisTableView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (index.column() >= fixed_columns()) {
        QTableView::scrollTo(index, hint);
    } else if (index.isValid()) {
        // A fixed column is always in view: only the row needs to show.
        const int y = rowViewportPosition(index.row());
        const int h = rowHeight(index.row());
        QScrollBar* bar = verticalScrollBar();
        // Example: y = −8 raises the row by scrolling 8 pixels up; a row ending past the
        // viewport's bottom is scrolled by the overflow only.
        if (y < 0)
            bar->setValue(bar->value() + y);
        else if (y + h > viewport()->height())
            bar->setValue(bar->value() + y + h - viewport()->height());
    }
}

void AnalysisTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // An invalid index is passed on as −1, −1, which the model treats as having no current cell.
    model_->set_current(current.isValid() ? current.row() : -1,
                        current.isValid() ? current.column() : -1);
}

}  // namespace hydrales::gui
