/*
 * Tests how ConstantTable is filled: from a PHREEQC-style database in tab or space layout, from a
 * saved comma copy that wins over it, or from built-in rows when files are missing, unreadable or
 * lack entries. Each load returns a ConstantLoadReport whose source, row span and messages are
 * checked. Every load path must still resolve all names in required_constant_names. Computed log K
 * values are compared with PHREEQC's own results from a tab-separated fixture, and the comma
 * writer and reader are checked as a round trip.
 */
#include "core/chem/constant_database.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "core/table/cells.h"
#include "core/text/files.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

namespace fs = std::filesystem;
using Col = ConstantTable::Column;
using Source = ConstantLoadReport::Source;

fs::path shipped_database() {
    return std::filesystem::path(HYDRALES_SOURCE_DIR) / "resources" / "wateq4f.dat";
}

fs::path fixture(const std::string& name) {
    return test::data_dir() / "constants" / name;
}

// Scans from row 1 because row 0 holds the header. Returns the first row with that name, or -1, so
// callers can assert that the row exists.
int row_named(const ConstantTable& t, const std::string& mineral) {
    for (int r = 1; r < t.row_count(); ++r)
        if (t.cell(r, Col::kName) == mineral) return r;
    return -1;
}

bool mentions(const ConstantLoadReport& report, const std::string& part) {
    for (const auto& m : report.messages)
        if (m.find(part) != std::string::npos) return true;
    return false;
}

std::string all_messages(const ConstantLoadReport& report) {
    std::string s;
    for (const auto& m : report.messages) s += m + "\n";
    return s;
}

// Every name the hydrochemistry looks up resolves to a row.
void expect_required_names(const ConstantTable& t) {
    for (const std::string& name : required_constant_names())
        EXPECT_TRUE(t.has_constant(name)) << name;
}

// The log K PHREEQC itself computes from the same database (phreeqc_log_k.pqi, whose header
// gives the command): columns of a tab-separated selected output, one line per temperature.
std::vector<std::map<std::string, double>> phreeqc_log_k() {
    // The first line gives the column names, with leading spaces stripped and all-blank fields
    // dropped. Each later line becomes a map from those names to values, matched by position, with
    // strtod yielding 0 for text it cannot read.
    std::ifstream in(fixture("phreeqc_log_k.tsv"));
    std::string line;
    std::vector<std::string> names;
    std::vector<std::map<std::string, double>> rows;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string f;
        if (names.empty()) {
            while (std::getline(fields, f, '\t'))
                if (f.find_first_not_of(' ') != std::string::npos)
                    names.push_back(f.substr(f.find_first_not_of(' ')));
            continue;
        }
        std::map<std::string, double> row;
        for (std::size_t i = 0; i < names.size() && std::getline(fields, f, '\t'); ++i)
            row[names[i]] = std::strtod(f.c_str(), nullptr);
        rows.push_back(row);
    }
    return rows;
}

