/*
 * Runs the Schoeller diagram window: read_controls copies the side form's values into the options
 * before each drawing, and render draws through draw_schoeller, keeping the screen layout.
 * after_screen_render uses that layout to show the limits read and refresh the grid's row column,
 * and image_pressed searches it for the water under the mouse. The four-column grid mirrors the
 * stored style table: edits reach the settings through cellChanged, and filling_grid_ mutes that
 * path while the code fills cells itself. schoeller_window makes one top-level window per main
 * window.
 */
#include "gui/schoeller_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/app/user_prompt.h"
#include "core/chem/ion_table.h"
#include "core/diagrams/diagram_settings.h"
#include "core/diagrams/schoeller/schoeller_drawing.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "gui/captions.h"
#include "gui/colour_choice.h"
#include "gui/main_window.h"
#include "gui/qt_text.h"
#include "render/qt_surface.h"

namespace hydrales::gui {

namespace {

// Draws a sample of one line style into a 60 by 14 image for the style list; the inner block ends
// the painter before the image becomes a pixmap.
QIcon style_icon(int style) {
    QImage image(60, 14, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QtPainterSurface s(painter, 60, 14, true, &image);
        DiagramScale scale(300, 300);  // markers of a few pixels
        draw_styled_segment(s, scale, {4, 7}, {56, 7}, style, 1, 8);
    }
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace

SchoellerWindow::SchoellerWindow(MainWindow& main)
    : DiagramWindow(main, [] {
          DiagramWindowTraits t;
          t.picture_name = QStringLiteral("Schoeller");
          t.square_on_open = true;
          t.reset_scale_on_table = true;
          t.zoom_out_on_resize = true;
          return t;
      }()) {
    setObjectName(QStringLiteral("schoeller_window"));
    main.captions().bind(this, 1660);
    build_controls();
    // The grid is filled only after build_controls has made grid_ and title_.
    load_style_grid();
}

SchoellerSettings& SchoellerWindow::settings() const {
    return main_window().state().schoeller;
}

void SchoellerWindow::build_controls() {
    Captions& captions = main_window().captions();
    auto* form = new QFormLayout;
    side_panel()->addLayout(form);
    // Each label's text comes from the caption binding of message `number`, so it follows the
    // language.
    auto label = [&](int number) {
        auto* l = new QLabel(this);
        captions.bind(l, number);
        return l;
    };
    auto line = [&](const QString& text) {
        auto* e = new QLineEdit(text, this);
        e->setMaximumWidth(90);
        return e;
    };

    // last_max_ and last_min_ keep the last accepted scale text; apply_scale restores them when a
    // typed pair is refused.
    max_ = line(number_text(options_.max_meq, 10));
    min_ = line(number_text(options_.min_meq, 10));
    last_max_ = max_->text();
    last_min_ = min_->text();
    form->addRow(label(1662), max_);
    form->addRow(label(1663), min_);
    // Read-only boxes for the limits the last drawing read; after_screen_render fills them.
    read_max_ = line({});
    read_min_ = line({});
    read_max_->setReadOnly(true);
    read_min_->setReadOnly(true);
    form->addRow(label(1664), read_max_);
    form->addRow(QString(), read_min_);
    for (QLineEdit* e : {max_, min_}) {
        captions.bind_hint(e, 1685);
        // Return in either scale box redraws at once.
        connect(e, &QLineEdit::returnPressed, this, [this] { redraw(); });
    }

    title_on_ = new QCheckBox(this);
    captions.bind(title_on_, 1665);
    title_on_->setChecked(options_.title_on);
    title_ = line(qs(settings().title));
    form->addRow(title_on_, title_);
    // Only user edits (textEdited, not setText) write the title into the settings and mark the
    // dataset modified.
    connect(title_, &QLineEdit::textEdited, this, [this](const QString& t) {
        settings().title = ss(t);
        main_window().state().modified = true;
    });
    second_title_ = new QCheckBox(this);
    captions.bind(second_title_, 1666);
    second_title_->setChecked(options_.second_title);
    form->addRow(second_title_);

    label_size_ = new QSpinBox(this);
    label_size_->setRange(1, 200);
    label_size_->setValue(options_.label_size);
    bold_ = new QCheckBox(this);
    captions.bind(bold_, 1668);
    bold_->setChecked(options_.bold);
    form->addRow(label(1667), label_size_);
    form->addRow(bold_);

    label_ = new QComboBox(this);
    // Five empty items first; the caption binding names them from messages 1670 to 1674, and the
    // index is cast to SchoellerLabel in read_controls.
    for (int i = 0; i < 5; ++i) label_->addItem(QString());
    captions.bind_custom(label_, [this] {
        for (int i = 0; i < 5; ++i) label_->setItemText(i, Captions::text(1670 + i));
    });
    label_->setCurrentIndex(static_cast<int>(options_.label));
    form->addRow(label(1669), label_);

    colour_mode_ = new QComboBox(this);
    // Three colour modes, named from messages 1675 to 1677, matching the clamp to 0..2 in
    // read_controls.
    for (int i = 0; i < 3; ++i) colour_mode_->addItem(QString());
    captions.bind_custom(colour_mode_, [this] {
        for (int i = 0; i < 3; ++i) colour_mode_->setItemText(i, Captions::text(1675 + i));
    });
    colour_mode_->setCurrentIndex(static_cast<int>(options_.colour_mode));
    form->addRow(label(1686), colour_mode_);

    dashes_ = new QCheckBox(this);
    captions.bind(dashes_, 1678);
    dashes_->setChecked(options_.dashes);
    spacing_ = line(number_text(options_.marker_spacing, 10));
    form->addRow(dashes_);
    form->addRow(label(1679), spacing_);

    empty_on_ = new QCheckBox(this);
    captions.bind(empty_on_, 1680);
    empty_on_->setChecked(options_.empty_cell_on);
    empty_value_ = line(number_text(options_.empty_cell_meq, 10));
    connect(empty_value_, &QLineEdit::returnPressed, this, [this] { redraw(); });
    form->addRow(empty_on_, empty_value_);

    // One grid row per style slot: grid row i shows style table row i + 1, because table row 0
    // holds the column headers (see load_style_grid).
    grid_ = new QTableWidget(SchoellerStyleTable::kSlots, 4, this);
    grid_->setObjectName(QStringLiteral("schoeller_style_grid"));
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    grid_->verticalHeader()->setDefaultSectionSize(18);
    grid_->horizontalHeader()->setDefaultSectionSize(52);
    grid_->setMinimumHeight(160);
    captions.bind_hint(grid_, 1683);
    side_panel()->addWidget(grid_, 1);
    connect(grid_, &QTableWidget::cellChanged, this, &SchoellerWindow::grid_cell_changed);
    connect(grid_, &QTableWidget::customContextMenuRequested, this, &SchoellerWindow::grid_context);

    style_panel_ = new QListWidget(this);
    style_panel_->setObjectName(QStringLiteral("schoeller_style_panel"));
    captions.bind_hint(style_panel_, 1681);
    style_panel_->setIconSize(QSize(60, 14));
    // Styles 1 to kSchoellerStyles - 1; each item's text is the style number a click writes into
    // column 2.
    for (int style = 1; style < kSchoellerStyles; ++style)
        style_panel_->addItem(new QListWidgetItem(style_icon(style), QString::number(style)));
    style_panel_->setContextMenuPolicy(Qt::CustomContextMenu);
    style_panel_->setMaximumHeight(150);
    style_panel_->hide();
    side_panel()->addWidget(style_panel_);
    connect(style_panel_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // With no current grid row a click does nothing.
        const int row = grid_->currentRow();
        if (row < 0) return;
        grid_->item(row, 2)->setText(item->text());  // through cellChanged into the settings
    });
    // A double or right click hides the list again.
    connect(style_panel_, &QListWidget::itemDoubleClicked, style_panel_, &QWidget::hide);
    connect(style_panel_, &QListWidget::customContextMenuRequested, style_panel_, &QWidget::hide);

    // A child of the view, so it floats over the drawing at (8, 8) when a water is picked.
    pick_panel_ = new QLabel(view());
    pick_panel_->setObjectName(QStringLiteral("schoeller_pick_panel"));
    pick_panel_->setAutoFillBackground(true);
    pick_panel_->setFrameShape(QFrame::Box);
    pick_panel_->hide();
}

void SchoellerWindow::load_style_grid() {
    title_->setText(qs(settings().title));
    // While set, cellChanged ignores the new items instead of writing each back into the settings.
    filling_grid_ = true;
    const SchoellerStyleTable& styles = settings().styles;
    QStringList headers;
    for (int c = 0; c < 4; ++c) headers << qs(styles.cell(0, c));
    grid_->setHorizontalHeaderLabels(headers);
    for (int r = 1; r <= SchoellerStyleTable::kSlots; ++r) {
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(qs(styles.cell(r, c)));
            // Column 1 holds the table rows the drawing found, so the user cannot edit it.
            if (c == 1) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c == 0) {
                // Column 0 stores a colour as a number; the cell shows it as background, with a
                // text colour readable over it.
                const Rgb rgb = Rgb::from_number(cell_integer(styles.cell(r, c)));
                item->setBackground(QColor(rgb.r, rgb.g, rgb.b));
                const Rgb text = readable_text_colour(rgb);
                item->setForeground(QColor(text.r, text.g, text.b));
            }
            grid_->setItem(r - 1, c, item);
        }
    }
    filling_grid_ = false;
}

