/*
 * Builds the Piper diagram window: a side panel of controls, drawing through draw_piper, and mouse
 * work on the drawn points. read_controls copies the controls into options_, which stay in the
 * window, while the title texts live in the main state's PiperSettings, and editing them marks the
 * document modified. render keeps the placement layout, the triangle rows and the drawn symbols
 * only from a screen drawing. Picking, highlighting, batch selection and label moves all search
 * that layout, so they follow the last screen picture. The style grid, the ternary panel and the
 * group window report changes back through redraws. piper_window creates one window per main
 * window on first use.
 */
#include "gui/piper_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/user_prompt.h"
#include "core/chem/ion_table.h"
#include "core/diagrams/diagram_settings.h"
#include "core/diagrams/piper/piper_mode.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "gui/analysis_table_model.h"
#include "gui/analysis_table_view.h"
#include "gui/captions.h"
#include "gui/group_style_grid.h"
#include "gui/group_window.h"
#include "gui/main_window.h"
#include "gui/qt_text.h"
#include "gui/ternary_panel.h"

namespace hydrales::gui {

namespace {

// The items of a choice box come from one message, separated by '|'.
void bind_items(Captions& captions, QComboBox* box, int number, int count) {
    // Blank items are added first, so the box has count entries before any text exists. The bound
    // callback fills them in each time captions are applied.
    for (int i = 0; i < count; ++i) box->addItem(QString());
    captions.bind_custom(box, [box, number, count] {
        const QStringList items = Captions::text(number).split(QLatin1Char('|'));
        // A message with too few parts fills the rest with numbers. For example, with count 4 and
        // the text "A|B" the items are A, B, 3, 4.
        for (int i = 0; i < count; ++i)
            box->setItemText(i, i < items.size() ? items[i] : QString::number(i + 1));
    });
}

// The range is set before the value. Otherwise the spin box's default range of 0 to 99 would clamp
// a value of 150 to 99.
QSpinBox* spin(QWidget* parent, int low, int high, int value) {
    auto* s = new QSpinBox(parent);
    s->setRange(low, high);
    s->setValue(value);
    return s;
}

}  // namespace

PiperWindow::PiperWindow(MainWindow& main)
    : DiagramWindow(main, [] {
          DiagramWindowTraits t;
          t.picture_name = QStringLiteral("Piper");
          t.square_on_open = true;
          return t;
      }()) {
    setObjectName(QStringLiteral("piper_window"));
    main.captions().bind(this, 1600);
    // Controls must exist before load_style_grid runs, because it uses grid_, which build_controls
    // creates.
    build_controls();
    load_style_grid();
    connect(view(), &DiagramView::moved, this, &PiperWindow::view_moved);
    connect(view(), &DiagramView::released, this, &PiperWindow::view_released);
}

// Returned by reference into the main window's state, so writes through it change the document's
// settings directly.
PiperSettings& PiperWindow::settings() const {
    return main_window().state().piper;
}

void PiperWindow::build_controls() {
    Captions& captions = main_window().captions();
    auto* form = new QFormLayout;
    side_panel()->addLayout(form);
    // These helpers create controls parented to this window. Labels and check boxes take their
    // text from captions by message number.
    auto label = [&](int number) {
        auto* l = new QLabel(this);
        captions.bind(l, number);
        return l;
    };
    auto check = [&](int number, bool on) {
        auto* c = new QCheckBox(this);
        captions.bind(c, number);
        c->setChecked(on);
        return c;
    };
    auto line = [&](const QString& text) {
        auto* e = new QLineEdit(text, this);
        e->setMaximumWidth(160);
        return e;
    };
    // Starting values come from options_, the window's own options, while the title boxes are
    // filled from the shared settings.
    const PiperOptions& o = options_;

    mode_ = new QComboBox(this);
    mode_->setObjectName(QStringLiteral("piper_mode"));
    bind_items(captions, mode_, 1603, 4);
    form->addRow(label(1602), mode_);
    // activated fires only on a user's choice, not on setCurrentIndex, so set_mode setting the
    // combo does not call back here. The index is clamped to the four modes.
    connect(mode_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        set_mode(static_cast<PiperMode>(std::clamp(i, 0, 3)));
        redraw();
    });