TEST(ConstantDatabase, ShippedDatabaseGivesPhreeqcsOwnLogK) {
    ConstantTable t;
    const ConstantLoadReport report = load_constant_file(t, shipped_database());
    EXPECT_TRUE(report.messages.empty()) << all_messages(report);
    EXPECT_EQ(report.source, Source::Database);
    EXPECT_EQ(report.source_label(), "de wateq4f.dat");
    EXPECT_GT(report.last_species_row, 100);
    EXPECT_GT(t.row_count(), 600);
    expect_required_names(t);

    struct Reaction {
        const char* column;  // in PHREEQC's output
        int row;
        ConstantTable::Form form;
    };
    using F = ConstantTable::Form;
    // Each entry pairs a column of PHREEQC's output with the table row and the expression form the
    // loader is expected to choose for that reaction.
    const Reaction reactions[] = {
        {"Calcite", t.find_row("Kc"), F::Analytical},
        {"Aragonite", t.find_row("Kr"), F::Analytical},
        {"Dolomite", t.find_row("Kd"), F::VantHoff},
        {"Dolomite(d)", row_named(t, "Dolomite(d)"), F::VantHoff},
        {"Gypsum", t.find_row("Kg"), F::Analytical},
        {"Anhydrite", t.find_row("Ka"), F::Analytical},
        {"H3SiO4-", t.find_row("Ki13"), F::Analytical},
        {"H2SiO4-2", t.find_row("Ki14"), F::Analytical},
        {"H2O(g)", row_named(t, "H2O(g)"), F::VantHoff},          // delta_h in kJ
        {"Arsenolite", row_named(t, "Arsenolite"), F::VantHoff},  // kJ, older reaction commented
        {"Magnesite", row_named(t, "Magnesite"), F::VantHoff},
        {"CaHPO4", row_named(t, "CaHPO4"), F::VantHoff},
        {"NH3", row_named(t, "NH3"), F::Analytical},  // three coefficients only
    };
    // Kd must be the plain dolomite row, not Dolomite(d), even though both share one reaction.
    EXPECT_EQ(t.cell(t.find_row("Kd"), Col::kName), "Dolomite");
    const auto expected = phreeqc_log_k();
    // The fixture holds five temperatures, and every reaction is checked at each of them.
    ASSERT_EQ(expected.size(), 5u);
    for (const Reaction& r : reactions) {
        ASSERT_GT(r.row, 0) << r.column;
        EXPECT_EQ(t.form(r.row), r.form) << r.column;
        for (const auto& at : expected) {
            const double t_c = at.at("t_C");
            // The van 't Hoff form uses 4.18 J/cal and R = 8.3143, PHREEQC 4.184 and 8.31446:
            // a few ten-thousandths of log K apart away from 25 °C.
            const double tol = r.form == F::Analytical ? 1e-6 : 2e-3;
            // calcul_log_K takes kelvin, so the Celsius temperature from the fixture is shifted by
            // 273.15.
            EXPECT_NEAR(t.calcul_log_K(r.row, t_c + 273.15), at.at(r.column), tol)
                << r.column << " at " << t_c << " °C";
        }
    }
}

