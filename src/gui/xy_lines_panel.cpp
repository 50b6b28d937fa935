/*
 * Builds the XY window's line tools, writes each change the user makes into the window's
 * XyOptions, and redraws the window. show_options goes the other way and copies the options into
 * the controls. While it runs it sets loading_, so the toggled and valueChanged handlers return
 * early instead of writing the values back. Meteoric-line changes also go through
 * copy_into_meteoric_row into the meteoric row of the window's line table. lines_changed then
 * marks the main window's document as modified, refreshes the line grid and redraws.
 */
#include "gui/xy_lines_panel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "core/diagrams/xy/xy_options.h"
#include "core/table/cells.h"
#include "gui/captions.h"
#include "gui/colour_choice.h"
#include "gui/main_window.h"
#include "gui/qt_text.h"
#include "gui/xy_window.h"

namespace hydrales::gui {
namespace {

// One caption holds the items of the line tools, separated by '|'.
constexpr int kToolItems = 1799;
// Positions of the items inside the '|'-separated caption kToolItems, so this order must match the
// order of the items in that caption.
enum Item {
    kPlaceLine,
    kPlaceTexts,
    kCurrentLine,
    kMeteoricLine,
    kShowLine,
    kText,
    kSegment,
    kBand,
    kAngle,
    kBandColour
};
constexpr int kColourCaption = 1675;  // "couleur"
constexpr int kWidthCaption = 1653;   // "épaisseur"

// The caption is split on every call, and an index past the last item gives an empty string, so a
// short caption leaves a label blank instead of failing.
QString item(int i) {
    const QStringList items = Captions::text(kToolItems).split(QLatin1Char('|'));
    return i < items.size() ? items[i] : QString();
}

}  // namespace

XyLinesPanel::XyLinesPanel(XyWindow& window, Captions& captions, QWidget* parent)
    : QWidget(parent), w_(window) {
    setObjectName(QStringLiteral("xy_lines_panel"));
    build(captions);
    captions.bind_custom(this, [this] { retranslate(); });
    // Called last because it writes into every control that build created. It also calls
    // retranslate, which gives the labels their first texts.
    show_options();
}

void XyLinesPanel::build(Captions& captions) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    auto check = [this](const char* name) {
        auto* c = new QCheckBox(this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    auto colour_button = [&](const char* name, QWidget* parent) {
        auto* b = new QPushButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        captions.bind(b, kColourCaption);
        return b;
    };
    // The range 1 to 50 means setValue clamps any stored width outside it, so a stored width of 0
    // is shown as 1.
    auto width_box = [](const char* name, QWidget* parent) {
        auto* s = new QSpinBox(parent);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(1, 50);
        return s;
    };

    current_title_ = new QLabel(this);
    current_ = new QLabel(this);
    current_->setObjectName(QStringLiteral("xy_current_line"));
    place_line_ = check("xy_place_line");
    place_texts_ = check("xy_place_texts");
    grid->addWidget(current_title_, 0, 0);
    grid->addWidget(current_, 0, 1);
    grid->addWidget(place_line_, 1, 0, 1, 2);
    grid->addWidget(place_texts_, 1, 2, 1, 2);

    segment_ = check("xy_segment");
    segment_colour_ = colour_button("xy_segment_colour", this);
    segment_width_ = width_box("xy_segment_width", this);
    segment_caption_ = new QLineEdit(this);
    segment_caption_->setObjectName(QStringLiteral("xy_segment_caption"));
    grid->addWidget(segment_, 2, 0, 1, 4);
    grid->addWidget(segment_colour_, 3, 0);
    grid->addWidget(segment_width_, 3, 1);
    grid->addWidget(segment_caption_, 3, 2, 1, 2);

    meteoric_ = new QGroupBox(this);
    meteoric_->setObjectName(QStringLiteral("xy_meteoric_panel"));
    auto* m = new QGridLayout(meteoric_);
    show_line_ = new QCheckBox(meteoric_);
    show_line_->setObjectName(QStringLiteral("xy_meteoric_line"));
    show_text_ = new QCheckBox(meteoric_);
    show_text_->setObjectName(QStringLiteral("xy_meteoric_text"));
    // A max_width of 0 leaves the field without a width limit, as the caption field uses.
    auto edit = [&](const char* name, int max_width) {
        auto* e = new QLineEdit(meteoric_);
        e->setObjectName(QString::fromLatin1(name));
        if (max_width) e->setMaximumWidth(max_width);
        return e;
    };
    a_ = edit("xy_meteoric_a", 60);
    b_ = edit("xy_meteoric_b", 60);
    caption_ = edit("xy_meteoric_caption", 0);
    angle_ = edit("xy_meteoric_angle", 50);
    // Read-only because show_angle fills it with the caption angle that each drawing measures.
    angle_->setReadOnly(true);
    band_ = edit("xy_meteoric_band", 60);
    colour_ = colour_button("xy_meteoric_colour", meteoric_);
    band_colour_ = new QPushButton(meteoric_);
    band_colour_->setObjectName(QStringLiteral("xy_meteoric_band_colour"));
    width_ = width_box("xy_meteoric_width", meteoric_);
    angle_title_ = new QLabel(meteoric_);
    band_title_ = new QLabel(meteoric_);
    m->addWidget(show_line_, 0, 0, 1, 4);
    m->addWidget(new QLabel(QStringLiteral("A"), meteoric_), 1, 0);
    m->addWidget(a_, 1, 1);
    m->addWidget(new QLabel(QStringLiteral("B"), meteoric_), 1, 2);
    m->addWidget(b_, 1, 3);
    m->addWidget(show_text_, 2, 0);
    m->addWidget(caption_, 2, 1, 1, 3);
    m->addWidget(angle_title_, 3, 0);
    m->addWidget(angle_, 3, 1);
    m->addWidget(colour_, 3, 2);
    m->addWidget(width_, 3, 3);
    m->addWidget(band_title_, 4, 0);
    m->addWidget(band_, 4, 1);
    m->addWidget(band_colour_, 4, 2, 1, 2);
    grid->addWidget(meteoric_, 4, 0, 1, 4);

    // The lambdas that capture o write through this one reference to the window's options, while
    // the others call w_.options() again each time they run.
    XyOptions& o = w_.options();
    // show_options afterwards shows whatever set_mouse_mode changed in the other boxes. Its
    // loading_ flag keeps the setChecked calls it makes from re-entering these handlers.
    connect(place_line_, &QCheckBox::toggled, this, [this](bool on) {
        if (loading_) return;
        set_mouse_mode(w_.options(), XyMouseMode::PlaceLine, on);
        show_options();
        w_.redraw();
    });
    connect(place_texts_, &QCheckBox::toggled, this, [this](bool on) {
        if (loading_) return;
        set_mouse_mode(w_.options(), XyMouseMode::PlaceTexts, on);
        show_options();
        w_.redraw();
    });
    connect(segment_, &QCheckBox::toggled, this, [this](bool on) {
        if (loading_) return;
        set_mouse_mode(w_.options(), XyMouseMode::Segment, on);
        show_options();
        w_.redraw();
    });
    // Clicks come only from the user, so there is no loading_ guard here. A chooser that returns
    // nothing leaves the colour as it was.
    connect(segment_colour_, &QPushButton::clicked, this, [this] {
        if (const auto c = choose_colour(this, w_.options().segment.colour)) set_segment_colour(*c);
    });
    connect(segment_width_, &QSpinBox::valueChanged, this, [this, &o](int v) {
        if (loading_) return;
        o.segment.width = v;
        w_.redraw();
    });
    // The segment caption is taken only on Enter, unlike the meteoric caption, which is taken on
    // each keystroke.
    connect(segment_caption_, &QLineEdit::returnPressed, this, [this, &o] {
        o.segment.caption = segment_caption_->text().toStdString();
        w_.redraw();
    });

    // The meteoric handlers do not redraw themselves: copy_into_meteoric_row ends in
    // lines_changed, which redraws.
    connect(show_line_, &QCheckBox::toggled, this, [this, &o](bool on) {
        if (loading_) return;
        o.meteoric.show_line = on;
        copy_into_meteoric_row();
    });
    connect(show_text_, &QCheckBox::toggled, this, [this, &o](bool on) {
        if (loading_) return;
        o.meteoric.show_text = on;
        copy_into_meteoric_row();
    });
    // The caption reaches the line as it is typed.
    connect(caption_, &QLineEdit::textEdited, this, [this, &o](const QString& text) {
        o.meteoric.caption = text.toStdString();
        copy_into_meteoric_row();
    });
    connect(a_, &QLineEdit::returnPressed, this, [this] { equation_entered(false); });
    connect(b_, &QLineEdit::returnPressed, this, [this] { equation_entered(true); });
    // The band is read only when Enter is pressed, not as it is typed.
    connect(band_, &QLineEdit::returnPressed, this, [this, &o] {
        o.meteoric.band = band_->text().toStdString();
        // In "y = a.x + b" mode the band is part of the equation: the mode starts again.
        if (o.linear_mode)
            w_.set_linear(true);
        else
            w_.redraw();
    });
    connect(colour_, &QPushButton::clicked, this, [this, &o] {
        if (const auto c = choose_colour(this, o.meteoric.colour)) set_meteoric_colour(*c);
    });
    connect(width_, &QSpinBox::valueChanged, this, [this, &o](int v) {
        if (loading_) return;
        // The width is kept as text because it is copied unchanged into the text cell kWidth of
        // the line table.
        o.meteoric.width = std::to_string(v);
        copy_into_meteoric_row();
    });
    connect(band_colour_, &QPushButton::clicked, this, [this, &o] {
        if (const auto c = choose_colour(this, o.meteoric.band_colour)) {
            o.meteoric.band_colour = *c;
            paint_swatch(band_colour_, *c);
            w_.redraw();
        }
    });
}

void XyLinesPanel::retranslate() {
    current_title_->setText(item(kCurrentLine));
    place_line_->setText(item(kPlaceLine));
    place_texts_->setText(item(kPlaceTexts));
    segment_->setText(item(kSegment));
    // The label depends on linear_mode, so show_options calls retranslate again after a mode
    // change to update this text.
    show_line_->setText(item(w_.options().linear_mode ? kShowLine : kMeteoricLine));
    show_text_->setText(item(kText));
    angle_title_->setText(item(kAngle));
    band_title_->setText(item(kBand));
    band_colour_->setText(item(kBandColour));
}

void XyLinesPanel::show_options() {
    loading_ = true;
    const XyOptions& o = w_.options();
    current_->setText(o.current_line >= 1 && o.current_line <= 6 ? QString::number(o.current_line)
                                                                 : QStringLiteral("-"));
    place_line_->setChecked(o.place_line);
    place_texts_->setChecked(o.place_texts);
    segment_->setChecked(o.segment.enabled);
    paint_swatch(segment_colour_, o.segment.colour);
    segment_width_->setValue(o.segment.width);
    segment_caption_->setText(qs(o.segment.caption));
    meteoric_->setVisible(o.meteoric_panel_open);
    show_line_->setChecked(o.meteoric.show_line);
    show_text_->setChecked(o.meteoric.show_text);
    a_->setText(qs(o.meteoric.a));
    b_->setText(qs(o.meteoric.b));
    caption_->setText(qs(o.meteoric.caption));
    band_->setText(qs(o.meteoric.band));
    paint_swatch(colour_, o.meteoric.colour);
    paint_swatch(band_colour_, o.meteoric.band_colour);
    // The stored width is text, so it is read with cell_integer and raised to at least 1 to match
    // the spin box's minimum.
    width_->setValue(std::max(1, cell_integer(o.meteoric.width)));
    retranslate();
    show_angle();
    // loading_ is cleared only after every control has been set, so none of the signals fired
    // above write back into the options.
    loading_ = false;
}

void XyLinesPanel::show_angle() {
    angle_->setText(qs(w_.options().meteoric.caption_angle));
}

void XyLinesPanel::set_meteoric_colour(Rgb colour) {
    w_.options().meteoric.colour = colour;
    paint_swatch(colour_, colour);
    copy_into_meteoric_row();
}

void XyLinesPanel::set_segment_colour(Rgb colour) {
    w_.options().segment.colour = colour;
    paint_swatch(segment_colour_, colour);
    w_.redraw();
}

// Writes "x" or an empty cell for shown or hidden. The text cell gets the caption only while
// show_text is on, so unticking it empties the cell while the options keep the caption. The colour
// is written as the number from to_number.
void XyLinesPanel::copy_into_meteoric_row() {
    const XyMeteoricLine& m = w_.options().meteoric;
    XyLineTable& lines = w_.settings().lines;
    constexpr int row = xy_line::kMeteoricRow;
    lines.set_cell(row, xy_line::kActive, m.show_line ? "x" : "");
    lines.set_cell(row, xy_line::kText, m.show_text ? m.caption : std::string());
    lines.set_cell(row, xy_line::kColour, std::to_string(m.colour.to_number()));
    lines.set_cell(row, xy_line::kWidth, m.width);
    lines_changed();
}

// Both fields are always stored, whichever one received Enter. In linear mode the caption is
// rebuilt from the table's y and x items and pushed into the meteoric row, whose lines_changed
// does the redraw. Otherwise only a redraw follows, and the caption and the row are left alone.
void XyLinesPanel::equation_entered(bool from_intercept) {
    XyOptions& o = w_.options();
    o.meteoric.a = a_->text().toStdString();
    o.meteoric.b = b_->text().toStdString();
    if (o.linear_mode) {
        const AnalysisTable& t = w_.main_window().state().table;
        o.meteoric.caption = linear_equation_text(
            xy_y_item(t, w_.settings()), xy_x_item(t, w_.settings()), o.meteoric, from_intercept);
        caption_->setText(qs(o.meteoric.caption));
        copy_into_meteoric_row();
        return;
    }
    w_.redraw();
}

// Marks the main window's document as modified, shows the changed table in the window's line grid,
// and only then redraws.
void XyLinesPanel::lines_changed() {
    w_.main_window().state().modified = true;
    w_.show_line_grid();
    w_.redraw();
}

}  // namespace hydrales::gui
