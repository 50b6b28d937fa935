/*
 * Exposes core's analysis table to Qt views. Model row r is grid row r+1, because grid row 0 is
 * the header row and is served as the horizontal header. Cell text, colours and header fonts are
 * read from the table when they are asked for; only the per-column header blocks are cached, and
 * that cache is rebuilt on construction and on reload. The view reports the current cell through
 * set_current; the model keeps it so that it can highlight that cell and its row, and repaints the
 * affected rows itself. Typed text goes to the cell_typed callback when it is set, otherwise
 * straight into the table.
 */
#include "gui/analysis_table_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include "gui/qt_text.h"

namespace hydrales::gui {
namespace {

QColor qcolour(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

const QColor kCurrentRow(225, 236, 255);
const QColor kCurrentCell(160, 196, 255);

}  // namespace

AnalysisTableModel::AnalysisTableModel(AnalysisTable& table, const GroupColourTable& colours,
                                       QObject* parent)
    : QAbstractTableModel(parent), table_(table), colours_(colours) {
    refresh_blocks();
}

int AnalysisTableModel::rowCount(const QModelIndex& parent) const {
    // One less than the grid's rows, because grid row 0 is the header row. The model is flat, so a
    // valid parent has no children.
    return parent.isValid() ? 0 : table_.row_count() - 1;
}

int AnalysisTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.column_count();
}

QVariant AnalysisTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row() + 1;
    const int col = index.column();
    switch (role) {
        // Editing gets the raw text, tabs included. Only the displayed text below has its tabs
        // widened.
        case Qt::EditRole:
            return qs(table_.cell(row, col));
        case Qt::DisplayRole: {
            QString t = qs(table_.cell(row, col));
            t.replace(QLatin1Char('\t'), QLatin1String("  "));
            return t;
        }
        case Qt::TextAlignmentRole:
            return col == 0 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                            : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            // current_row_ + 1 turns the model row into a grid row; when there is no current row
            // (−1) this passes 0, the header row. The group colour wins over the current-row
            // highlight, and the current cell is set apart from the rest of its row.
            if (cell_takes_group_colour(table_, row, col, current_row_ + 1))
                return QBrush(qcolour(colours_.fill(group_colour_index(table_, row))));
            if (index.row() == current_row_)
                return QBrush(col == current_column_ ? kCurrentCell : kCurrentRow);
            return {};
        case Qt::ForegroundRole:
            // The text colour is derived from the same fill as the background, so it stays
            // readable on that fill.
            if (cell_takes_group_colour(table_, row, col, current_row_ + 1))
                return QBrush(
                    qcolour(readable_text_colour(colours_.fill(group_colour_index(table_, row)))));
            return {};
        default:
            return {};
    }
}

QVariant AnalysisTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // Row numbers start at 1, which is also the grid row number of the analysis.
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    }
    switch (role) {
        case Qt::DisplayRole: {
            QString t = qs(table_.header(section));
            // Tabs inside a header, such as the tab-joined Ryznar and Langelier column name, are
            // shown as single spaces.
            t.replace(QLatin1Char('\t'), QLatin1Char(' '));
            return t;
        }
        case Qt::FontRole:
            if (header_is_bold(header_block(section))) {
                QFont f;
                f.setBold(true);
                return f;
            }
            return {};
        default:
            return {};
    }
}

Qt::ItemFlags AnalysisTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // With no cell_editable callback set, no cell is editable.
    if (index.isValid() && cell_editable && cell_editable(index.column())) f |= Qt::ItemIsEditable;
    return f;
}

bool AnalysisTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    std::string text = value.toString().toStdString();
    if (cell_typed)
        cell_typed(index.row() + 1, index.column(), std::move(text));
    else
        table_.set_cell(index.row() + 1, index.column(), std::move(text));
    // The whole row is repainted, so any other cell of the row changed by cell_typed also shows.
    // The value is always accepted.
    emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columnCount() - 1));
    return true;
}

HeaderBlock AnalysisTableModel::header_block(int column) const {
    // A column outside the cached blocks, for example before a reload has caught up with a new
    // column, falls back to Identity.
    if (column < 0 || column >= static_cast<int>(blocks_.size())) return HeaderBlock::Identity;
    return blocks_[static_cast<std::size_t>(column)];
}

void AnalysisTableModel::set_current(int row, int column) {
    const int old_row = current_row_;
    current_row_ = row;
    current_column_ = column;
    // With no columns there is nothing to repaint, but the new current cell is still kept. When
    // the row is unchanged and only the column moves, the first emit already repaints that row.
    const int last = columnCount() - 1;
    if (last < 0) return;
    if (old_row >= 0 && old_row < rowCount())
        emit dataChanged(index(old_row, 0), index(old_row, last));
    if (row >= 0 && row < rowCount() && row != old_row)
        emit dataChanged(index(row, 0), index(row, last));
}

void AnalysisTableModel::reload() {
    beginResetModel();
    refresh_blocks();
    // A current row beyond the new end is cleared; the current column is kept.
    if (current_row_ >= rowCount()) current_row_ = -1;
    endResetModel();
}

void AnalysisTableModel::cells_changed(int first_row, int last_row) {
    if (rowCount() == 0 || columnCount() == 0) return;
    // The range is clamped to existing rows: with 10 rows, first = −3 and last = 100 repaint rows
    // 0..9.
    emit dataChanged(index(std::max(0, first_row), 0),
                     index(std::min(rowCount() - 1, last_row), columnCount() - 1));
}

void AnalysisTableModel::refresh_blocks() {
    blocks_ = header_blocks(table_);
}

}  // namespace hydrales::gui