TEST(ConstantDatabase, TabLayoutIsRead) {
    ConstantTable t;
    const ConstantLoadReport report = load_constant_file(t, fixture("tab_layout.dat"));
    EXPECT_TRUE(report.messages.empty()) << all_messages(report);
    // end_file_row is one past the last row read, so rows 4 to 15 come from the file. It equals
    // the row count because nothing follows them.
    EXPECT_EQ(report.first_file_row, 4);
    EXPECT_EQ(report.end_file_row, 16);
    EXPECT_EQ(t.row_count(), 16);  // nothing after EXCHANGE_MASTER_SPECIES, no built-in row
    // Rows up to 8 are solution species; minerals such as Calcite start at row 9.
    EXPECT_EQ(report.last_species_row, 8);
    struct Row {
        int row;
        const char* name;
        const char* reaction;
        const char* cste;
        const char* log_k25;
        const char* dh;
        const char* a;
    };
    const Row rows[] = {
        {4, "H+", "H+ = H+", "KH+", "0.000", "", ""},
        // Named by its reaction, whatever number the comment gives it.
        {5, "H2SiO4-2", "H4SiO4 = H2SiO4-2 + 2 H+", "Ki14", "-23", "17.6", "-294.0184"},
        {6, "H3SiO4-", "H4SiO4 = H3SiO4- + H+", "Ki13", "-9.83", "6.12", "-302.3724"},
        // A wholly commented-out entry is shown as the database writes it.
        {7, "H2CO3", "HCO3- + H+ = H2CO3", "Ki35", "6.351", "-2.247", ""},
        {9, "Calcite", "CaCO3 = Ca+2 + CO3-2", "Kc", "-8.48", "-2.297", "-171.9065"},
        {10, "Dolomite(d)", "CaMg(CO3)2 = Ca+2 + Mg+2 + 2 CO3-2", "Kp11", "-16.54", "-11.09", ""},
        {11, "Dolomite", "CaMg(CO3)2 = Ca+2 + Mg+2 + 2 CO3-2", "Kd", "-17.09", "-9.436", ""},
        {12, "Gypsum", "CaSO4:2H2O = Ca+2 + SO4-2 + 2 H2O", "Kg", "-4.58", "-0.109", "68.2401"},
        {13, "Anhydrite", "CaSO4 = Ca+2 + SO4-2", "Ka", "-4.36", "-1.71", "197.52"},
        {14, "Aragonite", "CaCO3 = Ca+2 + CO3-2", "Kr", "-8.34", "-2.589", "-171.9773"},
        {15, "Quartz", "SiO2 + 2 H2O = H4SiO4", "Kp101", "-3.98", "5.99", "0.41"},
    };
    for (const Row& r : rows) {
        // The number cell of each row holds its own row index, whatever numbering the database
        // comment used.
        EXPECT_EQ(t.cell(r.row, Col::kNumber), std::to_string(r.row));
        EXPECT_EQ(t.cell(r.row, Col::kName), r.name) << r.row;
        EXPECT_EQ(t.cell(r.row, Col::kReaction), r.reaction) << r.row;
        EXPECT_EQ(t.cell(r.row, Col::kConstant), r.cste) << r.row;
        EXPECT_EQ(t.cell(r.row, Col::kLogK25), r.log_k25) << r.row;
        EXPECT_EQ(t.cell(r.row, Col::kDeltaH), r.dh) << r.row;
        EXPECT_EQ(t.cell(r.row, Col::kA), r.a) << r.row;
    }
    // A delta_h without a unit is in kJ/mol.
    EXPECT_NEAR(cell_number(t.cell(8, Col::kDeltaH)), -8.46 / 4.184, 1e-5);
    // Missing coefficients are empty cells; the expression is still evaluated.
    EXPECT_EQ(t.cell(15, Col::kD), "");
    // log_k takes Celsius. At 10 °C, Quartz gives 0.41 - 1309 / 283.15 ≈ -4.21, and its empty
    // coefficient cells add nothing.
    EXPECT_NEAR(t.log_k("Kp101", 10), 0.41 - 1309.0 / 283.15, 1e-12);
    // Ki13 at 25 °C comes from its analytical expression, -9.8314, not from its written log_k of
    // -9.83.
    EXPECT_NEAR(t.log_k("Ki13", 25), -9.8314, 1e-4);
}

