// Every answer a press can produce, checked against exact integer arithmetic and, where
// the machine has them, against the x87 unit and the C library's exact conversion.
#include "calc/answer.h"
#include "calc/extended.h"
#include "calc/floattostr.h"
#include "calc/tests/exactbinomial.h"
#include "calc/tests/slowfloat.h"
#include "calc/tests/testtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using vessmar::DecimalForm;
using vessmar::Extended;
using vessmar::factorial;

constexpr int maxN = 170;

std::string pressText(int n, int k) {
    const std::u16string text = vessmar::calculate(decimalText(n), decimalText(k), {u','}).text;
    return {text.begin(), text.end()};
}

// The quotient a press forms, from its three stepwise factorials.
Extended answerValue(int n, int k) {
    return Extended::quotient(factorial(n), Extended::product(factorial(k), factorial(n - k)));
}

// Every (n, k) that gives an answer: 0 <= n <= 170 and n - 170 <= k <= n. (Negative n
// add nothing new: with k <= n < 0 the answer is 1 / (n - k)!, as for n = 0.)
std::vector<std::pair<int, int>> reachablePairs() {
    std::vector<std::pair<int, int>> pairs;
    for (int n = 0; n <= maxN; ++n)
        for (int k = n - maxN; k <= n; ++k)
            pairs.emplace_back(n, k);
    return pairs;
}

// A scientific answer text split into its 15 digits (zero-filled) and its exponent.
struct Scientific {
    std::int64_t digits15 = 0;
    int exponent = 0;
    std::size_t significantDigits = 0;
};

Scientific parseScientific(const std::string &text) {
    Scientific s;
    const std::size_t e = text.find('E');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != ',')
            digits += c;
    s.significantDigits = digits.size();
    digits.resize(15, '0');
    s.digits15 = std::stoll(digits);
    s.exponent = std::stoi(text.substr(e + 1));
    return s;
}

std::int64_t padded15(const DecimalForm &form) {
    std::string digits = form.digits;
    digits.resize(15, '0');
    return std::stoll(digits);
}

class BinomialAnswers : public testing::Test {
protected:
    static void SetUpTestSuite() { exact = new auto(exactBinomials(maxN)); }
    static void TearDownTestSuite() { delete exact; }
    static std::vector<std::vector<std::string>> *exact;
};
std::vector<std::vector<std::string>> *BinomialAnswers::exact = nullptr;

