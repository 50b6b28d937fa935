/*
 * Implements the panel that long loops report through: begin shows it, clears the stop flag, sets
 * a wait cursor and emits running_changed(true), and end undoes all of this once. The loop reports
 * through set_text and set_fraction and polls stop_requested, which runs pending events so that a
 * click on the ESC button reaches f_stop_svp. On a Yes answer that handler sets the stop flag and
 * ends the panel, so the later end from the loop's ProgressScope returns at once.
 */
#include "gui/progress_panel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/captions.h"
#include "gui/qt_text.h"

namespace hydrales::gui {

ProgressPanel::ProgressPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ProgressPanel"));
    text_ = new QLabel(this);
    text_->setAlignment(Qt::AlignCenter);
    QFont f = text_->font();
    f.setPointSize(f.pointSize() + 4);
    text_->setFont(f);
    bar_ = new QProgressBar(this);
    // The bar counts in thousandths, so set_fraction can show steps finer than one percent.
    bar_->setRange(0, 1000);
    bar_->setMaximumWidth(600);
    stop_button_ = new QPushButton(QStringLiteral("ESC"), this);
    stop_button_->setFocusPolicy(Qt::NoFocus);
    connect(stop_button_, &QPushButton::clicked, this, &ProgressPanel::f_stop_svp);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(text_);
    layout->addWidget(bar_, 0, Qt::AlignHCenter);
    layout->addWidget(stop_button_, 0, Qt::AlignHCenter);
    layout->addStretch();
    hide();
}

void ProgressPanel::bind_captions(Captions& captions) {
    captions.bind(stop_button_, 1206);
    captions.bind_hint(stop_button_, 1207);
}

void ProgressPanel::begin(const std::string& text) {
    stop_ = false;
    running_ = true;
    text_->setText(qs(text));
    bar_->setValue(0);
    show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    emit running_changed(true);
}

void ProgressPanel::end() {
    // end is reached twice when Escape stopped the loop (f_stop_svp, then the scope's destructor);
    // the guard keeps the override cursor stack balanced.
    if (!running_) return;
    running_ = false;
    hide();
    QApplication::restoreOverrideCursor();
    emit running_changed(false);
}

void ProgressPanel::set_text(const std::string& text) {
    text_->setText(qs(text));
}

void ProgressPanel::set_fraction(long done, long total) {
    // Example: done 3 of total 8 gives 375 of 1000; a zero or negative total shows an empty bar.
    bar_->setValue(total > 0 ? static_cast<int>(1000.0 * static_cast<double>(done) /
                                                static_cast<double>(total))
                             : 0);
}

bool ProgressPanel::stop_requested() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return stop_;
}

void ProgressPanel::f_stop_svp() {
    // A second Escape while the question is open must not stack a second question.
    if (!running_ || asking_) return;
    asking_ = true;
    // An arrow cursor is pushed over the wait cursor for the question and popped right after it.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const char a = user_prompt().ask_user("", "ON", message_text(1026) + "\n");
    QApplication::restoreOverrideCursor();
    asking_ = false;
    // Events run while the question is open, so the operation may have ended meanwhile; then
    // nothing is stopped.
    if (a != 'O' || !running_) return;
    stop_ = true;
    end();
}

}  // namespace hydrales::gui
