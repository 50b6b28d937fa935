/*
 * Builds and drives the XY scatter-diagram window: a scrolling side panel of axis lists, check
 * boxes, axis and line grids, a group style grid and regression and frequency tools, beside the
 * diagram view that DiagramWindow provides. Panel choices live in options_, while axes, lines,
 * styles and labels live in the main window's state, reached through settings() and labels().
 * read_controls and read_grids copy widgets into that state, and show_choices and load_grids copy
 * it back with loading_ set, so the widgets' change signals skip their redraws meanwhile. render
 * draws through draw_xy and keeps the screen result, whose placed points drive mouse picking,
 * label dragging and the painted selection handed to the group window.
 */
#include "gui/xy_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/user_prompt.h"
#include "core/chem/ion_table.h"
#include "core/groups/grouping.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/cells.h"
#include "core/table/sort.h"
#include "core/text/strings.h"
#include "gui/analysis_table_view.h"
#include "gui/captions.h"
#include "gui/colour_choice.h"
#include "gui/group_style_grid.h"
#include "gui/group_window.h"
#include "gui/main_window.h"
#include "gui/qt_text.h"
#include "gui/xy_lines_panel.h"
#include "render/qt_surface.h"

namespace hydrales::gui {
namespace {

// Built on first call and shared by every fit, regression, frequency and drawing call in this
// file.
const IonTable& ion_table() {
    static const IonTable ions;
    return ions;
}

// The caption numbers of the window's controls.
enum Caption {
    // Three runs must stay consecutive because code below adds an item index to their first
    // number: kMeq to kFactor, kNothing to kNumber, and kToolPan to kToolPaint.
    kWindow = 1750,
    kX = 1752,
    kY = 1753,
    kUnits = 1754,
    kMeq = 1755,
    kMg = 1756,
    kFactor = 1757,
    kDurov = 1758,
    kChadha = 1759,
    kIsotopes = 1760,
    kOthers = 1761,
    kZoomAll = 1762,
    kLog = 1763,
    kAbs = 1764,
    kTitle = 1765,
    kShow = 1767,
    kNothing = 1768,
    kLabelText = 1769,
    kName = 1770,
    kNumber = 1771,
    kLegend = 1772,
    kSkipMissing = 1774,
    kBold = 1766,
    kUnitLabels = 1773,
    kBisector = 1775,
    kLinear = 1776,
    kResetLabels = 1781,
    kShowLine = 1785,
    kBars = 1791,
    kJoined = 1792,
    kRings = 1793,
    kToolPan = 1777,
    kToolLabels = 1778,
    kToolLegend = 1779,
    kToolPaint = 1780,
    kRegression = 1782,
    kAllGroups = 1783,
    kGroupNumber = 1784,
    kFrequencies = 1786,
    kClasses = 1788,
    kCumulative = 1789,
    kRankY = 1794,
    kRankX = 1795,
    kBackYX = 1796,
};

// Converts a message number's text to a QString, for combo items whose texts are rewritten later
// through bind_custom.
QString caption(int n) {
    return qs(message_text(n));
}

}  // namespace

// The traits are built by an immediately invoked lambda, so the base class is configured before
// any control of this window exists.
XyWindow::XyWindow(MainWindow& main)
    : DiagramWindow(main, [] {
          DiagramWindowTraits t;
          t.picture_name = QStringLiteral("XY");
          t.square_on_open = true;
          t.reset_scale_on_table = true;
          t.zoom_out_on_resize = true;
          return t;
      }()) {
    setObjectName(QStringLiteral("xy_window"));
    main.captions().bind(this, kWindow);
    build_controls();
    connect(view(), &DiagramView::released, this, &XyWindow::released);
    connect(view(), &DiagramView::moved, this, &XyWindow::moved);
    // The group window gives the painted analyses their group: the painted region has then
    // been used, and the diagram shows the new groups and labels.
    GroupWindow& groups = group_window(main);
    // caller() tells which diagram opened the group window, so batches and redraw requests started
    // from another diagram leave this one alone. Hidden windows skip the redraw.
    connect(&groups, &GroupWindow::batch_finished, this, [this, &groups] {
        if (groups.caller() != StyleWindow::Xy) return;
        batch_.stop();
        if (isVisible()) redraw();
    });
    connect(&groups, &GroupWindow::redraw_requested, this, [this, &groups] {
        if (groups.caller() == StyleWindow::Xy && isVisible()) redraw();
    });
    // Fills the axis lists, picks the default pair on a first opening and pushes every option into
    // the controls.
    refresh_lists();
}

// The XY settings belong to the main window's state, so every edit made here changes that shared
// copy directly.
XySettings& XyWindow::settings() const {
    return main_window().state().xy;
}

// The XY label records, indexed by table row, also live in the main state.
LabelArray& XyWindow::labels() const {
    return main_window().state().labels.xy;
}

// Lays out the side panel in one grid, row by row: row is advanced by the row++ on the last cell
// placed in each row, so a new control goes at row and advances it only once. The three lambdas
// make a caption-bound label, a check box that redraws when toggled, and a named button wired to a
// slot.
void XyWindow::build_controls() {
    Captions& captions = main_window().captions();
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    auto label = [&](int number) {
        auto* l = new QLabel(box);
        captions.bind(l, number);
        return l;
    };
    auto check = [&](int number, const char* name) {
        auto* c = new QCheckBox(box);
        c->setObjectName(QString::fromLatin1(name));
        captions.bind(c, number);
        // loading_ is set while show_choices writes into the boxes, so those changes made in code
        // don't each trigger a redraw.
        connect(c, &QCheckBox::toggled, this, [this] {
            if (!loading_) redraw();
        });
        return c;
    };
    auto button = [&](int number, const char* name, auto slot) {
        auto* b = new QPushButton(box);
        b->setObjectName(QString::fromLatin1(name));
        captions.bind(b, number);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };

    x_list_ = new QComboBox(box);
    y_list_ = new QComboBox(box);
    x_list_->setObjectName(QStringLiteral("xy_x"));
    y_list_->setObjectName(QStringLiteral("xy_y"));
    grid->addWidget(label(kX), row, 0);
    grid->addWidget(x_list_, row++, 1, 1, 2);
    grid->addWidget(label(kY), row, 0);
    grid->addWidget(y_list_, row++, 1, 1, 2);
    // QComboBox::activated fires only on a user's choice, not on setCurrentText, so these slots
    // need no loading_ check.
    connect(x_list_, &QComboBox::activated, this,
            [this] { choose_item(XyAxis::X, x_list_->currentText()); });
    connect(y_list_, &QComboBox::activated, this,
            [this] { choose_item(XyAxis::Y, y_list_->currentText()); });

    log_x_ = check(kLog, "xy_log_x");
    abs_x_ = check(kAbs, "xy_abs_x");
    log_y_ = check(kLog, "xy_log_y");
    abs_y_ = check(kAbs, "xy_abs_y");
    grid->addWidget(new QLabel(QStringLiteral("X"), box), row, 0);
    grid->addWidget(log_x_, row, 1);
    grid->addWidget(abs_x_, row++, 2);
    grid->addWidget(new QLabel(QStringLiteral("Y"), box), row, 0);
    grid->addWidget(log_y_, row, 1);
    grid->addWidget(abs_y_, row++, 2);

    unit_ = new QComboBox(box);
    unit_->setObjectName(QStringLiteral("xy_unit"));
    // Items 0 to 2 follow the XyUnit order, since choose_unit casts the index straight to that
    // enum.
    unit_->addItems({caption(kMeq), caption(kMg), caption(kFactor)});
    // bind_custom rewrites the texts in place, so the indices, and the chosen unit, stay as they
    // are.
    captions.bind_custom(unit_, [this] {
        for (int i = 0; i < 3; ++i) unit_->setItemText(i, caption(kMeq + i));
    });
    grid->addWidget(label(kUnits), row, 0);
    grid->addWidget(unit_, row++, 1, 1, 2);
    connect(unit_, &QComboBox::activated, this, [this](int i) { choose_unit(i); });

    preset_ = new QComboBox(box);
    preset_->setObjectName(QStringLiteral("xy_preset"));
    // Index 0 is the free choice. Indices 1 to 4 are the isotope presets, cast to XyIsotopePreset
    // by choose_preset, which ignores anything outside 0 to 4.
    preset_->addItems({caption(kOthers), QStringLiteral("18O / 2H"), QStringLiteral("18O / Cl"),
                       QStringLiteral("Cl / 18O"), QStringLiteral("SO4 / 18O")});
    captions.bind_custom(preset_, [this] { preset_->setItemText(0, caption(kOthers)); });
    grid->addWidget(label(kIsotopes), row, 0);
    grid->addWidget(preset_, row++, 1, 1, 2);
    connect(preset_, &QComboBox::activated, this, [this](int i) { choose_preset(i); });

    grid->addWidget(button(kDurov, "xy_durov", [this] { show_durov(); }), row, 0);
    grid->addWidget(button(kChadha, "xy_chadha", [this] { show_chadha(); }), row, 1);
    grid->addWidget(button(kZoomAll, "xy_zoom_all", [this] { zoom_all(); }), row++, 2);

    grid->addWidget(button(kRankY, "xy_rank_y", [this] { plot_against_rank(true); }), row, 0);
    grid->addWidget(button(kRankX, "xy_rank_x", [this] { plot_against_rank(false); }), row, 1);
    grid->addWidget(button(kBackYX, "xy_back_yx", [this] { back_to_y_against_x(); }), row++, 2);

    title_on_ = check(kTitle, "xy_title_on");
    title_ = new QLineEdit(box);
    title_->setObjectName(QStringLiteral("xy_title"));
    connect(title_, &QLineEdit::returnPressed, this, [this] { redraw(); });
    grid->addWidget(title_on_, row, 0);
    grid->addWidget(title_, row++, 1, 1, 2);

    label_ = new QComboBox(box);
    label_->setObjectName(QStringLiteral("xy_labels"));
    label_->addItems({caption(kNothing), caption(kLabelText), caption(kName), caption(kNumber)});
    captions.bind_custom(label_, [this] {
        for (int i = 0; i < 4; ++i) label_->setItemText(i, caption(kNothing + i));
    });
    grid->addWidget(label(kShow), row, 0);
    grid->addWidget(label_, row++, 1, 1, 2);
    connect(label_, &QComboBox::activated, this, [this](int i) {
        // Labels show only the analyses marked in the "XY" column: say so when none is.
        const AnalysisTable& t = main_window().state().table;
        // A missing column gives col < 0, so the loop never runs and the table counts as having
        // nothing marked.
        const int col = t.find_column("XY");
        bool any = false;
        // Rows run from 1 to analysis_count, and the loop stops at the first non-blank cell.
        for (int r = 1; r <= t.analysis_count() && col >= 0 && !any; ++r)
            any = !trim_view(t.cell(r, col)).empty();
        // The warning needs a labelled choice (any index but 0) and a non-empty table; the redraw
        // happens either way.
        if (i != 0 && t.analysis_count() > 0 && !any) user_prompt().show_message(message_text(741));
        redraw();
    });

    // Colour mode and text sizes, captioned as in the Piper window.
    colour_mode_ = new QComboBox(box);
    colour_mode_->setObjectName(QStringLiteral("xy_colour_mode"));
    for (int i = 0; i < 4; ++i) colour_mode_->addItem(QString());
    captions.bind_custom(colour_mode_, [this] {
        // One caption holds the four texts separated by '|'. Missing parts fall back to numbers: a
        // caption of two parts gives its two texts, then "3" and "4".
        const QStringList items = Captions::text(1613).split(QLatin1Char('|'));
        for (int i = 0; i < 4; ++i)
            colour_mode_->setItemText(i, i < items.size() ? items[i] : QString::number(i + 1));
    });
    colour_mode_->setCurrentIndex(static_cast<int>(options_.colour_mode));
    connect(colour_mode_, &QComboBox::activated, this, [this] { redraw(); });
    grid->addWidget(label(1612), row, 0);
    grid->addWidget(colour_mode_, row++, 1, 1, 2);
    // Each spin box redraws on editingFinished rather than valueChanged, so typing a size of
    // several digits draws once. Sizes run from 1 to 200.
    auto size_box = [&](const char* name, int value) {
        auto* s = new QSpinBox(box);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(1, 200);
        s->setValue(value);
        connect(s, &QSpinBox::editingFinished, this, [this] {
            if (!loading_) redraw();
        });
        return s;
    };
    label_size_ = size_box("xy_label_size", options_.label_size);
    legend_size_ = size_box("xy_legend_size", options_.legend_size);
    grid->addWidget(label(1616), row, 0);
    grid->addWidget(label_size_, row++, 1);
    grid->addWidget(label(1621), row, 0);
    grid->addWidget(legend_size_, row++, 1);

    legend_ = check(kLegend, "xy_legend");
    bisector_ = check(kBisector, "xy_bisector");
    skip_missing_ = check(kSkipMissing, "xy_skip_missing");
    grid->addWidget(legend_, row, 0);
    grid->addWidget(bisector_, row++, 1, 1, 2);
    grid->addWidget(skip_missing_, row++, 0, 1, 3);
    bold_ = check(kBold, "xy_bold");
    unit_labels_ = check(kUnitLabels, "xy_unit_labels");
    // Not made with check(), because toggling it must run set_linear, which changes settings and
    // pushes the choices back, rather than only redrawing.
    linear_ = new QCheckBox(box);
    linear_->setObjectName(QStringLiteral("xy_linear"));
    captions.bind(linear_, kLinear);
    connect(linear_, &QCheckBox::toggled, this, [this](bool on) {
        if (!loading_) set_linear(on);
    });
    grid->addWidget(bold_, row, 0);
    grid->addWidget(unit_labels_, row, 1);
    grid->addWidget(linear_, row++, 2);
    bars_ = check(kBars, "xy_bars");
    joined_ = check(kJoined, "xy_joined");
    rings_ = check(kRings, "xy_rings");
    grid->addWidget(bars_, row, 0);
    grid->addWidget(joined_, row, 1);
    grid->addWidget(rings_, row++, 2);

    tool_list_ = new QComboBox(box);
    tool_list_->setObjectName(QStringLiteral("xy_tool"));
    tool_list_->addItems(
        {caption(kToolPan), caption(kToolLabels), caption(kToolLegend), caption(kToolPaint)});
    captions.bind_custom(tool_list_, [this] {
        for (int i = 0; i < 4; ++i) tool_list_->setItemText(i, caption(kToolPan + i));
    });
    // The index is cast straight to Tool, so item i selects the Tool whose value is i.
    connect(tool_list_, &QComboBox::activated, this,
            [this](int i) { set_tool(static_cast<Tool>(i)); });
    grid->addWidget(tool_list_, row, 0, 1, 2);
    grid->addWidget(button(kResetLabels, "xy_reset_labels", [this] { reset_labels(); }), row++, 2);

    // Column 0 of the axis table has no grid column. Grid column c shows table column c + 1, grid
    // rows 0 and 1 show table rows 1 (X) and 2 (Y), and table row 0 gives the headers.
    axis_grid_ = new QTableWidget(2, XyAxisTable::kColumns - 1, box);
    axis_grid_->setObjectName(QStringLiteral("xy_axis_grid"));
    axis_grid_->setMaximumHeight(90);
    axis_grid_->horizontalHeader()->setDefaultSectionSize(48);
    axis_grid_->setVerticalHeaderLabels({QStringLiteral("X"), QStringLiteral("Y")});
    // The whole grid is read back first, so the step rule and the redraw see every pending edit.
    connect(axis_grid_, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (loading_) return;
        read_grids();
        // A new maximum rescales a step that gives too many or too few ticks.
        if (c + 1 == XyAxisTable::kMaxi &&
            apply_step_rule(settings().axes, r == 0 ? XyAxis::X : XyAxis::Y))
            load_grids();
        // Labels placed from a file keep their positions; other moved labels are cleared because
        // the axis limits have changed.
        if (!options_.labels_loaded) labels().clear_moved();
        redraw();
    });
    grid->addWidget(axis_grid_, row++, 0, 1, 3);

