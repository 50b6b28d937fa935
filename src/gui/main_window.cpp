/*
 * Builds the main window and routes quitting. The constructor creates the shared MainState, the
 * caption binder, the question box, the progress panel and the table model and view, then lays out
 * the gradient background: a top bar, the help panel, a stack that swaps the table for the
 * progress panel, and a scrolling side panel. Menus start with empty titles that Captions fills,
 * and install_command_groups later adds their items and buttons. While a loop runs,
 * running_changed disables the menus and side widgets. Closing the window goes through sortie,
 * which hands the quit sequence the modified flag, the settings and the save and recovery
 * callbacks.
 */
#include "gui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/app/count_label.h"
#include "core/app/options.h"
#include "core/app/quit_sequence.h"
#include "core/app/user_prompt.h"
#include "core/app/window_geometry.h"
#include "core/i18n/message_catalogue.h"
#include "gui/about_dialog.h"
#include "gui/analysis_table_model.h"
#include "gui/analysis_table_view.h"
#include "gui/captions.h"
#include "gui/floating_help.h"
#include "gui/gradient_background.h"
#include "gui/message_dialog.h"
#include "gui/progress_panel.h"
#include "gui/qt_text.h"

namespace hydrales::gui {
namespace {

// The window background: a pale sand fading into a pale water blue.
constexpr GradientFill kBackground{{246, 238, 214}, {206, 226, 240}};

}  // namespace

// state_ is made in the initializer list because the model below is built over state_->table and
// state_->group_colours.
MainWindow::MainWindow(const std::filesystem::path& program_dir, QWidget* parent)
    : QMainWindow(parent), state_(std::make_unique<MainState>(program_dir)) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QApplication::applicationName());
    // Parented to the window, so it is deleted with it; the dialog and panel below get their
    // captions bound through it.
    captions_ = new Captions(this);
    // The question box is a window of its own: a diagram window disables the main window
    // while it is open, and a child window would be disabled with it, its buttons dead.
    message_dialog_ = new MessageDialog;
    message_dialog_->bind_captions(*captions_);
    // Created without a parent; build_central puts it into stack_, which takes it over.
    progress_ = new ProgressPanel;
    progress_->bind_captions(*captions_);
    model_ = new AnalysisTableModel(state_->table, state_->group_colours, this);
    view_ = new AnalysisTableView(model_);
    // place_on_screen runs first because its result decides whether the content goes into a scroll
    // area; build_central also needs view_ and progress_ to exist, and it creates floating_help_,
    // which is used below.
    build_central(place_on_screen());

    // Each menu is created with an empty title; captions_->bind sets the text whenever captions
    // are assigned.
    file_menu_ = menuBar()->addMenu(QString());
    captions_->bind(file_menu_, 1201);
    options_menu_ = menuBar()->addMenu(QString());
    captions_->bind(options_menu_, 1202);
    language_menu_ = menuBar()->addMenu(QString());
    captions_->bind(language_menu_, 1203);
    help_menu_ = menuBar()->addMenu(QString());
    captions_->bind(help_menu_, 1204);

    // Escape reaches the stop question while a long loop lets events run.
    auto* escape = new QAction(this);
    escape->setShortcut(Qt::Key_Escape);
    // WindowShortcut lets Escape act whichever widget of the main window has the focus.
    escape->setShortcutContext(Qt::WindowShortcut);
    connect(escape, &QAction::triggered, progress_, &ProgressPanel::f_stop_svp);
    addAction(escape);
    // While a loop runs, only Escape and the stop button act: no second command may start.
    connect(progress_, &ProgressPanel::running_changed, this, [this](bool running) {
        // Index 1 is progress_ and index 0 is view_, in the order build_central added them.
        stack_->setCurrentIndex(running ? 1 : 0);
        menuBar()->setEnabled(!running);
        // Layout items without a widget, such as the stretch, give nullptr and are skipped.
        for (int i = 0; i < side_panel_->count(); ++i)
            if (QWidget* w = side_panel_->itemAt(i)->widget()) w->setEnabled(!running);
    });

    floating_help_->set_enabled(state_->settings.aide_flottante);
    floating_help_->add(view_, 1250);
    floating_help_->add(count_label_, 1251);
    floating_help_->add(display_selector_, 1252);
    // The two combo items are refilled from the catalogue each time captions are assigned.
    captions_->bind_custom(display_selector_, [this] {
        display_selector_->setItemText(0, Captions::text(1208, {1, 0}));
        display_selector_->setItemText(1, Captions::text(1209, {1, 0}));
    });
    floating_help_->add(progress_->stop_button(), 1207);
    // On each caption assignment the count label is rewritten, and the help panel text is redone
    // if a help item is showing.
    captions_->bind_custom(this, [this] {
        af_nb_analyse();
        if (floating_help_->shown()) help_panel_->setText(msg(floating_help_->shown()));
    });

    // Installed last, once the menus, side panel and top bar exist for the groups to fill.
    install_command_groups(*this);
    af_nb_analyse();
}

