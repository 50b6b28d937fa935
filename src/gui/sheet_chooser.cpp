/*
 * Builds a separate window, owned by the main window, that gathers the import choices for one
 * workbook and turns them into import options on request. show_for fills the sheet list and
 * disables the main window, and closeEvent re-enables it; Escape, the quit button and the window
 * frame all reach it. The process button, Enter in the last-row box and a double-click on a sheet
 * all emit one signal. The caller then reads options(), which checks the row boxes before handing
 * anything back.
 */
#include "gui/sheet_chooser.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/user_prompt.h"
#include "core/table/cells.h"
#include "gui/captions.h"
#include "gui/main_window.h"
#include "gui/qt_text.h"

namespace hydrales::gui {

namespace {

// Reads a "du n°" / "au n°" box: empty gives no bound; anything but a whole number above 0 is
// refused.
bool read_row_box(const QLineEdit* box, std::optional<int>& out) {
    // Surrounding spaces are dropped first, so " 12 " reads as 12 and a box holding only spaces
    // counts as empty.
    const QString text = box->text().trimmed();
    if (text.isEmpty()) {
        out.reset();
        return true;
    }
    bool ok = false;
    const int v = text.toInt(&ok);
    // toInt fails on "1.5", on letters and on a value too large for an int; "0" and "-3" parse but
    // are refused, so an accepted bound is always at least 1.
    if (!ok || v < 1) return false;
    out = v;
    return true;
}

}  // namespace

// Parented to the main window but flagged as a window, so it gets its own frame while Qt still
// deletes it with the main window.
SheetChooser::SheetChooser(MainWindow& main) : QWidget(&main, Qt::Window), main_(main) {
    setObjectName(QStringLiteral("sheet_chooser"));
    Captions& c = main.captions();
    c.bind(this, 1459);

    file_label_ = new QLabel(this);
    file_label_->setObjectName(QStringLiteral("sheet_chooser_file"));
    prompt_label_ = new QLabel(this);
    c.bind(prompt_label_, 950);

    auto* sheet_box = new QGroupBox(this);
    c.bind(sheet_box, 1466);
    sheets_ = new QListWidget(sheet_box);
    sheets_->setObjectName(QStringLiteral("sheet_chooser_sheets"));
    auto* sheet_layout = new QVBoxLayout(sheet_box);
    sheet_layout->addWidget(sheets_);

    auto* unit_box = new QGroupBox(this);
    c.bind(unit_box, 1460);
    mg_ = new QRadioButton(QString::fromUtf8(import_unit_text(ImportUnit::MgPerLitre)), unit_box);
    meq_ = new QRadioButton(QString::fromUtf8(import_unit_text(ImportUnit::MeqPerLitre)), unit_box);
    mmol_ =
        new QRadioButton(QString::fromUtf8(import_unit_text(ImportUnit::MmolPerLitre)), unit_box);
    // Mg/L stays the selected unit until set_unit or the user picks another.
    mg_->setChecked(true);
    auto* unit_layout = new QVBoxLayout(unit_box);
    for (auto* b : {mg_, meq_, mmol_}) unit_layout->addWidget(b);

    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("sheet_chooser_filter"));
    first_ = new QLineEdit(this);
    first_->setObjectName(QStringLiteral("sheet_chooser_first"));
    last_ = new QLineEdit(this);
    last_->setObjectName(QStringLiteral("sheet_chooser_last"));
    auto* filter_label = new QLabel(this);
    c.bind(filter_label, 1461);
    auto* first_label = new QLabel(this);
    c.bind(first_label, 1462);
    auto* last_label = new QLabel(this);
    c.bind(last_label, 1463);
    auto* form = new QFormLayout;
    form->addRow(filter_label, filter_);
    form->addRow(first_label, first_);
    form->addRow(last_label, last_);

