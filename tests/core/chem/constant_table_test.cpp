/*
 * Checks the table of equilibrium constants: its header and built-in rows, how a row picks one of
 * three temperature forms (a fixed log K at 25 °C, van 't Hoff from dH, or the analytical A…E
 * expression) from which cells are filled, lookups by name, the silica rows, the all-rows
 * evaluation that writes log K(T) and K(T), and the decimal separator. Expected values come from
 * the two local helpers, which restate each formula with the row's coefficients written out, so a
 * case does not depend on the code it checks. Only the decimal-comma test changes global state,
 * and it puts the separator back at its end.
 */
#include "core/chem/constant_table.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/table/cells.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

using test::near_rel;

// The built-in table without a database: three carbonate rows and five minerals.
ConstantTable builtin_table() {
    ConstantTable t;
    t.add_builtin_mineral_rows();
    return t;
}

TEST(ConstantTable, HeaderAndBuiltinRowsWithoutDatabase) {
    const ConstantTable t = builtin_table();
    // Nine rows: the header row plus the eight constants listed in names.
    EXPECT_EQ(t.row_count(), 9);
    EXPECT_EQ(t.column_index("cste"), 3);
    EXPECT_EQ(t.column_index("dH[kcal/Mol]"), 7);
    EXPECT_EQ(t.column_index("minéral_ions"), 1);
    const char* names[] = {"K0", "K1", "K2", "Kc", "Kr", "Kd", "Kg", "Ka"};
    // Each constant row is numbered by its own index, and its log K(T) cell holds "x" until an
    // evaluation writes a value there.
    for (int r = 1; r <= 8; ++r) {
        EXPECT_EQ(t.cell(r, ConstantTable::kConstant), names[r - 1]);
        EXPECT_EQ(t.cell(r, ConstantTable::kNumber), std::to_string(r));
        EXPECT_EQ(t.cell(r, ConstantTable::kLogKT), "x");
    }
    // Log(K(25)) of the carbonate rows is recomputed from their analytical expressions.
    EXPECT_EQ(t.cell(1, ConstantTable::kLogK25), "-1.47");
    EXPECT_EQ(t.cell(2, ConstantTable::kLogK25), "-6.35");
    EXPECT_EQ(t.cell(3, ConstantTable::kLogK25), "-10.33");
}

// Independent evaluation of the rules with the row's numbers written out.
double analytical(double a, double b, double c, double d, double e, double t) {
    // log K = A + B·T + C/T + D·log10(T) + E/T², with T in kelvin.
    return a + b * t + c / t + d * std::log10(t) + e / (t * t);
}
double vant_hoff(double log_k25, double dh_kcal, double t) {
    // dH in kcal/mol becomes joules through 4180, is divided by the gas constant 8.3143 and by ln
    // 10 to give a base-10 log. At T = 298.15 the bracket is zero, so the result is log K25
    // itself.
    return log_k25 - (1 / t - 1 / 298.15) * dh_kcal * 4180.0 / 8.3143 / std::log(10.0);
}

TEST(ConstantTable, BuiltinConstantsFollowTheirTemperatureEquations) {
    const ConstantTable t = builtin_table();
    struct Case {
        const char* name;
        double t_celsius;
        double expected;
    };
    const Case cases[] = {
        {"K0", 25, analytical(108.3865, 0.01985076, -6919.53, -40.45154, 669365.0, 298.15)},
        {"K1", 25, analytical(-356.3094, -0.06091960, 21834.37, 126.8339, -1684915.0, 298.15)},
        {"K2", 10, analytical(-107.8871, -0.03252849, 5151.79, 38.92561, -563713.9, 283.15)},
        {"Kc", 10, analytical(-171.9065, -0.077993, 2839.319, 71.595, 0, 283.15)},
        {"Kr", 40, analytical(-171.9773, -0.077993, 2903.293, 71.595, 0, 313.15)},
        {"Kd", 25, -16.54},
        {"Kd", 10, vant_hoff(-16.54, -11.09, 283.15)},
        {"Kg", 10, analytical(68.2401, 0, -3221.51, -25.0627, 0, 283.15)},
        {"Ka", 60, analytical(197.52, 0, -8669.8, -69.835, 0, 333.15)},
        {"Absent", 25, 0.0},
        {"k0", 25, 0.0},  // names are case-sensitive
    };
    for (const Case& c : cases) {
        // The relative tolerance of 1e-12 only allows rounding differences, so the table must use
        // exactly these formulas. Unknown names and names in the wrong case give 0.0.
        EXPECT_TRUE(near_rel(t.log_k(c.name, c.t_celsius), c.expected, 1e-12))
            << c.name << " at " << c.t_celsius;
    }
    EXPECT_NEAR(t.log_k("K0", 25), -1.47, 0.01);
    EXPECT_NEAR(t.log_k("K1", 25), -6.35, 0.01);
    EXPECT_NEAR(t.log_k("K2", 25), -10.33, 0.01);
    EXPECT_DOUBLE_EQ(t.log_k("Kd", 25), -16.54);
    // find_log_k reports an unknown name as an empty optional, where log_k gives 0.0. Ki13 only
    // exists after add_missing_silica_rows.
    EXPECT_FALSE(t.find_log_k("Ki13", 298.15).has_value());
}

