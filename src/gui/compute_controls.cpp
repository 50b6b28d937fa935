/*
 * Provides the side-panel controls that set up and start a compute pass over the window's analysis
 * table: temperature, H+ balance mode, activity approximation, four optional rules of which at
 * most one stays checked (ion correction factors, HCO3, Al, BCa precipitation), the conductivity
 * copy and the constants window. The constructor builds the widgets, binds their captions and
 * sizes the factor row from the table's Ca to SiO2 columns. Most actions end in run_pass. It turns
 * widgets and settings into ComputeOptions, recomputes the table with constants read once at
 * construction, shows the summary and emits table_changed and computed.
 */
#include "gui/compute_controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/app/user_prompt.h"
#include "core/chem/bca.h"
#include "core/chem/conductivity_copy.h"
#include "core/groups/grouping.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"
#include "core/text/strings.h"
#include "gui/captions.h"
#include "gui/constants_window.h"
#include "gui/main_window.h"
#include "gui/progress_panel.h"
#include "gui/qt_text.h"

namespace hydrales::gui {
namespace {

// Message numbers of the controls' captions.
enum Caption : int {
    // These are numbers into the message catalogue. An entry marked with a range is the first of
    // consecutive captions, bound by adding the button index.
    kCalculate = 1300,
    kTemperature = 1301,
    kBalancePanel = 1302,
    kWithHplus = 1303,
    kWithoutHplus = 1304,
    kApproximation = 1305,
    kFirstApproximation = 1306,  // 1306..1310
    kHco3Box = 1311,
    kHco3Group = 1312,
    kFirstHco3Rule = 1313,  // 1313..1317
    kAlBox = 1318,
    kAlGroup = 1319,
    kAlKeep = 1322,
    kBcaBox = 1324,
    kFirstBcaLabel = 1325,  // 1325..1329
    kTdsWithSilica = 1330,
    kTdsWithoutSilica = 1331,
    kBcaLimitGroup = 1332,
    kFirstBcaLimit = 1333,  // 1333..1334
    kReassign = 1335,
    kCopyOpen = 1336,
    kCopyGroup = 1337,
    kCopyOnlyIfEmpty = 1338,
    kCopyAlways = 1339,
    kCopyOk = 1341,
    kConstantsButton = 1342,
    kNotANumber = 1345,
    // The correction box caption switches between these two numbers with its check state.
    kCorrectionsShown = 735,
    kCorrectionsHidden = 775,
};

// The two lines of formulas shown under the approximation help.
constexpr const char* kFormulaLine1 =
    "WATEQ-Debye-Hückek log(act)= -Az² µ^0.5/(1+Ba°µ^0.5) + bµ     Debye-Hückek log(act)= -Az² "
    "µ^0.5/(1+Ba°µ^0.5) ";
// approximation_clicked shows both lines untranslated in the window's help panel, below the
// catalogue message.
constexpr const char* kFormulaLine2 =
    "Debye-Hückek simple = -Az² µ^0.5        Güntelberg  = -Az² µ^0.5/(1+µ^0.5)    Davies = "
    "-Az² µ^0.5/(1+µ^0.5) -0.3µ";

// Maps a BCa box index to its Settings field; index 4 and any other value land on
// floutage_balance. The order must match box_names in build and the five captions from
// kFirstBcaLabel. Example: box 3 edits balance_limite_correction.
double* bca_setting(Settings& s, int i) {
    switch (i) {
        case 0:
            return &s.coef_085_tds_ec;
        case 1:
            return &s.limite_correction_tds;
        case 2:
            return &s.floutage_gaussien;
        case 3:
            return &s.balance_limite_correction;
        default:
            return &s.floutage_balance;
    }
}

// The copy items are column names and stay as they are in every language.
constexpr const char* kCopyItems[3] = {"cCALC    => c25Lab", "cCALC    => c25°C",
                                       "c25Lab   => c25°C"};

// Runs f when Enter is pressed in the watched widget.
class EnterFilter : public QObject {
  public:
    EnterFilter(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}

