#pragma once
// The program's own question box: a borderless modal dialog with a title, a text and the buttons
// N (No), O (Yes), E (Cancel) and K (OK) chosen by a letter code; it answers 'O', 'N' or 'E'.
// It is the GUI's UserPrompt.
#include <QDialog>
#include <QPoint>

#include "core/app/user_prompt.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace hydrales::gui {

class Captions;

class MessageDialog : public QDialog, public UserPrompt {
    Q_OBJECT
  public:
    explicit MessageDialog(QWidget* parent = nullptr);

    /// Shows the question modally and gives the answer.
    char ask_user(const std::string& title, const std::string& buttons, const std::string& text,
                  const std::string& no_caption = {}, const std::string& yes_caption = {}) override;
    /// Shows a message in a plain message box.
    void show_message(const std::string& text) override;

    /// Sets up the dialog for a question without showing it (ask_user does this first).
    void prepare(const std::string& title, const std::string& buttons, const std::string& text,
                 const std::string& no_caption = {}, const std::string& yes_caption = {});
    /// The answer of the last question: 'O', 'N' or 'E'.
    char answer() const { return answer_; }
    /// Tells whether the current question is a quit question (its text holds the quit word).
    bool quit_question() const { return quit_question_; }

    /// The button of a letter (N, O, E, K).
    QPushButton* button(char letter) const;
    QLabel* title_label() const { return title_; }
    QLabel* text_label() const { return text_; }

    /// The input row, hidden by default: a caller sets the texts, shows the row before asking,
    /// reads the boxes afterwards and hides it again.
    QLabel* label3() const { return label3_; }
    QLineEdit* edit1() const { return edit1_; }
    QLabel* label5() const { return label5_; }
    QLineEdit* edit2() const { return edit2_; }
    QLabel* label4() const { return label4_; }
    void set_input_row_visible(bool visible);

    /// Binds the fixed captions (Cancel, OK, the input row) to the catalogue.
    void bind_captions(Captions& captions);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void reject() override;

  private:
    bool handle_key(QKeyEvent* event);
    void finish(char answer);
    void set_caption(QPushButton* b, const QString& caption);

    QLabel* picture_;
    QLabel* title_;
    QLabel* text_;
    QPushButton* no_;
    QPushButton* yes_;
    QPushButton* cancel_;
    QPushButton* ok_;
    QWidget* input_row_;
    QLabel* label3_;
    QLineEdit* edit1_;
    QLabel* label5_;
    QLineEdit* edit2_;
    QLabel* label4_;
    char answer_ = 'E';
    bool quit_question_ = false;
    QPoint drag_offset_;
};

}  // namespace hydrales::gui