TEST(ConstantTable, TemperatureAtOrBelowAbsoluteZeroCountsAs25Celsius) {
    const ConstantTable t = builtin_table();
    // -273.15 °C is 0 K. That, anything colder and NaN all give the 25 °C value.
    EXPECT_DOUBLE_EQ(t.log_k("Kd", -273.15), -16.54);
    EXPECT_DOUBLE_EQ(t.log_k("K1", -400), t.log_k("K1", 25));
    EXPECT_DOUBLE_EQ(t.log_k("K1", std::nan("")), t.log_k("K1", 25));
}

TEST(ConstantTable, RulesChooseTheFormFromTheFilledCells) {
    ConstantTable t;
    struct Case {
        const char* log_k25;
        const char* dh;
        const char* a;
        const char* b;
        ConstantTable::Form form;
        double at_10c;
    };
    const double vh = vant_hoff(-2.0, 3.0, 283.15);
    // Cells holding only spaces count as empty. The form depends on whether log K25, dH and A are
    // filled. With log K25 and dH both empty the analytical form is used, and it gives 0 when
    // every coefficient is zero or blank.
    const Case cases[] = {
        // A empty, dH filled: van 't Hoff.
        {"-2", "3", "", "", ConstantTable::Form::VantHoff, vh},
        {"-2", "3", "  ", "", ConstantTable::Form::VantHoff, vh},
        // dH empty: the constant log K25, even with A filled.
        {"-2", "", "5", "1", ConstantTable::Form::Constant, -2.0},
        {"-2", " ", "", "", ConstantTable::Form::Constant, -2.0},
        // Both filled: the analytical expression.
        {"-2", "3", "5", "0.01", ConstantTable::Form::Analytical, 5 + 0.01 * 283.15},
        // A = 0 but another coefficient set: still evaluated.
        {"", "", "0", "0.01", ConstantTable::Form::Analytical, 0.01 * 283.15},
        // Everything zero or empty: 0.
        {"", "", "0", "", ConstantTable::Form::Analytical, 0.0},
        {"", "", "", "", ConstantTable::Form::Analytical, 0.0},
    };
    for (const Case& c : cases) {
        // append_row returns the new row's index, so each case writes to a row of its own.
        const int r = t.append_row();
        t.set_cell(r, ConstantTable::kLogK25, c.log_k25);
        t.set_cell(r, ConstantTable::kDeltaH, c.dh);
        t.set_cell(r, ConstantTable::kA, c.a);
        t.set_cell(r, ConstantTable::kB, c.b);
        EXPECT_EQ(t.form(r), c.form) << "row " << r;
        EXPECT_TRUE(near_rel(t.calcul_log_K(r, 283.15), c.at_10c, 1e-12)) << "row " << r;
    }
    // Row indices outside the table, whether negative or equal to row_count, give 0.0 instead of
    // failing.
    EXPECT_EQ(t.calcul_log_K(-1, 298.15), 0.0);
    EXPECT_EQ(t.calcul_log_K(t.row_count(), 298.15), 0.0);
}

