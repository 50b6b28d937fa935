// Copying conductivities between the computed, laboratory and field columns.
#include "core/chem/conductivity_copy.h"

#include <gtest/gtest.h>

#include "core/table/analysis_table.h"

namespace hydrales {
namespace {

// Builds three analyses whose cells mix padded numbers, empty text and all-blank text. Row 1 has a
// field value but no lab value, row 2 a lab value only, and row 3 a lab cell of three spaces.
AnalysisTable three_waters() {
    AnalysisTable t;
    t.set_analysis_count(3);
    const int calc = t.find_column("cCALC"), lab = t.find_column("c25Lab"),
              field = t.find_column("c25°C");
    const char* computed[] = {"  512", "   78", " 2430"};
    const char* measured_lab[] = {"", "80", "   "};
    const char* measured_field[] = {"519", "", ""};
    for (int r = 1; r <= 3; ++r) {
        t.set_cell(r, calc, computed[r - 1]);
        t.set_cell(r, lab, measured_lab[r - 1]);
        t.set_cell(r, field, measured_field[r - 1]);
    }
    return t;
}

TEST(ConductivityCopy, FillsOnlyEmptyTargetsUnlessAskedForEveryRow) {
    struct Case {
        ConductivityCopy what;
        bool only_if_empty;
        int copies;
        const char* target;
        const char* expected[3];
    } cases[] = {
        {ConductivityCopy::ComputedToLab, true, 2, "c25Lab", {"  512", "80", " 2430"}},
        {ConductivityCopy::ComputedToLab, false, 3, "c25Lab", {"  512", "   78", " 2430"}},
        {ConductivityCopy::ComputedToField, true, 2, "c25°C", {"519", "   78", " 2430"}},
        {ConductivityCopy::LabToField, true, 2, "c25°C", {"519", "80", "   "}},
        {ConductivityCopy::LabToField, false, 3, "c25°C", {"", "80", "   "}},
    };
    // With only_if_empty, the all-blank lab cell of row 3 counts as empty and is filled, and
    // copies keep the source padding verbatim. An empty source is copied as it stands, so
    // LabToField over every row replaces the 519 of row 1 with "".
    for (const Case& c : cases) {
        AnalysisTable t = three_waters();
        const ConductivityCopyResult r = copy_conductivities(t, c.what, c.only_if_empty);
        EXPECT_EQ(r.copies, c.copies) << static_cast<int>(c.what) << " " << c.only_if_empty;
        // rows counts every analysis, whether or not it received a copy.
        EXPECT_EQ(r.rows, 3);
        const int col = t.find_column(c.target);
        for (int row = 1; row <= 3; ++row)
            EXPECT_EQ(t.cell(row, col), c.expected[row - 1])
                << static_cast<int>(c.what) << " " << c.only_if_empty << " row " << row;
    }
}

// Only cCALC exists, so the lab target is absent. Nothing is copied, missing names the absent
// column, and the cCALC cell keeps its text.
TEST(ConductivityCopy, AMissingColumnCopiesNothingAndSaysWhich) {
    AnalysisTable t;
    t.assign_rows({{"n", "Nom", "cCALC"}, {"1", "A", "  512"}}, 3);
    const ConductivityCopyResult r = copy_conductivities(t, ConductivityCopy::ComputedToLab, false);
    EXPECT_EQ(r.copies, 0);
    EXPECT_EQ(r.missing, "c25Lab");
    EXPECT_EQ(t.cell(1, 2), "  512");
}

}  // namespace
}  // namespace hydrales