void SchoellerWindow::grid_cell_changed(int row, int column) {
    if (filling_grid_) return;
    QTableWidgetItem* item = grid_->item(row, column);
    if (!item) return;
    // Grid row 0 is style table row 1.
    settings().styles.set_cell(row + 1, column, ss(item->text()));
    main_window().state().modified = true;
    // Reloading refills every item with filling_grid_ set, so it does not come back here.
    if (column == 0) load_style_grid();  // the cell takes its new colour
}

// A right click on column 0 opens a colour chooser at the current colour and writes the chosen
// number into the cell, which cellChanged stores and recolours; on column 2 it shows or hides the
// style list.
void SchoellerWindow::grid_context(const QPoint& pos) {
    const QModelIndex index = grid_->indexAt(pos);
    if (!index.isValid()) return;
    grid_->setCurrentCell(index.row(), index.column());
    if (index.column() == 0) {
        const Rgb old = Rgb::from_number(cell_integer(settings().styles.cell(index.row() + 1, 0)));
        const auto chosen = choose_colour(this, old);
        if (!chosen) return;
        grid_->item(index.row(), 0)->setText(QString::number(chosen->to_number()));
    } else if (index.column() == 2) {
        style_panel_->setVisible(!style_panel_->isVisible());
    }
}

// F9 copies one selected cell to every row below it after a yes/no question, each write passing
// through cellChanged. Example: cell (3, 2) selected copies into rows 4 to the last of column 2.
// An empty cell is shown as "< >" in the question.
void SchoellerWindow::fill_down_style_cell() {
    const auto selected = grid_->selectedItems();
    if (selected.size() != 1) return;
    const int row = selected.first()->row(), column = selected.first()->column();
    if (column == 1) return;  // the table rows are the drawing's, not the user's
    const std::string text = ss(selected.first()->text());
    const std::string question = (text.empty() ? std::string("< > ") : text) + message_text(303);
    // Only the answer 'O' goes on.
    if (user_prompt().ask_user(ss(windowTitle()), "ON", question) != 'O') return;
    for (int r = row + 1; r < grid_->rowCount(); ++r)
        grid_->item(r, column)->setText(selected.first()->text());
}