    cation_grouping_ = new QComboBox(this);
    // The three groupings are added in enum order, so read_controls can cast the combo index
    // straight back to the enum.
    for (int g = 0; g < 3; ++g)
        cation_grouping_->addItem(
            QString::fromLatin1(cation_grouping_text(static_cast<CationGrouping>(g))));
    anion_grouping_ = new QComboBox(this);
    for (int g = 0; g < 3; ++g)
        anion_grouping_->addItem(
            QString::fromLatin1(anion_grouping_text(static_cast<AnionGrouping>(g))));
    form->addRow(label(1604), cation_grouping_);
    form->addRow(label(1605), anion_grouping_);
    // Before redrawing, a grouping change may rewrite the main title through
    // update_modified_title.
    for (QComboBox* box : {cation_grouping_, anion_grouping_})
        connect(box, qOverload<int>(&QComboBox::activated), this, [this] {
            update_modified_title();
            redraw();
        });

    first_title_ = check(1606, o.first_title);
    title_ = line(qs(settings().title));
    form->addRow(first_title_, title_);
    second_title_ = check(1607, o.second_title);
    form->addRow(second_title_);
    cation_title_ = line(qs(settings().cation_title));
    anion_title_ = line(qs(settings().anion_title));
    form->addRow(label(1610), cation_title_);
    form->addRow(label(1611), anion_title_);
    // Titles are part of the document: each edit goes to the settings and marks it modified.
    auto title_field = [this](QLineEdit* e, std::string PiperSettings::*field) {
        connect(e, &QLineEdit::textEdited, this, [this, field](const QString& t) {
            settings().*field = ss(t);
            main_window().state().modified = true;
        });
        // Typing only updates the settings; the diagram is redrawn when Return is pressed.
        connect(e, &QLineEdit::returnPressed, this, [this] { redraw(); });
    };
    title_field(title_, &PiperSettings::title);
    title_field(cation_title_, &PiperSettings::cation_title);
    title_field(anion_title_, &PiperSettings::anion_title);
    title_size_ = spin(this, 1, 200, o.title_size);
    form->addRow(label(1608), title_size_);
    bold_ = check(1609, o.bold);
    form->addRow(bold_);

    colour_mode_ = new QComboBox(this);
    bind_items(captions, colour_mode_, 1613, 4);
    // Enum values are used directly as combo indices, and read_controls clamps them back, to 0..3
    // for the colour mode and to 0..4 for the label.
    colour_mode_->setCurrentIndex(static_cast<int>(o.colour_mode));
    form->addRow(label(1612), colour_mode_);
    label_ = new QComboBox(this);
    bind_items(captions, label_, 1615, 5);
    label_->setCurrentIndex(static_cast<int>(o.label));
    form->addRow(label(1614), label_);
    label_size_ = spin(this, 1, 200, o.label_size);
    form->addRow(label(1616), label_size_);
    label_angle_ = spin(this, 0, 359, o.label_angle);
    form->addRow(label(1617), label_angle_);
    transparent_ = check(1618, o.transparent_labels);
    label_colour_ = check(1619, o.label_colour_override);
    form->addRow(transparent_, label_colour_);

    legend_ = check(1620, o.legend);
    legend_size_ = spin(this, 1, 200, o.legend_size);
    form->addRow(legend_, legend_size_);
    hide_axes_ = check(1622, o.hide_axis_names);
    form->addRow(hide_axes_);
    axis_name_size_ = spin(this, 1, 200, o.axis_name_size);
    scale_number_size_ = spin(this, 1, 200, o.scale_number_size);
    form->addRow(label(1623), axis_name_size_);
    form->addRow(label(1624), scale_number_size_);

