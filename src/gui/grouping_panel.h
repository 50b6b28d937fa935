#pragma once
// The panel "Grouper les échantillons" beside the main table: groups the analyses from the
// legends of the groups ("Traiter "), undoes the last grouping command, or empties every group.
// Its options say which key is compared (names or labels), how, and which analyses are
// addressed. The grouping itself is core's; the panel reads its controls and asks the questions.
#include <QGroupBox>

#include "core/groups/grouping.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace hydrales::gui {

class MainWindow;

class GroupingPanel : public QGroupBox {
    Q_OBJECT
  public:
    explicit GroupingPanel(MainWindow& main, QWidget* parent = nullptr);

    /// The options of the controls (the question of "Traiter " decides `empty_first`).
    AssignFromLegendsOptions options() const;
    /// Sets "en fonction des..." (labels or names) and "comparaison", as "Echantillons =>
    /// Légende" does before it shows the panel.
    void set_key_and_comparison(bool by_label, LegendComparison comparison);

    /// "Traiter ": after the question whether to empty every group first, groups the analyses
    /// from the legends and tells how many matched and changed.
    void process();
    /// "Annuler la dernière modification": after a question, puts back what the last grouping
    /// command changed; says so when its record no longer fits the table.
    void undo_last();
    /// "désaffecter tout (groupe=vide)": after a question, empties every "Groupe" cell.
    void unassign();
    /// Enables "Annuler la dernière modification" only while the last record fits the table.
    void update_undo_button();

    /// "comparaison": item 0 "égalité complète", 1 "égalité partielle du début", 2 "légende du
    /// groupe inclu dans le nom/libellé" (a list, so that the long texts fit beside the table).
    QComboBox* comparison_list() const { return comparison_; }
    QPushButton* process_button() const { return process_; }
    QPushButton* undo_button() const { return undo_; }
    QPushButton* unassign_button() const { return unassign_; }

  private:
    GroupDocument document();
    void groups_changed();

    MainWindow& main_;
    QRadioButton* by_name_;
    QRadioButton* by_label_;
    QCheckBox* fold_case_;
    QComboBox* comparison_;
    QRadioButton* all_;
    QRadioButton* unassigned_;
    QPushButton* process_;
    QPushButton* undo_;
    QPushButton* unassign_;
};

}  // namespace hydrales::gui