    // Six line rows by twelve columns, standing for line table rows 1 to 6, with table row 0 as
    // the headers.
    line_grid_ = new QTableWidget(6, 12, box);
    line_grid_->setObjectName(QStringLiteral("xy_line_grid"));
    line_grid_->horizontalHeader()->setDefaultSectionSize(40);
    line_grid_->verticalHeader()->setDefaultSectionSize(22);
    // The six lines shown whole.
    line_grid_->setMinimumHeight(6 * 22 + line_grid_->horizontalHeader()->sizeHint().height() + 24);
    line_grid_->setMaximumHeight(line_grid_->minimumHeight());
    // Any edit is read back at once, which keeps the line table in step with the grid before other
    // methods reload it.
    connect(line_grid_, &QTableWidget::cellChanged, this, [this] {
        if (loading_) return;
        read_grids();
        redraw();
    });
    connect(line_grid_, &QTableWidget::cellClicked, this, &XyWindow::line_cell_clicked);
    grid->addWidget(line_grid_, row++, 0, 1, 3);
    lines_panel_ = new XyLinesPanel(*this, captions, box);
    grid->addWidget(lines_panel_, row++, 0, 1, 3);

    // The style grid of the groups, shared with the Piper and Riverside diagrams and the
    // legend, shown on demand with the help of the column under the mouse.
    auto* styles_button = button(1637, "xy_styles_button", [this] {
        // The grid and its help box show and hide together. refresh runs only when they are being
        // shown.
        const bool shown = style_grid_->isHidden();
        style_grid_->setVisible(shown);
        style_help_->setVisible(shown);
        if (shown) style_grid_->refresh();
    });
    grid->addWidget(styles_button, row++, 0, 1, 3);
    style_grid_ = new GroupStyleGrid(main_window(), StyleWindow::Xy, box);
    style_grid_->setObjectName(QStringLiteral("xy_style_grid"));
    style_grid_->verticalHeader()->setDefaultSectionSize(18);
    style_grid_->setMinimumHeight(200);
    style_grid_->hide();
    grid->addWidget(style_grid_, row++, 0, 1, 3);
    style_help_ = new QLabel(box);
    style_help_->setObjectName(QStringLiteral("xy_style_help"));
    style_help_->setWordWrap(true);
    style_help_->setMinimumHeight(style_help_->fontMetrics().lineSpacing() * 3 + 8);
    style_help_->setStyleSheet(
        QStringLiteral("QLabel { background: #ffffe1; border: 1px solid #a0a070; padding: 2px; }"));
    style_help_->hide();
    style_grid_->set_help_box(style_help_);
    grid->addWidget(style_help_, row++, 0, 1, 3);
    connect(style_grid_, &GroupStyleGrid::styles_changed, this, [this] {
        if (isVisible()) redraw();
    });
    // A dataset read, the group window or another diagram may have changed the styles.
    connect(&main_window(), &MainWindow::table_reloaded, style_grid_, [this] {
        if (style_grid_->isVisible()) style_grid_->refresh();
    });