    circles_ = check(1625, o.circles);
    // The factor is free text, and read_controls checks it before using it.
    tds_factor_ = line(QString::number(o.tds_factor));
    tds_factor_->setMaximumWidth(60);
    form->addRow(circles_, tds_factor_);
    circle_width_ = spin(this, 1, 50, o.circle_pen_width);
    form->addRow(label(1627), circle_width_);
    circle_group_colour_ = check(1628, o.circle_group_colour);
    circle_area_ = check(1629, o.circle_area);
    form->addRow(circle_group_colour_, circle_area_);
    without_nitrate_ = check(1630, o.geometry.without_nitrate);
    form->addRow(without_nitrate_);
    example_before_ = check(1631, o.example_before);
    example_after_ = check(1632, o.example_after);
    form->addRow(example_before_);
    form->addRow(example_after_);
    split_mid_lines_ = check(1633, o.split_mid_lines);
    form->addRow(split_mid_lines_);
    // Only this check box redraws at once. The other check and spin boxes here have no connection
    // and take effect when read_controls next runs.
    connect(split_mid_lines_, &QCheckBox::clicked, this, [this] {
        // A large table is drawn again only on demand.
        if (main_window().state().table.analysis_count() < 300) redraw();
    });

    tool_ = new QComboBox(this);
    tool_->setObjectName(QStringLiteral("piper_tool"));
    bind_items(captions, tool_, 1635, 4);
    form->addRow(label(1634), tool_);
    auto* reset = new QPushButton(this);
    captions.bind(reset, 1636);
    connect(reset, &QPushButton::clicked, this, [this] { reset_labels(); });
    form->addRow(reset);

    auto* styles_button = new QPushButton(this);
    styles_button->setObjectName(QStringLiteral("piper_styles_button"));
    captions.bind(styles_button, 1637);
    side_panel()->addWidget(styles_button);
    // The style grid of the groups, shared with the XY and Riverside diagrams and the legend;
    // its help box says what the column under the mouse holds.
    grid_ = new GroupStyleGrid(main_window(), StyleWindow::Piper, this);
    grid_->setObjectName(QStringLiteral("piper_style_grid"));
    grid_->verticalHeader()->setDefaultSectionSize(18);
    grid_->setMinimumHeight(160);
    // The grid and its help box start hidden, and the styles button shows or hides both together.
    grid_->hide();
    side_panel()->addWidget(grid_, 1);
    grid_help_ = new QLabel(this);
    grid_help_->setObjectName(QStringLiteral("piper_style_help"));
    grid_help_->setWordWrap(true);
    grid_help_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The help box is tall enough for three lines of text plus 8 pixels for border and padding.
    grid_help_->setMinimumHeight(grid_help_->fontMetrics().lineSpacing() * 3 + 8);
    grid_help_->setStyleSheet(
        QStringLiteral("QLabel { background: #ffffe1; border: 1px solid #a0a070; padding: 2px; }"));
    grid_help_->hide();
    grid_->set_help_box(grid_help_);
    side_panel()->addWidget(grid_help_);
    // Style edits redraw only while this window is visible.
    connect(grid_, &GroupStyleGrid::styles_changed, this, [this] {
        if (isVisible()) redraw();
    });
    connect(styles_button, &QPushButton::clicked, this, [this] {
        const bool shown = !grid_->isVisible();
        grid_->setVisible(shown);
        grid_help_->setVisible(shown);
    });

    // The ternary panel reaches the window only through these callbacks, and each one reads the
    // main state when it is called.
    TernaryPanelHost host;
    host.redraw = [this] { redraw(); };
    host.paint_over = [this](const std::function<void(PlotSurface&)>& paint) { paint_over(paint); };
    host.scale = []() -> const DiagramScale& { return shared_diagram_scale(); };
    host.drawn_points = [this] {
        std::vector<DrawnTernaryPoint> points;
        // Rows are numbered from 1, so row 5 reads placements[4]. Rows beyond the layout, or
        // placements without a cation position, are skipped. Row 0 wraps to a huge index and fails
        // the bounds test.
        for (int row : drawn_triangle_rows_) {
            const auto i = static_cast<std::size_t>(row - 1);
            if (i < layout_.placements.size() && layout_.placements[i].cation)
                points.push_back({row, *layout_.placements[i].cation});
        }
        return points;
    };
    host.table = [this]() -> AnalysisTable& { return main_window().state().table; };
    host.table_changed = [this] {
        main_window().state().modified = true;
        main_window().table_changed();
    };
    host.styles = [this]() -> GroupStyleTable& { return settings().styles; };
    host.colours = [this]() -> const GroupColourTable& {
        return main_window().state().group_colours;
    };
    host.memory_dir = main_window().state().program_dir;
    // host is moved into the panel and is not used afterwards.
    ternary_ = new TernaryPanel(std::move(host), captions, this);
    ternary_->hide();
    side_panel()->addWidget(ternary_);
    // A definition change can alter the styles, so the grid reloads before the redraw.
    connect(ternary_, &TernaryPanel::changed, this, [this] {
        load_style_grid();
        redraw();
    });

