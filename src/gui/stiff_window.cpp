/*
 * Builds and runs the Stiff diagram window's side panel. The constructor fixes the window traits,
 * binds its caption and builds every control from the defaults in options_. Before each drawing,
 * read_controls copies the boxes into options_, and into paper_ when "Grilles" is checked; each
 * box keeps its last accepted text in a last_* string so a refused value can be put back. render
 * then draws either the graph paper or the polygons, and after_screen_render reports the values
 * read from the screen layout. The colours and title live in the main window's state rather than
 * in the window, and stiff_window creates the single window tied to the main window.
 */
#include "gui/stiff_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/app/user_prompt.h"
#include "core/chem/ion_table.h"
#include "core/diagrams/render_start.h"
#include "core/diagrams/stiff/stiff_drawing.h"
#include "core/i18n/message_catalogue.h"
#include "core/table/cells.h"
#include "gui/captions.h"
#include "gui/colour_choice.h"
#include "gui/diagram_form.h"
#include "gui/main_window.h"
#include "gui/qt_text.h"

namespace hydrales::gui {

// The traits are built by an immediately invoked lambda because they must reach the base
// constructor in the initialiser list. build_controls runs last, once the caption is bound.
StiffWindow::StiffWindow(MainWindow& main)
    : DiagramWindow(main, [] {
          DiagramWindowTraits t;
          t.picture_name = QStringLiteral("Stiff");
          t.reset_scale_on_table = true;
          return t;
      }()) {
    setObjectName(QStringLiteral("stiff_window"));
    main.captions().bind(this, 1700);
    build_controls();
}

// A const method can hand out a writable reference because the settings belong to the main
// window's state, not to this window. Edits made through it therefore stay with the dataset.
StiffSettings& StiffWindow::settings() const {
    return main_window().state().stiff;
}

void StiffWindow::build_controls() {
    Captions& captions = main_window().captions();
    const DiagramForm f(*this, side_panel(), captions);
    QFormLayout* form = f.layout();

    // Every number box is paired with its last_* string, which read_controls and its helpers use
    // to restore the box when a typed value is refused.
    format_ = f.page_format(options_.format);
    form->addRow(f.label(1703), format_);

    max_ = f.number_box(number_text(options_.max_meq, 15), last_max_);
    step_ = f.number_box(number_text(options_.step_meq, 15), last_step_);
    form->addRow(f.label(1706), max_);
    form->addRow(f.label(1707), step_);
    // The "values read" box is written only by after_screen_render, and zoom_all reads it back.
    read_ = new QLineEdit(this);
    read_->setMaximumWidth(80);
    form->addRow(f.label(1664), read_);
    zoom_all_ = new QPushButton(this);
    zoom_all_->setObjectName(QStringLiteral("stiff_zoom_all"));
    captions.bind(zoom_all_, 1708);
    connect(zoom_all_, &QPushButton::clicked, this, [this] { zoom_all(); });
    form->addRow(zoom_all_);

    spacing_ = f.number_box(QString::number(options_.spacing), last_spacing_);
    ion_size_ = f.number_box(QString::number(options_.ion_font), last_ion_size_);
    label_size_ = f.number_box(QString::number(options_.label_size), last_label_size_);
    form->addRow(f.label(1709), spacing_);
    form->addRow(f.label(1710), ion_size_);
    form->addRow(f.label(1711), label_size_);
    label_ = f.choice({1670, 1671, 1672, 1673, 1674}, static_cast<int>(options_.label));
    form->addRow(f.label(1669), label_);

    // The four swatches use the same index order as set_colour: 0 border, 1 fill, 2 frames, 3
    // names.
    const int colour_captions[4] = {1712, 1713, 1714, 1715};
    for (int k = 0; k < 4; ++k) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("stiff_colour_%1").arg(k));
        b->setFixedSize(40, 16);
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        captions.bind_hint(b, 1741);
        // The colour pointers are taken again on every click. If the chooser returns nothing,
        // nothing changes.
        const auto choose = [this, k] {
            const Rgb* colours[4] = {&settings().polygon_border, &settings().polygon_fill,
                                     &settings().frames, &settings().names};
            if (const auto chosen = choose_colour(this, *colours[k])) set_colour(k, *chosen);
        };
        connect(b, &QPushButton::clicked, this, choose);
        // A right click (the context-menu request) opens the same chooser as a left click.
        connect(b, &QPushButton::customContextMenuRequested, this, choose);
        swatches_[k] = b;
        form->addRow(f.label(colour_captions[k]), b);
    }
    colour_mode_ = f.choice({1675, 1676, 1677, 1716}, static_cast<int>(options_.colour_mode));
    form->addRow(f.label(1686), colour_mode_);

    transparent_ = f.check(1717, options_.transparent);
    polygons_only_ = f.check(1718, options_.polygons_only);
    // Only the polygons: nothing else is drawn, so nothing may show through them.
    connect(polygons_only_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) transparent_->setChecked(false);
    });
    form->addRow(transparent_);
    form->addRow(polygons_only_);
    compact_ = f.check(1719, options_.compact);
    form->addRow(compact_);
    line_width_ = f.number_box(QString::number(options_.compact_line_width), last_line_width_);
    name_spacing_ = f.number_box(QString::number(options_.name_spacing), last_name_spacing_);
    first_column_ = f.number_box(QString::number(options_.first_column_max), last_first_column_);
    form->addRow(f.label(1720), line_width_);
    form->addRow(f.label(1721), name_spacing_);
    form->addRow(f.label(1722), first_column_);

    title_on_ = f.check(1665, options_.title_on);
    title_ = new QLineEdit(qs(settings().title), this);
    title_->setMaximumWidth(160);
    // textEdited fires only for user edits, so each keystroke stores the title and marks the
    // document modified. on_opened's setText does neither.
    connect(title_, &QLineEdit::textEdited, this, [this](const QString& t) {
        settings().title = ss(t);
        main_window().state().modified = true;
    });
    connect(title_, &QLineEdit::returnPressed, this, [this] { redraw(); });
    form->addRow(title_on_, title_);
    title_size_ = f.number_box(QString::number(options_.title_size), last_title_size_);
    form->addRow(f.label(1723), title_size_);
    bold_ = f.check(1668, options_.title_bold);
    form->addRow(bold_);
    align_ = f.choice({1724, 1725, 1726}, static_cast<int>(options_.title_align));
    form->addRow(f.label(1744), align_);
    caption_ = f.check(1701, options_.stiff_caption);
    form->addRow(caption_);

    // "Grilles" always starts unchecked, and its parameter panel stays hidden until the box is
    // toggled.
    grids_ = f.check(1727, false);
    grids_->setObjectName(QStringLiteral("stiff_grids"));
    form->addRow(grids_);
    paper_panel_ = new QGroupBox(this);
    auto* paper_form = new QFormLayout(paper_panel_);
    paper_kind_ = f.choice({1728, 1729, 1730, 1731, 1732}, static_cast<int>(paper_.kind));
    paper_form->addRow(paper_kind_);
    const Settings& st = main_window().state().settings;
    // The stored multiple and divisor are rounded and raised to at least 1. For example, 0.4
    // becomes 0 and then 1, and 2.6 becomes 3.
    paper_.multiple = std::max(1, static_cast<int>(std::lround(st.f_mul)));
    paper_.divisor = std::max(1, static_cast<int>(std::lround(st.f_div)));
    paper_width_ = f.number_box(QString::number(paper_.pen_width), last_paper_width_);
    paper_spacing_ = f.number_box(QString::number(paper_.spacing), last_paper_spacing_);
    multiple_ = f.number_box(QString::number(paper_.multiple), last_multiple_);
    divisor_ = f.number_box(QString::number(paper_.divisor), last_divisor_);
    paper_form->addRow(f.label(1733), paper_width_);
    paper_form->addRow(f.label(1734), paper_spacing_);
    paper_form->addRow(f.label(1735), multiple_);
    paper_form->addRow(f.label(1736), divisor_);
    paper_panel_->setVisible(false);
    connect(grids_, &QCheckBox::toggled, paper_panel_, &QWidget::setVisible);
    side_panel()->addWidget(paper_panel_);
    side_panel()->addStretch(1);
    show_colours();
}

