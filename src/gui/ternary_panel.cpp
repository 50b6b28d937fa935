/*
 * Edits, stores and applies a ternary diagram definition (def_) and its display state (state_).
 * The controls mirror def_: show_definition and fill_grids copy def_ into them while filling_ is
 * set, so the change signals this raises are ignored, and read_controls copies the controls back
 * into def_ before each command. File commands read and write the definition and remember the last
 * path under host_.memory_dir. Zone commands paint through host_.paint_over and assign table
 * points to groups. Every change that affects the drawing emits changed().
 */
#include "gui/ternary_panel.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/app/user_prompt.h"
#include "core/external/process.h"
#include "core/groups/group_style_table.h"
#include "core/table/analysis_table.h"
#include "core/text/files.h"
#include "core/text/strings.h"
#include "gui/captions.h"
#include "gui/colour_choice.h"
#include "gui/qt_text.h"

namespace hydrales::gui {

namespace {

// kFilter is the file dialog filter; kSuffix is what save_file appends when a chosen name lacks
// it.
const char* kFilter = "Fichiers (*.ternaire.txt);;Tous les fichiers (*)";
const char* kSuffix = ".ternaire.txt";
// Confirmation asked before detection and automatic assignment, since both replace the current
// group assignments.
const char* kLostGroups =
    "les affectations actuelles de groupe seront perdues\n\n voulez-vous continuer ?";

// The grid starts with no rows and no row numbers, and its columns stretch to share the width;
// callers set the row count.
QTableWidget* make_grid(QWidget* parent, const QStringList& headers) {
    auto* g = new QTableWidget(0, headers.size(), parent);
    g->setHorizontalHeaderLabels(headers);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    g->setMinimumHeight(110);
    return g;
}

// A cell that never got an item reads as an empty string, so newly added rows give empty fields
// rather than failing.
std::string cell_text(const QTableWidget* g, int r, int c) {
    const QTableWidgetItem* it = g->item(r, c);
    return it ? ss(it->text()) : std::string();
}

// Items are created on demand because rows added by setRowCount have none. Setting an item's text
// in a table makes it emit cellChanged, which is why callers set filling_ around their fills.
void set_cell(QTableWidget* g, int r, int c, const std::string& text) {
    auto* it = g->item(r, c);
    if (!it) {
        it = new QTableWidgetItem;
        g->setItem(r, c, it);
    }
    it->setText(qs(text));
}

}  // namespace

// The memory only supplies the last file name here. The definition shown is def_ as constructed,
// and load_last_definition opens the remembered file later.
TernaryPanel::TernaryPanel(TernaryPanelHost host, Captions& captions, QWidget* parent)
    : QWidget(parent), host_(std::move(host)) {
    setObjectName(QStringLiteral("ternary_panel"));
    build(captions);
    try {
        const TernaryMemory m = load_ternary_memory(host_.memory_dir);
        file_ = m.file;
    } catch (const FileError&) {
        // A read-only data folder only loses the memory of the last file.
    }
    file_label_->setText(qs(file_.string()));
    show_definition();
}

void TernaryPanel::build(Captions& captions) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(this);
    captions.bind(caption, 1640);
    outer->addWidget(caption);

    auto* buttons = new QGridLayout;
    // Each button gets an object name and a caption number and is placed in a three-by-three grid.
    auto button = [&](int number, int row, int col, const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        captions.bind(b, number);
        buttons->addWidget(b, row, col);
        return b;
    };
    open_ = button(1641, 0, 0, "ternary_open");
    save_ = button(1642, 0, 1, "ternary_save");
    new_ = button(1643, 0, 2, "ternary_new");
    modify_ = button(1644, 1, 0, "ternary_modify");
    use_ = button(1645, 1, 1, "ternary_use");
    edit_text_ = button(1646, 1, 2, "ternary_edit_text");
    detect_ = button(1647, 2, 0, "ternary_detect");
    colour_ = button(1648, 2, 1, "ternary_colour");
    assign_ = button(1649, 2, 2, "ternary_assign");
    outer->addLayout(buttons);
    file_label_ = new QLabel(this);
    file_label_->setWordWrap(true);
    outer->addWidget(file_label_);