    auto* beside = new QPushButton(this);
    beside->setObjectName(QStringLiteral("piper_side_by_side"));
    captions.bind(beside, 1639);
    connect(beside, &QPushButton::clicked, this, [this] { side_by_side(); });
    side_panel()->addWidget(beside);
    // Moving in the table (arrows or a click) outlines the current analysis on the diagram.
    connect(main_window().table_view().selectionModel(), &QItemSelectionModel::currentRowChanged,
            this, [this](const QModelIndex& now) {
                // Table rows count from 0 while analyses count from 1, hence row + 1. Nothing
                // happens while the main window is disabled or this window is hidden.
                if (isVisible() && main_window().isEnabled() && now.isValid())
                    outline_analysis(now.row() + 1);
            });

    // The group window redraws the diagram after a change and ends the batch selection.
    GroupWindow& groups = group_window(main_window());
    connect(&groups, &GroupWindow::redraw_requested, this, [this] {
        if (!isVisible()) return;
        load_style_grid();  // the group window's grid may have changed the styles
        redraw();
    });
    // Ending a batch stops the selection and redraws, which clears the painted selection from the
    // picture.
    connect(&groups, &GroupWindow::batch_finished, this, [this] { clear_selection(); });

    captions.bind_hint(view(), 1638);
    // As a child of the view, the pick panel floats over the drawing at its top-left corner when
    // shown.
    pick_panel_ = new QLabel(view());
    pick_panel_->setObjectName(QStringLiteral("piper_pick_panel"));
    pick_panel_->setAutoFillBackground(true);
    pick_panel_->setFrameShape(QFrame::Box);
    pick_panel_->hide();
}

void PiperWindow::load_style_grid() {
    grid_->refresh();
}

void PiperWindow::update_modified_title() {
    // Only one question decides the title: are both groupings at their first choice? The settings
    // and the box change only when the resulting title differs.
    const bool defaults =
        cation_grouping_->currentIndex() == 0 && anion_grouping_->currentIndex() == 0;
    const std::string title = title_for_groupings(settings().title, defaults);
    if (title != settings().title) {
        settings().title = title;
        title_->setText(qs(title));
    }
}

// Keeps the combo, the options and the side panels in step with a mode. set_mode itself never
// redraws.
void PiperWindow::set_mode(PiperMode mode) {
    mode_->setCurrentIndex(static_cast<int>(mode));
    options_.geometry.mode = mode;
    // Cations mode replaces the cation title with a fixed message, whatever had been typed.
    if (mode == PiperMode::Cations) {
        settings().cation_title = message_text(348);
        cation_title_->setText(qs(settings().cation_title));
    }
    // The last ternary definition comes back when none is loaded and the dataset is unchanged.
    if (mode == PiperMode::Ternaire && !main_window().state().modified)
        ternary_->load_last_definition();
    // The ternary triangle shows every analysis: the ungrouped ones join group 1, and labels
    // show in it when no analysis had any. That changes the document.
    if (mode == PiperMode::Ternaire && prepare_ternary_mode(main_window().state().table)) {
        main_window().state().modified = true;
        main_window().table_changed();
    }
    // The cation grouping is not offered for the ternary triangle, whose definition panel shows.
    cation_grouping_->setEnabled(mode != PiperMode::Ternaire);
    ternary_->setVisible(mode == PiperMode::Ternaire);
}

void PiperWindow::open_piper() {
    // The Piper entry never opens in ternary mode, and it clears without_scale before opening.
    if (options_.geometry.mode == PiperMode::Ternaire) set_mode(PiperMode::Global);
    options_.without_scale = false;
    open_from_main();
}