MainWindow::~MainWindow() {
    // The dialog is the process's prompt only while it exists.
    if (&user_prompt() == message_dialog_) set_user_prompt(nullptr);
    delete message_dialog_;
    // The panel itself is deleted with the central widget, since the stack owns it.
    if (&progress() == progress_) set_progress(nullptr);
    // The views read the table while they go: they go before the state they show.
    delete centralWidget();
    // Deleted by hand before state_ goes; left to QObject's child cleanup, it would be deleted
    // only after state_, whose table it was built over.
    delete model_;
}

// A positive min_content_height puts the whole content in a scroll area; 0 sets the background
// directly.
void MainWindow::build_central(int min_content_height) {
    auto* background = new GradientBackground(kBackground);
    auto* outer = new QVBoxLayout(background);
    outer->setContentsMargins(6, 4, 6, 6);

    top_bar_ = new QHBoxLayout;
    count_label_ = new QLabel;
    count_label_->setObjectName(QStringLiteral("count_label"));
    QFont bold = count_label_->font();
    bold.setBold(true);
    count_label_->setFont(bold);
    top_bar_->addWidget(count_label_);
    top_bar_->addSpacing(24);
    display_selector_ = new QComboBox;
    display_selector_->setObjectName(QStringLiteral("display_selector"));
    display_selector_->addItems({QString(), QString()});
    // options_minimum true selects item 0, the simple display.
    display_selector_->setCurrentIndex(state_->settings.options_minimum ? 0 : 1);
    connect(display_selector_, &QComboBox::currentIndexChanged, this,
            [this](int i) { set_simple_display(i == 0); });
    top_bar_->addWidget(display_selector_);
    top_bar_->addStretch();
    dedication_label_ = new QLabel;
    dedication_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The dedication is optional; without one the label stays hidden.
    if (state_->dedication) dedication_label_->setText(qs(*state_->dedication));
    dedication_label_->setVisible(state_->dedication.has_value());
    top_bar_->addWidget(dedication_label_);
    outer->addLayout(top_bar_);

    help_panel_ = new QLabel;
    help_panel_->setObjectName(QStringLiteral("help_panel"));
    help_panel_->setWordWrap(true);
    help_panel_->setStyleSheet(
        QStringLiteral("QLabel { background: #ffffe1; border: 1px solid #a0a070; padding: 4px; }"));
    // The floating help writes its texts into help_panel_.
    floating_help_ = new FloatingHelp(help_panel_, this);
    outer->addWidget(help_panel_);

    auto* body = new QHBoxLayout;
    stack_ = new QStackedWidget;
    stack_->addWidget(view_);
    stack_->addWidget(progress_);
    body->addWidget(stack_, 1);
    // The command panels beside the table scroll on a small screen instead of making the
    // window taller than the screen.
    auto* side = new QWidget;
    side->setObjectName(QStringLiteral("side_panel"));
    side_panel_ = new QVBoxLayout(side);
    side_panel_->setContentsMargins(0, 0, 0, 0);
    // The stretch is added first, so widgets appended later with addWidget sit below it.
    side_panel_->addStretch();
    auto* side_scroll = new QScrollArea;
    side_scroll->setWidget(side);
    side_scroll->setWidgetResizable(true);
    side_scroll->setFrameShape(QFrame::NoFrame);
    side_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    side_scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    side_scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    side_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    side->setAutoFillBackground(false);
    body->addWidget(side_scroll);
    outer->addLayout(body, 1);

    if (min_content_height > 0) {
        // A small screen scrolls the window's content rather than squeezing the table.
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // Below this height the scroll area scrolls instead of squeezing the table.
        background->setMinimumHeight(min_content_height);
        scroll->setWidget(background);
        setCentralWidget(scroll);
    } else {
        setCentralWidget(background);
    }
}