void StiffWindow::show_colours() {
    const StiffSettings& s = settings();
    const Rgb colours[4] = {s.polygon_border, s.polygon_fill, s.frames, s.names};
    for (int k = 0; k < 4; ++k) paint_swatch(swatches_[k], colours[k]);
}

// The pointer array is filled before the range check. An index outside 0..3 returns without
// painting or redrawing.
void StiffWindow::set_colour(int which, Rgb colour) {
    StiffSettings& s = settings();
    Rgb* colours[4] = {&s.polygon_border, &s.polygon_fill, &s.frames, &s.names};
    if (which < 0 || which > 3) return;
    *colours[which] = colour;
    show_colours();
    redraw();
}

// typed_number gives no value for unreadable text, and in that case the refusal is message 1743.
// Otherwise set_scale returns an empty string when it accepts the pair.
void StiffWindow::read_scale() {
    const auto max = typed_number(max_->text());
    const auto step = typed_number(step_->text());
    const std::string refusal = max && step ? options_.set_scale(*max, *step) : message_text(1743);
    if (!refusal.empty()) {
        user_prompt().show_message(refusal);
        // Both boxes go back to their last accepted texts, even when only one of them was refused.
        max_->setText(last_max_);
        step_->setText(last_step_);
        return;
    }
    last_max_ = max_->text();
    last_step_ = step_->text();
}