    all_groups_ = new QCheckBox(box);
    all_groups_->setObjectName(QStringLiteral("xy_all_groups"));
    // Starts with every group selected and group "1" in the number field, both read by
    // read_controls.
    all_groups_->setChecked(true);
    captions.bind(all_groups_, kAllGroups);
    group_ = new QLineEdit(QStringLiteral("1"), box);
    group_->setObjectName(QStringLiteral("xy_group"));
    group_->setMaximumWidth(40);
    grid->addWidget(all_groups_, row, 0);
    grid->addWidget(label(kGroupNumber), row, 1);
    grid->addWidget(group_, row++, 2);
    show_line_ = check(kShowLine, "xy_show_line");
    regression_title_ = check(kTitle, "xy_regression_title");
    grid->addWidget(show_line_, row, 0, 1, 2);
    grid->addWidget(regression_title_, row++, 2);
    grid->addWidget(button(kRegression, "xy_regression", [this] { compute_regression(); }), row, 0);
    regression_text_ = new QLabel(box);
    regression_text_->setObjectName(QStringLiteral("xy_regression_text"));
    regression_text_->setWordWrap(true);
    grid->addWidget(regression_text_, row++, 1, 1, 2);

    classes_ = new QSpinBox(box);
    classes_->setObjectName(QStringLiteral("xy_classes"));
    // The class count runs from 1 to kMaxFrequencyClasses, with 8 at the start.
    classes_->setRange(1, kMaxFrequencyClasses);
    classes_->setValue(8);
    cumulative_ = new QCheckBox(box);
    cumulative_->setObjectName(QStringLiteral("xy_cumulative"));
    cumulative_->setChecked(true);
    captions.bind(cumulative_, kCumulative);
    grid->addWidget(label(kClasses), row, 0);
    grid->addWidget(classes_, row, 1);
    grid->addWidget(cumulative_, row++, 2);
    grid->addWidget(button(kFrequencies, "xy_frequencies", [this] { compute_frequencies(); }), row,
                    0);
    frequency_text_ = new QLabel(box);
    frequency_text_->setObjectName(QStringLiteral("xy_frequency_text"));
    grid->addWidget(frequency_text_, row++, 1, 1, 2);

