/*
 * Implements the borderless question box that the core calls through UserPrompt. ask_user runs
 * prepare, which resets the answer to 'E', fills the title and text, shows the buttons that
 * question_buttons derives from the letter code and flags quit questions; it then runs the dialog
 * modally and returns answer_. Buttons, Enter, Escape and reject all end in finish, which narrows
 * any answer to 'O', 'N' or 'E'. An event filter on the child widgets sends key presses to
 * handle_key first, so a focused button or line edit cannot act on them before the dialog's rules
 * do. show_message uses a plain QMessageBox instead.
 */
#include "gui/message_dialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include "core/app/question.h"
#include "gui/captions.h"
#include "gui/qt_text.h"

namespace hydrales::gui {
namespace {

// The program's texts break lines with a carriage return alone.
QString display_text(const std::string& s) {
    QString t = qs(s);
    // "\r\n" is replaced first so it becomes one break: "a\r\nb" gives "a\nb", not "a\n\nb".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// These are ignored so that pressing Shift alone does not end a quit question, where any other key
// answers.
bool is_modifier_key(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock ||
           key == Qt::Key_NumLock;
}

bool is_enter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

MessageDialog::MessageDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("MessageDialog"));
    setModal(true);
    setStyleSheet(
        QStringLiteral("#MessageDialog { background: #fdf6e3; border: 2px solid #5b4a1e; }"));

    picture_ = new QLabel(this);
    // The icon shows only for quit questions, set by prepare.
    picture_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    picture_->hide();
    title_ = new QLabel(this);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    title_->setWordWrap(true);
    text_ = new QLabel(this);
    text_->setWordWrap(true);
    text_->setMinimumWidth(360);
    text_->setTextInteractionFlags(Qt::NoTextInteraction);

    input_row_ = new QWidget(this);
    auto* input = new QHBoxLayout(input_row_);
    input->setContentsMargins(0, 0, 0, 0);
    label3_ = new QLabel(QStringLiteral("modulo"), input_row_);
    // Default texts of the input row; callers overwrite them before showing the row.
    edit1_ = new QLineEdit(QStringLiteral("20"), input_row_);
    label5_ = new QLabel(QStringLiteral("sur"), input_row_);
    edit2_ = new QLineEdit(input_row_);
    label4_ = new QLabel(QStringLiteral("caractères"), input_row_);
    edit1_->setMaximumWidth(70);
    edit2_->setMaximumWidth(70);
    for (QWidget* w : {static_cast<QWidget*>(label3_), static_cast<QWidget*>(edit1_),
                       static_cast<QWidget*>(label5_), static_cast<QWidget*>(edit2_),
                       static_cast<QWidget*>(label4_)})
        input->addWidget(w);
    input->addStretch();
    input_row_->hide();