  protected:
    // Return and keypad Enter are consumed, because returning true stops the event and the watched
    // widget never sees it. Every other event goes on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                f_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> f_;
};

// Each button's id is its position in the group, and pass_options casts those ids to enum values.
QRadioButton* add_radio(QButtonGroup* group, QVBoxLayout* layout, int id) {
    auto* b = new QRadioButton;
    group->addButton(b, id);
    layout->addWidget(b);
    return b;
}

}  // namespace

ComputeControls::ComputeControls(MainWindow& window, QWidget* parent)
    : QWidget(parent), w_(window) {
    setObjectName(QStringLiteral("compute_controls"));
    // The constants are read once. report_ keeps the reading messages, which are shown before the
    // first pass.
    report_ = load_constant_table(constants_, w_.state().program_dir);
    // build must come first, because bind_captions, reset_factor_row and apply_box_effect all use
    // its widgets.
    build();
    bind_captions();
    reset_factor_row();
    // No optional box is checked at this point, so this hides every optional block.
    for (Exclusive e : {Exclusive::Corrections, Exclusive::Hco3, Exclusive::Al, Exclusive::Bca})
        apply_box_effect(e);
    connect(&w_, &MainWindow::display_mode_changed, this, [this](bool simple) {
        // The simple display hides every optional rule; the advanced one shows them as checked.
        for (Exclusive e :
             {Exclusive::Corrections, Exclusive::Hco3, Exclusive::Al, Exclusive::Bca}) {
            if (simple) exclusive_box(e)->setChecked(false);
            apply_box_effect(e);
        }
    });
    connect(&w_, &MainWindow::table_reloaded, this, [this] {
        // The factor row follows the ion columns of the table; typed factors stay while the
        // columns are the same.
        const AnalysisTable& t = w_.state().table;
        // Example: Ca at column 5 and SiO2 at column 12 need 8 factor columns whose headers equal
        // the trimmed table headers 5 to 12. Any difference rebuilds the row with every factor
        // back at 1.0.
        const int ca = t.find_column("Ca"), sio2 = t.find_column("SiO2");
        bool same = ca >= 0 && sio2 >= ca && factors_->columnCount() == sio2 - ca + 1;
        for (int c = 0; same && c < factors_->columnCount(); ++c) {
            const QTableWidgetItem* h = factors_->horizontalHeaderItem(c);
            same = h && ss(h->text()) == trim(t.header(ca + c));
        }
        if (!same) reset_factor_row();
    });
}

ComputeControls::~ComputeControls() = default;

void ComputeControls::build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(3);

    calculate_ = new QPushButton;
    calculate_->setObjectName(QStringLiteral("Button_calculer"));
    layout->addWidget(calculate_);
    // pressed fires as soon as the button goes down, before it is released.
    connect(calculate_, &QPushButton::pressed, this, [this] { recalcule(); });

    auto* temperature_row = new QHBoxLayout;
    temperature_label_ = new QLabel;
    temperature_ = new QLineEdit(QStringLiteral("25"));
    temperature_->setObjectName(QStringLiteral("Edit3"));
    temperature_->setMaximumWidth(60);
    temperature_row->addWidget(temperature_label_);
    temperature_row->addWidget(temperature_);
    layout->addLayout(temperature_row);
    connect(temperature_, &QLineEdit::returnPressed, this, [this] {
        // A non-number is reported and the box goes back to 25; no pass runs.
        if (!is_number(ss(temperature_->text()))) {
            user_prompt().show_message(message_text(kNotANumber) + " <" + ss(temperature_->text()) +
                                       ">");
            temperature_->setText(QStringLiteral("25"));
            return;
        }
        if (constants_window_) constants_window_->set_temperature_text(temperature_->text());
        // Unlike recalcule, run_pass keeps the current H+ mode and stop state.
        run_pass();
    });

