// What the calculation of one press makes of two field texts.
#include "calc/answer.h"
#include "calc/errors.h"
#include "calc/tests/testtext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

using vessmar::calculate;
using vessmar::EOverflow;
using vessmar::factorial;
using vessmar::Verdict;

const vessmar::TFormatSettings comma{u','};

enum class Outcome { Answer, OrderBox, Overflow, Nothing };

struct PressCase {
    const char16_t *n;
    const char16_t *k;
    Outcome outcome;
    const char16_t *answer = u""; // the text of an Answer
};

void PrintTo(const PressCase &c, std::ostream *out) {
    *out << "n=\"" << ascii(c.n) << "\" k=\"" << ascii(c.k) << '"';
}

class Press : public testing::TestWithParam<PressCase> {};

TEST_P(Press, endsAsTheRulesSay) {
    const PressCase &c = GetParam();
    switch (c.outcome) {
    case Outcome::Answer:
        EXPECT_EQ(calculate(c.n, c.k, comma), (vessmar::Calculation{Verdict::Answered, c.answer}));
        break;
    case Outcome::OrderBox:
        EXPECT_EQ(calculate(c.n, c.k, comma), (vessmar::Calculation{Verdict::KAboveN, u""}));
        break;
    case Outcome::Overflow:
        EXPECT_THROW(calculate(c.n, c.k, comma), EOverflow);
        break;
    case Outcome::Nothing:
        EXPECT_EQ(calculate(c.n, c.k, comma), (vessmar::Calculation{Verdict::Unreadable, u""}));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Press,
    testing::Values(PressCase{u"13", u"3", Outcome::Answer, u"286"},
                    PressCase{u"5", u"2", Outcome::Answer, u"10"},
                    PressCase{u"0", u"0", Outcome::Answer, u"1"},
                    PressCase{u"1", u"0", Outcome::Answer, u"1"},
                    PressCase{u"170", u"0", Outcome::Answer, u"1"},
                    PressCase{u"170", u"1", Outcome::Answer, u"170"},
                    PressCase{u"35", u"7", Outcome::Answer, u"6724520"}, // the lottery rows
                    PressCase{u"170", u"85", Outcome::Answer, u"9,14484184513155E49"},
                    PressCase{u"  $23", u"0x7", Outcome::Answer, u"6724520"},
                    // pasted negative numbers: k! and (n - k)! of a bound <= 1 are 1
                    PressCase{u"3", u"-1", Outcome::Answer, u"0,25"},
                    PressCase{u"-1", u"-3", Outcome::Answer, u"0,5"},
                    PressCase{u"0", u"-170", Outcome::Answer, u"1,37790096779177E-307"},
                    PressCase{u"-5", u"-5", Outcome::Answer, u"1"},
                    // n - k wraps to a negative number, so (n - k)! is 1: the answer is 170!
                    PressCase{u"170", u"-2147483647", Outcome::Answer, u"7,25741561530799E306"}));

INSTANTIATE_TEST_SUITE_P(
    Refusals, Press,
    testing::Values(PressCase{u"7", u"8", Outcome::OrderBox},
                    PressCase{u"-2147483648", u"2147483647", Outcome::OrderBox},
                    PressCase{u"", u"7", Outcome::Nothing}, PressCase{u"35", u"", Outcome::Nothing},
                    PressCase{u"-", u"7", Outcome::Nothing},
                    PressCase{u"35", u"7.0", Outcome::Nothing},
                    // out of range, so no order check either
                    PressCase{u"7", u"2147483648", Outcome::Nothing}));

INSTANTIATE_TEST_SUITE_P(
    Overflows, Press,
    testing::Values(PressCase{u"171", u"0", Outcome::Overflow},
                    PressCase{u"171", u"171", Outcome::Overflow},
                    PressCase{u"2147483647", u"5", Outcome::Overflow},
                    PressCase{u"170", u"-1", Outcome::Overflow}, // (n - k)! reaches 171
                    PressCase{u"0", u"-171", Outcome::Overflow},
                    // the most negative number: its count wraps to the largest one
                    PressCase{u"-2147483648", u"-2147483648", Outcome::Overflow},
                    PressCase{u"2147483647", u"-2147483648", Outcome::Overflow}));

TEST(Press, usesTheSeparatorPassedIn) {
    EXPECT_EQ(calculate(u"3", u"-1", {u'.'}).text, u"0.25");
    EXPECT_EQ(calculate(u"3", u"-1", {u','}).text, u"0,25");
}

TEST(Factorial, isTheStepwiseRoundedProductAndOverflowsAtMultiplier171) {
    EXPECT_EQ(factorial(0), 1.0);
    EXPECT_EQ(factorial(1), 1.0);
    EXPECT_EQ(factorial(-7), 1.0);
    EXPECT_EQ(factorial(5), 120.0);
    EXPECT_EQ(factorial(22), 1124000727777607680000.0); // still exact
    // The hardware's own Double multiplication: the store to a volatile rounds each
    // product to Double even where registers are wider (x87), and the product of a
    // Double and b <= 170 is exact before that one rounding.
    volatile double stepwise = 1.0;
    for (int b = 2; b <= 170; ++b) {
        stepwise = stepwise * b;
        ASSERT_EQ(factorial(b), stepwise) << b;
    }
    EXPECT_THROW(factorial(171), EOverflow);
    EXPECT_THROW(factorial(std::numeric_limits<std::int32_t>::max()), EOverflow);
    EXPECT_THROW(factorial(std::numeric_limits<std::int32_t>::min()), EOverflow);
}

TEST(Overflow, carriesThePlatformMessage) {
    EXPECT_STREQ(EOverflow().what(), "Floating point overflow");
}

} // namespace