    no_ = new QPushButton(this);
    yes_ = new QPushButton(this);
    cancel_ = new QPushButton(QStringLiteral("Annuler"), this);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const std::pair<QPushButton*, char> letters[] = {
        {no_, 'N'}, {yes_, 'O'}, {cancel_, 'E'}, {ok_, 'E'}};
    for (const auto& [b, letter] : letters) {
        // Enter always means Yes, whichever button has the focus.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumWidth(90);
        const char a = letter;
        connect(b, &QPushButton::clicked, this, [this, a] { finish(a); });
        buttons->addWidget(b);
    }
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(picture_, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(title_);
    texts->addWidget(text_);
    texts->addWidget(input_row_);
    top->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // Only children that exist now are filtered; widgets added later would not be.
    for (QObject* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void MessageDialog::bind_captions(Captions& captions) {
    // Cancel and OK get their captions again on each caption assignment.
    captions.bind_custom(this, [this] {
        set_caption(cancel_, Captions::text(1400));
        set_caption(ok_, Captions::text(1401));
    });
}

void MessageDialog::set_caption(QPushButton* b, const QString& caption) {
    b->setText(caption);
    QFont f = b->font();
    // The point size comes from caption_point_size applied to the caption text.
    f.setPointSize(caption_point_size(ss(caption)));
    b->setFont(f);
}

void MessageDialog::prepare(const std::string& title, const std::string& buttons,
                            const std::string& text, const std::string& no_caption,
                            const std::string& yes_caption) {
    // Reset so a question closed by any path other than Yes or No answers 'E'.
    answer_ = 'E';
    title_->setText(display_text(title));
    // An empty title hides the label rather than leaving a blank line.
    title_->setVisible(!title.empty());
    text_->setText(display_text(text));
    const QuestionButtons shown = question_buttons(buttons);
    // An empty caption falls back to the catalogue's default No and Yes texts.
    set_caption(no_, no_caption.empty() ? msg(287) : qs(no_caption));
    set_caption(yes_, yes_caption.empty() ? msg(286) : qs(yes_caption));
    // Cancel and OK keep their text; this only refreshes their font size.
    set_caption(cancel_, cancel_->text());
    set_caption(ok_, ok_->text());
    no_->setVisible(shown.no);
    yes_->setVisible(shown.yes);
    cancel_->setVisible(shown.cancel);
    ok_->setVisible(shown.ok);
    // is_quit_question decides this from the text; it switches on the icon and the any-key
    // answers.
    quit_question_ = is_quit_question(text);
    picture_->setVisible(quit_question_);
    // Resizes to the content after the visibility changes, before the box is shown.
    adjustSize();
}

char MessageDialog::ask_user(const std::string& title, const std::string& buttons,
                             const std::string& text, const std::string& no_caption,
                             const std::string& yes_caption) {
    prepare(title, buttons, text, no_caption, yes_caption);
    // Kept above the window in use (a diagram, or the table), whose child it is not.
    QWidget* over = QApplication::activeWindow();
    if (over && over != this && over->windowHandle()) {
        // winId() creates the native window, so windowHandle() is not null on the next line.
        winId();
        windowHandle()->setTransientParent(over->windowHandle());
    }
    // Blocks in a nested event loop until finish calls done().
    exec();
    return answer_;
}

void MessageDialog::show_message(const std::string& text) {
    // Over the window in use; a disabled window (the table behind a diagram) would disable
    // the box with it.
    QWidget* over = QApplication::activeWindow();
    // A disabled window is not used as the parent; the box then has none.
    if (over && !over->isEnabled()) over = nullptr;
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), display_text(text),
                    QMessageBox::Ok, over);
    box.exec();
}

void MessageDialog::set_input_row_visible(bool visible) {
    input_row_->setVisible(visible);
}

QPushButton* MessageDialog::button(char letter) const {
    switch (letter) {
        case 'N':
            return no_;
        case 'O':
            return yes_;
        case 'E':
            return cancel_;
        case 'K':
            return ok_;
        default:
            return nullptr;
    }
}

void MessageDialog::finish(char answer) {
    // Any other letter becomes 'E': finish('K') or finish('X') gives 'E'.
    answer_ = answer == 'O' || answer == 'N' ? answer : 'E';
    // Only 'O' counts as Accepted; callers read the answer through answer_, not the result code.
    done(answer_ == 'O' ? QDialog::Accepted : QDialog::Rejected);
}

void MessageDialog::reject() {
    // Closing the box by Qt's own rejection paths answers 'E'.
    finish('E');
}

bool MessageDialog::handle_key(QKeyEvent* e) {
    // Returning false lets the modifier key through untouched.
    if (is_modifier_key(e->key())) return false;
    if (is_enter(e->key())) {
        finish('O');
        return true;
    }
    if (quit_question_) {
        const QString t = e->text();
        const QChar c = t.isEmpty() ? QChar() : t.at(0);
        // A key with no text or a non-ASCII first character gives 0, still passed on as the key's
        // letter.
        const char letter =
            c.unicode() > 0 && c.unicode() < 128 ? static_cast<char>(c.unicode()) : 0;
        finish(quit_question_key_answer(letter, false, quit_accelerator()));
        return true;
    }
    // Reached only outside quit questions, where any key has already answered.
    if (e->key() == Qt::Key_Escape) {
        finish('E');
        return true;
    }
    return false;
}

void MessageDialog::keyPressEvent(QKeyEvent* event) {
    if (!handle_key(event)) QDialog::keyPressEvent(event);
}

bool MessageDialog::eventFilter(QObject* watched, QEvent* event) {
    // Keys reach the dialog's rules before a focused button or box acts on them.
    if (event->type() == QEvent::KeyPress && isVisible())
        if (handle_key(static_cast<QKeyEvent*>(event))) return true;
    return QDialog::eventFilter(watched, event);
}

void MessageDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centres on its own screen, or the primary one if none is set yet: a 400×200 box in a
    // 1920×1040 area at the origin goes to (959−200, 519−100) = (759, 419).
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    if (quit_question_)
        yes_->setFocus();
    else if (yes_->isVisible())
        yes_->setFocus();
}

void MessageDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        drag_offset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(event);
}

void MessageDialog::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - drag_offset_);
    QDialog::mouseMoveEvent(event);
}

}  // namespace hydrales::gui