    counter_ = new QLabel(box);
    counter_->setObjectName(QStringLiteral("xy_counter"));
    counter_->setWordWrap(true);
    grid->addWidget(counter_, row++, 0, 1, 3);
    // The controls scroll on a small screen rather than being squeezed.
    auto* controls = new QScrollArea(this);
    controls->setObjectName(QStringLiteral("xy_controls_scroll"));
    controls->setWidget(box);
    controls->setWidgetResizable(true);
    controls->setFrameShape(QFrame::NoFrame);
    controls->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    controls->setMinimumWidth(box->sizeHint().width() + 20);
    side_panel()->addWidget(controls, 1);

    // A child of the diagram viewport, so identify can place it over the picture's lower right
    // corner. It stays hidden until the first identify.
    note_ = new QLabel(scroll_area()->viewport());
    note_->setObjectName(QStringLiteral("xy_note"));
    note_->setStyleSheet(
        QStringLiteral("background: #ffff80; border: 1px solid grey; padding: 2px"));
    note_->hide();
    // All controls now exist, so they can be filled from options_.
    show_choices();
}

// Converts a pixel coordinate to diagram logical units with the shared scale. Every hit test in
// this file compares in those units.
int XyWindow::logical(int px) const {
    return shared_diagram_scale().fromPixels(px);
}

// loading_ is cleared before load_grids and lines_panel_, because load_grids sets and clears the
// flag itself. setCurrentText selects the item only if the list holds it.
void XyWindow::show_choices() {
    loading_ = true;
    const XyOptions& o = options_;
    unit_->setCurrentIndex(static_cast<int>(o.unit));
    preset_->setCurrentIndex(static_cast<int>(o.preset));
    label_->setCurrentIndex(static_cast<int>(o.label));
    log_x_->setChecked(o.scales.log_x);
    log_y_->setChecked(o.scales.log_y);
    abs_x_->setChecked(o.abs_x);
    abs_y_->setChecked(o.abs_y);
    title_on_->setChecked(o.show_title);
    title_->setText(qs(o.title));
    legend_->setChecked(o.legend);
    bisector_->setChecked(o.bisector);
    skip_missing_->setChecked(o.skip_missing);
    bold_->setChecked(o.bold);
    unit_labels_->setChecked(o.unit_labels);
    bars_->setChecked(o.bars);
    joined_->setChecked(o.lines);
    rings_->setChecked(o.rings);
    linear_->setChecked(o.linear_mode);
    show_line_->setChecked(o.regression.show_line);
    regression_title_->setChecked(o.regression.title);
    const AnalysisTable& t = main_window().state().table;
    x_list_->setCurrentText(qs(xy_x_item(t, settings())));
    y_list_->setCurrentText(qs(xy_y_item(t, settings())));
    loading_ = false;
    load_grids();
    lines_panel_->show_options();
}