void StiffWindow::read_paper() {
    // The work is done on a copy, so a refused spacing reverts only the spacing while the other
    // fields are still taken.
    GraphPaperOptions next = paper_;
    next.kind = static_cast<GraphPaper>(std::clamp(paper_kind_->currentIndex(), 0, 4));
    read_integer_box(paper_width_, next.pen_width, 1, last_paper_width_);
    read_integer_box(multiple_, next.multiple, 1, last_multiple_);
    read_integer_box(divisor_, next.divisor, 1, last_divisor_);
    // The old spacing text is saved first, because read_integer_box may overwrite
    // last_paper_spacing_ before the check runs.
    const QString previous_spacing = last_paper_spacing_;
    read_integer_box(paper_spacing_, next.spacing, 1, last_paper_spacing_);
    // A spacing finer than a pixel at this size would draw a solid block of lines.
    const std::string refusal = check_graph_paper(next, shared_diagram_scale().width());
    if (!refusal.empty()) {
        user_prompt().show_message(refusal);
        next.spacing = paper_.spacing;
        last_paper_spacing_ = previous_spacing;
        paper_spacing_->setText(previous_spacing);
    }
    paper_ = next;
    // The multiple and divisor accepted here are written back to the program settings, which is
    // where build_controls reads them.
    Settings& st = main_window().state().settings;
    st.f_mul = paper_.multiple;
    st.f_div = paper_.divisor;
}

void StiffWindow::read_controls() {
    read_scale();
    // The spacing is read into a local copy, and set_spacing is applied only when read_integer_box
    // returns true.
    int spacing = options_.spacing;
    if (read_integer_box(spacing_, spacing, 1, last_spacing_)) options_.set_spacing(spacing);
    read_integer_box(ion_size_, options_.ion_font, 1, last_ion_size_);
    read_integer_box(label_size_, options_.label_size, 1, last_label_size_);
    // Combo indices are clamped to the enum ranges: 0..4 for the label, 0..3 for the colour mode
    // and 0..2 for alignment.
    options_.label = static_cast<WaterLabel>(std::clamp(label_->currentIndex(), 0, 4));
    options_.colour_mode =
        static_cast<StiffColourMode>(std::clamp(colour_mode_->currentIndex(), 0, 3));
    options_.transparent = transparent_->isChecked();
    options_.set_polygons_only(polygons_only_->isChecked());
    options_.compact = compact_->isChecked();
    read_integer_box(line_width_, options_.compact_line_width, 1, last_line_width_);
    // Name spacing and the first-column maximum accept 0, while the other integer boxes need at
    // least 1.
    read_integer_box(name_spacing_, options_.name_spacing, 0, last_name_spacing_);
    read_integer_box(first_column_, options_.first_column_max, 0, last_first_column_);
    options_.title_on = title_on_->isChecked();
    read_integer_box(title_size_, options_.title_size, 1, last_title_size_);
    options_.title_bold = bold_->isChecked();
    options_.title_align = static_cast<TitleAlign>(std::clamp(align_->currentIndex(), 0, 2));
    options_.stiff_caption = caption_->isChecked();
    // The paper boxes are read, and their errors shown, only while graph paper is selected.
    if (grids_->isChecked()) read_paper();
}