TEST(ConstantDatabase, FaultyLinesAreReportedAndReadingGoesOn) {
    ConstantTable t;
    const ConstantLoadReport report =
        load_constant_file(t, fixture("space_layout_with_faults.dat"));
    const std::string file = fixture("space_layout_with_faults.dat").string();
    // Each message names the file and the line, and reading continues past every faulty line.
    EXPECT_TRUE(mentions(report, file + ", line 2: value before any species name"))
        << all_messages(report);
    EXPECT_TRUE(mentions(report, ", line 17: log_k without a number: \"log_k minus-nine\""));
    EXPECT_TRUE(mentions(report, ", line 23: analytical coefficient \"x\" is not a number"));
    EXPECT_TRUE(mentions(report, ", line 41: delta_h unit \"furlongs\" not known"));
    // Entries lost to the faults are reported together in one message, and the lookups still
    // succeed through built-in rows.
    EXPECT_TRUE(mentions(report, "no row for Kr, Kd, Kg, Ka, Ki14"));
    // The built-in carbonate rows were not touched by the stray line before the first name.
    EXPECT_EQ(t.cell(3, Col::kConstant), "K2");
    EXPECT_EQ(t.cell(3, Col::kReaction), "HCO3- + H2O <=> H3O+  +  CO3--");
    // The entries around the faulty lines are all there; a trailing "#  " remark is no
    // commented-out line.
    EXPECT_EQ(t.cell(t.find_row("Ki62"), Col::kLogK25), "0.14");
    EXPECT_EQ(t.cell(t.find_row("Ki61"), Col::kDeltaH), "13.2");
    EXPECT_EQ(t.cell(t.find_row("Ki61"), Col::kLogK25), "");
    // Calcite, read between the faulty lines, still evaluates correctly.
    EXPECT_NEAR(t.log_k("Kc", 25), -8.4798, 1e-4);
    // A commented-out expression under a written-out entry is not used.
    const int boron = t.find_row("Ki25");
    EXPECT_EQ(t.form(boron), ConstantTable::Form::VantHoff);
    EXPECT_EQ(t.cell(boron, Col::kA), "");
    // Enthalpies in kJ are converted to the kcal of the grid.
    EXPECT_NEAR(cell_number(t.cell(row_named(t, "H2O(g)"), Col::kDeltaH)), -44.03 / 4.184, 1e-6);
    // The value -16.54 is the built-in dolomite figure, the same one the built-in table holds in
    // row 6.
    EXPECT_NEAR(t.log_k("Kd", 25), -16.54, 1e-12);  // built-in dolomite
    expect_required_names(t);
}

TEST(ConstantDatabase, CutShortDatabaseKeepsWhatWasReadAndUsesBuiltInRows) {
    test::TempDir dir;
    const auto lines = read_cp1252_lines(shipped_database());
    std::string text;
    for (const auto& l : lines) {
        text += l + "\n";
        // The line is appended before the break, so the file ends with the Dolomite(d) header and
        // nothing after it.
        if (l == "Dolomite(d) 11") break;
    }
    test::write_bytes(dir / "wateq4f.dat", text);
    ConstantTable t;
    const ConstantLoadReport report = load_constant_table(t, dir.path());
    EXPECT_EQ(report.source, Source::Database);
    EXPECT_TRUE(mentions(report, "ends before EXCHANGE_MASTER_SPECIES")) << all_messages(report);
    // Rows read before the cut come from the file. Kc and the other minerals past it fall back to
    // built-in rows, which from_file tells apart.
    EXPECT_TRUE(mentions(report, "no row for Kc, Kr, Kd, Kg, Ka"));
    EXPECT_EQ(t.cell(t.find_row("Ki13"), Col::kName), "H3SiO4-");
    EXPECT_TRUE(report.from_file(t.find_row("Ki13")));
    EXPECT_FALSE(report.from_file(t.find_row("Kc")));
    EXPECT_DOUBLE_EQ(t.log_k("Kd", 25), -16.54);
    expect_required_names(t);
}

TEST(ConstantDatabase, MissingOrUnreadableFileGivesAMessageAndTheBuiltInRows) {
    test::TempDir dir;
    test::write_bytes(dir / "not_a_database.dat", "just some text\nwithout any block\n");
    fs::create_directories(dir / "a_folder.dat");
    struct Case {
        fs::path file;
        const char* message;
    };
    // A missing path, a folder in place of a file and a text without a SOLUTION_SPECIES block each
    // give their own message, and each leaves the 11-row built-in table.
    const Case cases[] = {
        {dir / "absent.dat", "file not found"},
        {dir / "a_folder.dat", "is a folder"},
        {dir / "not_a_database.dat", "no SOLUTION_SPECIES block"},
    };
    for (const Case& c : cases) {
        ConstantTable t;
        const ConstantLoadReport report = load_constant_file(t, c.file);
        EXPECT_TRUE(mentions(report, c.message)) << c.file << "\n" << all_messages(report);
        EXPECT_EQ(t.row_count(), 11) << c.file;
        expect_required_names(t);
        EXPECT_EQ(t.cell(8, Col::kConstant), "Ka");
        // K(T) is already evaluated at 25 °C, even without any database.
        EXPECT_EQ(t.cell(4, Col::kLogKT), "-8.4798");  // evaluated at 25 °C
    }
}