    balance_box_ = new QGroupBox;
    auto* balance_layout = new QVBoxLayout(balance_box_);
    with_hplus_ = new QCheckBox;
    with_hplus_->setObjectName(QStringLiteral("CheckBox_avec_H"));
    // With H+ starts checked and without H+ unchecked; hplus_clicked keeps the two opposite.
    with_hplus_->setChecked(true);
    without_hplus_ = new QCheckBox;
    without_hplus_->setObjectName(QStringLiteral("CheckBox_sans_H"));
    balance_layout->addWidget(with_hplus_);
    balance_layout->addWidget(without_hplus_);
    layout->addWidget(balance_box_);
    connect(with_hplus_, &QCheckBox::clicked, this, [this] { hplus_clicked(true); });
    connect(without_hplus_, &QCheckBox::clicked, this, [this] { hplus_clicked(false); });

    approximation_box_ = new QGroupBox;
    approximation_box_->setObjectName(QStringLiteral("RadioGroup1"));
    auto* approx_layout = new QVBoxLayout(approximation_box_);
    approximation_ = new QButtonGroup(this);
    // Ids 0 to 4 become ActivityModel values, and id 0 starts checked.
    for (int i = 0; i < 5; ++i) add_radio(approximation_, approx_layout, i);
    approximation_->button(0)->setChecked(true);
    layout->addWidget(approximation_box_);
    connect(approximation_, &QButtonGroup::idClicked, this, [this] { approximation_clicked(); });

    corrections_ = new QCheckBox;
    corrections_->setObjectName(QStringLiteral("CheckBox_correction_ions"));
    layout->addWidget(corrections_);
    // The table starts with one row and no columns; reset_factor_row sizes it from the table.
    factors_ = new QTableWidget(1, 0);
    factors_->setObjectName(QStringLiteral("StringGrid3"));
    factors_->verticalHeader()->hide();
    factors_->setMaximumHeight(60);
    layout->addWidget(factors_);
    // Enter in the factor grid switches to the with-H+ mode before the pass, as the HCO3 rule
    // does.
    factors_->installEventFilter(new EnterFilter(this, [this] {
        hplus_with_ = true;
        with_hplus_->setChecked(true);
        without_hplus_->setChecked(false);
        run_pass();
    }));
    connect(corrections_, &QCheckBox::clicked, this,
            [this] { exclusive_clicked(Exclusive::Corrections); });

