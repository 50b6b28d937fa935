/*
 * Builds the controls behind AssignFromLegendsOptions and three buttons that group the analyses,
 * undo the last grouping command, or empty every group. Each button asks its question through
 * user_prompt, takes a GroupDocument from the main state and calls the core function.
 * groups_changed then refreshes the main table and the undo button. The undo button is also
 * refreshed on every table_reloaded of the main window, since the last record may no longer fit
 * the table.
 */
#include "gui/grouping_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/app/user_prompt.h"
#include "core/i18n/message_catalogue.h"
#include "gui/captions.h"
#include "gui/main_window.h"
#include "gui/qt_text.h"

namespace hydrales::gui {

namespace {

// Ids used both by Captions::bind for widget texts and by message_text or msg for questions and
// messages.
enum Caption {
    kRestoreQuestion = 1268,
    kUnassignTitle = 1269,
    kUnassignText = 1270,
    kUnassignContinue = 1271,
    kPanel = 1582,
    kSeveralKeys = 1583,
    kFromLegends = 1584,
    kKeyTitle = 1585,
    kNames = 1586,
    kLabels = 1587,
    kFoldCase = 1588,
    kComparisonTitle = 1589,
    kComplete = 1590,
    kPrefix = 1591,
    kContains = 1592,
    kTargetTitle = 1593,
    kAll = 1594,
    kUnassigned = 1595,
    kProcess = 1596,
    kUndo = 1597,
    kUnassign = 1598,
    kUndoNoLongerFits = 1599,
};

}  // namespace

// The widgets are added top to bottom in the order they are made. The defaults are names, case
// folding on, complete comparison and all analyses.
GroupingPanel::GroupingPanel(MainWindow& main, QWidget* parent) : QGroupBox(parent), main_(main) {
    setObjectName(QStringLiteral("grouping_panel"));
    Captions& c = main.captions();
    c.bind(this, kPanel);
    auto* layout = new QVBoxLayout(this);
    auto add_label = [&](int caption) {
        auto* l = new QLabel(this);
        l->setWordWrap(true);
        c.bind(l, caption);
        layout->addWidget(l);
    };
    add_label(kSeveralKeys);
    add_label(kFromLegends);

    // Adds a titled box to the panel and returns the inner layout the caller fills.
    auto choice_box = [&](int caption) {
        auto* box = new QGroupBox(this);
        c.bind(box, caption);
        layout->addWidget(box);
        return new QVBoxLayout(box);
    };
    // The radio button is made without a parent; adding it to the box's layout reparents it to the
    // box.
    auto radio = [&](QVBoxLayout* in, int caption, const char* name) {
        auto* r = new QRadioButton;
        r->setObjectName(QLatin1String(name));
        c.bind(r, caption);
        in->addWidget(r);
        return r;
    };
    // Both key buttons share the box, so Qt keeps them mutually exclusive; the same holds for the
    // target buttons.
    QVBoxLayout* key = choice_box(kKeyTitle);
    by_name_ = radio(key, kNames, "grouping_by_name");
    by_label_ = radio(key, kLabels, "grouping_by_label");
    by_name_->setChecked(true);
    fold_case_ = new QCheckBox(this);
    fold_case_->setObjectName(QStringLiteral("grouping_fold_case"));
    c.bind(fold_case_, kFoldCase);
    fold_case_->setChecked(true);
    layout->addWidget(fold_case_);
    QVBoxLayout* comparison = choice_box(kComparisonTitle);
    comparison_ = new QComboBox;
    comparison_->setObjectName(QStringLiteral("grouping_comparison"));
    // Three empty items are made first, and bind_custom sets their texts. The order Complete,
    // Prefix, Contains must match the switches in options() and set_key_and_comparison().
    comparison_->addItems({QString(), QString(), QString()});
    comparison_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The list keeps room for at least 16 characters.
    comparison_->setMinimumContentsLength(16);
    c.bind_custom(comparison_, [this] {
        comparison_->setItemText(0, msg(kComplete));
        comparison_->setItemText(1, msg(kPrefix));
        comparison_->setItemText(2, msg(kContains));
    });
    comparison->addWidget(comparison_);
    QVBoxLayout* target = choice_box(kTargetTitle);
    all_ = radio(target, kAll, "grouping_all");
    unassigned_ = radio(target, kUnassigned, "grouping_unassigned");
    all_->setChecked(true);

    auto button = [&](int caption, const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        c.bind(b, caption);
        layout->addWidget(b);
        return b;
    };
    process_ = button(kProcess, "grouping_process");
    undo_ = button(kUndo, "grouping_undo");
    unassign_ = button(kUnassign, "grouping_unassign");
    connect(process_, &QPushButton::clicked, this, [this] { process(); });
    connect(undo_, &QPushButton::clicked, this, [this] { undo_last(); });
    connect(unassign_, &QPushButton::clicked, this, [this] { unassign(); });
    // Any change of the table may take the last record out of step with it.
    connect(&main, &MainWindow::table_reloaded, this, &GroupingPanel::update_undo_button);
    // Sets the initial state of the undo button from the current record.
    update_undo_button();
}

GroupDocument GroupingPanel::document() {
    return main_.state().groups();
}

AssignFromLegendsOptions GroupingPanel::options() const {
    AssignFromLegendsOptions o;
    o.by_label = by_label_->isChecked();
    o.fold_case = fold_case_->isChecked();
    // Index 1 is Prefix and 2 is Contains. Every other index is Complete, including -1 when the
    // list is empty.
    switch (comparison_->currentIndex()) {
        case 1:
            o.comparison = LegendComparison::Prefix;
            break;
        case 2:
            o.comparison = LegendComparison::Contains;
            break;
        default:
            o.comparison = LegendComparison::Complete;
            break;
    }
    // empty_first keeps its default here; process() decides it from its question.
    o.target = unassigned_->isChecked() ? GroupTarget::Unassigned : GroupTarget::All;
    return o;
}

void GroupingPanel::set_key_and_comparison(bool by_label, LegendComparison comparison) {
    (by_label ? by_label_ : by_name_)->setChecked(true);
    switch (comparison) {
        case LegendComparison::Prefix:
            comparison_->setCurrentIndex(1);
            break;
        case LegendComparison::Contains:
            comparison_->setCurrentIndex(2);
            break;
        case LegendComparison::Complete:
            comparison_->setCurrentIndex(0);
            break;
    }
}

void GroupingPanel::groups_changed() {
    // The table shows the new group colours; the legend grid and this panel follow the reload.
    main_.table_changed();
    update_undo_button();
}

void GroupingPanel::process() {
    AssignFromLegendsOptions o = options();
    // The question offers "ONE". 'O' and 'N' both go on, and any other answer returns without
    // change.
    const char a = user_prompt().ask_user(message_text(1119), "ONE",
                                          message_text(1120) + "\r\r" + message_text(1121));
    if (a != 'O' && a != 'N') return;
    // 'O' empties every group before grouping; 'N' keeps the current groups.
    o.empty_first = a == 'O';
    GroupDocument doc = document();
    const AssignFromLegendsResult r = assign_groups_from_legends(doc, o);
    // The table is refreshed before the result message is shown.
    groups_changed();
    user_prompt().show_message(r.message);
}

void GroupingPanel::undo_last() {
    GroupDocument doc = document();
    if (!can_undo_grouping(doc)) {
        // A record that no longer fits gets an explanation. Without any record the click is
        // silent, and the button is refreshed so it goes off.
        if (!doc.undo.empty()) user_prompt().show_message(message_text(kUndoNoLongerFits));
        update_undo_button();
        return;
    }
    if (user_prompt().ask_user(std::string(), "ON", message_text(kRestoreQuestion)) != 'O') return;
    undo_grouping(doc);
    groups_changed();
}

void GroupingPanel::unassign() {
    const std::string text = message_text(kUnassignText) + "\r\r" + message_text(kUnassignContinue);
    // The question passes two more catalogue texts, 287 and 286. Only 'O' goes on.
    if (user_prompt().ask_user(message_text(kUnassignTitle), "ON", text, message_text(287),
                               message_text(286)) != 'O')
        return;
    GroupDocument doc = document();
    unassign_all(doc);
    groups_changed();
}

void GroupingPanel::update_undo_button() {
    GroupDocument doc = document();
    const bool fits = can_undo_grouping(doc);
    undo_->setEnabled(fits);
    // A record that no longer fits says why the button is off.
    undo_->setToolTip(!fits && !doc.undo.empty() ? msg(kUndoNoLongerFits) : QString());
}

}  // namespace hydrales::gui
