/*
 * Builds the Stabler diagram window's side panel and keeps its StablerOptions in step with the
 * controls. set_ion_colour writes the ion colours into the options at once; the other controls
 * reach the options only when read_controls copies them in. render draws from the main window's
 * table, and only a screen drawing replaces the stored layout, which after_screen_render then
 * checks. Each opening reapplies the page format and rebuilds the alkalinity column list from the
 * current table.
 */
#include "gui/stabler_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/user_prompt.h"
#include "core/chem/ion_table.h"
#include "core/diagrams/diagram_settings.h"
#include "core/diagrams/stiff/stabler_drawing.h"
#include "core/i18n/message_catalogue.h"
#include "gui/captions.h"
#include "gui/colour_choice.h"
#include "gui/diagram_form.h"
#include "gui/main_window.h"
#include "gui/qt_text.h"
#include "gui/stiff_window.h"

namespace hydrales::gui {

namespace {

// Swatch button texts in StablerIon order; the alkalinity swatch's text is later replaced by the
// alkalinity caption.
const char* kIonNames[kStablerIons] = {"Ca", "Mg",  "K",   "Na", "H3O+",
                                       "",   "SO4", "NO3", "Cl", "OH-"};

}  // namespace

StablerWindow::StablerWindow(MainWindow& main)
    : DiagramWindow(main, [] {
          DiagramWindowTraits t;
          t.picture_name = QStringLiteral("Stadler");
          t.reset_scale_on_table = true;
          return t;
      }()) {
    setObjectName(QStringLiteral("stabler_window"));
    main.captions().bind(this, 1702);
    build_controls();
}

void StablerWindow::build_controls() {
    Captions& captions = main_window().captions();
    const DiagramForm f(*this, side_panel(), captions);
    QFormLayout* form = f.layout();

    format_ = f.page_format(options_.format);
    form->addRow(f.label(1703), format_);
    // Each number box is paired with a last-text string; read_controls passes that string and a
    // minimum of 1 to read_integer_box.
    height_ = f.number_box(QString::number(options_.element_height), last_height_);
    form->addRow(f.label(1737), height_);
    label_size_ = f.number_box(QString::number(options_.label_size), last_label_size_);
    form->addRow(f.label(1667), label_size_);
    label_ = f.choice({1670, 1671, 1672, 1673, 1674}, static_cast<int>(options_.label));
    form->addRow(f.label(1669), label_);

    title_on_ = f.check(1665, options_.title_on);
    title_ = new QLineEdit(qs(options_.title), this);
    title_->setMaximumWidth(160);
    connect(title_, &QLineEdit::returnPressed, this, [this] { redraw(); });
    form->addRow(title_on_, title_);
    title_size_ = f.number_box(QString::number(options_.title_size), last_title_size_);
    form->addRow(f.label(1723), title_size_);
    bold_ = f.check(1668, options_.title_bold);
    form->addRow(bold_);
    align_ = f.choice({1724, 1725, 1726}, static_cast<int>(options_.title_align));
    form->addRow(f.label(1744), align_);
    caption_ = f.check(1702, options_.caption);
    form->addRow(caption_);
    outside_ = f.check(1738, options_.names_outside);
    form->addRow(outside_);

    alkalinity_ = new QComboBox(this);
    alkalinity_->setObjectName(QStringLiteral("stabler_alkalinity"));
    // activated fires only on a user choice, so refilling the list in fill_alkalinity_choice does
    // not trigger redraws.
    connect(alkalinity_, &QComboBox::activated, this, [this] { redraw(); });
    form->addRow(f.label(1739), alkalinity_);
    alkalinity_caption_ = new QLineEdit(qs(options_.alkalinity_caption), this);
    alkalinity_caption_->setMaximumWidth(120);
    // The alkalinity swatch shows the caption as it is typed; leaving the field redraws.
    connect(alkalinity_caption_, &QLineEdit::textEdited, this, [this](const QString& t) {
        swatches_[static_cast<int>(StablerIon::Alkalinity)]->setText(t);
    });
    connect(alkalinity_caption_, &QLineEdit::editingFinished, this, [this] { redraw(); });
    form->addRow(f.label(1740), alkalinity_caption_);

    auto* box = new QGroupBox(this);
    captions.bind(box, 1745);
    auto* grid = new QGridLayout(box);
    grid->setSpacing(2);
    for (int k = 0; k < kStablerIons; ++k) {
        auto* b = new QPushButton(kIonNames[k], box);
        b->setObjectName(QStringLiteral("stabler_colour_%1").arg(k));
        b->setMinimumWidth(60);
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        captions.bind_hint(b, 1742);
        // A plain click edits the segment (background) colour and a right click edits the name
        // (text) colour; when choose_colour returns no colour, nothing changes.
        const auto choose = [this, k](bool text) {
            const StablerIonColours& c = options_.colours[static_cast<std::size_t>(k)];
            if (const auto chosen = choose_colour(this, text ? c.text : c.background))
                set_ion_colour(static_cast<StablerIon>(k), text, *chosen);
        };
        connect(b, &QPushButton::clicked, this, [choose] { choose(false); });
        connect(b, &QPushButton::customContextMenuRequested, this, [choose] { choose(true); });
        swatches_[k] = b;
        // k % 5 gives the row and k / 5 the column, so k = 7 lands in row 2 of the second column.
        grid->addWidget(b, k % 5, k / 5);
    }
    swatches_[static_cast<int>(StablerIon::Alkalinity)]->setText(qs(options_.alkalinity_caption));
    side_panel()->addWidget(box);
    side_panel()->addStretch(1);
    show_colours();
}

void StablerWindow::show_colours() {
    for (int k = 0; k < kStablerIons; ++k) {
        const StablerIonColours& c = options_.colours[static_cast<std::size_t>(k)];
        // Each swatch paints its segment colour as background and its name colour as text, so the
        // buttons preview the diagram's colours.
        swatches_[k]->setStyleSheet(
            QStringLiteral("background-color: rgb(%1, %2, %3); color: rgb(%4, %5, %6);")
                .arg(c.background.r)
                .arg(c.background.g)
                .arg(c.background.b)
                .arg(c.text.r)
                .arg(c.text.g)
                .arg(c.text.b));
    }
}

void StablerWindow::set_ion_colour(StablerIon ion, bool text, Rgb colour) {
    StablerIonColours& c = options_.colours[static_cast<std::size_t>(ion)];
    (text ? c.text : c.background) = colour;
    show_colours();
    redraw();
}

void StablerWindow::fill_alkalinity_choice() {
    // The first fill takes the stored column name, and later fills keep the name the list shows.
    // After the table changes, a rebuild therefore keeps the user's choice as long as that column
    // still exists.
    const QString current =
        alkalinity_->count() > 0 ? alkalinity_->currentText() : qs(options_.alkalinity_column);
    alkalinity_->clear();
    for (const std::string& item : xy_variable_items(main_window().state().table))
        alkalinity_->addItem(qs(item));
    const int at = alkalinity_->findText(current);
    // Falls back to "HCO3". When that is absent too, findText gives -1 and the list shows no
    // choice; read_controls then skips it and keeps the previous column.
    alkalinity_->setCurrentIndex(at >= 0 ? at : alkalinity_->findText(QStringLiteral("HCO3")));
}

void StablerWindow::read_controls() {
    int height = options_.element_height;
    // The height goes through set_element_height only when the box was accepted; otherwise the
    // options keep the old height.
    if (read_integer_box(height_, height, 1, last_height_)) options_.set_element_height(height);
    read_integer_box(label_size_, options_.label_size, 1, last_label_size_);
    // Clamped to the five label choices, and below to the three alignments, so an unset combo
    // index of -1 reads as the first choice.
    options_.label = static_cast<WaterLabel>(std::clamp(label_->currentIndex(), 0, 4));
    options_.title_on = title_on_->isChecked();
    options_.title = ss(title_->text());
    read_integer_box(title_size_, options_.title_size, 1, last_title_size_);
    options_.title_bold = bold_->isChecked();
    options_.title_align = static_cast<TitleAlign>(std::clamp(align_->currentIndex(), 0, 2));
    options_.caption = caption_->isChecked();
    options_.names_outside = outside_->isChecked();
    if (alkalinity_->currentIndex() >= 0)
        options_.alkalinity_column = ss(alkalinity_->currentText());
    options_.alkalinity_caption = ss(alkalinity_caption_->text());
}

void StablerWindow::render(PlotSurface& surface, DiagramScale& scale, RenderMode mode) {
    const IonTable ions;
    StablerLayout layout = draw_stabler(
        surface, scale, mode, {main_window().state().table, ions, options_, ss(font_face())});
    // Layouts from print or export drawings are dropped, so the stored layout stays that of the
    // screen image.
    if (mode == RenderMode::Screen) layout_ = std::move(layout);
}

void StablerWindow::after_screen_render() {
    if (layout_.nothing_selected) user_prompt().show_message(message_text(816));
}

void StablerWindow::on_opened() {
    apply_page_format(options_.format);
    // Rebuilt on each opening because the table's columns may have changed since the previous one.
    fill_alkalinity_choice();
}

StablerWindow& stabler_window(MainWindow& main) {
    // The window is top-level (the main window is disabled while it is worked in), so the
    // main window's destruction takes it along explicitly.
    auto* holder = main.findChild<QObject*>(QStringLiteral("stabler_window_holder"),
                                            Qt::FindDirectChildrenOnly);
    // The holder is looked up by object name among the main window's direct children, so every
    // later call returns the window made by the first.
    if (!holder) {
        holder = new QObject(&main);
        holder->setObjectName(QStringLiteral("stabler_window_holder"));
        auto* window = new StablerWindow(main);
        holder->setProperty("window", QVariant::fromValue(static_cast<QObject*>(window)));
        // The window is deleted when the holder is destroyed, which happens when the main window
        // destroys its children.
        QObject::connect(holder, &QObject::destroyed, window, [window] { delete window; });
    }
    return *static_cast<StablerWindow*>(holder->property("window").value<QObject*>());
}

}  // namespace hydrales::gui