    // The construction editor stays hidden until Modify calls set_editing(true).
    editor_ = new QWidget(this);
    auto* form = new QVBoxLayout(editor_);
    form->setContentsMargins(0, 0, 0, 0);
    auto* head = new QLabel(editor_);
    captions.bind(head, 1650);
    form->addWidget(head);
    title_ = new QLineEdit(editor_);
    authors_ = new QLineEdit(editor_);
    publication_ = new QPlainTextEdit(editor_);
    publication_->setMaximumHeight(50);
    form->addWidget(title_);
    form->addWidget(authors_);
    form->addWidget(publication_);
    auto* axes_head = new QLabel(editor_);
    axes_head->setWordWrap(true);
    captions.bind(axes_head, 1651);
    form->addWidget(axes_head);
    // Three rows, one per axis, with five columns filled by show_definition: column, name, unit,
    // factor and divisor.
    axes_ = make_grid(editor_, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                QStringLiteral("4"), QStringLiteral("5")});
    axes_->setRowCount(3);
    axes_->setMinimumHeight(90);
    form->addWidget(axes_);

    auto* numbers = new QGridLayout;
    auto* count_label = new QLabel(editor_);
    captions.bind(count_label, 1652);
    line_count_ = new QSpinBox(editor_);
    // The upper bound matches the cap that fill_grids applies to the displayed line count.
    line_count_->setRange(0, kMaxZoneLines);
    line_count_->setObjectName(QStringLiteral("ternary_line_count"));
    auto* width_label = new QLabel(editor_);
    captions.bind(width_label, 1653);
    width_ = new QLineEdit(editor_);
    numbers->addWidget(count_label, 0, 0);
    numbers->addWidget(line_count_, 0, 1);
    numbers->addWidget(width_label, 0, 2);
    numbers->addWidget(width_, 0, 3);
    without_scale_ = new QCheckBox(editor_);
    captions.bind(without_scale_, 1654);
    dashed_ = new QCheckBox(editor_);
    captions.bind(dashed_, 1655);
    mirror_ = new QCheckBox(editor_);
    captions.bind(mirror_, 1656);
    frame_ = new QCheckBox(editor_);
    captions.bind(frame_, 1657);
    circle_ = new QCheckBox(editor_);
    captions.bind(circle_, 1658);
    line_colour_ = new QPushButton(editor_);
    line_colour_->setFixedWidth(30);
    numbers->addWidget(without_scale_, 1, 0, 1, 2);
    numbers->addWidget(dashed_, 1, 2);
    numbers->addWidget(line_colour_, 1, 3);
    numbers->addWidget(mirror_, 2, 0, 1, 2);
    numbers->addWidget(frame_, 2, 2);
    numbers->addWidget(circle_, 2, 3);
    form->addLayout(numbers);
    auto* sizes_label = new QLabel(editor_);
    sizes_label->setWordWrap(true);
    captions.bind(sizes_label, 1659);
    form->addWidget(sizes_label);
    auto* sizes = new QHBoxLayout;
    text_size_ = new QLineEdit(editor_);
    legend_x_ = new QLineEdit(editor_);
    legend_y_ = new QLineEdit(editor_);
    legend_size_ = new QLineEdit(editor_);
    for (QLineEdit* e : {text_size_, legend_x_, legend_y_, legend_size_}) sizes->addWidget(e);
    form->addLayout(sizes);
    lines_ = make_grid(editor_, {QStringLiteral("X1"), QStringLiteral("Y1"), QStringLiteral("X2"),
                                 QStringLiteral("Y2"), msg(130)});
    lines_->setObjectName(QStringLiteral("ternary_lines"));
    form->addWidget(lines_);
    zones_ =
        make_grid(editor_, {QStringLiteral("n"), QStringLiteral("+A-B"), msg(1573),
                            QStringLiteral("Texte"), QStringLiteral("X"), QStringLiteral("Y")});
    zones_->setObjectName(QStringLiteral("ternary_zones"));
    form->addWidget(zones_);
    outer->addWidget(editor_);
    editor_->setVisible(false);

    connect(open_, &QPushButton::clicked, this, [this] {
        // The dialog starts from the remembered file, or from an empty path when there is none.
        const QString start = qs((file_.empty() ? std::filesystem::path() : file_).string());
        const QString f = QFileDialog::getOpenFileName(
            this, QStringLiteral("Choix du diagramme ternaire"), start, QString::fromUtf8(kFilter));
        if (!f.isEmpty()) open_file(ss(f));
    });
    connect(save_, &QPushButton::clicked, this, [this] {
        // Overwrite confirmation is turned off here because save_file first adds the suffix and
        // then asks itself.
        const QString f = QFileDialog::getSaveFileName(
            this, QStringLiteral("Nom du diagramme ternaire"), qs(file_.string()),
            QString::fromUtf8(kFilter), nullptr, QFileDialog::DontConfirmOverwrite);
        if (!f.isEmpty()) save_file(ss(f));
    });
    connect(new_, &QPushButton::clicked, this, [this] { new_definition(); });
    connect(modify_, &QPushButton::clicked, this, [this] { set_editing(true); });
    connect(use_, &QPushButton::clicked, this, [this] { set_editing(false); });
    connect(edit_text_, &QPushButton::clicked, this, [this] {
        std::string error;
        // When there is no file, or blocnote fails without giving an error text, a fixed message
        // is shown instead.
        if (file_.empty() || !blocnote(file_, &error))
            user_prompt().show_message(error.empty() ? "Aucun fichier de diagramme ternaire."
                                                     : error);
    });
    connect(detect_, &QPushButton::clicked, this, [this] { detect_surfaces(); });
    connect(colour_, &QPushButton::clicked, this, [this] { colour_zones(); });
    connect(assign_, &QPushButton::clicked, this, [this] { assign_groups(); });
    connect(line_colour_, &QPushButton::clicked, this, [this] {
        // A cancelled colour choice leaves the line colour and the swatch unchanged.
        const auto chosen = choose_colour(this, state_.line_colour);
        if (!chosen) return;
        state_.line_colour = *chosen;
        paint_swatch(line_colour_, state_.line_colour);
        emit changed();
    });
    connect(line_count_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int n) {
        // fill_grids sets this spin box itself, so the handler skips that case to avoid resizing
        // the lines again. Otherwise it reads the controls first so pending grid edits are kept,
        // then resizes def_.lines and refills the grids.
        if (filling_) return;
        read_controls();
        set_line_count(def_, n);
        fill_grids();
        emit changed();
    });
    // Without the filling_ guard, each cell written by fill_grids would run read_controls on a
    // half-filled grid and overwrite def_ with the empty cells that are not yet written.
    for (QTableWidget* g : {lines_, zones_, axes_})
        connect(g, &QTableWidget::cellChanged, this, [this] {
            if (filling_) return;
            read_controls();
            emit changed();
        });
    // The row becomes the highlighted line; Qt passes -1 when no cell is current.
    connect(lines_, &QTableWidget::currentCellChanged, this, [this](int row) {
        state_.edited_line = row;
        emit changed();
    });
    connect(zones_, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        state_.edited_zone = row;
        last_zone_column_ = col;
        emit changed();
    });
    // A double-click sorts the zone grid by the clicked column, after asking the user.
    connect(zones_, &QTableWidget::cellDoubleClicked, this, [this](int, int col) {
        last_zone_column_ = col;
        sort_zone_grid();
    });
    for (QCheckBox* b : {without_scale_, dashed_, mirror_, frame_, circle_})
        connect(b, &QCheckBox::toggled, this, [this] {
            if (filling_) return;
            read_controls();
            emit changed();
        });
    for (QLineEdit* e : {title_, authors_, width_, text_size_, legend_x_, legend_y_, legend_size_})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            read_controls();
            emit changed();
        });
}

