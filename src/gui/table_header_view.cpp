/*
 * Paints each header section of the analysis table in the colours of its parameter block.
 * header_colours maps a block to a background and text colour pair, and paintSection asks the
 * model which block a column belongs to. It then fills the section, draws its right and bottom
 * borders and writes the title, elided to fit.
 */
#include "gui/table_header_view.h"

#include <QPainter>

#include "gui/analysis_table_model.h"

namespace hydrales::gui {

// Identity, and any block without its own case, falls through to light grey with black text.
HeaderColours header_colours(HeaderBlock block) {
    switch (block) {
        case HeaderBlock::FieldMeasures:
            return {QColor(255, 236, 170), QColor(128, 0, 0)};
        case HeaderBlock::Cations:
            return {QColor(200, 240, 200), QColor(0, 90, 0)};
        case HeaderBlock::Anions:
            return {QColor(200, 225, 255), QColor(0, 0, 128)};
        case HeaderBlock::Selection:
            return {QColor(235, 215, 245), QColor(90, 0, 110)};
        case HeaderBlock::Identity:
            break;
    }
    return {QColor(228, 228, 228), QColor(0, 0, 0)};
}

TableHeaderView::TableHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

// Without an AnalysisTableModel the stock painting is used, so the view still works on any other
// model. The painter is saved and restored so the pen and font set here do not carry over to later
// sections. The title is inset 2 pixels on each side and cut at the right with an ellipsis.
void TableHeaderView::paintSection(QPainter* painter, const QRect& rect, int logical) const {
    const auto* m = qobject_cast<const AnalysisTableModel*>(model());
    if (!m) {
        QHeaderView::paintSection(painter, rect, logical);
        return;
    }
    const HeaderBlock block = m->header_block(logical);
    const HeaderColours c = header_colours(block);
    painter->save();
    painter->fillRect(rect, c.background);
    painter->setPen(QColor(160, 160, 160));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    QFont f = font();
    f.setBold(header_is_bold(block));
    painter->setFont(f);
    painter->setPen(c.text);
    const QString t = m->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
    const QRect r = rect.adjusted(2, 0, -2, 0);
    painter->drawText(r, Qt::AlignCenter,
                      painter->fontMetrics().elidedText(t, Qt::ElideRight, r.width()));
    painter->restore();
}

}  // namespace hydrales::gui