void PiperWindow::side_by_side() {
    // Falls back to the primary screen when the window has none. The window takes the left two
    // thirds: on a 1920-pixel-wide area it gets 1280 and the main window 640.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s) {
        const QRect area = s->availableGeometry();
        const int left = area.width() * 2 / 3;
        setGeometry(area.x(), area.y(), left, area.height());
        main_window().setGeometry(area.x() + left, area.y(), area.width() - left, area.height());
    }
    // The main window is enabled again, so both can be used side by side.
    main_window().setEnabled(true);
}

void PiperWindow::set_data_file(const QString& path) {
    setWindowTitle(QStringLiteral(" P i p e r  (") + path + QStringLiteral(")"));
}

PiperTool PiperWindow::tool() const {
    return static_cast<PiperTool>(std::clamp(tool_->currentIndex(), 0, 3));
}

void PiperWindow::set_tool(PiperTool t) {
    tool_->setCurrentIndex(static_cast<int>(t));
}

void PiperWindow::read_controls() {
    PiperOptions& o = options_;
    // Every combo index is clamped into its enum's range, so an index of -1 becomes the first
    // value.
    o.geometry.mode = static_cast<PiperMode>(std::clamp(mode_->currentIndex(), 0, 3));
    o.geometry.cations =
        static_cast<CationGrouping>(std::clamp(cation_grouping_->currentIndex(), 0, 2));
    o.geometry.anions =
        static_cast<AnionGrouping>(std::clamp(anion_grouping_->currentIndex(), 0, 2));
    o.geometry.without_nitrate = without_nitrate_->isChecked();
    o.first_title = first_title_->isChecked();
    o.second_title = second_title_->isChecked();
    o.title_size = title_size_->value();
    o.bold = bold_->isChecked();
    o.colour_mode = static_cast<ColourMode>(std::clamp(colour_mode_->currentIndex(), 0, 3));
    o.label = static_cast<LabelContent>(std::clamp(label_->currentIndex(), 0, 4));
    o.label_size = label_size_->value();
    o.label_angle = label_angle_->value();
    o.transparent_labels = transparent_->isChecked();
    o.label_colour_override = label_colour_->isChecked();
    o.legend = legend_->isChecked();
    o.legend_size = legend_size_->value();
    o.hide_axis_names = hide_axes_->isChecked();
    o.axis_name_size = axis_name_size_->value();
    o.scale_number_size = scale_number_size_->value();
    o.circles = circles_->isChecked();
    // A factor that is no number, or negative, keeps the last good one.
    const std::string factor = ss(tds_factor_->text().trimmed());
    // A rejected factor, such as "abc" or "-2", is replaced in the box by the factor in use, so
    // the field shows what is drawn.
    if (!factor.empty() && is_number(factor) && cell_number(factor) >= 0)
        o.tds_factor = cell_number(factor);
    else
        tds_factor_->setText(QString::number(o.tds_factor));
    o.circle_pen_width = circle_width_->value();
    o.circle_group_colour = circle_group_colour_->isChecked();
    o.circle_area = circle_area_->isChecked();
    o.example_before = example_before_->isChecked();
    o.example_after = example_after_->isChecked();
    o.split_mid_lines = split_mid_lines_->isChecked();
    // The ternary definition is applied last, so in that mode it takes precedence over the control
    // values it covers.
    if (o.geometry.mode == PiperMode::Ternaire) apply_to_piper_options(ternary_->definition(), o);
}

void PiperWindow::render(PlotSurface& surface, DiagramScale& scale, RenderMode mode) {
    const IonTable ions;
    const MainState& st = main_window().state();
    PiperDrawInput input{st.table, ions,       st.legend, st.group_colours,
                         st.piper, &st.labels, options_,  ss(font_face())};
    if (options_.geometry.mode == PiperMode::Ternaire) {
        input.ternary = &ternary_->definition();
        input.ternary_panel = &ternary_->state();
    }
    PiperDrawResult result = draw_piper(surface, scale, mode, input);
    // Only screen drawings replace the stored layout and rows, so a file or clipboard picture
    // leaves picking on the screen picture unchanged. Notices are shown only for screen drawings.
    if (mode == RenderMode::Screen) {
        drawn_triangle_rows_ = std::move(result.drawn_triangle_rows);
        layout_ = std::move(result.layout);
        drawn_symbols_ = result.drawn_symbols;
        if (!result.notice.empty()) user_prompt().show_message(result.notice);
    }
}