    hco3_ = new QCheckBox;
    hco3_->setObjectName(QStringLiteral("CheckBox_HCO3"));
    layout->addWidget(hco3_);
    hco3_rule_box_ = new QGroupBox;
    hco3_rule_box_->setObjectName(QStringLiteral("RadioGroup_HCO3"));
    auto* hco3_layout = new QVBoxLayout(hco3_rule_box_);
    hco3_rule_ = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) add_radio(hco3_rule_, hco3_layout, i);
    // Ids 0 to 4 map to Hco3Rule, and the Keep rule is checked at start.
    hco3_rule_->button(static_cast<int>(Hco3Rule::Keep))->setChecked(true);
    layout->addWidget(hco3_rule_box_);
    connect(hco3_, &QCheckBox::clicked, this, [this] { exclusive_clicked(Exclusive::Hco3); });
    connect(hco3_rule_, &QButtonGroup::idClicked, this, [this] { hco3_rule_clicked(); });

    al_ = new QCheckBox;
    al_->setObjectName(QStringLiteral("CheckBox_Alu"));
    layout->addWidget(al_);
    al_rule_box_ = new QGroupBox;
    al_rule_box_->setObjectName(QStringLiteral("RadioGroup_Alu"));
    auto* al_layout = new QVBoxLayout(al_rule_box_);
    al_rule_ = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) add_radio(al_rule_, al_layout, i);
    al_rule_->button(static_cast<int>(AlRule::Keep))->setChecked(true);
    layout->addWidget(al_rule_box_);
    connect(al_, &QCheckBox::clicked, this, [this] { exclusive_clicked(Exclusive::Al); });
    connect(al_rule_, &QButtonGroup::idClicked, this, [this] {
        // The Al rule takes effect at the next pass; only the H+ mode changes now.
        hplus_with_ = true;
        with_hplus_->setChecked(true);
        without_hplus_->setChecked(false);
    });

    bca_ = new QCheckBox;
    bca_->setObjectName(QStringLiteral("CheckBox_BCa"));
    layout->addWidget(bca_);
    bca_block_ = new QWidget;
    bca_block_->setObjectName(QStringLiteral("bca_block"));
    auto* bca_layout = new QGridLayout(bca_block_);
    bca_layout->setContentsMargins(0, 0, 0, 0);
    const char* box_names[5] = {"Edit_coef_085_TDS_EC", "Edit_limite_correction_TDS",
                                "Edit_floutage_gaussien", "Edit_balance_limite_correction",
                                "Edit_floutage_balance"};
    const Settings& st = w_.state().settings;
    // A copy is made because bca_setting needs a non-const Settings; only its values are read
    // here.
    Settings copy = st;
    for (int i = 0; i < 5; ++i) {
        bca_labels_[static_cast<std::size_t>(i)] = new QLabel;
        auto* box = new QLineEdit(qs(format_plain(*bca_setting(copy, i))));
        box->setObjectName(QString::fromLatin1(box_names[i]));
        box->setMaximumWidth(60);
        bca_boxes_[static_cast<std::size_t>(i)] = box;
        bca_layout->addWidget(bca_labels_[static_cast<std::size_t>(i)], i, 0);
        bca_layout->addWidget(box, i, 1);
        // Enter stores the value through store_bca_setting, with i captured per box.
        connect(box, &QLineEdit::returnPressed, this, [this, i] { store_bca_setting(i); });
    }
    tds_label_ = new QLabel;
    // Row 5 follows the five label and box rows and spans both columns; rows 6 and 7 come after
    // it.
    bca_layout->addWidget(tds_label_, 5, 0, 1, 2);
    bca_limit_box_ = new QGroupBox;
    bca_limit_box_->setObjectName(QStringLiteral("RadioGroup_correction_precipitation"));
    auto* limit_layout = new QVBoxLayout(bca_limit_box_);
    bca_limit_ = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) add_radio(bca_limit_, limit_layout, i);
    bca_limit_->button(0)->setChecked(true);
    bca_layout->addWidget(bca_limit_box_, 6, 0, 1, 2);
    reassign_ = new QCheckBox;
    reassign_->setObjectName(QStringLiteral("CheckBox_reaffecter_groupe"));
    bca_layout->addWidget(reassign_, 7, 0, 1, 2);
    layout->addWidget(bca_block_);
    connect(bca_, &QCheckBox::clicked, this, [this] { exclusive_clicked(Exclusive::Bca); });

    copy_open_ = new QPushButton;
    copy_open_->setObjectName(QStringLiteral("Button_copie_cond"));
    layout->addWidget(copy_open_);
    copy_panel_ = new QWidget;
    copy_panel_->setObjectName(QStringLiteral("copy_panel"));
    auto* copy_layout = new QHBoxLayout(copy_panel_);
    copy_layout->setContentsMargins(0, 0, 0, 0);
    copy_what_box_ = new QGroupBox;
    auto* what_layout = new QVBoxLayout(copy_what_box_);
    copy_what_ = new QButtonGroup(this);
    // The id also picks the ConductivityCopy kind and the text of the confirmation question.
    for (int i = 0; i < 3; ++i) add_radio(copy_what_, what_layout, i)->setText(kCopyItems[i]);
    copy_what_->button(0)->setChecked(true);
    auto* when_box = new QWidget;
    auto* when_layout = new QVBoxLayout(when_box);
    copy_when_ = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) add_radio(copy_when_, when_layout, i);
    // Id 0, copy only into empty cells, is the default.
    copy_when_->button(0)->setChecked(true);
    copy_ok_ = new QPushButton;
    copy_ok_->setObjectName(QStringLiteral("Button_copie_condClick"));
    when_layout->addWidget(copy_ok_);
    copy_layout->addWidget(copy_what_box_);
    copy_layout->addWidget(when_box);
    copy_panel_->hide();
    layout->addWidget(copy_panel_);
    connect(copy_open_, &QPushButton::clicked, this,
            [this] { copy_panel_->setVisible(!copy_panel_->isVisible()); });
    connect(copy_ok_, &QPushButton::clicked, this, [this] { copy_conductivities_confirmed(); });

    constants_button_ = new QPushButton;
    constants_button_->setObjectName(QStringLiteral("Button_constantes"));
    layout->addWidget(constants_button_);
    connect(constants_button_, &QPushButton::clicked, this, [this] { show_constants_window(); });

    // show_summary fills these labels, and they are visible only while the correction box is
    // checked.
    for (auto& label : summary_) {
        label = new QLabel;
        layout->addWidget(label);
    }
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("compute_status"));
    status_->setWordWrap(true);
    layout->addWidget(status_);
    // The stretch keeps the controls packed at the top.
    layout->addStretch();
}