// mouse_gesture acts only while state_.editing is set.
void TernaryPanel::set_editing(bool on) {
    state_.editing = on;
    editor_->setVisible(on);
    emit changed();
}

void TernaryPanel::fill_grids() {
    filling_ = true;
    // Row counts follow def_, so rows beyond its lines and surfaces are dropped.
    lines_->setRowCount(static_cast<int>(def_.lines.size()));
    for (int r = 0; r < lines_->rowCount(); ++r) {
        const TernaryLine& l = def_.lines[static_cast<std::size_t>(r)];
        const std::string* f[] = {&l.x1, &l.y1, &l.x2, &l.y2, &l.name};
        for (int c = 0; c < 5; ++c) set_cell(lines_, r, c, *f[c]);
    }
    zones_->setRowCount(static_cast<int>(def_.surfaces.size()));
    for (int r = 0; r < zones_->rowCount(); ++r) {
        const TernarySurface& s = def_.surfaces[static_cast<std::size_t>(r)];
        const std::string* f[] = {&s.number, &s.signature, &s.group, &s.text, &s.x, &s.y};
        for (int c = 0; c < 6; ++c) set_cell(zones_, r, c, *f[c]);
    }
    // The spin box shows the number of lines, capped at kMaxZoneLines; for example, 40 lines with
    // a cap of 30 shows 30. Because filling_ is still set, its handler does not resize def_.lines
    // to the cap.
    line_count_->setValue(
        static_cast<int>(std::min<std::size_t>(def_.lines.size(), kMaxZoneLines)));
    filling_ = false;
}

