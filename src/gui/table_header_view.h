#pragma once
// The header row of the analysis table, painted in the colour blocks of the parameters (field
// measures, cations, anions and indices, identity, diagram selections).
#include <QColor>
#include <QHeaderView>

#include "core/table/view_rules.h"

namespace hydrales::gui {

/// The background and text colours of a header block.
struct HeaderColours {
    QColor background;
    QColor text;
};
HeaderColours header_colours(HeaderBlock block);

class TableHeaderView : public QHeaderView {
    Q_OBJECT
  public:
    explicit TableHeaderView(QWidget* parent = nullptr);

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical_index) const override;
};

}  // namespace hydrales::gui