void ComputeControls::bind_captions() {
    Captions& c = w_.captions();
    c.bind(calculate_, kCalculate);
    c.bind(temperature_label_, kTemperature);
    c.bind(balance_box_, kBalancePanel);
    c.bind(with_hplus_, kWithHplus);
    c.bind(without_hplus_, kWithoutHplus);
    c.bind(approximation_box_, kApproximation);
    // Each radio takes the caption at the first number plus its index; approximation 2, for
    // example, gets kFirstApproximation + 2.
    for (int i = 0; i < 5; ++i) c.bind(approximation_->button(i), kFirstApproximation + i);
    c.bind(hco3_, kHco3Box);
    c.bind(hco3_rule_box_, kHco3Group);
    for (int i = 0; i < 5; ++i) c.bind(hco3_rule_->button(i), kFirstHco3Rule + i);
    c.bind(al_, kAlBox);
    c.bind(al_rule_box_, kAlGroup);
    // The rules are formulas, the same in every language; only "ne pas modifier" is translated.
    al_rule_->button(0)->setText(QStringLiteral("Al 3+ = H+"));
    al_rule_->button(1)->setText(QStringLiteral("Al 3+ = 4 H+ Al(OH)4-"));
    c.bind(al_rule_->button(2), kAlKeep);
    al_rule_->button(3)->setText(QStringLiteral("Al 3+ = 0"));
    c.bind(bca_, kBcaBox);
    for (int i = 0; i < 5; ++i)
        c.bind(bca_labels_[static_cast<std::size_t>(i)], kFirstBcaLabel + i);
    c.bind(bca_limit_box_, kBcaLimitGroup);
    for (int i = 0; i < 2; ++i) c.bind(bca_limit_->button(i), kFirstBcaLimit + i);
    c.bind(reassign_, kReassign);
    c.bind(copy_open_, kCopyOpen);
    c.bind(copy_what_box_, kCopyGroup);
    c.bind(copy_when_->button(0), kCopyOnlyIfEmpty);
    c.bind(copy_when_->button(1), kCopyAlways);
    c.bind(copy_ok_, kCopyOk);
    c.bind(constants_button_, kConstantsButton);
    // Captions that depend on a state: the correction box and the TDS formula.
    c.bind_custom(this, [this] {
        corrections_->setText(
            Captions::text(corrections_->isChecked() ? kCorrectionsShown : kCorrectionsHidden));
        refresh_tds_label();
    });
}

QCheckBox* ComputeControls::exclusive_box(Exclusive which) const {
    switch (which) {
        case Exclusive::Corrections:
            return corrections_;
        case Exclusive::Hco3:
            return hco3_;
        case Exclusive::Al:
            return al_;
        default:
            return bca_;
    }
}