void TernaryPanel::show_definition() {
    filling_ = true;
    title_->setText(qs(def_.title));
    authors_->setText(qs(def_.authors));
    QStringList pub;
    for (const auto& p : def_.publication) pub << qs(p);
    publication_->setPlainText(pub.join(QLatin1Char('\n')));
    // Exactly three axes are always shown, taken from def_.axes.
    for (int k = 0; k < 3; ++k) {
        const TernaryAxis& a = def_.axes[static_cast<std::size_t>(k)];
        const std::string* f[] = {&a.column, &a.name, &a.unit, &a.factor, &a.divisor};
        for (int c = 0; c < 5; ++c) set_cell(axes_, k, c, *f[c]);
    }
    width_->setText(qs(def_.line_width));
    text_size_->setText(qs(def_.text_size));
    without_scale_->setChecked(def_.without_scale);
    dashed_->setChecked(def_.dashed);
    mirror_->setChecked(def_.mirror);
    // The frame and circle boxes come from state_, not from def_, so they are neither read from
    // nor written to the file.
    frame_->setChecked(state_.frame_numbers);
    circle_->setChecked(state_.circle_numbers);
    legend_x_->setText(qs(def_.legend_x));
    legend_y_->setText(qs(def_.legend_y));
    legend_size_->setText(qs(def_.legend_size));
    paint_swatch(line_colour_, state_.line_colour);
    // filling_ is cleared before fill_grids, which sets and clears it again itself.
    filling_ = false;
    fill_grids();
}

