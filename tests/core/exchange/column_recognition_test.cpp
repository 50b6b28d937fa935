/*
 * Checks how spreadsheet headers are matched to the table's standard column names, and how
 * imported values are cleaned before they enter the table. recognise_header gets a
 * RecognitionContext that gives it inputs, namely a synonym list and whether the header row
 * already has a Libellé column. It also writes outputs back into that context, such as the
 * conductivity factor. header_synonym and header_key fold a header into a comparable form.
 * normalise_value, align_value and to_mg_per_litre produce number strings in the current decimal
 * separator, and the search functions find the name and place headers in a sheet by position.
 */
#include "core/exchange/column_recognition.h"

#include <gtest/gtest.h>

#include "core/table/cells.h"
#include "core/text/encoding.h"
#include "support/test_support.h"

namespace hydrales {
namespace {

// One row of the recognition table: the raw header as found in a sheet, the standard column name
// it is tried against, and whether that match must succeed.
struct HeaderCase {
    const char* cell;
    const char* target;
    bool expected;
};

TEST(HeaderRecognition, RecognisesLaboratorySpellingsOfStandardColumns) {
    // The false cases show that a standard symbol must match as a whole token, not as a prefix:
    // CATIONS and Cat. totaux begin with Ca, Na2O with Na, KMnO4 with K, and Libellé, Lieu and
    // Lithium with Li, yet none is accepted, and an empty or all-blank cell never matches.
    const HeaderCase cases[] = {
        // Ion names, charges and units in brackets.
        {"Calcium (mg/L)", "Ca", true},
        {"Ca++", "Ca", true},
        {"Ca2+", "Ca", true},
        {"Ca", "Ca", true},
        {"CATIONS", "Ca", false},
        {"Cat. totaux", "Ca", false},
        {"SILICA", "Ca", false},
        {"Bicarbonates", "HCO3", true},
        {"CO3H-", "HCO3", true},
        {"CO3H", "CO3", false},
        {"CO3 (mg/L)", "CO3", true},
        {"S04", "SO4", true},
        {"NA+", "Na", true},
        {"Na2O", "Na", false},
        {"K+", "K", true},
        {"KMnO4", "K", false},
        {"Li+", "Li+", true},
        {"LI", "Li+", true},
        {"HS- (mg/L)", "HS-", true},
        {"HSO4", "HS-", false},
        {"Libellé", "Li+", false},
        {"Lieu", "Li+", false},
        {"Lithium", "Li+", false},
        {"S2-", "S2-", true},
        {"NO3-", "NO3", true},
        {"NO3", "NO2", false},
        {"Nitrites", "NO2", true},
        {"TAC (°f)", "TAC", true},
        {"T° eau", "T°C", true},
        {"DEBIT (L/s)", "Débit", true},
        // French long names and usual words.
        {"Chlorures", "Cl", true},
        {"Magnésium", "Mg", true},
        {"MAGNESIUM", "Mg", true},
        {"Manganèse", "Mn", true},
        {"Potentiel en Hydrogène (pH)", "pH", true},
        {"PH", "pH", true},
        {"Hydrogénocarbonates", "HCO3", true},
        {"Orthophosphates", "PO4", true},
        {"Sulfates", "SO4", true},
        {"Nitrates", "NO3", true},
        {"Silice", "SiO2", true},
        {"Potassium", "K", true},
        {"Sodium", "Na", true},
        {"Fluor", "F", true},
        {"Fer", "Fer", true},
        {"Potentiel redox", "eH", true},
        {"Débit", "Débit", true},
        {"Groupes", "Groupe", true},
        {"Date de prélèvement", "Date", true},
        {"Libellé station", "Libellé", true},
        {"Conductivité à 25°C", "c25°C", true},
        {"", "Ca", false},
        {"   ", "Na", false},
    };
    for (const auto& c : cases) {
        // A new context for each case, so a factor or flag left by one header cannot change the
        // result of the next.
        RecognitionContext ctx;
        EXPECT_EQ(recognise_header(c.cell, c.target, ctx), c.expected)
            << "<" << c.cell << "> as " << c.target;
    }
}

// Recognising a conductivity header also reads its unit: µS/cm and a bare C25°C leave the factor
// at 1, while mS/cm, in any case and inside parentheses or square brackets, sets it to 1000.
TEST(HeaderRecognition, ConductivityUnitSetsTheFactorFromTheWholeHeader) {
    const struct {
        const char* cell;
        double factor;
    } cases[] = {
        {"COND (µS/cm)", 1},    {"Conductivité (µS/cm)", 1},
        {"COND MS/CM", 1000},   {"Conductivité (mS/cm)", 1000},
        {"C.E. [mS/cm]", 1000}, {"C25°C", 1},
    };
    for (const auto& c : cases) {
        RecognitionContext ctx;
        // The match must still succeed before the factor means anything, so both are checked for
        // every spelling.
        EXPECT_TRUE(recognise_header(c.cell, "c25°C", ctx)) << c.cell;
        EXPECT_EQ(ctx.conductivity_factor, c.factor) << c.cell;
    }
}

// SampleSiteName stands for the Libellé column only while header_row_has_libell is false; once the
// row is known to carry a Libellé header, the same cell is refused.
TEST(HeaderRecognition, SampleSiteNameIsTheLabelOnlyWithoutALibellHeader) {
    RecognitionContext ctx;
    EXPECT_TRUE(recognise_header("SampleSiteName", "Libellé", ctx));
    ctx.header_row_has_libell = true;
    EXPECT_FALSE(recognise_header("SampleSiteName", "Libellé", ctx));
}

TEST(HeaderRecognition, UserSynonymFileAddsHeaders) {
    // Each line gives a standard name and then its synonyms, separated by commas; the doubled
    // comma and the blanks around Calc. dissous do not stop it from matching the lower-case
    // spelling.
    const HeaderSynonyms syn = HeaderSynonyms::from_lines({
        "' synonyms of the laboratory",
        "",
        "Ca,, Calc. dissous ,CALCIUM TOTAL",
        "Na, sod",
    });
    RecognitionContext ctx;
    // The context receives the address of syn, so syn must stay alive for every recognise_header
    // call made with ctx.
    ctx.synonyms = &syn;
    EXPECT_TRUE(recognise_header("calc. dissous", "Ca", ctx));
    EXPECT_TRUE(recognise_header("Sod", "Na", ctx));
    // A synonym belongs only to its own standard name: sod matches Na but not Ca.
    EXPECT_FALSE(recognise_header("Sod", "Ca", ctx));
    // header_synonym gives the standard name for a known synonym, also when a bracketed unit
    // follows it as in SOD (MG/L), and returns the header unchanged when nothing matches.
    EXPECT_EQ(header_synonym("CALCIUM TOTAL", syn), "Ca");
    EXPECT_EQ(header_synonym("SOD (MG/L)", syn), "Na");
    EXPECT_EQ(header_synonym("UNKNOWN", syn), "UNKNOWN");

    test::TempDir dir;
    // The file on disk is written in Windows-1252 with a CRLF line end, so load must decode it
    // before Débit can compare equal; a missing file yields an empty list instead of an error.
    test::write_bytes(dir / kSynonymFile, utf8_to_cp1252("Débit,Q (l/s),flux\r\n"));
    const HeaderSynonyms from_file = HeaderSynonyms::load(dir / kSynonymFile);
    EXPECT_EQ(from_file.standard_for("FLUX"), "Débit");
    EXPECT_TRUE(HeaderSynonyms::load(dir / "missing.txt").standard_for("FLUX").empty());
}

// Keys compare equal only for the same column: case and a trailing unit are dropped and long names
// fold to the symbol, but charges and Roman oxidation states are kept, so Fe(II) differs from
// Fe(III) and neither equals Fer, and STATION does not collapse to n.
TEST(HeaderKey, ComparesWholeFieldsAndKeepsOxidationStates) {
    // An empty synonym list, so only the built-in spellings take part.
    const HeaderSynonyms none;
    const struct {
        const char* header;
        const char* name;
        bool same;
    } cases[] = {
        {"Li+", "Li+", true},
        {"HS-", "HS-", true},
        {"S2-", "S2-", true},
        {"Fe(II)", "Fe(II)", true},
        {"Fe(III) (mg/L)", "Fe(III)", true},
        {"Fe(II)", "Fe(III)", false},
        {"Fer", "Fe(II)", false},
        {"FER", "Fer", true},
        {"Calcium (mg/L)", "Ca", true},
        {"SILICA", "Ca", false},
        {"STATION", "n", false},
        {"n", "n", true},
        {"Magnesium", "Mg", true},
        {"Hydrogénocarbonates", "HCO3", true},
        {"densité", "densité", true},
        {"T°C", "T°C", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(header_key(c.header, none) == header_key(c.name, none), c.same)
            << c.header << " / " << c.name;
}

// Each test runs once with '.' and once with ',' as the decimal separator; TearDown puts '.' back
// because the setting outlives the test and would otherwise change later ones.
class DecimalSeparator : public ::testing::TestWithParam<char> {
  protected:
    void SetUp() override { set_decimal_separator(GetParam()); }
    void TearDown() override { set_decimal_separator('.'); }
    // Rewrites every '.' in an expected string to the current separator, so one table of
    // expectations serves both runs: under ',' the expected "1234.5" becomes "1234,5".
    std::string d(std::string s) const {
        for (char& c : s)
            if (c == '.') c = GetParam();
        return s;
    }
};

TEST_P(DecimalSeparator, NormaliseValueDropsThousandsSeparatorsAndWords) {
    // With both marks present, the last one is the decimal point and the other groups thousands
    // ("1.234,5" and "1,234.5" both give 1234.5). A repeated mark only groups ("1,234,567"), and a
    // single comma is decimal ("12,5"). Below-limit values, words, and empty or dash cells become
    // one space.
    const struct {
        const char* cell;
        const char* expected;  // '.' stands for D
    } cases[] = {
        {"1.234,5", "1234.5"},
        {"1,234.5", "1234.5"},
        {"1,234,567", "1234567"},
        {"1.234.567", "1234567"},
        {"12,5", "12.5"},
        {"12.5", "12.5"},
        {"7", "7"},
        {" 42 ", "42"},
        {"-7.2", "-7.2"},
        {"<0.5", " "},
        {"< 2", " "},
        {"n.d.", " "},
        {"", " "},
        {"-", " "},
        {"???", " "},
    };
    for (const auto& c : cases) EXPECT_EQ(normalise_value(c.cell), d(c.expected)) << c.cell;
}

TEST_P(DecimalSeparator, AlignValuePadsTheIntegerPart) {
    // The cases fit two spaces for each digit the integer part lacks of the given count: "12.5"
    // with 4 lacks two and gains four spaces, "7" lacks three and gains six, while longer integer
    // parts and text that is not a number come back unchanged.
    EXPECT_EQ(align_value(d("12.5"), 4), d("    12.5"));
    EXPECT_EQ(align_value("7", 4), "      7");
    EXPECT_EQ(align_value(d("1234.5"), 4), d("1234.5"));
    EXPECT_EQ(align_value(d("12.5"), 2), d("12.5"));
    EXPECT_EQ(align_value("abcdef", 4), "abcdef");
}

TEST_P(DecimalSeparator, ToMgPerLitreUsesMolarMassAndCharge) {
    // meq/L is divided by the ion's charge and multiplied by its molar mass, and mmol/L uses the
    // molar mass alone: 2 meq/L of Ca gives 2 / 2 × 40.08 = 40.08 mg/L, 1 meq/L of PO4 gives 94.97
    // / 3, and Fe(III) takes its charge 3 from the Roman numeral.
    const struct {
        const char* value;
        const char* header;
        ImportUnit unit;
        double mg_per_litre;
    } cases[] = {
        {"2", "Ca", ImportUnit::MeqPerLitre, 2.0 / 2 * 40.08},
        {"1", "SO4", ImportUnit::MmolPerLitre, 96.0576},
        {"3", "Cl", ImportUnit::MeqPerLitre, 3 * 35.453},
        {"1", "PO4", ImportUnit::MeqPerLitre, 94.97136 / 3},
        {"1", "SiO2", ImportUnit::MeqPerLitre, 60.0843},
        {"0.5", "Fe(III)", ImportUnit::MeqPerLitre, 0.5 / 3 * 55.847},
    };
    // Results are read back as numbers and compared within a relative 1e-3, because the returned
    // string is written with the current separator.
    for (const auto& c : cases)
        EXPECT_TRUE(test::near_rel(cell_number(to_mg_per_litre(d(c.value), c.header, c.unit)),
                                   c.mg_per_litre, 1e-3))
            << c.header;
    // A zero value gives an empty cell, a value already in mg/L is returned as given, and TOC and
    // pH come back unchanged whatever unit is named.
    EXPECT_EQ(to_mg_per_litre("0", "Na", ImportUnit::MeqPerLitre), "");
    EXPECT_EQ(to_mg_per_litre(d("2.5"), "Ca", ImportUnit::MgPerLitre), d("2.5"));
    EXPECT_EQ(to_mg_per_litre("2", "TOC", ImportUnit::MmolPerLitre), "2");
    EXPECT_EQ(to_mg_per_litre("2", "pH", ImportUnit::MeqPerLitre), "2");
}

INSTANTIATE_TEST_SUITE_P(PointAndComma, DecimalSeparator, ::testing::Values('.', ','));

TEST(RepairUtf8, RestoresAccentsReadAsWindows1252) {
    // The input is built by passing already-encoded accent bytes through cp1252_to_utf8, which
    // mimics text that was read with the wrong encoding. repair_utf8 must restore the accents and
    // leave correct text such as Débit untouched.
    const std::string once = cp1252_to_utf8(
        "Conductivit\xC3\xA9 \xC3\xA0 25\xC2\xB0"
        "C");
    EXPECT_EQ(repair_utf8(once), "Conductivité à 25°C");
    EXPECT_EQ(repair_utf8(cp1252_to_utf8(utf8_to_cp1252(once))), "Conductivité à 25°C");
    EXPECT_EQ(repair_utf8("Débit"), "Débit");
}

// The search scans column by column, top to bottom within each, and reports 1-based positions:
// column 2 is finished before column 3, so Nom at row 3 wins over Sample ID at row 2, and a sheet
// without a name cell gives a position whose found() is false.
TEST(NameHeaderSearch, FindsTheFirstNameCellColumnByColumn) {
    const MemorySheet sheet({
        {"Rapport", "", ""},
        {"", "Ca", "Sample ID"},
        {"Site", "Nom", ""},
    });
    const HeaderPosition p = find_name_header(sheet);
    EXPECT_EQ(p.row, 3);
    EXPECT_EQ(p.column, 2);
    EXPECT_FALSE(
        find_name_header(MemorySheet(std::vector<std::vector<std::string>>{{"Ca", "Mg"}})).found());
    // A place cell may carry its value after a colon in the same cell, as Lieu : Vals does at row
    // 2, column 2.
    const HeaderPosition place = find_place_header(
        MemorySheet(std::vector<std::vector<std::string>>{{"x"}, {"", "Lieu : Vals"}}));
    EXPECT_EQ(place.row, 2);
    EXPECT_EQ(place.column, 2);
}

}  // namespace
}  // namespace hydrales
