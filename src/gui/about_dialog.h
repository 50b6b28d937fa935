#pragma once
// The about box: the program's title, the temporary folder, and links to the maker and to the
// download page.
#include <QDialog>

class QLabel;
class QPushButton;

namespace hydrales::gui {

class Captions;

class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    explicit AboutDialog(QWidget* parent = nullptr);
    void bind_captions(Captions& captions);
    QLabel* temp_dir_label() const { return temp_dir_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QLabel* title_;
    QLabel* temp_dir_;
    QLabel* mail_;
    QLabel* download_;
    QPushButton* close_;
};

}  // namespace hydrales::gui