void TernaryPanel::read_controls() {
    def_.title = ss(title_->text());
    def_.authors = ss(authors_->text());
    def_.publication.clear();
    const QString pub = publication_->toPlainText();
    // An empty text gives no publication lines rather than a single empty line.
    if (!pub.isEmpty())
        for (const QString& line : pub.split(QLatin1Char('\n')))
            def_.publication.push_back(ss(line));
    for (int k = 0; k < 3; ++k) {
        TernaryAxis& a = def_.axes[static_cast<std::size_t>(k)];
        std::string* f[] = {&a.column, &a.name, &a.unit, &a.factor, &a.divisor};
        for (int c = 0; c < 5; ++c) *f[c] = cell_text(axes_, k, c);
    }
    def_.line_width = ss(width_->text());
    def_.text_size = ss(text_size_->text());
    def_.without_scale = without_scale_->isChecked();
    def_.dashed = dashed_->isChecked();
    def_.mirror = mirror_->isChecked();
    state_.frame_numbers = frame_->isChecked();
    state_.circle_numbers = circle_->isChecked();
    def_.legend_x = ss(legend_x_->text());
    def_.legend_y = ss(legend_y_->text());
    def_.legend_size = ss(legend_size_->text());
    // When storable_field rejects a field, def_ keeps its previous value for that field.
    // fill_grids then puts that value back in the grid and the message explains the refusal. New
    // rows from resize start with default-constructed fields.
    bool refused = false;
    // def_.lines and def_.surfaces are resized to the grid row counts, so rows the user added or
    // removed carry over.
    def_.lines.resize(static_cast<std::size_t>(lines_->rowCount()));
    for (int r = 0; r < lines_->rowCount(); ++r) {
        TernaryLine& l = def_.lines[static_cast<std::size_t>(r)];
        std::string* f[] = {&l.x1, &l.y1, &l.x2, &l.y2, &l.name};
        for (int c = 0; c < 5; ++c) {
            const std::string t = cell_text(lines_, r, c);
            if (storable_field(t))
                *f[c] = t;
            else
                refused = true;
        }
    }
    def_.surfaces.resize(static_cast<std::size_t>(zones_->rowCount()));
    for (int r = 0; r < zones_->rowCount(); ++r) {
        TernarySurface& s = def_.surfaces[static_cast<std::size_t>(r)];
        std::string* f[] = {&s.number, &s.signature, &s.group, &s.text, &s.x, &s.y};
        for (int c = 0; c < 6; ++c) {
            const std::string t = cell_text(zones_, r, c);
            if (storable_field(t))
                *f[c] = t;
            else
                refused = true;
        }
    }
    if (refused) {
        fill_grids();
        user_prompt().show_message(
            "La virgule sépare les champs du fichier du diagramme ternaire : elle n'est pas "
            "acceptée dans les noms de droite ni dans les textes de zone.");
    }
}

void TernaryPanel::remember(const std::filesystem::path& path) {
    file_ = path;
    file_label_->setText(qs(path.string()));
    try {
        // The path and its parent folder are both stored. A write failure is only reported; file_
        // and the label keep the new path.
        save_ternary_memory(host_.memory_dir, {path.string(), path.parent_path().string()});
    } catch (const FileError& e) {
        user_prompt().show_message(e.what());
    }
}

bool TernaryPanel::open_file(const std::filesystem::path& path) {
    // Reading the controls first means read_ternary_definition receives the current on-screen
    // definition.
    read_controls();
    TernaryDefinition read;
    try {
        read = read_ternary_definition(path, def_);
    } catch (const FileError& e) {
        user_prompt().show_message(e.what());
        return false;
    }
    // A quantity whose column the table lacks keeps the choice it would replace.
    const AnalysisTable& table = host_.table();
    for (std::size_t k = 0; k < 3; ++k)
        if (table.find_column(trim(read.axes[k].column)) < 0) read.axes[k] = def_.axes[k];
    // Each message from missing_quantities is shown separately before the definition is replaced.
    for (const std::string& m : missing_quantities(read, table)) user_prompt().show_message(m);
    def_ = std::move(read);
    definition_loaded_ = true;
    // definition_loaded_ stops load_last_definition from replacing this definition later, and the
    // group legends from the file are applied to the host styles.
    apply_group_legends(def_, host_.styles());
    show_definition();
    remember(path);
    emit changed();
    return true;
}

// Returns false once any definition has been opened or created, when the memory cannot be read, or
// when the remembered file is empty or not a regular file. The error_code overload keeps a failed
// status check from throwing.
bool TernaryPanel::load_last_definition() {
    if (definition_loaded_) return false;
    try {
        file_ = load_ternary_memory(host_.memory_dir).file;
    } catch (const FileError&) {
        return false;
    }
    file_label_->setText(qs(file_.string()));
    std::error_code ec;
    if (file_.empty() || !std::filesystem::is_regular_file(file_, ec)) return false;
    return open_file(file_);
}