TEST(ConstantTable, FirstRowOfANameWins) {
    ConstantTable t;
    for (const char* k : {"-3", "-7"}) {
        const int r = t.append_row();
        t.set_cell(r, ConstantTable::kConstant, "Kx");
        t.set_cell(r, ConstantTable::kLogK25, k);
    }
    // Both rows are named Kx and have no dH, so the first row's constant -3 is returned at any
    // temperature.
    EXPECT_EQ(t.log_k("Kx", 10), -3.0);
}

TEST(ConstantTable, SilicaRowsAreAddedOnlyWhenMissing) {
    ConstantTable t = builtin_table();
    // The return value counts the rows added: Ki13 and Ki14 the first time, none the second, so
    // calling it again never duplicates them.
    EXPECT_EQ(t.add_missing_silica_rows(), 2);
    EXPECT_EQ(t.row_count(), 11);
    EXPECT_EQ(t.add_missing_silica_rows(), 0);
    // At 25 °C the analytical fits give the database's log K to two decimals.
    EXPECT_NEAR(t.log_k("Ki13", 25), -9.83, 0.01);
    EXPECT_NEAR(t.log_k("Ki14", 25), -23.0, 0.02);
    EXPECT_TRUE(near_rel(t.log_k("Ki13", 10),
                         analytical(-302.3724, -0.050698, 15669.69, 108.18466, -1119669, 283.15),
                         1e-12));
}

TEST(ConstantTable, AllRowsEvaluationWritesLogKAndK) {
    ConstantTable t = builtin_table();
    // The result lists the rows whose log K had to be clamped. None of the built-in rows needs it.
    EXPECT_TRUE(t.calcul_tous_les_KT(25).empty());
    EXPECT_EQ(t.cell(6, ConstantTable::kLogKT), "-16.54");
    EXPECT_EQ(t.cell(6, ConstantTable::kKT), "0");  // 2.9e-17 has no digit in ten decimals
    // log K(T) is written with 4 decimals and K(T) = 10^logK with 10 decimals.
    EXPECT_EQ(t.cell(1, ConstantTable::kLogKT), format_decimals(t.log_k("K0", 25), 4));
    EXPECT_EQ(t.cell(1, ConstantTable::kKT),
              format_decimals(std::pow(10.0, t.log_k("K0", 25)), 10));
    // format_decimals drops trailing zeros, and a value that rounds to zero loses its minus sign.
    EXPECT_EQ(format_decimals(0.0339, 10), "0.0339");
    EXPECT_EQ(format_decimals(2.0, 4), "2");
    EXPECT_EQ(format_decimals(-0.00001, 4), "0");
}

TEST(ConstantTable, LogKBeyond4000IsReportedAndWrittenAsPlus4000) {
    ConstantTable t;
    for (const char* k : {"5000", "-5000", "12"}) {
        const int r = t.append_row();
        t.set_cell(r, ConstantTable::kLogK25, k);
    }
    const std::vector<int> clamped = t.calcul_tous_les_KT(25);
    // The appended rows land at 4, 5 and 6. Both ±5000 are reported, and even -5000 is written as
    // +4000.
    EXPECT_EQ(clamped, (std::vector<int>{4, 5}));
    EXPECT_EQ(t.cell(4, ConstantTable::kLogKT), "4000");
    EXPECT_EQ(t.cell(5, ConstantTable::kLogKT), "4000");
    EXPECT_EQ(t.cell(5, ConstantTable::kKT), "1E+4000");
    // A K(T) within range is written in full, without an exponent: 10^12 here.
    EXPECT_EQ(t.cell(6, ConstantTable::kKT), "1000000000000");
}

TEST(ConstantTable, DecimalCommaIsWrittenAndRead) {
    // The separator is global. The EXPECTs below are non-fatal, so the reset at the end still runs
    // if one of them fails.
    set_decimal_separator(',');
    ConstantTable t = builtin_table();
    EXPECT_EQ(t.cell(2, ConstantTable::kLogK25), "-6,35");
    t.calcul_tous_les_KT(25);
    EXPECT_EQ(t.cell(6, ConstantTable::kLogKT), "-16,54");
    t.set_cell(6, ConstantTable::kLogK25, "-16,5");
    EXPECT_DOUBLE_EQ(t.log_k("Kd", 25), -16.5);
    set_decimal_separator('.');
}

}  // namespace
}  // namespace hydrales