// Checking one optional rule unchecks any other checked rule and hides its block, then shows its
// own block. Example: checking HCO3 while BCa is on unchecks BCa, hides the BCa block and shows
// the HCO3 rule box. Unchecking a box only hides its own block.
void ComputeControls::exclusive_clicked(Exclusive which) {
    if (exclusive_box(which)->isChecked())
        for (Exclusive other :
             {Exclusive::Corrections, Exclusive::Hco3, Exclusive::Al, Exclusive::Bca})
            if (other != which && exclusive_box(other)->isChecked()) {
                exclusive_box(other)->setChecked(false);
                apply_box_effect(other);
            }
    apply_box_effect(which);
}

// Shows or hides the widgets tied to one box according to its current check state; no pass runs.
void ComputeControls::apply_box_effect(Exclusive which) {
    const bool on = exclusive_box(which)->isChecked();
    switch (which) {
        case Exclusive::Corrections:
            factors_->setVisible(on);
            for (QLabel* l : summary_) l->setVisible(on);
            corrections_->setText(Captions::text(on ? kCorrectionsShown : kCorrectionsHidden));
            break;
        case Exclusive::Hco3:
            hco3_rule_box_->setVisible(on);
            break;
        case Exclusive::Al:
            al_rule_box_->setVisible(on);
            break;
        case Exclusive::Bca:
            bca_block_->setVisible(on);
            refresh_tds_label();
            break;
    }
}

// Rewrites the five BCa boxes from the settings, discarding any unconfirmed typing, and updates
// the TDS label.
void ComputeControls::show_settings() {
    Settings copy = w_.state().settings;
    for (int i = 0; i < 5; ++i)
        bca_boxes_[static_cast<std::size_t>(i)]->setText(qs(format_plain(*bca_setting(copy, i))));
    refresh_tds_label();
}

void ComputeControls::refresh_tds_label() {
    tds_label_->setText(
        Captions::text(w_.state().settings.tds_sans_sio2 ? kTdsWithoutSilica : kTdsWithSilica));
}

void ComputeControls::hplus_clicked(bool with) {
    // The two boxes always say opposite things; the one clicked decides.
    QCheckBox* clicked = with ? with_hplus_ : without_hplus_;
    QCheckBox* other = with ? without_hplus_ : with_hplus_;
    // Example: unchecking with H+ checks without H+, and checking without H+ unchecks with H+.
    // recalcule then reads the boxes into hplus_with_.
    other->setChecked(!clicked->isChecked());
    recalcule();
}

void ComputeControls::approximation_clicked() {
    QLabel* help = w_.help_panel();
    // The catalogue text is indented by 32 spaces and followed by the two formula lines, and the
    // panel is shown each time a model is clicked.
    help->setText(QString(32, QLatin1Char(' ')) + msg(241) + QLatin1Char('\n') +
                  QString::fromUtf8(kFormulaLine1) + QLatin1Char('\n') +
                  QString::fromUtf8(kFormulaLine2));
    help->show();
    run_pass();
}

void ComputeControls::hco3_rule_clicked() {
    // If the constants window exists, it gets the current temperature before the pass.
    if (constants_window_) constants_window_->set_temperature_text(temperature_->text());
    hplus_with_ = true;
    with_hplus_->setChecked(true);
    without_hplus_->setChecked(false);
    run_pass();
    // The balancing rule needs the sums of a first pass before it can write HCO3.
    if (hco3_rule_->checkedId() == static_cast<int>(Hco3Rule::Balance)) run_pass();
}

void ComputeControls::store_bca_setting(int i) {
    QLineEdit* box = bca_boxes_[static_cast<std::size_t>(i)];
    Settings& s = w_.state().settings;
    double* value = bca_setting(s, i);
    // The text is trimmed first, so surrounding spaces do not make a valid number fail.
    const std::string text = trim(ss(box->text()));
    if (!is_number(text)) {
        // A typing slip never replaces a coefficient: the box gets the stored value back.
        user_prompt().show_message(message_text(kNotANumber) + " <" + text + ">");
        box->setText(qs(format_plain(*value)));
        return;
    }
    // The quit sequence writes it to the settings file with the other settings.
    *value = cell_number(text);
}