bool SchoellerWindow::handle_key(QKeyEvent* event) {
    // F9 acts only while the grid has focus; every other key goes to the base window.
    if (event->key() == Qt::Key_F9 && grid_->hasFocus()) {
        fill_down_style_cell();
        return true;
    }
    return DiagramWindow::handle_key(event);
}

// Both boxes must parse as numbers (message 1684 otherwise); set_scale then returns a non-empty
// refusal when it rejects the pair. On refusal the message is shown, both boxes return to the last
// accepted text and false is returned.
bool SchoellerWindow::apply_scale() {
    const auto max = typed_number(max_->text());
    const auto min = typed_number(min_->text());
    std::string refusal;
    if (!max || !min)
        refusal = message_text(1684);
    else
        refusal = options_.set_scale(*min, *max);
    if (!refusal.empty()) {
        user_prompt().show_message(refusal);
        max_->setText(last_max_);
        min_->setText(last_min_);
        return false;
    }
    last_max_ = max_->text();
    last_min_ = min_->text();
    return true;
}

void SchoellerWindow::read_controls() {
    // The result is not needed here: a refused pair has already put the boxes back.
    apply_scale();
    options_.title_on = title_on_->isChecked();
    options_.second_title = second_title_->isChecked();
    options_.label_size = label_size_->value();
    options_.bold = bold_->isChecked();
    // The clamp keeps the cast within the five labels even when no item is current (index -1).
    options_.label = static_cast<SchoellerLabel>(std::clamp(label_->currentIndex(), 0, 4));
    options_.colour_mode =
        static_cast<SchoellerColourMode>(std::clamp(colour_mode_->currentIndex(), 0, 2));
    options_.dashes = dashes_->isChecked();
    // A spacing that is no number, or not positive, keeps the last good one.
    if (const auto e = typed_number(spacing_->text()); e && *e > 0)
        options_.marker_spacing = *e;
    else
        spacing_->setText(number_text(options_.marker_spacing, 10));
    options_.empty_cell_on = empty_on_->isChecked();
    // Same rule as the spacing: a value that is no number, zero or negative keeps the last good
    // one.
    if (const auto v = typed_number(empty_value_->text()); v && *v > 0)
        options_.empty_cell_meq = *v;
    else
        empty_value_->setText(number_text(options_.empty_cell_meq, 10));
}