TEST_F(BinomialAnswers, exactBelowTenToTheFifteenOtherwiseScientificWithinOneUnit) {
    std::vector<std::pair<int, int>> higher, lower, large;
    for (int n = 0; n <= maxN; ++n) {
        for (int k = 0; k <= n; ++k) {
            const std::string &count =
                (*exact)[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
            const std::string text = pressText(n, k);
            if (count.size() <= 15) {
                ASSERT_EQ(text, count) << "n=" << n << " k=" << k;
                continue;
            }
            large.emplace_back(n, k);
            ASSERT_NE(text.find('E'), std::string::npos) << text;
            const Scientific shown = parseScientific(text);
            ASSERT_EQ(shown.exponent, static_cast<int>(count.size()) - 1) << text;
            // The exact count written by the rendering rules (a tie rounds up).
            const DecimalForm expected =
                vessmar::shownDigits({count, static_cast<int>(count.size())});
            ASSERT_EQ(expected.exponent, static_cast<int>(count.size())) << "n=" << n;
            const std::int64_t difference = shown.digits15 - padded15(expected);
            ASSERT_LE(std::abs(difference), 1) << "n=" << n << " k=" << k << ' ' << text;
            if (difference > 0)
                higher.emplace_back(n, k);
            if (difference < 0)
                lower.emplace_back(n, k);
        }
    }
    ASSERT_FALSE(large.empty());
    EXPECT_EQ(large.front(), std::make_pair(54, 23)); // the first answer of 10^15 or more
    EXPECT_EQ(std::count_if(large.begin(), large.end(), [](auto p) { return p.first == 54; }), 9);
    ASSERT_FALSE(higher.empty());
    ASSERT_FALSE(lower.empty());
    EXPECT_EQ(higher.front(), std::make_pair(58, 29));
    EXPECT_EQ(lower.front(), std::make_pair(71, 19));
}

TEST_F(BinomialAnswers, namedCases) {
    // C(55, 22) = 1 05153 3133 ...: exactly halfway at the 16th digit, shown rounded up.
    const std::string &halfway = (*exact)[55][22];
    ASSERT_EQ(halfway.substr(15), std::string(1, '5').append(halfway.size() - 16, '0'));
    EXPECT_EQ(parseScientific(pressText(55, 22)).digits15, std::stoll(halfway.substr(0, 15)) + 1);

    // 14 significant digits: the 18-digit rounding carried into a trailing zero.
    EXPECT_EQ(parseScientific(pressText(91, 45)).significantDigits, 14u);
    EXPECT_EQ(parseScientific(pressText(170, 85)).exponent, 49);
    EXPECT_EQ(pressText(35, 7), (*exact)[35][7]);
}

// nr / (kr × d) in Double arithmetic, each operation rounded to 53 bits, whatever the
// width of the machine's floating-point registers.
Extended inDoubles(int n, int k) {
    const Extended divisor = slowfloat::product(Extended::fromDouble(factorial(k)),
                                                Extended::fromDouble(factorial(n - k)), 53);
    return slowfloat::quotient(Extended::fromDouble(factorial(n)), divisor, 53);
}

TEST(ExtendedQuotient, mattersFirstAt62And24) {
    // The same answers with the divisor and the quotient formed as Doubles.
    std::pair<int, int> firstDifference{-1, -1};
    for (int n = 0; n <= maxN && firstDifference.first < 0; ++n) {
        for (int k = 0; k <= n; ++k) {
            if (vessmar::FloatToStr(inDoubles(n, k), {u','}) !=
                vessmar::FloatToStr(answerValue(n, k), {u','})) {
                firstDifference = {n, k};
                break;
            }
        }
    }
    EXPECT_EQ(firstDifference, std::make_pair(62, 24));
}

TEST(TwoStageRounding, sevenReachableAnswersEndHigherThanOneRoundingToFifteenDigits) {
    // Pairs that give the same quotient (k and n - k swapped) count as one answer.
    std::vector<std::pair<int, int>> pairs;
    std::vector<Extended> answers;
    for (auto [n, k] : reachablePairs()) {
        const Extended q = answerValue(n, k);
        const DecimalForm shown = vessmar::decimalForm(q);
        DecimalForm direct = vessmar::roundTiesToEven(vessmar::exactDecimal(q), 15);
        while (direct.digits.size() > 1 && direct.digits.back() == '0')
            direct.digits.pop_back();
        if (shown == direct)
            continue;
        // The only difference allowed: one unit higher in the 15th digit.
        ASSERT_EQ(shown.exponent, direct.exponent) << n << ' ' << k;
        ASSERT_EQ(padded15(shown) - padded15(direct), 1) << n << ' ' << k;
        pairs.emplace_back(n, k);
        if (std::find(answers.begin(), answers.end(), q) == answers.end())
            answers.push_back(q);
    }
    EXPECT_EQ(answers.size(), 7u);
    const std::vector<std::pair<int, int>> expected{{5, -112}, {16, -103}, {18, -39},
                                                    {43, -70}, {73, -3},   {91, 45},
                                                    {91, 46},  {170, 79},  {170, 91}};
    EXPECT_EQ(pairs, expected);
}

// Where long double is the x87 80-bit format, the hardware rounds the same two
// operations to the same 64-bit significand. Called only there (clang warns elsewhere).
[[maybe_unused]] Extended fromLongDouble(long double value) {
    int exponent = 0;
    const long double fraction = std::frexp(value, &exponent); // in [1/2, 1)
    return {static_cast<std::uint64_t>(std::ldexp(fraction, 64)), exponent - 64};
}

TEST(CrossCheck, productAndQuotientMatchTheX87UnitOnEveryReachableAnswer) {
    if constexpr (std::numeric_limits<long double>::digits != 64) {
        GTEST_SKIP() << "long double is not the 80-bit format here";
    } else {
        for (auto [n, k] : reachablePairs()) {
            const double nr = factorial(n), kr = factorial(k), d = factorial(n - k);
            const long double divisor = static_cast<long double>(kr) * d;
            ASSERT_EQ(Extended::product(kr, d), fromLongDouble(divisor)) << n << ' ' << k;
            ASSERT_EQ(Extended::quotient(nr, Extended::product(kr, d)),
                      fromLongDouble(nr / divisor))
                << n << ' ' << k;
        }
    }
}

TEST(CrossCheck, eighteenDigitsMatchTheCLibraryOnEveryReachableAnswer) {
#if defined(__GLIBC__) && (defined(__x86_64__) || defined(__i386__))
    for (auto [n, k] : reachablePairs()) {
        const Extended q = answerValue(n, k);
        const long double value =
            std::ldexp(static_cast<long double>(q.significand()), q.exponent());
        char text[64];
        std::snprintf(text, sizeof text, "%.17Le", value); // d.ddddddddddddddddde±x
        std::string digits = text[0] + std::string(text + 2, 17);
        const int exponent = std::atoi(text + 20) + 1;
        const DecimalForm eighteen = vessmar::roundTiesToEven(vessmar::exactDecimal(q), 18);
        ASSERT_EQ(eighteen, (DecimalForm{digits, exponent})) << n << ' ' << k << ' ' << text;
    }
#else
    GTEST_SKIP() << "no exact %Le conversion of the 80-bit format here";
#endif
}

} // namespace