ComputeOptions ComputeControls::pass_options() const {
    const Settings& s = w_.state().settings;
    ComputeOptions o;
    // The settings come first; every field set below overrides what apply_pass_settings put there.
    apply_pass_settings(s, o);
    o.default_temperature_c = cell_number(ss(temperature_->text()));
    o.hplus = hplus_with_ ? HplusMode::WithHplus : HplusMode::WithoutHplus;
    // checkedId is -1 when no radio is checked, and max turns that into the first value; the HCO3
    // and Al rules work the same way.
    o.activity = static_cast<ActivityModel>(std::max(0, approximation_->checkedId()));
    o.correct_ions = corrections_->isChecked();
    o.correction_factors.clear();
    for (int c = 0; c < factors_->columnCount(); ++c) {
        const QTableWidgetItem* item = factors_->item(0, c);
        // There is one factor per column, in order from Ca, and an empty cell counts as 0.0.
        o.correction_factors.push_back(item ? cell_number(ss(item->text())) : 0.0);
    }
    o.compute_hco3 = hco3_->isChecked();
    o.hco3_rule = static_cast<Hco3Rule>(std::max(0, hco3_rule_->checkedId()));
    o.compute_al = al_->isChecked();
    o.al_rule = static_cast<AlRule>(std::max(0, al_rule_->checkedId()));
    o.bca_precipitation = bca_->isChecked();
    // With BCa off, these fields keep whatever apply_pass_settings or ComputeOptions set.
    if (o.bca_precipitation) {
        // The pass reads the five boxes again, as typed.
        auto box = [this](int i) { return ss(bca_boxes_[static_cast<std::size_t>(i)]->text()); };
        o.bca.tds_per_conductivity = cell_number(box(0));
        o.bca.tds_tolerance_mg_l = cell_number(box(1));
        o.bca.tds_tolerance_text = trim(box(1));
        o.bca.tds_blur = cell_number(box(2));
        o.bca.balance_limit_percent = cell_number(box(3));
        o.bca.balance_blur_percent = cell_number(box(4));
    }
    // The second limit radio, id 1, turns on correction above the limit.
    o.bca.correct_above_limit = bca_limit_->checkedId() == 1;
    o.bca.reassign_groups = reassign_->isChecked();
    o.tds_without_sio2 = s.tds_sans_sio2;
    o.concentration_factor = s.calcul_facteur_concentration;
    return o;
}

ComputeSummary ComputeControls::recalcule() {
    if (constants_window_) constants_window_->set_temperature_text(temperature_->text());
    // Both boxes unchecked still means with H+; only without H+ checked and with H+ unchecked
    // gives the other mode.
    hplus_with_ = with_hplus_->isChecked() || !without_hplus_->isChecked();
    // Only recalcule clears the progress panel's stop state; passes started from other controls
    // keep it.
    w_.progress_panel().clear_stop();
    return run_pass();
}

ComputeSummary ComputeControls::run_pass() {
    if (!report_shown_) {
        // What went wrong while reading the constants is told once, before the first pass.
        report_shown_ = true;
        for (const std::string& m : report_.messages) user_prompt().show_message(m);
    }
    ComputeOptions options = pass_options();
    MainState& st = w_.state();
    // With "Réaffecter tous les Groupes" the BCa classes name the groups of an empty legend.
    options.bca.legend = &st.legend;
    // The legend is copied to tell afterwards whether the pass rewrote it; only then are the
    // legend styles spread to the groups.
    const LegendTable legend_before = st.legend;
    ComputeSummary summary;
    {
        // The scope object lives only for the recompute itself, not for the summary or the
        // messages.
        ProgressScope scope(w_.progress_panel(), message_text(1027));
        summary = hydrales::recalcule(st.table, ions_, constants_, options);
    }
    if (!(st.legend == legend_before)) {
        GroupDocument groups = st.groups();
        spread_legend(groups);
    }
    last_ = summary;
    show_summary(summary);
    w_.table_changed();
    // A pass that stopped early or met an analysis it could not compute says so.
    if (!summary.message.empty() && summary.rows_total > 0)
        user_prompt().show_message(summary.message);
    emit computed();
    return summary;
}

