#pragma once
// The main window's controls of the compute pass: the default temperature (also the reference
// temperature of the conductivity), the H+ mode, the activity approximation, the correction
// factors, the HCO3 and Al rules, the BCa precipitation block and the conductivity copy. The
// controls only fill ComputeOptions and the settings; the chemistry is core's `recalcule`.
//
// The ion table and the constant table live here for the whole run; the constants window shows
// and edits them.
#include <QWidget>
#include <array>

#include "core/chem/compute_options.h"
#include "core/chem/compute_pass.h"
#include "core/chem/constant_database.h"
#include "core/chem/constant_table.h"
#include "core/chem/ion_table.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace hydrales::gui {

class ConstantsWindow;
class MainWindow;

class ComputeControls : public QWidget {
    Q_OBJECT
  public:
    /// Builds the controls for the window's table and settings, and fills the constant table
    /// from the files of ProgramDir (problems are kept in constants_report()).
    explicit ComputeControls(MainWindow& window, QWidget* parent = nullptr);
    ~ComputeControls() override;

    IonTable& ions() { return ions_; }
    ConstantTable& constants() { return constants_; }
    const ConstantLoadReport& constants_report() const { return report_; }

    /// Returns the options of a pass as the controls and the settings stand now.
    ComputeOptions pass_options() const;
    /// `recalcule`: the H+ mode from its check boxes, the stop request cleared, then the pass
    /// over the whole table.
    ComputeSummary recalcule();
    /// Runs the pass with the options as they stand (the H+ mode unchanged).
    ComputeSummary run_pass();
    /// The summary of the last pass.
    const ComputeSummary& last_summary() const { return last_; }

    /// Fills the correction-factor row: one "1.0" per table column from "Ca" to "SiO2".
    void reset_factor_row();
    /// Copies conductivities as the copy panel's two choices say, after the confirmation.
    void copy_conductivities_confirmed();

    /// The constants window (created on first use).
    ConstantsWindow& constants_window();
    /// Opens the constants window with the temperature of the default-temperature box.
    void show_constants_window();
    /// Sets the default-temperature box without running the pass (the constants window's
    /// temperature box does this).
    void set_temperature_text(const QString& text);
    /// Shows the settings of the BCa boxes and the TDS formula again (after a re-reading of
    /// the settings file).
    void show_settings();

    // The controls, for the window's layout and the tests.
    QPushButton* calculate_button() const { return calculate_; }
    QLineEdit* temperature_box() const { return temperature_; }
    QCheckBox* with_hplus_box() const { return with_hplus_; }
    QCheckBox* without_hplus_box() const { return without_hplus_; }
    QButtonGroup* approximation_group() const { return approximation_; }
    QGroupBox* approximation_box() const { return approximation_box_; }
    QCheckBox* corrections_box() const { return corrections_; }
    QTableWidget* factor_grid() const { return factors_; }
    QCheckBox* hco3_box() const { return hco3_; }
    QButtonGroup* hco3_rule_group() const { return hco3_rule_; }
    QGroupBox* hco3_rule_box() const { return hco3_rule_box_; }
    QCheckBox* al_box() const { return al_; }
    QButtonGroup* al_rule_group() const { return al_rule_; }
    QGroupBox* al_rule_box() const { return al_rule_box_; }
    QCheckBox* bca_box() const { return bca_; }
    QWidget* bca_block() const { return bca_block_; }
    /// The five BCa boxes in the order of their settings: coefficient, TDS limit, TDS blur,
    /// balance limit, balance blur.
    QLineEdit* bca_setting_box(int i) const { return bca_boxes_[static_cast<std::size_t>(i)]; }
    QButtonGroup* bca_limit_group() const { return bca_limit_; }
    QCheckBox* reassign_groups_box() const { return reassign_; }
    QPushButton* copy_panel_button() const { return copy_open_; }
    QWidget* copy_panel() const { return copy_panel_; }
    QButtonGroup* copy_what_group() const { return copy_what_; }
    QButtonGroup* copy_when_group() const { return copy_when_; }
    QPushButton* copy_ok_button() const { return copy_ok_; }
    QLabel* summary_label(int i) const { return summary_[static_cast<std::size_t>(i)]; }
    QLabel* status_label() const { return status_; }

  signals:
    /// A pass has run (the table holds new computed cells).
    void computed();

  private:
    enum class Exclusive { Corrections, Hco3, Al, Bca };
    void build();
    void bind_captions();
    /// Checking one of the four exclusive boxes unchecks the others, each with its own effect.
    void exclusive_clicked(Exclusive which);
    void apply_box_effect(Exclusive which);
    void hplus_clicked(bool with);
    void approximation_clicked();
    void hco3_rule_clicked();
    void store_bca_setting(int i);
    void show_summary(const ComputeSummary& s);
    void refresh_tds_label();
    QCheckBox* exclusive_box(Exclusive which) const;

    MainWindow& w_;
    IonTable ions_;
    ConstantTable constants_;
    ConstantLoadReport report_;
    ComputeSummary last_;
    ConstantsWindow* constants_window_ = nullptr;

    QPushButton* calculate_ = nullptr;
    QLabel* temperature_label_ = nullptr;
    QLineEdit* temperature_ = nullptr;
    QGroupBox* balance_box_ = nullptr;
    QCheckBox* with_hplus_ = nullptr;
    QCheckBox* without_hplus_ = nullptr;
    QGroupBox* approximation_box_ = nullptr;
    QButtonGroup* approximation_ = nullptr;
    QCheckBox* corrections_ = nullptr;
    QTableWidget* factors_ = nullptr;
    QCheckBox* hco3_ = nullptr;
    QGroupBox* hco3_rule_box_ = nullptr;
    QButtonGroup* hco3_rule_ = nullptr;
    QCheckBox* al_ = nullptr;
    QGroupBox* al_rule_box_ = nullptr;
    QButtonGroup* al_rule_ = nullptr;
    QCheckBox* bca_ = nullptr;
    QWidget* bca_block_ = nullptr;
    std::array<QLineEdit*, 5> bca_boxes_{};
    std::array<QLabel*, 5> bca_labels_{};
    QLabel* tds_label_ = nullptr;
    QGroupBox* bca_limit_box_ = nullptr;
    QButtonGroup* bca_limit_ = nullptr;
    QCheckBox* reassign_ = nullptr;
    QPushButton* copy_open_ = nullptr;
    QWidget* copy_panel_ = nullptr;
    QGroupBox* copy_what_box_ = nullptr;
    QButtonGroup* copy_what_ = nullptr;
    QButtonGroup* copy_when_ = nullptr;
    QPushButton* copy_ok_ = nullptr;
    QPushButton* constants_button_ = nullptr;
    std::array<QLabel*, 4> summary_{};
    QLabel* status_ = nullptr;
    bool report_shown_ = false;
    bool hplus_with_ = true;  ///< the H+ mode ("avec H+" at start-up)
};

/// The compute controls of a main window (null before install_compute_commands).
ComputeControls* find_compute_controls(MainWindow& w);

}  // namespace hydrales::gui