bool TernaryPanel::save_file(std::filesystem::path path) {
    read_controls();
    // For example, "piper" becomes "piper.ternaire.txt", while "piper.ternaire.txt" is left
    // unchanged.
    if (!path.filename().string().ends_with(kSuffix)) path += kSuffix;
    std::error_code ec;
    // A failed existence check counts as a missing file, so no question is asked. Any answer other
    // than 'O' cancels the save.
    if (std::filesystem::exists(path, ec) &&
        user_prompt().ask_user("", "ON", "Le fichier existe déjà, voulez-vous le remplacer ?") !=
            'O')
        return false;
    // The current group legends of the host styles are stored in def_ before writing, so reopening
    // the file restores them.
    def_.group_legends = group_legends_of(host_.styles());
    try {
        write_ternary_definition(path, def_);
    } catch (const FileError& e) {
        user_prompt().show_message(e.what());
        return false;
    }
    remember(path);
    return true;
}

void TernaryPanel::new_definition() {
    read_controls();
    // The question is asked only when the definition has lines; otherwise the definition is
    // cleared without asking.
    if (!def_.lines.empty() &&
        user_prompt().ask_user(
            "", "ON", "Voulez-vous effacer les données de construction du diagramme ternaire ?") !=
            'O')
        return;
    clear_definition(def_);
    definition_loaded_ = true;
    // The line colour is reset to black and the editor is opened on the empty definition.
    state_.line_colour = {0, 0, 0};
    show_definition();
    set_editing(true);
}

bool TernaryPanel::zone_command_allowed() {
    read_controls();
    // Zone commands need more than one zone. zone_count is checked after read_controls so it
    // reflects the controls.
    if (def_.zone_count > 1) return true;
    user_prompt().show_message(kSingleZoneMessage);
    return false;
}

// A ZoneCoordinateError becomes a message and nullopt, which lets each zone command simply stop.
std::optional<std::vector<ZoneLine>> TernaryPanel::lines_or_message() {
    try {
        return zone_lines(def_);
    } catch (const ZoneCoordinateError& e) {
        user_prompt().show_message(e.what());
        return std::nullopt;
    }
}

bool TernaryPanel::detect_surfaces() {
    if (!zone_command_allowed()) return false;
    // The order is: confirm, build the lines, paint masked in kDetectionCyan, fill def_'s surfaces
    // from the scanned signatures, then repaint with copied colours and report.
    if (user_prompt().ask_user(" Détection automatique des surfaces élémentaires", "ON",
                               kLostGroups) != 'O')
        return false;
    const auto lines = lines_or_message();
    if (!lines) return false;
    user_prompt().show_message(
        " décompte du nombre de surfaces élémentaires dans le triangle \n avec les " +
        std::to_string(lines->size()) + " droites proposées ...");
    const DiagramScale scale = host_.scale();
    // The scale is read once, so both paint passes use the same one.
    host_.paint_over([&](PlotSurface& s) {
        paint_zones(s, scale, def_, *lines, host_.colours(), kDetectionCyan, PenMode::Mask);
    });
    // count is the number of elementary surfaces found, and fill_grids then shows them in the zone
    // grid.
    const int count = fill_detected_surfaces(def_, scanned_signatures(*lines));
    fill_grids();
    user_prompt().show_message(
        "test de remplissage terminé \n nombre de surfaces élémentaires "
        "détectées = " +
        std::to_string(count) + "\n" +
        " puis affectation de couleur de groupe à chaque surface ... ");
    ZonePaintReport report;
    host_.paint_over([&](PlotSurface& s) {
        report = paint_zones(s, scale, def_, *lines, host_.colours(), std::nullopt, PenMode::Copy);
    });
    std::string end =
        " fin du test  :\n nombre maximum de groupes ou zones = " + std::to_string(count) + "\n" +
        " ( si certaines surfaces élémentaires ne sont pas regroupées dans la même "
        "zone )";
    // When the paint report lists unusual groups, the user is told those groups were painted in
    // group 0's colour.
    if (!report.unusual_groups.empty())
        end += "\n groupes au-delà de 30 peints de la couleur du groupe 0";
    user_prompt().show_message(end);
    emit changed();
    return true;
}