void ComputeControls::show_summary(const ComputeSummary& s) {
    summary_[0]->setText(qs(s.mean_balance_label()));
    summary_[1]->setText(qs(s.mean_deviation_label()));
    summary_[2]->setText(qs(s.balance_range_label()));
    summary_[3]->setText(qs(s.deviation_range_label()));
    // A pass that did not run shows its message instead of the status line.
    status_->setText(qs(s.ran ? s.status_line : s.message));
}

void ComputeControls::reset_factor_row() {
    const AnalysisTable& t = w_.state().table;
    const int ca = t.find_column("Ca"), sio2 = t.find_column("SiO2");
    factors_->clear();
    // A table without Ca, or with SiO2 before Ca, gets no factor columns at all.
    if (ca < 0 || sio2 < ca) {
        factors_->setColumnCount(0);
        return;
    }
    factors_->setColumnCount(sio2 - ca + 1);
    QStringList headers;
    for (int c = ca; c <= sio2; ++c) {
        headers << qs(trim(t.header(c)));
        // Example: Ca at 5 and SiO2 at 12 give 8 columns, each starting at 1.0 and headed by the
        // trimmed names.
        factors_->setItem(0, c - ca, new QTableWidgetItem(QStringLiteral("1.0")));
    }
    factors_->setHorizontalHeaderLabels(headers);
    factors_->resizeColumnsToContents();
}

void ComputeControls::copy_conductivities_confirmed() {
    const int what = std::max(0, copy_what_->checkedId());
    // Any id other than 1, including no radio checked, means copy only into empty cells.
    const bool only_if_empty = copy_when_->checkedId() != 1;
    const std::string condition = message_text(only_if_empty ? kCopyOnlyIfEmpty : kCopyAlways);
    const std::string question =
        message_text(1036) + " " + kCopyItems[what] + "  +  " + trim(condition) + "  ?";
    // The copy goes on only when the user answers 'O'.
    if (user_prompt().ask_user("", "ON", question) != 'O') return;
    AnalysisTable& t = w_.state().table;
    const ConductivityCopyResult r =
        copy_conductivities(t, static_cast<ConductivityCopy>(what), only_if_empty);
    // A missing column is named and nothing else changes; the panel stays open.
    if (!r.missing.empty()) {
        user_prompt().show_message("<" + r.missing + "> ?");
        return;
    }
    // Measured columns changed: the table must be saved again to keep them.
    if (r.copies > 0) w_.state().modified = true;
    user_prompt().show_message(std::to_string(r.copies) + " " + message_text(1037) + " " +
                               std::to_string(r.rows) + " " + message_text(647));
    copy_panel_->hide();
    w_.table_changed();
}

ConstantsWindow& ComputeControls::constants_window() {
    if (!constants_window_) {
        // The window is created on first use, parented to the main window, and shares this
        // object's ions, constants and reading report.
        constants_window_ = new ConstantsWindow(w_, ions_, constants_, report_, &w_);
        // A temperature entered there only updates the edit box here; no pass runs.
        connect(constants_window_, &ConstantsWindow::temperature_entered, this,
                [this](const QString& t) { set_temperature_text(t); });
    }
    return *constants_window_;
}

void ComputeControls::show_constants_window() {
    ConstantsWindow& cw = constants_window();
    // The window gets the current temperature before calculate, so its first result uses it.
    cw.set_temperature_text(temperature_->text());
    cw.calculate();
    cw.show();
    cw.raise();
    cw.activateWindow();
}

void ComputeControls::set_temperature_text(const QString& text) {
    temperature_->setText(text);
}

ComputeControls* find_compute_controls(MainWindow& w) {
    // Finds the controls by the object name set in the constructor; returns null when none exists.
    return w.findChild<ComputeControls*>(QStringLiteral("compute_controls"));
}

}  // namespace hydrales::gui