TEST(ConstantDatabase, ProgramFolderWithoutFilesGivesTheBuiltInTable) {
    test::TempDir dir;
    ConstantTable t;
    const ConstantLoadReport report = load_constant_table(t, dir.path());
    // With neither file in the folder the source is BuiltIn, and its label is empty.
    EXPECT_EQ(report.source, Source::BuiltIn);
    EXPECT_EQ(report.source_label(), "");
    EXPECT_TRUE(mentions(report, "wateq4f.dat: file not found"));
    // Rows 1-8 of the program, then the two silicic-acid constants.
    EXPECT_EQ(t.row_count(), 11);
    EXPECT_EQ(t.cell(9, Col::kConstant), "Ki13");
    EXPECT_EQ(t.cell(10, Col::kConstant), "Ki14");
    EXPECT_EQ(t.cell(6, Col::kLogKT), "-16.54");
}

TEST(ConstantDatabase, CommaLinesQuoteWhatNeedsIt) {
    struct Case {
        std::vector<std::string> cells;
        std::string line;
    };
    const Case cases[] = {
        {{"1", "Carbone", "H2O + CO2  <=> H2CO3", "", "K0"},
         "1,Carbone,\"H2O + CO2  <=> H2CO3\",,K0"},
        {{"a,b", "say \"hi\"", "tab\there"}, "\"a,b\",\"say \"\"hi\"\"\",\"tab\there\""},
        {{"", ""}, ","},
        {{"x"}, "x"},
    };
    // Each case is a round trip: the line written from the cells parses back into the same cells,
    // without messages.
    for (const Case& c : cases) {
        EXPECT_EQ(comma_line(c.cells), c.line);
        std::vector<std::string> messages;
        const auto rows = parse_comma_text(c.line, &messages);
        ASSERT_EQ(rows.size(), 1u) << c.line;
        EXPECT_EQ(rows[0], c.cells) << c.line;
        EXPECT_TRUE(messages.empty());
    }
    // Spaces around items are ignored, empty items kept, a quoted cell may span lines.
    std::vector<std::string> messages;
    const auto rows = parse_comma_text(" a , \"b c\" ,,\r\n\"two\r\nlines\",z\n\"open", &messages);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"a", "b c", "", ""}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"two\r\nlines", "z"}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"open"}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("line 4: a quoted cell is not closed"), std::string::npos);
}

TEST(ConstantDatabase, SavedCopyReadsBackTheSameGridAndTakesPrecedence) {
    test::TempDir dir;
    test::write_bytes(dir / "wateq4f.dat", test::read_bytes(fixture("tab_layout.dat")));
    ConstantTable t;
    ASSERT_EQ(load_constant_table(t, dir.path()).source, Source::Database);
    // Edits of the kind a user makes in the grid.
    t.set_cell(4, Col::kName, "H+, proton");
    t.set_cell(4, Col::kReaction, "say \"H+\" = H+");
    t.set_cell(5, Col::kName, " lead and trail ");
    t.set_cell(6, Col::kName, "équilibre à 25 °C");
    t.set_cell(7, Col::kReaction, "");
    const int added = t.append_row();
    t.set_cell(added, Col::kConstant, "Kuser");
    t.set_cell(added, Col::kLogK25, "-1,5");
    // K(T) is recomputed at 25 °C before saving, so row 1's saved line carries computed values
    // alongside the coefficients.
    t.calcul_tous_les_KT(25.0);
    EXPECT_TRUE(save_wateq4f_comma(t, dir / "wateq4f_comma.dat").empty());

    const std::string bytes = test::read_bytes(dir / "wateq4f_comma.dat");
    // The file starts with the header in Windows-1252 bytes and ends each line with CRLF.
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n") + 2),
              "n\xB0,min\xE9ral_ions,\xE9quilibre,cste,Log(K(T)),Log(K(25)),K(T),dH[kcal/Mol],A,"
              "B,C,D,E\r\n");
    EXPECT_NE(bytes.find("\r\n1,Carbone,\"H2O + CO2  <=> H2CO3\",K0,-1.4679,-1.47,0.0340455307,"
                         "-4.776,108.3865,0.01985076,-6919.53,-40.45154,669365.0\r\n"),
              std::string::npos);

    ConstantTable again;
    const ConstantLoadReport report = load_constant_table(again, dir.path());
    EXPECT_TRUE(report.messages.empty()) << all_messages(report);
    EXPECT_EQ(report.source, Source::SavedCopy);
    EXPECT_EQ(report.source_label(), "de wateq4f_comma.dat");
    // The reloaded grid must equal the edited one row for row, the appended row included.
    EXPECT_EQ(again.rows(), t.rows());
    // "-1,5" reads as -1.5, and with no temperature terms the value still holds at 40 °C.
    EXPECT_DOUBLE_EQ(again.log_k("Kuser", 40), -1.5);
}