int MainWindow::place_on_screen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, Qt's default geometry stays and no scrolling is set up.
    if (!screen) return 0;
    const QRect area = screen->availableGeometry();
    // The placement gets the full screen size and the available area, and returns both the window
    // rectangle and the scroll threshold.
    const auto p = main_window_placement(screen->geometry().width(), screen->geometry().height(),
                                         {area.x(), area.y(), area.width(), area.height()});
    setGeometry(p.rect.x, p.rect.y, p.rect.width, p.rect.height);
    return p.min_content_height;
}

AboutDialog& MainWindow::about_dialog() {
    // Made on first use and parented to the window, then kept for later calls.
    if (!about_) {
        about_ = new AboutDialog(this);
        about_->bind_captions(*captions_);
    }
    return *about_;
}

void MainWindow::load_start_language() {
    load_language(state_->settings.langage);
}

void MainWindow::table_changed() {
    // Model first, then the view, then the count, and the signal last, so listeners see the
    // reloaded data.
    model_->reload();
    view_->table_reloaded();
    af_nb_analyse();
    emit table_reloaded();
}

void MainWindow::af_nb_analyse() {
    count_label_->setText(
        qs(hydrales::af_nb_analyse(state_->table.analysis_count(), state_->import_name_row)));
}

void MainWindow::set_simple_display(bool simple) {
    state_->settings.options_minimum = simple;
    // Choosing simple forces ne_pas_vider_groupe on; going back to advanced does not clear it.
    if (simple) state_->settings.ne_pas_vider_groupe = true;
    // When called from outside, this syncs the combo, whose signal calls back here; the index then
    // matches and the recursion stops.
    if (display_selector_->currentIndex() != (simple ? 0 : 1))
        display_selector_->setCurrentIndex(simple ? 0 : 1);
    emit display_mode_changed(simple);
}

void MainWindow::set_spreadsheet(Settings::Spreadsheet choice) {
    choose_spreadsheet(state_->settings, choice);
    captions_->assign_all();
    emit spreadsheet_preference_changed();
}

bool MainWindow::sortie() {
    QuitActions a;
    a.modified = state_->modified;
    a.table_empty = state_->table.analysis_count() == 0;
    a.quit_direct = state_->settings.quit_direct;
    // The settings are written only when the sequence calls this.
    a.write_settings = [this] { state_->save_exit_settings(); };
    // Saving, the recovery copy and its removal are installed by the current-file commands.
    a.save = save_command;
    a.write_recovery = write_recovery_command;
    a.delete_recovery = delete_recovery_command;
    // Every outcome other than Terminate keeps the program running.
    return run_quit_sequence(a) == QuitOutcome::Terminate;
}

void MainWindow::quit_program() {
    if (quitting_ || !sortie()) return;
    // Set before close() so that closeEvent accepts instead of running sortie again.
    quitting_ = true;
    close();
    QApplication::quit();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing the window runs the quit sequence; a refused confirmation keeps the program.
    if (quitting_) {
        event->accept();
        return;
    }
    // The close is refused for now; if quit_program confirms, it calls close() again and the
    // quitting_ branch accepts.
    event->ignore();
    quit_program();
}

}  // namespace hydrales::gui