void PiperWindow::after_screen_render() {
    // A fresh screen drawing leaves no overlays, so the pick panel, the highlight and the batch
    // selection are reset to match.
    pick_panel_->hide();
    highlighted_row_ = 0;
    batch_.stop();
}

void PiperWindow::on_opened() {
    load_style_grid();
    // The title boxes are refilled from the settings each time the window opens.
    title_->setText(qs(settings().title));
    cation_title_->setText(qs(settings().cation_title));
    anion_title_->setText(qs(settings().anion_title));
}

void PiperWindow::show_panel(const QString& text) {
    pick_panel_->setText(text);
    pick_panel_->adjustSize();
    // The panel is sized to its text, put near the view's corner and raised above the drawing.
    pick_panel_->move(8, 8);
    pick_panel_->show();
    pick_panel_->raise();
}

void PiperWindow::highlight(int row) {
    auto placement_of = [this](int r) -> const PiperPlacement* {
        for (const PiperPlacement& pl : layout_.placements)
            if (pl.row == r) return &pl;
        return nullptr;
    };
    // In xor: drawing the previous highlight again erases it.
    if (highlighted_row_)
        if (const PiperPlacement* old = placement_of(highlighted_row_))
            paint_over([old](PlotSurface& s) { draw_piper_highlight(s, *old); });
    highlighted_row_ = 0;
    // Only Global mode highlights a new point; in other modes the old highlight is just erased.
    if (options_.geometry.mode != PiperMode::Global) return;
    if (const PiperPlacement* now = placement_of(row)) {
        paint_over([now](PlotSurface& s) { draw_piper_highlight(s, *now); });
        highlighted_row_ = row;
    }
}

std::optional<PiperPick> PiperWindow::pick_point(QPoint image_px) {
    // When labels are set to show nothing, a message is shown first, and the pick still goes
    // ahead.
    if (options_.label == LabelContent::Rien) user_prompt().show_message(message_text(354));
    const auto pick = piper_nearest_point(layout_, options_.geometry, {image_px.x(), image_px.y()});
    if (!pick) return std::nullopt;
    MainWindow& main = main_window();
    // Selects the analysis in the table, converting the 1-based row to the model's 0-based row.
    main.table_view().setCurrentIndex(main.table_model().index(pick->row - 1, 1));
    show_panel(qs(piper_point_pick_text(main.state().table, *pick)));
    highlight(pick->row);
    return pick;
}

void PiperWindow::paint_selection(QPoint image_px) {
    // The pen is the batch selection's logical width in pixels, at least 1 so that a small scale
    // still paints.
    const int pen = std::max(1, shared_diagram_scale().toPixels(BatchSelection::kPenLogical));
    paint_over([&](PlotSurface& s) { batch_.paint(s, image_px.x(), image_px.y(), pen); });
}

std::vector<int> PiperWindow::selected_rows() {
    if (!batch_.active()) return {};
    std::vector<int> rows;
    paint_over([&](PlotSurface& s) {
        rows = piper_rows_in_selection(batch_, s, layout_, options_.geometry);
    });
    return rows;
}

void PiperWindow::clear_selection() {
    batch_.stop();
    redraw();
}

bool PiperWindow::reset_labels() {
    // Only an 'O' answer goes on. The document is marked modified only when some label was reset,
    // but the diagram redraws either way.
    if (user_prompt().ask_user(ss(windowTitle()), "ON", message_text(752)) != 'O') return false;
    if (piper_reset_labels(main_window().state().labels) > 0) main_window().state().modified = true;
    redraw();
    return true;
}