// Rebuilds every cell from the settings with loading_ set, because filling cells emits
// cellChanged, which would otherwise read the grids back and redraw once per cell.
void XyWindow::load_grids() {
    loading_ = true;
    const XyAxisTable& axes = settings().axes;
    QStringList headers;
    for (int c = 1; c < XyAxisTable::kColumns; ++c) {
        headers << qs(axes.cell(0, c));
        for (int r = 1; r <= 2; ++r)
            axis_grid_->setItem(r - 1, c - 1, new QTableWidgetItem(qs(axes.cell(r, c))));
    }
    axis_grid_->setHorizontalHeaderLabels(headers);
    const XyLineTable& lines = settings().lines;
    QStringList line_headers;
    for (int c = 0; c < 12; ++c) {
        line_headers << qs(lines.cell(0, c));
        for (int r = 1; r <= 6; ++r) {
            // The colour column shows no text, only a background made from the stored colour
            // number. It is read-only, so the colour changes only through line_cell_clicked, and
            // read_grids skips it.
            auto* item = new QTableWidgetItem(c == 1 ? QString() : qs(lines.cell(r, c)));
            if (c == 1) {
                item->setBackground(QColor(Rgb::from_number(cell_integer(lines.cell(r, 1))).r,
                                           Rgb::from_number(cell_integer(lines.cell(r, 1))).g,
                                           Rgb::from_number(cell_integer(lines.cell(r, 1))).b));
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            }
            line_grid_->setItem(r - 1, c, item);
        }
    }
    line_grid_->setHorizontalHeaderLabels(line_headers);
    // The current line: its cells from the caption angle on, white on dark red.
    const int current = options_.current_line;
    // current_line counts from 1 and grid rows from 0. A value outside 1 to 6 leaves no line
    // highlighted.
    if (current >= 1 && current <= 6)
        for (int c = xy_line::kAngle; c < 12; ++c)
            if (QTableWidgetItem* item = line_grid_->item(current - 1, c)) {
                item->setBackground(QColor(128, 0, 0));
                item->setForeground(Qt::white);
            }
    loading_ = false;
}

// Rows outside 1 to 6 are ignored. The grids and the lines panel are refreshed so both show the
// new current line.
void XyWindow::set_current_line(int row) {
    if (row < 1 || row > 6) return;
    options_.current_line = row;
    load_grids();
    lines_panel_->show_options();
}

// grid_row counts from 0 and r from 1, matching the line table, whose row 0 holds the headers.
void XyWindow::line_cell_clicked(int grid_row, int column) {
    if (grid_row < 0 || grid_row >= 6) return;
    XyLineTable& lines = settings().lines;
    const int r = grid_row + 1;
    if (column == xy_line::kColour) {
        const Rgb old = Rgb::from_number(cell_integer(lines.cell(r, xy_line::kColour)));
        // The chooser starts on the stored colour. Cancelling returns nothing and leaves the line
        // unchanged.
        if (const auto chosen = choose_colour(this, old)) set_line_colour(grid_row, *chosen);
    } else if (column == xy_line::kActive) {
        // Pending edits are read first, since load_grids below rewrites every cell from the
        // settings.
        read_grids();
        // Any non-blank text counts as active. For example, " X " becomes "", and a blank cell
        // becomes "x".
        const bool on = !trim_view(lines.cell(r, xy_line::kActive)).empty();
        lines.set_cell(r, xy_line::kActive, on ? "" : "x");
        main_window().state().modified = true;
        load_grids();
        redraw();
    } else {
        // The mouse placings act on the line clicked last.
        set_current_line(r);
    }
}

// Reads the grids before the change and reloads them after it, as line_cell_clicked does. The
// colour is stored as its number, in text.
void XyWindow::set_line_colour(int grid_row, Rgb colour) {
    if (grid_row < 0 || grid_row >= 6) return;
    read_grids();
    settings().lines.set_cell(grid_row + 1, xy_line::kColour, std::to_string(colour.to_number()));
    main_window().state().modified = true;
    load_grids();
    redraw();
}

// Copies the grid text back: axis cells shift one column, and line cells skip column 1, the
// colour. A cell with no item keeps its stored value.
void XyWindow::read_grids() {
    XyAxisTable& axes = settings().axes;
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c < XyAxisTable::kColumns; ++c)
            if (const QTableWidgetItem* item = axis_grid_->item(r - 1, c - 1))
                axes.set_cell(r, c, item->text().toStdString());
    axes.make_steps_positive();
    XyLineTable& lines = settings().lines;
    for (int r = 1; r <= 6; ++r)
        for (int c = 0; c < 12; ++c)
            if (c != 1)
                if (const QTableWidgetItem* item = line_grid_->item(r - 1, c))
                    lines.set_cell(r, c, item->text().toStdString());
}

// The flag for labels read from a file is used once. options_.labels_loaded then keeps those
// placings until the axes change or reset_labels runs.
void XyWindow::refresh_lists() {
    MainState& st = main_window().state();
    if (st.xy_labels_from_file) {
        options_.labels_loaded = true;
        st.xy_labels_from_file = false;
    }
    const AnalysisTable& t = st.table;
    const auto items = xy_variable_items(t);
    loading_ = true;
    for (QComboBox* list : {x_list_, y_list_}) {
        list->clear();
        for (const auto& item : items) list->addItem(qs(item));
    }
    loading_ = false;
    XySettings& s = settings();
    // When either axis has no chosen item, Ca against HCO3 is chosen, with labels set to none.
    if (xy_x_item(t, s).empty() || xy_y_item(t, s).empty()) {
        // The first opening: calcium against bicarbonate, no labels.
        options_.label = XyLabelContent::Rien;
        choose_xy_item(t, s, options_, labels(), XyAxis::X, "Ca");
        choose_xy_item(t, s, options_, labels(), XyAxis::Y, "HCO3");
    }
    show_choices();
}