void SchoellerWindow::render(PlotSurface& surface, DiagramScale& scale, RenderMode mode) {
    const IonTable ions;
    const MainState& st = main_window().state();
    SchoellerLayout layout = draw_schoeller(
        surface, scale, mode, {st.table, ions, options_, settings(), ss(font_face())});
    // Only a screen drawing replaces layout_, so other drawings leave the geometry the mouse
    // searches untouched.
    if (mode == RenderMode::Screen) layout_ = std::move(layout);
}

void SchoellerWindow::after_screen_render() {
    // A new drawing has no xor outline, so no slot counts as picked and the panel hides.
    picked_slot_ = 0;
    pick_panel_->hide();
    // With no water drawn the read boxes are cleared.
    const bool any = !layout_.waters.empty();
    read_max_->setText(any ? number_text(layout_.read_max, 10) : QString());
    read_min_->setText(any ? number_text(layout_.read_min, 10) : QString());
    // The "n" column shows the table row of each slot, as the drawing found them, and the
    // stored slot list follows the selection column.
    const AnalysisTable& table = main_window().state().table;
    fill_schoeller_rows(settings().styles, schoeller_slots(table));
    rebuild_schoeller_entries(settings(), table);
    // Only column 1 is rewritten, with cellChanged muted so these texts are not stored again.
    filling_grid_ = true;
    for (int r = 1; r <= SchoellerStyleTable::kSlots; ++r)
        if (QTableWidgetItem* item = grid_->item(r - 1, 1))
            item->setText(qs(settings().styles.cell(r, 1)));
    filling_grid_ = false;
}

void SchoellerWindow::on_opened() {
    // On opening, the entries are rebuilt from the current table before the grid shows them.
    rebuild_schoeller_entries(settings(), main_window().state().table);
    load_style_grid();
}

void SchoellerWindow::set_data_file(const QString& path) {
    setWindowTitle(QStringLiteral(" Schoeller-Berkaloff  (") + path + QStringLiteral(")"));
}

