/*
 * Checks traite_formule, which turns the text typed into an analysis cell into the text that is
 * stored. Simple arithmetic is evaluated. On an ion column an m or M suffix multiplies the number
 * by the ion's molar mass: "2.5m" under Ca gives 2.5 × 40.08 = 100.2. Any other text is kept as
 * typed. Expressions that look numeric but fail to evaluate are kept as well and reported through
 * the scripted prompt, which the fixture installs for each test.
 */
#include "core/chem/formula.h"

#include <gtest/gtest.h>

#include "core/app/user_prompt.h"
#include "core/chem/ion_table.h"
#include "core/table/cells.h"

namespace hydrales {
namespace {

class TypedValue : public ::testing::Test {
  protected:
    void SetUp() override { set_user_prompt(&prompt_); }
    void TearDown() override {
        // Removing the prompt and restoring '.' keeps one test's global settings out of the next.
        set_user_prompt(nullptr);
        set_decimal_separator('.');
    }
    ScriptedPrompt prompt_;
    IonTable ions_;
};

TEST_F(TypedValue, EvaluatesArithmeticWithPrecedenceSignsAndExponents) {
    struct Case {
        const char* typed;
        const char* header;
        const char* stored;
    };
    const Case cases[] = {
        {"2*3", "Ca", "6"},
        {"8-2+1", "Ca", "7"},
        {"1E-3", "Ca", "0.001"},
        {"-5", "Ca", "-5"},
        {"  12.5 ", "pH", "12.5"},
        {"2+3*4", "Uranium", "14"},
        {"10/4/5", "Uranium", "10/4/5"},  // two "/" is not arithmetic
        {"-2*-3", "Ca", "6"},
        {"1,5*2", "Ca", "3"},
        {"2.5m", "Ca", "100.2"},
        {"1m", "HCO3", "61.0171"},
        {"1M", "HCO3", "61.0171"},
        {"3m", "Uranium", "3m"},  // not an ion: the suffix means nothing
        {"Tm", "Ca", "Tm"},
        {"mm", "Ca", "mm"},
        {"abc", "Ca", "abc"},
        {"<0.5", "Ca", "<0.5"},
        {"12-05-2020", "Date", "12-05-2020"},
        {"-", "Ca", "-"},
        {"", "Ca", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(traite_formule(c.typed, c.header, ions_), c.stored);
    }
    // None of the evaluated or kept-as-text inputs above may produce a message.
    EXPECT_TRUE(prompt_.messages.empty());
}

TEST_F(TypedValue, ReportsAnExpressionThatDoesNotEvaluateAndKeepsTheText) {
    EXPECT_EQ(traite_formule("2**3", "Ca", ions_), "2**3");
    ASSERT_EQ(prompt_.messages.size(), 1u);
    // An invalid expression is quoted in its message. Division by zero gives a shorter message
    // without the text.
    EXPECT_EQ(prompt_.messages[0], "Nombre <2**3> non valide");
    EXPECT_EQ(traite_formule("1/0", "Ca", ions_), "1/0");
    EXPECT_EQ(prompt_.messages.back(), "Nombre non valide");
    EXPECT_EQ(traite_formule("1E", "Ca", ions_), "1E");
}

TEST_F(TypedValue, WritesTheResultWithTheDecimalSeparator) {
    set_decimal_separator(',');
    EXPECT_EQ(traite_formule("2.5m", "Ca", ions_), "100,2");
    EXPECT_EQ(traite_formule("1,25*2", "Ca", ions_), "2,5");
}

}  // namespace
}  // namespace hydrales
