#pragma once
// A widget whose background is the program's two-colour vertical gradient.
#include <QWidget>

#include "core/app/gradient_fill.h"

class QPainter;

namespace hydrales::gui {

/// Paints the gradient's 256 bands over a rectangle.
void paint_gradient(QPainter& painter, const QRect& rect, const GradientFill& gradient);

class GradientBackground : public QWidget {
    Q_OBJECT
  public:
    explicit GradientBackground(GradientFill gradient, QWidget* parent = nullptr);
    const GradientFill& gradient() const { return gradient_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    GradientFill gradient_;
};

}  // namespace hydrales::gui