bool SchoellerWindow::image_pressed(QMouseEvent*, QPoint image_px) {
    // Without analyses or drawn waters there is nothing to pick.
    if (main_window().state().table.analysis_count() == 0 || layout_.waters.empty()) return false;
    const DiagramScale& scale = shared_diagram_scale();
    if (scale.width() <= 0) return false;
    // Layout coordinates are in thousandths of the scale width: with width 800, per_unit is 0.8
    // and pixel x 400 becomes 500.
    const double per_unit = scale.width() / 1000.0;
    const int slot =
        schoeller_pick(layout_, image_px.x() / per_unit, image_px.y() / per_unit, per_unit);
    if (slot) pick_slot(slot);
    return false;  // the left button still drags the view
}

// Outlines one drawn water in yellow xor: a polyline through its seven points and a thick stroke
// at its legend entry; drawing the same outline twice restores the picture.
void SchoellerWindow::outline(int slot) {
    const auto it = std::find_if(layout_.waters.begin(), layout_.waters.end(),
                                 [slot](const SchoellerWater& w) { return w.slot == slot; });
    if (it == layout_.waters.end()) return;
    const SchoellerWater& water = *it;
    paint_over([&](PlotSurface& s) {
        const DiagramScale scale(s.width(), s.height());
        const auto& axes = schoeller_axes();
        s.set_pen({{255, 255, 0}, scale.toPixels(9), PenStyle::Solid, PenMode::Xor});
        std::vector<Point> pts;
        for (std::size_t a = 0; a < 7; ++a) {
            // A missing value is drawn at y -1.
            const int y = water.points[a].present ? water.points[a].y : -1;
            // Point a lies on axis a + 1 of schoeller_axes.
            pts.push_back({scale.toPixels(axes[a + 1].x), scale.toPixels(y)});
        }
        s.polyline(pts);
        s.set_pen_width(scale.toPixels(20));
        s.move_to(scale.toPixels(750), scale.toPixels(water.legend_y + 10));
        s.line_to(scale.toPixels(720), scale.toPixels(water.legend_y + 10));
    });
}

void SchoellerWindow::pick_slot(int slot) {
    const auto it = std::find_if(layout_.waters.begin(), layout_.waters.end(),
                                 [slot](const SchoellerWater& w) { return w.slot == slot; });
    if (it == layout_.waters.end()) return;
    const AnalysisTable& table = main_window().state().table;
    // A table without the "Nom" or "Balance" column shows empty text there.
    const int name_col = table.find_column("Nom"), balance_col = table.find_column("Balance");
    const std::string name = name_col >= 0 ? table.cell(it->row, name_col) : std::string();
    const std::string balance = balance_col >= 0 ? table.cell(it->row, balance_col) : std::string();
    pick_panel_->setText(QString::number(it->row) + QStringLiteral(" : ") + qs(name) +
                         QStringLiteral(" ") + qs(balance));
    pick_panel_->adjustSize();
    pick_panel_->move(8, 8);
    pick_panel_->show();
    pick_panel_->raise();
    outline(slot);  // in xor: a second outline of the same water removes the first
    // Picking the same slot again turns picked_slot_ back to 0, since the second xor outline
    // erased the first.
    picked_slot_ = picked_slot_ == slot ? 0 : slot;
}

// ---------------------------------------------------------------------------------------------

SchoellerWindow& schoeller_window(MainWindow& main) {
    // The window is top-level (the main window is disabled while it is worked in), so the
    // main window's destruction takes it along explicitly.
    auto* holder = main.findChild<QObject*>(QStringLiteral("schoeller_window_holder"),
                                            Qt::FindDirectChildrenOnly);
    // The holder is a direct child of the main window, found by object name, so later calls return
    // the same window.
    if (!holder) {
        holder = new QObject(&main);
        holder->setObjectName(QStringLiteral("schoeller_window_holder"));
        auto* window = new SchoellerWindow(main);
        holder->setProperty("window", QVariant::fromValue(static_cast<QObject*>(window)));
        // The window is deleted when the holder is, that is, with the main window.
        QObject::connect(holder, &QObject::destroyed, window, [window] { delete window; });
    }
    return *static_cast<SchoellerWindow*>(holder->property("window").value<QObject*>());
}

}  // namespace hydrales::gui