    process_ = new QPushButton(this);
    process_->setObjectName(QStringLiteral("sheet_chooser_process"));
    c.bind(process_, 1464);
    quit_ = new QPushButton(this);
    quit_->setObjectName(QStringLiteral("sheet_chooser_quit"));
    c.bind(quit_, 9);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(process_);
    buttons->addStretch();
    buttons->addWidget(quit_);

    auto* right = new QVBoxLayout;
    right->addWidget(unit_box);
    right->addLayout(form);
    right->addStretch();
    auto* middle = new QHBoxLayout;
    // The sheet list takes all spare width; the unit box and the form keep their natural size.
    middle->addWidget(sheet_box, 1);
    middle->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(file_label_);
    layout->addWidget(prompt_label_);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    connect(process_, &QPushButton::clicked, this, &SheetChooser::process_requested);
    connect(last_, &QLineEdit::returnPressed, this, &SheetChooser::process_requested);
    connect(sheets_, &QListWidget::itemDoubleClicked, this, &SheetChooser::process_requested);
    // Closing comes first, so closeEvent re-enables the main window before the program is asked to
    // quit.
    connect(quit_, &QPushButton::clicked, this, [this] {
        close();
        main_.quit_program();
    });
}

void SheetChooser::show_for(const std::filesystem::path& file,
                            const std::vector<std::string>& sheets, int current_sheet) {
    file_ = file;
    file_label_->setText(qs(file.filename().string()));
    sheets_->clear();
    for (const auto& s : sheets) sheets_->addItem(qs(s));
    select_sheet(current_sheet);
    // The chooser is a window, and Qt lets a window stay enabled while its parent is disabled, so
    // only the main window is locked until closeEvent.
    main_.setEnabled(false);
    setEnabled(true);
    show();
    raise();
    activateWindow();
}

std::optional<ImportOptions> SheetChooser::options() const {
    ImportOptions o;
    o.unit = meq_->isChecked()    ? ImportUnit::MeqPerLitre
             : mmol_->isChecked() ? ImportUnit::MmolPerLitre
                                  : ImportUnit::MgPerLitre;
    o.filter = ss(filter_->text().trimmed());
    // currentRow is 0-based and is -1 with nothing selected; max turns that into row 0, so the
    // stored index is 1-based and at least 1. No selection or the first row gives sheet 1, and the
    // third row gives sheet 3.
    o.sheet_index = std::max(sheets_->currentRow(), 0) + 1;
    // Checks the first box, then the last. The first refused box ends the loop with a message that
    // quotes its raw text in angle brackets, so the second box is not checked and no options are
    // returned.
    for (auto [box, out] : {std::pair{first_, &o.first_row}, std::pair{last_, &o.last_row}}) {
        if (!read_row_box(box, *out)) {
            user_prompt().show_message(message_text(1467) + " <" + ss(box->text()) + ">");
            return std::nullopt;
        }
    }
    return o;
}

void SheetChooser::set_unit(ImportUnit unit) {
    (unit == ImportUnit::MeqPerLitre    ? meq_
     : unit == ImportUnit::MmolPerLitre ? mmol_
                                        : mg_)
        ->setChecked(true);
}

void SheetChooser::set_filter(const QString& text) {
    filter_->setText(text);
}

void SheetChooser::set_range(const QString& first, const QString& last) {
    first_->setText(first);
    last_->setText(last);
}

void SheetChooser::select_sheet(int index) {
    // std::clamp needs its lower bound not above its upper one, and an empty list would make the
    // upper bound 0, so an empty list returns early.
    if (sheets_->count() == 0) return;
    // index is 1-based and clamped into range: with four sheets, 0 selects the first row and 9
    // selects the last.
    sheets_->setCurrentRow(std::clamp(index, 1, sheets_->count()) - 1);
}

void SheetChooser::closeEvent(QCloseEvent* event) {
    // Every way of closing passes here, so the main window is never left disabled once the chooser
    // is gone.
    main_.setEnabled(true);
    QWidget::closeEvent(event);
}

void SheetChooser::keyPressEvent(QKeyEvent* event) {
    // Escape goes through close(), so it re-enables the main window like any other close.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace hydrales::gui