// labels_loaded is cleared even when choose_xy_item rejects the item; false is then returned with
// the controls unchanged.
bool XyWindow::choose_item(XyAxis axis, const QString& item) {
    const AnalysisTable& t = main_window().state().table;
    // Labels placed by the file belong to the variables they were saved with.
    options_.labels_loaded = false;
    if (!choose_xy_item(t, settings(), options_, labels(), axis, item.toStdString())) return false;
    show_choices();
    // Tables of fewer than 50 analyses are refitted at once. Larger ones are only redrawn with the
    // current limits.
    if (t.analysis_count() < 50)
        zoom_all();
    else
        redraw();
    return true;
}

// The controls are read first so fit_xy sees the panel's current choices. The fitted limits then
// reach the axis grid through load_grids.
void XyWindow::zoom_all() {
    read_controls();
    fit_xy(main_window().state().table, ion_table(), settings(), options_);
    load_grids();
    redraw();
}

// apply_durov changes settings, options and labels. show_choices then brings the controls in line
// before the redraw.
void XyWindow::show_durov() {
    apply_durov(main_window().state().table, settings(), options_, labels());
    show_choices();
    redraw();
}

// Same order as show_durov: the core function edits the state, then the controls are refreshed,
// then the diagram is redrawn.
void XyWindow::show_chadha() {
    apply_chadha(main_window().state().table, settings(), options_, labels());
    show_choices();
    redraw();
}

// Indices outside 0 to 4 are ignored, so the cast to XyIsotopePreset always gets a listed item.
void XyWindow::choose_preset(int index) {
    if (index < 0 || index > 4) return;
    apply_isotope_preset(main_window().state().table, settings(), options_, labels(),
                         static_cast<XyIsotopePreset>(index));
    show_choices();
    redraw();
}

void XyWindow::choose_unit(int index) {
    if (index < 0 || index > 2) return;
    const AnalysisTable& t = main_window().state().table;
    // The namespace-qualified call reaches the core function of the same name, not this method.
    hydrales::choose_unit(options_, static_cast<XyUnit>(index), xy_x_item(t, settings()),
                          xy_y_item(t, settings()));
    // Only the concentration-factor unit shows its usage note. Every valid unit change ends in
    // zoom_all, so the axes are refitted.
    if (options_.unit == XyUnit::ConcFactor)
        user_prompt().show_message(
            "Facteur de Concentration en abscisse (mg/L)\n     et concentration en ordonnée "
            "(mmol/L)\n exemple\n   1- cocher log en X et Y\n   2- FC(Cl) <=> Cl et [Zoom tout] "
            "pour caler l'amplitude\n   3- choisir successivement les autres ions et [Valider]");
    zoom_all();
}

// Sorts by number, ascending, on the named column. It returns false if the column is missing or
// the sort fails, showing the sort's message in the second case.
bool XyWindow::sort_table_on(const std::string& item) {
    MainState& st = main_window().state();
    const int col = st.table.find_column(item);
    if (col < 0) return false;
    const SortResult r = trier(st.table, sort_mode::kNumberUp, col);
    if (!r.ok) {
        user_prompt().show_message(r.message);
        return false;
    }
    // The label records follow the rows, which have moved.
    labels().clear_moved();
    // The table is marked modified only when rows were actually swapped. table_changed runs either
    // way.
    if (r.exchanges > 0) st.modified = true;
    main_window().table_changed();
    return true;
}

// The current pair is remembered unless X is already "n", so repeated rank plots keep the first
// pair. Example: with Ca against HCO3, the Y button sorts on HCO3 and plots HCO3 against n. The X
// button then still finds Ca remembered, sorts on it and plots Ca against n.
void XyWindow::plot_against_rank(bool y_axis) {
    const AnalysisTable& t = main_window().state().table;
    const std::string x = xy_x_item(t, settings()), y = xy_y_item(t, settings());
    if (x != "n") {
        previous_x_ = x;
        previous_y_ = y;
    }
    const std::string item = y_axis ? previous_y_ : previous_x_;
    // Nothing changes when no pair is remembered or the sort fails.
    if (item.empty() || !sort_table_on(item)) return;
    choose_xy_item(t, settings(), options_, labels(), XyAxis::X, "n");
    choose_xy_item(t, settings(), options_, labels(), XyAxis::Y, item);
    show_choices();
    zoom_all();
}

void XyWindow::back_to_y_against_x() {
    // Needs a remembered pair. The table is sorted back on "n" before that pair is chosen again.
    if (previous_x_.empty() || previous_y_.empty() || !sort_table_on("n")) return;
    const AnalysisTable& t = main_window().state().table;
    choose_xy_item(t, settings(), options_, labels(), XyAxis::X, previous_x_);
    choose_xy_item(t, settings(), options_, labels(), XyAxis::Y, previous_y_);
    show_choices();
    zoom_all();
}

void XyWindow::reset_labels() {
    // Only the 'O' answer of the "ON" choice goes on. Any other answer leaves the labels as they
    // are.
    if (user_prompt().ask_user(windowTitle().toStdString(), "ON", message_text(752)) != 'O') return;
    options_.labels_loaded = false;
    labels().clear_moved();
    redraw();
}

void XyWindow::set_linear(bool on) {
    const AnalysisTable& t = main_window().state().table;
    // The TDS/EC coefficient from the main settings is passed with the current pair;
    // set_linear_mode decides what changes.
    set_linear_mode(settings(), options_, on, main_window().state().settings.coef_085_tds_ec,
                    xy_x_item(t, settings()), xy_y_item(t, settings()));
    show_choices();
    redraw();
}

// The controls are read first so the regression sees the current group choice and grids. The
// result is kept in regression_.
void XyWindow::compute_regression() {
    read_controls();
    regression_ = run_regression(main_window().state().table, ion_table(), settings(), options_);
    options_.regression.open = true;
    const XyRegressionTexts t =
        regression_texts(regression_, xy_x_item(main_window().state().table, settings()),
                         xy_y_item(main_window().state().table, settings()));
    // The text shows four lines: the pair, the count, the equation and r².
    regression_text_->setText(qs(t.pair + "\n" + t.count + "\n" + t.equation + "\n" + t.r2));
    show_choices();
    redraw();
}

