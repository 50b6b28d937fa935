#pragma once
// The start-up splash: shown while the windows are built; any mouse movement over it closes it.
#include <QWidget>

namespace hydrales::gui {

class SplashScreen : public QWidget {
    Q_OBJECT
  public:
    explicit SplashScreen(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

}  // namespace hydrales::gui