TEST(ConstantDatabase, SavedCopyProblemsAreReportedWithoutLosingRows) {
    test::TempDir dir;
    // No header line, a row with too many cells.
    test::write_bytes(dir / "wateq4f_comma.dat",
                      "1,Carbone,x,K0,,,,,1,,,,\r\n2,y,z,Kz,,-3,,,,,,,,extra\r\n");
    ConstantTable t;
    ConstantLoadReport report = load_constant_table(t, dir.path());
    EXPECT_TRUE(mentions(report, "the first line is not the header")) << all_messages(report);
    EXPECT_TRUE(mentions(report, "line 2: 14 cells, only the first 13 are kept"));
    // Even without a header line in the file, row 0 still holds the header and the data start at
    // row 1.
    EXPECT_EQ(t.cell(0, Col::kConstant), "cste");
    EXPECT_EQ(t.cell(1, Col::kConstant), "K0");
    // K0 has only A = 1 set, so its log K is 1 at any temperature. Kz has only log K(25) = -3 and
    // stays there at 10 °C.
    EXPECT_DOUBLE_EQ(t.log_k("K0", 10), 1.0);
    EXPECT_DOUBLE_EQ(t.log_k("Kz", 10), -3.0);
    expect_required_names(t);

    // A saved copy that cannot be read falls back to the database.
    fs::remove(dir / "wateq4f_comma.dat");
    // A folder named like the saved copy makes the copy unreadable. The load then falls back to
    // the database and names the copy in a message.
    fs::create_directories(dir / "wateq4f_comma.dat");
    test::write_bytes(dir / "wateq4f.dat", test::read_bytes(fixture("tab_layout.dat")));
    report = load_constant_table(t, dir.path());
    EXPECT_EQ(report.source, Source::Database);
    EXPECT_TRUE(mentions(report, "wateq4f_comma.dat")) << all_messages(report);
    EXPECT_EQ(t.row_count(), 16);
}

TEST(ConstantDatabase, SavingReportsWhatTheFileCannotHold) {
    test::TempDir dir;
    ConstantTable t;
    // A directory that does not exist throws FileError instead of returning messages.
    EXPECT_THROW(save_wateq4f_comma(t, dir / "no" / "such" / "wateq4f_comma.dat"), FileError);
    t.set_cell(2, Col::kName, "H\u2082CO\u2083");  // subscript digits: not in Windows-1252
    // Text that Windows-1252 cannot hold gives one message naming its row and column, and the save
    // still returns normally.
    const auto messages = save_wateq4f_comma(t, dir / "wateq4f_comma.dat");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("row 2, column 1"), std::string::npos) << messages[0];
}

}  // namespace
}  // namespace hydrales