// Repeats the two paint passes of detect_surfaces on the existing surfaces, without detecting
// again or asking for confirmation.
bool TernaryPanel::colour_zones() {
    if (!zone_command_allowed()) return false;
    const auto lines = lines_or_message();
    if (!lines) return false;
    const DiagramScale scale = host_.scale();
    host_.paint_over([&](PlotSurface& s) {
        paint_zones(s, scale, def_, *lines, host_.colours(), kDetectionCyan, PenMode::Mask);
    });
    ZonePaintReport report;
    host_.paint_over([&](PlotSurface& s) {
        report = paint_zones(s, scale, def_, *lines, host_.colours(), std::nullopt, PenMode::Copy);
    });
    std::string text = "repérer les couleurs à réunir en zone...";
    if (!report.unusual_groups.empty())
        text += "\n groupes au-delà de 30 peints de la couleur du groupe 0";
    user_prompt().show_message(text);
    return true;
}

bool TernaryPanel::assign_groups() {
    if (!zone_command_allowed()) return false;
    if (user_prompt().ask_user(" Affectation automatique des points aux différentes zones", "ON",
                               kLostGroups) != 'O')
        return false;
    const auto lines = lines_or_message();
    if (!lines) return false;
    // The host is told about a table change only when at least one point was assigned; the drawing
    // is redrawn in every case.
    const int n =
        assign_zone_groups(host_.table(), def_, *lines, host_.drawn_points(), host_.scale());
    if (n > 0) host_.table_changed();
    host_.redraw();
    return true;
}

// Returns true when the gesture was consumed. Ctrl with the left or right button sets an end of
// the current line, with the right button passed as the flag. Alt with the right button places the
// current zone's text. Alt with the left button selects the zone under the point.
bool TernaryPanel::mouse_gesture(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x,
                                 int y) {
    if (!state_.editing) return false;
    read_controls();
    const bool ctrl = modifiers & Qt::ControlModifier, alt = modifiers & Qt::AltModifier;
    if (ctrl && (button == Qt::LeftButton || button == Qt::RightButton)) {
        if (!set_line_end(def_, lines_->currentRow(), button == Qt::RightButton, x, y))
            return false;
    } else if (alt && button == Qt::RightButton) {
        // A result of 0 from set_zone_text_position leaves the gesture unconsumed.
        if (set_zone_text_position(def_, zones_->currentRow(), x, y) == 0) return false;
    } else if (alt && button == Qt::LeftButton) {
        // With one surface or none there is nothing to pick. A coordinate error, or a point
        // outside every zone, still consumes the click.
        if (def_.surfaces.size() <= 1) return false;
        int row = -1;
        try {
            row = zone_row_at(def_, x, y);
        } catch (const ZoneCoordinateError& e) {
            user_prompt().show_message(e.what());
            return true;
        }
        if (row < 0) return true;
        zones_->setCurrentCell(row, 0);
        state_.edited_zone = row;
    } else {
        return false;
    }
    // After a consumed gesture the grids are refilled from def_ so they show the new ends,
    // position or selection.
    fill_grids();
    emit changed();
    return true;
}

void TernaryPanel::sort_zone_grid() {
    read_controls();
    const char answer = user_prompt().ask_user(
        "", "ONE",
        "Voulez-vous trier de façon croissante le tableau selon la colonne " +
            std::to_string(last_zone_column_ + 1) + "  ?");
    // 'E' cancels the sort, 'O' sorts with the flag set, and 'N' sorts with it cleared.
    if (answer == 'E') return;
    // The clamp keeps the column within 0 to 5; for example, -1 (no current cell) sorts by column
    // 0.
    sort_surfaces(def_, static_cast<SurfaceColumn>(std::clamp(last_zone_column_, 0, 5)),
                  answer == 'O');
    fill_grids();
    emit changed();
}

}  // namespace hydrales::gui