void StiffWindow::render(PlotSurface& surface, DiagramScale& scale, RenderMode mode) {
    // With graph paper selected, no Stiff drawing is made and layout_ keeps the geometry of the
    // previous polygons.
    if (grids_->isChecked()) {
        draw_graph_paper(surface, scale, mode, paper_, ss(font_face()));
        return;
    }
    const IonTable ions;
    const MainState& st = main_window().state();
    StiffLayout layout = draw_stiff(
        surface, scale, mode,
        {st.table, ions, st.legend, st.group_colours, settings(), options_, ss(font_face())});
    // Only a screen drawing replaces layout_. Other render modes leave the geometry that
    // after_screen_render and layout() rely on untouched.
    if (mode == RenderMode::Screen) layout_ = std::move(layout);
}

void StiffWindow::after_screen_render() {
    if (grids_->isChecked()) return;
    // When no polygon was laid out, the box is emptied rather than showing a zero.
    read_->setText(layout_.count > 0 ? number_text(layout_.values_read, 15) : QString());
    if (layout_.nothing_selected) user_prompt().show_message(message_text(819));
}

// The window is refreshed from the state in this order: page format, entries rebuilt from the
// table's Stiff column, title, then swatches.
void StiffWindow::on_opened() {
    apply_page_format(options_.format);
    rebuild_stiff_entries(main_window().state().table, settings());
    title_->setText(qs(settings().title));
    show_colours();
}

bool StiffWindow::zoom_all() {
    // stiff_zoom_all parses the values-read text. It returns nothing when that text gives no
    // scale, and the boxes are then left as they were.
    const auto z = stiff_zoom_all(ss(read_->text()));
    if (!z) return false;
    QString max = qs(z->max_text), step = qs(z->step_text);
    // The suggested texts use '.', which is swapped for the locale mark. For example, "2.5"
    // becomes "2,5" where the separator is ','.
    if (decimal_separator() != '.') {
        max.replace(QLatin1Char('.'), QLatin1Char(decimal_separator()));
        step.replace(QLatin1Char('.'), QLatin1Char(decimal_separator()));
    }
    max_->setText(max);
    step_->setText(step);
    redraw();
    return true;
}

void StiffWindow::set_data_file(const QString& path) {
    setWindowTitle(QStringLiteral(" S t i f f   (") + path + QStringLiteral(")"));
}

StiffWindow& stiff_window(MainWindow& main) {
    // The window is top-level (the main window is disabled while it is worked in), so the
    // main window's destruction takes it along explicitly.
    auto* holder =
        main.findChild<QObject*>(QStringLiteral("stiff_window_holder"), Qt::FindDirectChildrenOnly);
    // On the first call, a direct child named "stiff_window_holder" is created, and the window
    // pointer is stored in its "window" property. Later calls find that child and return the same
    // window.
    if (!holder) {
        holder = new QObject(&main);
        holder->setObjectName(QStringLiteral("stiff_window_holder"));
        auto* window = new StiffWindow(main);
        holder->setProperty("window", QVariant::fromValue(static_cast<QObject*>(window)));
        // The window is the connection's context, so if it is destroyed first the connection is
        // dropped and the lambda never deletes it twice.
        QObject::connect(holder, &QObject::destroyed, window, [window] { delete window; });
    }
    return *static_cast<StiffWindow*>(holder->property("window").value<QObject*>());
}

}  // namespace hydrales::gui
