/*
 * Shows the constant table and the ion table side by side and lets the user edit them. It
 * recomputes the result columns at a chosen temperature, searches reactions, saves a copy and
 * copies selections to the clipboard. Grid row r-1 always shows table row r; table row 0 is never
 * shown. The flag filling_ is raised while code writes cells, so the itemChanged handlers ignore
 * those writes. Constant edits reach the table cell by cell at once. Species edits only set
 * species_dirty_ and are taken as a whole on Enter, on leaving the species grid or when the window
 * hides.
 */
#include "gui/constants_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/app/user_prompt.h"
#include "core/chem/constant_search.h"
#include "core/table/cells.h"
#include "core/text/files.h"
#include "core/text/strings.h"
#include "gui/captions.h"
#include "gui/main_window.h"
#include "gui/qt_text.h"

namespace hydrales::gui {
namespace {

// Caption numbers looked up through the main window's Captions; kRowCount and kSpeciesTaken are
// also read with msg for label texts.
enum Caption : int {
    kTitle = 1480,
    kTemperature = 1481,
    kCalculate = 1482,
    kEditable = 1483,
    kNext = 1484,
    kPrevious = 1485,
    kFirst = 1486,
    kLast = 1487,
    kSave = 1488,
    kSaveHint = 1489,
    kCopy = 1490,
    kBackToTable = 1491,
    kQuit = 1492,
    kConductivityUnit = 1494,
    kSpeciesTaken = 1495,
    kRowCount = 1496,
    kSearch = 1497,
    kSpeciesTitle = 1498,
};

// Cell backgrounds chosen by colour_row.
const QColor kAqua(0, 255, 255);
const QColor kLime(0, 255, 0);

}  // namespace

ConstantsWindow::ConstantsWindow(MainWindow& main, IonTable& ions, ConstantTable& constants,
                                 const ConstantLoadReport& report, QWidget* parent)
    : QWidget(parent, Qt::Window),
      main_(main),
      ions_(ions),
      constants_(constants),
      report_(report) {
    setObjectName(QStringLiteral("ConstantsWindow"));
    // build must run before the two fills, which write into the grids and the row-count label that
    // it creates.
    build();
    fill_grid();
    fill_species_grid();
    resize(1100, 700);
}

void ConstantsWindow::build() {
    Captions& c = main_.captions();
    c.bind(this, kTitle);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* temperature_label = new QLabel;
    c.bind(temperature_label, kTemperature);
    // The box starts at "25"; set_temperature_text replaces it, for instance before the window is
    // shown.
    temperature_ = new QLineEdit(QStringLiteral("25"));
    temperature_->setObjectName(QStringLiteral("Edit1"));
    temperature_->setMaximumWidth(60);
    auto* calculate_button = new QPushButton;
    calculate_button->setObjectName(QStringLiteral("button_calculate"));
    c.bind(calculate_button, kCalculate);
    editable_ = new QCheckBox;
    editable_->setObjectName(QStringLiteral("CheckBox_modifiable"));
    c.bind(editable_, kEditable);
    source_ = new QLabel(qs(report_.source_label()));
    source_->setObjectName(QStringLiteral("source_label"));
    row_count_ = new QLabel;
    row_count_->setObjectName(QStringLiteral("row_count_label"));
    auto* equation = new QLabel(QStringLiteral("log(K)= A + B.Tk + C/Tk + D.log(Tk) + E/Tk²"));
    top->addWidget(temperature_label);
    top->addWidget(temperature_);
    top->addWidget(calculate_button);
    top->addWidget(editable_);
    top->addSpacing(16);
    top->addWidget(source_);
    top->addSpacing(16);
    top->addWidget(row_count_);
    top->addStretch();
    top->addWidget(equation);
    layout->addLayout(top);

    auto* search_row = new QHBoxLayout;
    auto* search_label = new QLabel;
    c.bind(search_label, kSearch);
    // Starts with "ca"; the event filter turns Enter and PageDown here into a forward search and
    // PageUp into a backward one.
    search_ = new QLineEdit(QStringLiteral("ca"));
    search_->setObjectName(QStringLiteral("Edit_trouve"));
    search_->setMaximumWidth(160);
    search_->installEventFilter(this);
    search_row->addWidget(search_label);
    search_row->addWidget(search_);
    struct Button {
        const char* name;
        int caption;
        std::function<void()> action;
    };
    // Each entry gives object name, caption and action, and the loop adds the buttons left to
    // right in this order.
    const Button buttons[] = {
        {"button_next", kNext, [this] { search(true); }},
        {"button_previous", kPrevious, [this] { search(false); }},
        {"button_first", kFirst, [this] { go_to_first(); }},
        {"button_last", kLast, [this] { go_to_last(); }},
        {"button_save", kSave, [this] { save_copy(); }},
        {"button_copy", kCopy, [this] { copy_selection(); }},
        {"button_table", kBackToTable, [this] { close(); }},
        {"button_quit", kQuit, [this] { main_.quit_program(); }},
    };
    for (const Button& b : buttons) {
        auto* button = new QPushButton;
        button->setObjectName(QString::fromLatin1(b.name));
        c.bind(button, b.caption);
        // Only the save button gets a hint.
        if (b.caption == kSave) c.bind_hint(button, kSaveHint);
        connect(button, &QPushButton::clicked, this, b.action);
        search_row->addWidget(button);
    }
    search_row->addStretch();
    layout->addLayout(search_row);

    auto* splitter = new QSplitter(Qt::Horizontal);
    grid_ = new QTableWidget;
    grid_->setObjectName(QStringLiteral("constants_grid"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A right-click copies the selection (see the customContextMenuRequested connection) instead
    // of opening a menu.
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter makes any key with Alt held copy the selection.
    grid_->installEventFilter(this);
    grid_->setMouseTracking(true);
    splitter->addWidget(grid_);

    auto* species_side = new QWidget;
    auto* species_layout = new QVBoxLayout(species_side);
    species_layout->setContentsMargins(0, 0, 0, 0);
    auto* species_title = new QLabel;
    c.bind(species_title, kSpeciesTitle);
    auto* unit = new QLabel;
    c.bind(unit, kConductivityUnit);
    ions_grid_ = new QTableWidget;
    ions_grid_->setObjectName(QStringLiteral("species_grid"));
    ions_grid_->installEventFilter(this);
    species_layout->addWidget(species_title);
    species_layout->addWidget(unit);
    species_layout->addWidget(ions_grid_);
    splitter->addWidget(species_side);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    notice_ = new QLabel;
    notice_->setObjectName(QStringLiteral("notice_label"));
    hints_ = new QLabel;
    hints_->setWordWrap(true);
    layout->addWidget(notice_);
    layout->addWidget(hints_);
    // The hint label is rebuilt by this callback from five message texts joined by line breaks.
    c.bind_custom(this, [this] {
        hints_->setText(msg(519) + QLatin1Char('\n') + msg(520) + QLatin1Char('\n') + msg(521) +
                        QLatin1Char('\n') + msg(522) + QLatin1Char('\n') + msg(523));
    });

    connect(calculate_button, &QPushButton::clicked, this, [this] { calculate(); });
    // A non-number only shows a message with the text in angle brackets. A number is first
    // emitted, so the main controls' box can follow, then calculated. The Calculate button neither
    // checks nor emits.
    connect(temperature_, &QLineEdit::returnPressed, this, [this] {
        if (!is_number(ss(temperature_->text()))) {
            user_prompt().show_message(message_text(1345) + " <" + ss(temperature_->text()) + ">");
            return;
        }
        emit temperature_entered(temperature_->text());
        calculate();
    });
    // Unchecked, the grid takes no edits at all.
    connect(editable_, &QCheckBox::toggled, this, [this](bool on) {
        grid_->setEditTriggers(on ? QAbstractItemView::DoubleClicked |
                                        QAbstractItemView::EditKeyPressed |
                                        QAbstractItemView::AnyKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
    });
    // Grid row r-1 is table row r. The guard skips writes made by code, including the background
    // changes of colour_row, which also fire itemChanged.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_) return;
        constants_.set_cell(item->row() + 1, item->column(), ss(item->text()));
        // A changed equation shows its new colours at once; values follow at "--> Calcul".
        colour_row(item->row() + 1);
    });
    connect(grid_, &QTableWidget::customContextMenuRequested, this, [this] { copy_selection(); });
    // Species edits are only marked here; apply_species_grid takes them all at once.
    connect(ions_grid_, &QTableWidget::itemChanged, this, [this] {
        if (!filling_) species_dirty_ = true;
    });
}

void ConstantsWindow::fill_grid() {
    filling_ = true;
    const int rows = constants_.row_count();
    grid_->clear();
    grid_->setColumnCount(ConstantTable::kColumnCount);
    // With rows = 5 the grid gets 4 rows showing table rows 1 to 4, and the label shows 4; an
    // empty table gives 0 rows, not -1.
    grid_->setRowCount(std::max(0, rows - 1));
    QStringList headers;
    for (const std::string& h : ConstantTable::header_texts()) headers << qs(h);
    grid_->setHorizontalHeaderLabels(headers);
    for (int r = 1; r < rows; ++r) {
        for (int col = 0; col < ConstantTable::kColumnCount; ++col)
            grid_->setItem(r - 1, col, new QTableWidgetItem(qs(constants_.cell(r, col))));
        colour_row(r);
    }
    grid_->resizeColumnsToContents();
    // The reaction column gets a fixed width after the automatic sizing.
    grid_->setColumnWidth(ConstantTable::kReaction, 260);
    row_count_->setText(msg(kRowCount) + QLatin1Char(' ') + QString::number(rows - 1));
    filling_ = false;
}

void ConstantsWindow::colour_row(int row) {
    // The old flag is restored, not cleared, so this works both inside fill_grid (flag already up)
    // and from the itemChanged handler (flag down).
    const bool was_filling = filling_;
    filling_ = true;
    const ConstantTable::Form form = constants_.form(row);
    // Species of the database (its SOLUTION_SPECIES block) stand apart from the minerals.
    const bool species = report_.last_species_row > 0 && report_.from_file(row) &&
                         row <= report_.last_species_row + 1;
    for (int col = 0; col < ConstantTable::kColumnCount; ++col) {
        QTableWidgetItem* item = grid_->item(row - 1, col);
        if (!item) continue;
        QColor colour;
        // Later rules win: a species row's columns up to the reaction are aqua, a VantHoff row's
        // log K(T) and delta H are aqua, and a Constant row's log K(T) is lime.
        if (species && col <= ConstantTable::kReaction) colour = kAqua;
        if (form == ConstantTable::Form::VantHoff &&
            (col == ConstantTable::kLogKT || col == ConstantTable::kDeltaH))
            colour = kAqua;
        if (form == ConstantTable::Form::Constant && col == ConstantTable::kLogKT) colour = kLime;
        // An invalid colour gives the default brush, so a row whose form changed loses its old
        // colour.
        item->setBackground(colour.isValid() ? QBrush(colour) : QBrush());
    }
    filling_ = was_filling;
}

// Only the three result columns are rewritten, so edited equation cells stay as the user typed
// them.
void ConstantsWindow::refresh_results() {
    filling_ = true;
    for (int r = 1; r < constants_.row_count(); ++r)
        for (int col : {ConstantTable::kLogKT, ConstantTable::kKT, ConstantTable::kLogK25})
            if (QTableWidgetItem* item = grid_->item(r - 1, col))
                item->setText(qs(constants_.cell(r, col)));
    filling_ = false;
}

void ConstantsWindow::fill_species_grid() {
    filling_ = true;
    // Row 0 of to_grid is the header row; only six columns are shown.
    const auto grid = ions_.to_grid();
    ions_grid_->clear();
    ions_grid_->setColumnCount(6);
    ions_grid_->setRowCount(static_cast<int>(grid.size()) - 1);
    QStringList headers;
    for (const std::string& h : grid[0]) headers << qs(h);
    ions_grid_->setHorizontalHeaderLabels(headers);
    for (std::size_t r = 1; r < grid.size(); ++r)
        for (std::size_t c = 0; c < grid[r].size() && c < 6; ++c)
            ions_grid_->setItem(static_cast<int>(r) - 1, static_cast<int>(c),
                                new QTableWidgetItem(qs(grid[r][c])));
    ions_grid_->resizeColumnsToContents();
    const int widths[] = {60, 40, 60, 34, 35};
    // Column 0 keeps its automatic width; columns 1 to 5 get the listed width plus 20, e.g. column
    // 1 is 80.
    for (int c = 1; c <= 5; ++c) ions_grid_->setColumnWidth(c, widths[c - 1] + 20);
    filling_ = false;
    species_dirty_ = false;
}

// The header row comes from the table itself, since the grid holds only data rows; a cell without
// an item is sent as a single space.
void ConstantsWindow::apply_species_grid() {
    std::vector<std::vector<std::string>> grid;
    grid.push_back(ions_.to_grid()[0]);
    for (int r = 0; r < ions_grid_->rowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < 6; ++c) {
            const QTableWidgetItem* item = ions_grid_->item(r, c);
            row.push_back(item ? ss(item->text()) : std::string(" "));
        }
        grid.push_back(std::move(row));
    }
    ions_.read_grid(grid);
    species_dirty_ = false;
    notice_->setText(msg(kSpeciesTaken));
}

void ConstantsWindow::set_temperature_text(const QString& text) {
    temperature_->setText(text);
}

void ConstantsWindow::calculate() {
    // The temperature text is read with cell_number, without the is_number check of the Enter
    // path.
    const std::vector<int> capped =
        constants_.calcul_tous_les_KT(cell_number(ss(temperature_->text())));
    refresh_results();
    if (capped.empty()) {
        notice_->clear();
    } else {
        // Only the first number of the returned list is shown between the two messages.
        notice_->setText(msg(514) + QLatin1Char(' ') + QString::number(capped.front()) +
                         QLatin1Char(' ') + msg(515));
    }
}

bool ConstantsWindow::search(bool forward) {
    // currentRow is -1 when nothing is current, which gives table row 0, so the search starts from
    // the top.
    const int current = grid_->currentRow() + 1;  // table row; 0 when none is current
    const int found = find_constant_row(constants_, ss(search_->text()), current, forward);
    // When nothing is found the current cell stays where it was.
    if (found < 0) return false;
    grid_->setCurrentCell(found - 1, ConstantTable::kReaction);
    grid_->scrollToItem(grid_->item(found - 1, ConstantTable::kReaction));
    return true;
}

void ConstantsWindow::go_to_first() {
    if (grid_->rowCount() > 0) grid_->setCurrentCell(0, ConstantTable::kReaction);
}

void ConstantsWindow::go_to_last() {
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(grid_->rowCount() - 1, ConstantTable::kReaction);
}

void ConstantsWindow::save_copy() {
    const std::string text =
        message_text(525) + "\r\r" + message_text(526) + "\r\r" + message_text(527);
    // Only the answer 'O' of the three choices writes the copy.
    if (user_prompt().ask_user(message_text(524), "ONE", text) != 'O') return;
    const auto path = main_.state().program_dir / std::string(kSavedCopyFileName);
    try {
        // The copy goes to the program directory under kSavedCopyFileName, and each message
        // returned by the writer is shown in turn.
        for (const std::string& m : save_wateq4f_comma(constants_, path))
            user_prompt().show_message(m);
    } catch (const FileError& e) {
        // The old copy stays as it was; the user learns why nothing was written.
        user_prompt().show_message(e.what());
    }
}

// Only the first selected range is copied, after a yes/no confirmation; its rows are turned into
// table rows, and columns keep their numbers.
void ConstantsWindow::copy_selection() {
    const QList<QTableWidgetSelectionRange> ranges = grid_->selectedRanges();
    if (ranges.isEmpty()) return;
    if (user_prompt().ask_user("", "ON", message_text(513)) != 'O') return;
    const QTableWidgetSelectionRange& r = ranges.first();
    const std::string text = constants_copy_text(constants_, r.topRow() + 1, r.bottomRow() + 1,
                                                 r.leftColumn(), r.rightColumn());
    QApplication::clipboard()->setText(qs(text));
}

// These keys act on the window itself; the event filter gives the search box and the grids their
// own keys first.
void ConstantsWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_PageDown:
            search(true);
            return;
        case Qt::Key_PageUp:
            search(false);
            return;
        case Qt::Key_Home:
            go_to_first();
            return;
        case Qt::Key_End:
            go_to_last();
            return;
        case Qt::Key_Escape:
            close();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

bool ConstantsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
        // Enter and PageDown in the search box search forward and are consumed, so the box never
        // sees them.
        if (watched == search_ && (enter || k == Qt::Key_PageDown)) {
            search(true);
            return true;
        }
        if (watched == search_ && k == Qt::Key_PageUp) {
            search(false);
            return true;
        }
        // While a cell is edited its editor has the keys, so Enter here ends the grid's edits.
        if (watched == ions_grid_ && enter) {
            apply_species_grid();
            return true;
        }
        // Any key with Alt held in the constants grid copies the selection and is not passed to
        // the grid.
        if (watched == grid_ && (key->modifiers() & Qt::AltModifier)) {
            copy_selection();
            return true;
        }
    }
    // The FocusOut check runs for every event type, not only key presses, and only when species
    // edits are pending.
    if (watched == ions_grid_ && event->type() == QEvent::FocusOut && species_dirty_) {
        // Leaving the species grid (not for its own cell editor) takes the edits.
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !ions_grid_->isAncestorOf(focus)) apply_species_grid();
    }
    return QWidget::eventFilter(watched, event);
}

// Closing through Escape or the back-to-table button hides the window, so pending species edits
// are taken here rather than lost.
void ConstantsWindow::hideEvent(QHideEvent* event) {
    if (species_dirty_) apply_species_grid();
    QWidget::hideEvent(event);
}

}  // namespace hydrales::gui
