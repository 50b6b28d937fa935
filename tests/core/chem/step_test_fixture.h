#pragma once
// A compute pass with the shipped constants, for the tests of the pass steps.
#include <gtest/gtest.h>

#include <string>

#include "chem_test_support.h"
#include "core/app/user_prompt.h"
#include "core/chem/composite_cell.h"
#include "core/chem/compute_pass.h"
#include "core/chem/constant_database.h"
#include "core/chem/constant_table.h"
#include "core/chem/ion_table.h"
#include "core/table/analysis_table.h"
#include "core/table/cells.h"

namespace hydrales::test {

class PassSteps : public ::testing::Test {
  protected:
    void SetUp() override {
        set_user_prompt(&prompt_);
        set_decimal_separator('.');
        load_constant_table(constants_, HYDRALES_SOURCE_DIR "/resources");
        options_.report_bad_ph = false;
    }
    void TearDown() override {
        set_user_prompt(nullptr);
        set_decimal_separator('.');
    }
    ComputeSummary run(AnalysisTable& t) { return recalcule(t, ions_, constants_, options_); }
    /// The number in field n of a cell.
    static double field(const AnalysisTable& t, int row, const std::string& header, int n = 1) {
        return cell_number(cellField(cell_at(t, row, header), n));
    }

    ScriptedPrompt prompt_;
    IonTable ions_;
    ConstantTable constants_;
    ComputeOptions options_;
};

}  // namespace hydrales::test