// The class count and cumulative flag are copied after read_controls. render passes frequencies_
// to the drawing only while frequency.open is set.
void XyWindow::compute_frequencies() {
    read_controls();
    options_.frequency.open = true;
    options_.frequency.classes = classes_->value();
    options_.frequency.cumulative = cumulative_->isChecked();
    frequencies_ = run_frequencies(main_window().state().table, ion_table(), settings(), options_);
    QString text = qs(frequencies_.summary);
    // The skipped count is appended only when some values were skipped.
    if (frequencies_.skipped > 0)
        text += QStringLiteral("  (%1 %2)").arg(frequencies_.skipped).arg(caption(1798));
    frequency_text_->setText(text);
    load_grids();
    redraw();
}

// Copies every panel control into options_, then the grids into the settings.
void XyWindow::read_controls() {
    XyOptions& o = options_;
    o.scales.log_x = log_x_->isChecked();
    o.scales.log_y = log_y_->isChecked();
    o.abs_x = abs_x_->isChecked();
    o.abs_y = abs_y_->isChecked();
    o.show_title = title_on_->isChecked();
    o.title = title_->text().toStdString();
    // An empty selection gives index -1, which becomes 0; the colour mode is held to 0 to 3.
    o.label = static_cast<XyLabelContent>(std::max(0, label_->currentIndex()));
    o.legend = legend_->isChecked();
    o.bisector = bisector_->isChecked();
    o.skip_missing = skip_missing_->isChecked();
    o.bold = bold_->isChecked();
    o.unit_labels = unit_labels_->isChecked();
    o.bars = bars_->isChecked();
    o.lines = joined_->isChecked();
    o.rings = rings_->isChecked();
    o.colour_mode = static_cast<ColourMode>(std::clamp(colour_mode_->currentIndex(), 0, 3));
    o.label_size = label_size_->value();
    o.legend_size = legend_size_->value();
    o.regression.title = regression_title_->isChecked();
    // The regression check box also writes the active flag of the regression row in the line
    // table. This happens only when the box changed, and the grids are then reloaded so the line
    // grid shows it.
    if (show_line_->isChecked() != o.regression.show_line) {
        o.regression.show_line = show_line_->isChecked();
        settings().lines.set_cell(xy_line::kRegressionRow, xy_line::kActive,
                                  o.regression.show_line ? "x" : "");
        load_grids();
    }
    o.font = font_face().toStdString();
    // The same group choice feeds both the regression and the frequencies.
    const XyGroupChoice groups{all_groups_->isChecked(), group_->text().toStdString()};
    o.regression.groups = groups;
    o.frequency.groups = groups;
    read_grids();
}

// draw_xy gets the last accepted axes for comparison. When it draws axes, the current axes become
// the accepted ones.
void XyWindow::render(PlotSurface& surface, DiagramScale& scale, RenderMode mode) {
    MainState& st = main_window().state();
    const XyDrawInput input{
        st.table,   ion_table(), st.legend, st.group_colours,
        settings(), labels(),    options_,  options_.frequency.open ? &frequencies_ : nullptr,
        &accepted_};
    XyDrawResult r = draw_xy(surface, scale, mode, input);
    if (r.drawn_axes) accepted_ = settings().axes;
    // Only a screen render replaces result_. Renders in other modes leave the layout that mouse
    // picking uses as it was.
    if (mode == RenderMode::Screen) result_ = std::move(r);
}

// Builds the counter text from the drawn and missing counts. Notices holding "ItemIndex=" go to a
// message box; any other notice is appended to the counter.
void XyWindow::after_screen_render() {
    load_grids();
    lines_panel_->show_angle();
    std::string counter = result_.drawn_counter;
    if (!result_.missing_counter.empty()) counter += "\n" + result_.missing_counter;
    // One message per drawing, whatever the number of analyses concerned.
    for (const auto& m : result_.check.messages)
        user_prompt().show_message(m.compose([](int n) { return message_text(n); }));
    for (const auto& n : result_.notices) {
        if (n.find("ItemIndex=") != std::string::npos)
            user_prompt().show_message(n);
        else
            counter += "\n" + n;
    }
    counter_->setText(qs(counter));
    // Cleared so the same check messages aren't shown again after the next screen render.
    result_.check.messages.clear();
}

// Each opening refills the lists, refreshes the style grid and refits the axes.
void XyWindow::on_opened() {
    refresh_lists();
    style_grid_->refresh();
    zoom_all();
}

// Returns the table row of the placed point closest to (x, y), or 0 when no point is strictly
// closer than max_squared. Ties keep the first point. Squares are taken in long long. Example: a
// point at (100, 200) and a click at (400, 600) give 300² + 400² = 250000, under identify's
// 500000, so the point is picked.
int XyWindow::nearest_point(int x, int y, long long max_squared) const {
    int best = 0;
    long long best_d = max_squared;
    for (const XyPlacedPoint& p : result_.layout.points) {
        const long long dx = p.x_logical - x, dy = p.y_logical - y;
        const long long d = dx * dx + dy * dy;
        if (d < best_d) {
            best_d = d;
            best = p.row;
        }
    }
    return best;
}

int XyWindow::identify(QPoint image_px) {
    // Row 0 means no point was near enough, and nothing is shown.
    const int row = nearest_point(logical(image_px.x()), logical(image_px.y()), 500000);
    if (row == 0) return 0;
    const AnalysisTable& t = main_window().state().table;
    auto cell = [&](const char* header) {
        const int c = t.find_column(header);
        return c >= 0 ? t.cell(row, c) : std::string();
    };
    const int name_col = t.find_column("Nom");
    AnalysisTableView& view = main_window().table_view();
    // The table view's current cell moves to the row's name column, when the model and that column
    // exist.
    if (view.model() && name_col >= 0)
        view.setCurrentIndex(
            view.model()->index(row - 1, name_col));  // the model has no header row
    note_->setText(
        qs(std::string(trim_view(cell("n"))) + " : " + cell("Nom") + " " + cell("Balance")));
    note_->adjustSize();
    const QWidget* port = scroll_area()->viewport();
    // Placed 8 pixels inside the viewport's lower right corner, held at 0 when the note is wider
    // or taller than the viewport.
    note_->move(std::max(0, port->width() - note_->width() - 8),
                std::max(0, port->height() - note_->height() - 8));
    note_->show();
    note_->raise();
    return row;
}