bool PiperWindow::image_pressed(QMouseEvent* event, QPoint image_px) {
    // While the water types are drawn under the points, clicks make no group operation.
    if (options_.example_before) return false;
    // With the ternary editing panel shown, Ctrl and Alt clicks edit the definition.
    if (options_.geometry.mode == PiperMode::Ternaire && ternary_->state().editing) {
        const DiagramScale& scale = shared_diagram_scale();
        if (ternary_->mouse_gesture(event->button(), event->modifiers(),
                                    scale.fromPixels(image_px.x()), scale.fromPixels(image_px.y())))
            return true;
    }
    // Ctrl with any button, or the left button with the Batch tool, starts painting a selection;
    // painting_ stays set until the button is released.
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (ctrl || (event->button() == Qt::LeftButton && tool() == PiperTool::Batch)) {
        painting_ = true;
        paint_selection(image_px);
        return true;
    }
    // A right click opens the group window for the painted selection if there is one, otherwise
    // for the nearest point. It counts as handled even when no point is near.
    if (event->button() == Qt::RightButton) {
        if (batch_.active()) {
            const std::vector<int> rows = selected_rows();
            emit group_window_requested(rows);
            group_window(main_window()).open_for_selection(StyleWindow::Piper, rows);
            return true;
        }
        if (const auto pick = pick_point(image_px)) {
            emit group_window_requested({pick->row});
            group_window(main_window())
                .open_for_analysis(StyleWindow::Piper, pick->row, pick->letter);
        }
        return true;
    }
    if (event->button() != Qt::LeftButton) return false;
    switch (tool()) {
        case PiperTool::MoveLegend:
            return true;  // the legend goes where the button is released
        case PiperTool::MoveLabels:
            // The picked label is kept until release, where view_released moves it.
            label_pick_ = piper_label_pick(layout_, options_.geometry, main_window().state().labels,
                                           shared_diagram_scale(), {image_px.x(), image_px.y()});
            if (label_pick_)
                show_panel(qs(piper_label_pick_text(main_window().state().table, *label_pick_)));
            return true;
        default:
            return false;  // the frame drags the view
    }
}

void PiperWindow::view_moved(QMouseEvent* event) {
    // Drags paint only while a selection is being painted and the left or right button is still
    // held.
    if (!painting_) return;
    if (!(event->buttons() & (Qt::LeftButton | Qt::RightButton))) return;
    paint_selection(event->position().toPoint());
}

void PiperWindow::view_released(QMouseEvent* event) {
    const QPoint px = event->position().toPoint();
    // Releasing after painting only ends the painting; nothing is moved.
    if (painting_) {
        painting_ = false;
        return;
    }
    // Only left-button releases move the legend or a label, and never while example_before is set.
    if (event->button() != Qt::LeftButton || options_.example_before) return;
    if (tool() == PiperTool::MoveLegend) {
        if (piper_move_legend(options_, shared_diagram_scale(), {px.x(), px.y()})) redraw();
    } else if (tool() == PiperTool::MoveLabels && label_pick_) {
        if (piper_move_label(main_window().state().labels, *label_pick_, shared_diagram_scale(),
                             {px.x(), px.y()})) {
            main_window().state().modified = true;
            redraw();
        }
        // The label pick is dropped after every release, whether or not the label moved.
        label_pick_.reset();
        pick_panel_->hide();
    }
}

// ---------------------------------------------------------------------------------------------

PiperWindow& piper_window(MainWindow& main) {
    // The window is top-level (the main window is disabled while it is worked in), so the
    // main window's destruction takes it along explicitly.
    auto* holder =
        main.findChild<QObject*>(QStringLiteral("piper_window_holder"), Qt::FindDirectChildrenOnly);
    // The holder is a named direct child of the main window, so each main window gets one Piper
    // window, created on the first call.
    if (!holder) {
        holder = new QObject(&main);
        holder->setObjectName(QStringLiteral("piper_window_holder"));
        auto* window = new PiperWindow(main);
        holder->setProperty("window", QVariant::fromValue(static_cast<QObject*>(window)));
        // Destroying the holder deletes the window. Because the window is the connection's
        // context, the connection goes away if the window is deleted first.
        QObject::connect(holder, &QObject::destroyed, window, [window] { delete window; });
    }
    // The window pointer is stored as a QObject property on the holder and cast back here.
    return *static_cast<PiperWindow*>(holder->property("window").value<QObject*>());
}

}  // namespace hydrales::gui