// Works on the image that screen_image returns: each placed point's logical position is converted
// to pixels with the shared scale, and batch_.covers tests it against the painted region.
std::vector<int> XyWindow::painted_rows() const {
    QImage image = screen_image();
    QPainter painter(&image);
    QtPainterSurface surface(painter, image.width(), image.height(), true, &image);
    std::vector<int> rows;
    const DiagramScale& scale = shared_diagram_scale();
    for (const XyPlacedPoint& p : result_.layout.points)
        if (batch_.covers(surface, scale.toPixels(p.x_logical), scale.toPixels(p.y_logical)))
            rows.push_back(p.row);
    return rows;
}

// Gives every painted row the group of style_row and returns the count that
// assign_group_to_selection reports. The batch stops and the table and diagram refresh even when
// nothing changed.
int XyWindow::assign_painted(int style_row) {
    const std::vector<int> rows = painted_rows();
    GroupDocument doc = main_window().state().groups();
    const int changed = assign_group_to_selection(doc, settings().styles, rows, style_row);
    batch_.stop();
    main_window().table_changed();
    redraw();
    return changed;
}

// Precedence runs: Shift places a segment point, Ctrl places a caption point, and the right button
// opens the group window for a painting in progress or else identifies a point. Otherwise the
// current tool decides. Only the default case returns false.
bool XyWindow::image_pressed(QMouseEvent* event, QPoint px) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int lx = logical(px.x()), ly = logical(px.y());
    XyMouseSegment& seg = options_.segment;
    if (mods & Qt::ShiftModifier) {
        read_grids();
        // Whether the right button was pressed is passed on to set_segment_point.
        set_segment_point(settings(), options_, event->button() == Qt::RightButton, lx, ly);
        if (options_.place_line) main_window().state().modified = true;
        load_grids();
        lines_panel_->show_options();
        redraw();
        return true;
    }
    if (mods & Qt::ControlModifier) {
        read_grids();
        if (set_caption_point(settings(), options_, lx, ly)) {
            if (!seg.enabled) main_window().state().modified = true;
            load_grids();
            redraw();
        }
        return true;
    }
    if (event->button() == Qt::RightButton) {
        if (batch_.active()) {
            // The group window asks for the group of the painted analyses, as for the Piper
            // diagram; its label buttons set the "XY" column.
            group_window(main_window()).open_for_selection(StyleWindow::Xy, painted_rows(), 'X');
            return true;
        }
        identify(px);
        return true;
    }
    switch (tool_) {
        case Tool::MoveLabel: {
            // Picks the label whose stored position is within a squared distance of 1000 logical
            // units (about 31) of the press. moving_label_ stays 0 when none is that close, and
            // released then does nothing.
            long long best_d = 1000;
            moving_label_ = 0;
            for (const XyPlacedPoint& p : result_.layout.points) {
                const LabelRecord& rec = labels()[p.row];
                const long long dx = rec.label_x - lx, dy = rec.label_y - ly;
                if (dx * dx + dy * dy < best_d) {
                    best_d = dx * dx + dy * dy;
                    moving_label_ = p.row;
                }
            }
            return true;
        }
        case Tool::MoveLegend:
            return true;
        // painting_ tells moved and released that a painting stroke is under way.
        case Tool::Paint:
            painting_ = true;
            paint_over([&](PlotSurface& s) {
                batch_.paint(s, px.x(), px.y(),
                             shared_diagram_scale().toPixels(BatchSelection::kPenLogical));
            });
            return true;
        default:
            return false;
    }
}

// Paints only while a stroke is under way and the left button is still held. The pen width is
// converted from logical units to pixels.
void XyWindow::moved(QMouseEvent* event) {
    if (!painting_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint px = event->position().toPoint();
    paint_over([&](PlotSurface& s) {
        batch_.paint(s, px.x(), px.y(),
                     shared_diagram_scale().toPixels(BatchSelection::kPenLogical));
    });
}

// The end of a stroke consumes the release, so no label or legend moves then.
void XyWindow::released(QMouseEvent* event) {
    const QPoint px = event->position().toPoint();
    const int lx = logical(px.x()), ly = logical(px.y());
    if (painting_) {
        painting_ = false;
        return;
    }
    if (tool_ == Tool::MoveLabel && moving_label_ > 0) {
        LabelRecord& rec = labels()[moving_label_];
        rec.label_x = lx;
        // The label is stored 4 pixels above the release point.
        rec.label_y = logical(px.y() - 4);
        rec.moved = true;
        moving_label_ = 0;
        redraw();
    } else if ((tool_ == Tool::MoveLegend || (event->modifiers() & Qt::AltModifier)) && lx > 0 &&
               lx < 1000 && ly > 0 && ly < 1000) {
        // The legend moves only inside the open range 0 to 1000 logical units on both axes.
        options_.legend_x = lx;
        options_.legend_y = ly;
        redraw();
    }
}

// A named holder object, a direct child of the main window, shows whether the window exists. Later
// calls find the holder and return the window pointer stored in its property.
XyWindow& xy_window(MainWindow& main) {
    // Top-level like the other diagram windows; the main window's destruction takes it along.
    auto* holder =
        main.findChild<QObject*>(QStringLiteral("xy_window_holder"), Qt::FindDirectChildrenOnly);
    if (!holder) {
        holder = new QObject(&main);
        holder->setObjectName(QStringLiteral("xy_window_holder"));
        // Created without a parent and deleted when the holder is destroyed.
        auto* window = new XyWindow(main);
        holder->setProperty("window", QVariant::fromValue(static_cast<QObject*>(window)));
        QObject::connect(holder, &QObject::destroyed, window, [window] { delete window; });
    }
    return *static_cast<XyWindow*>(holder->property("window").value<QObject*>());
}

}  // namespace hydrales::gui
