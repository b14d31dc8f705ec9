// Rendering answers: the exact decimal expansion, the two rounding stages and the layout.
#include "calc/floattostr.h"
#include "calc/tests/testtext.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

namespace {

using vessmar::DecimalForm;
using vessmar::Extended;

// A whole number below 2^64 as an Extended, exactly.
Extended fromInteger(std::uint64_t value) {
    // Moves the highest set bit to bit 63, and the exponent -shift undoes the move: 1 becomes 2^63
    // × 2^-63. The value must not be zero, because the shift would then be 64, the full width of
    // the type.
    const int shift = std::countl_zero(value);
    return {value << shift, -shift};
}

// A DecimalForm reads as 0.digits × 10^exponent: {"375", 0} is 0.375 and {"1536", 4} is 1536. The
// digits start at the first nonzero one, so small values get a negative exponent, and 0.0001 shows
// the long tail of the Double that stands for it.
TEST(ExactDecimal, expandsEveryDigit) {
    struct Case {
        Extended value;
        DecimalForm expected;
    };
    const Case cases[] = {
        {Extended::fromDouble(0.375), {"375", 0}},
        {fromInteger(1536), {"1536", 4}},
        {fromInteger(1), {"1", 1}},
        {Extended(std::uint64_t{1} << 63, 1), {"18446744073709551616", 20}}, // 2^64
        {Extended::fromDouble(0.0001),
         {"100000000000000004792173602385929598312941379845142364501953125", -3}},
        // The value of the 18-digit rounding is exact: 2^-70 has 70 digits after the point.
        {Extended(std::uint64_t{1} << 63, -133),
         {"8470329472543003390683225006796419620513916015625", -21}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vessmar::exactDecimal(c.value), c.expected) << c.expected.digits;

    // The smallest subnormal Double, 2^-1074: 751 significant digits.
    const DecimalForm tiny = vessmar::exactDecimal(Extended::fromDouble(4.9406564584124654e-324));
    // 4.94E-324 is 0.494E-323 in this form.
    EXPECT_EQ(tiny.exponent, -323);
    // 2^-1074 equals 5^1074 / 10^1074, so it has 1074 digits after the point; the first 323 are
    // zeros, which leaves 751.
    EXPECT_EQ(tiny.digits.size(), 751u);
    EXPECT_EQ(tiny.digits.substr(0, 20), "49406564584124654417");
    // The digits are those of 5^1074. The last five digits of powers of five repeat every eight
    // exponents from 5^5 on, so they match those of 5^10 = 9765625.
    EXPECT_EQ(tiny.digits.substr(tiny.digits.size() - 5), "65625");
}

// The result has exactly the requested number of digits, with zeros kept or added at the end. A
// carry out of the first digit raises the exponent instead of lengthening the digits: 9.95 at two
// digits becomes "10" with exponent 2.
TEST(RoundTiesToEven, roundsPadsAndCarries) {
    struct Case {
        DecimalForm value;
        std::size_t count;
        DecimalForm expected;
    };
    const Case cases[] = {
        {{"125", 3}, 2, {"12", 3}},     // tie, even stays
        {{"135", 3}, 2, {"14", 3}},     // tie, odd goes up
        {{"1251", 3}, 2, {"13", 3}},    // above the tie
        {{"1249", 3}, 2, {"12", 3}},    // below the tie
        {{"12", 3}, 5, {"12000", 3}},   // padded
        {{"995", 1}, 2, {"10", 2}},     // carry out of the first digit
        {{"9996", -2}, 3, {"100", -1}}, // carry moves the exponent, also below one
    };
    for (const Case &c : cases)
        EXPECT_EQ(vessmar::roundTiesToEven(c.value, c.count), c.expected) << c.value.digits;
}

// The two stages break ties differently: to even at 18 digits, upwards at 15. With 19 digits
// ending in 4985, the first stage keeps the even 498 and the cut then goes down; ending in 4995,
// it makes 500 and the cut goes up. Merging the stages into one rounding would change the second
// result.
TEST(ShownDigits, roundsToEighteenThenCutsToFifteen) {
    struct Case {
        DecimalForm exact;
        DecimalForm expected;
        const char *why;
    };
    // Trailing zeros are dropped after the cut, so a row that falls back to 100000000000000
    // expects just "1".
    const Case cases[] = {
        {{"1000000000000005", 16}, {"100000000000001", 16}, "a tie at the 16th digit goes up"},
        {{"1000000000000025", 16}, {"100000000000003", 16}, "up again: not to even"},
        {{"1000000000000004995", 1},
         {"100000000000001", 1},
         "0.4995 of a unit: the 18-digit tie goes to even (500), then the cut goes up"},
        {{"1000000000000004985", 1}, {"1", 1}, "the 18-digit tie stays at 498: cut down"},
        {{"10000000000000049949", 1}, {"1", 1}, "just below 0.4995 of a unit"},
        {{"1000000000000004999999", 1}, {"100000000000001", 1}, "18 digits round to ...500"},
        {{"9999999999999995", 1}, {"1", 2}, "the cut carries past the first digit"},
        {{"9999999999999999995", 1}, {"1", 2}, "the 18-digit rounding carries"},
        {{"12000000000000000000001", 3}, {"12", 3}, "trailing zeros dropped"},
        {{"1234567890123454", 4}, {"123456789012345", 4}, "16th digit 4 is cut"},
        {{"37", -5}, {"37", -5}, "short expansions pass unchanged"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vessmar::shownDigits(c.exact), c.expected) << c.why;
}

// Fixed form covers form exponents from -3 to 15, with zeros filled in on either side of the
// digits as needed. Outside that range the number after E is one less than the form's exponent,
// because one digit stands before the separator: {"1", 16} gives 1E15 and {"1", -4} gives 1E-5.
TEST(LayoutGeneral, fixedUpToFifteenIntegerDigitsAndDownToTenToTheMinusFour) {
    struct Case {
        DecimalForm form;
        const char *expected;
    };
    const Case cases[] = {
        {{"1", 1}, "1"},
        {{"1", 3}, "100"},
        {{"12", 5}, "12000"},
        {{"123456", 3}, "123,456"},
        {{"1", 15}, "100000000000000"}, // 10^14: the largest power in fixed form
        {{"123456789012345", 15}, "123456789012345"},
        {{"1", 16}, "1E15"},
        {{"100000000000001", 16}, "1,00000000000001E15"},
        {{"15", 21}, "1,5E20"},
        {{"1", 101}, "1E100"},
        {{"5", 0}, "0,5"},
        {{"25", 0}, "0,25"},
        {{"1", -3}, "0,0001"},
        {{"123", -3}, "0,000123"},
        {{"1", -4}, "1E-5"},
        {{"137", -306}, "1,37E-307"},
        {{"1", 0}, "0,1"},
        {{"1", -9}, "1E-10"}, // two-digit exponent, no padding
    };
    for (const Case &c : cases)
        EXPECT_EQ(ascii(vessmar::layoutGeneral(c.form, u',')), c.expected) << c.expected;
}

TEST(FloatToStr, rendersValuesBuiltFromExactBits) {
    // The significand of 1 at exponent -63, so adding m to it adds m × 2^-63. This reaches values
    // between neighbouring Doubles.
    const std::uint64_t one = std::uint64_t{1} << 63;
    struct Case {
        Extended value;
        const char *expected;
    };
    // The rows follow a value through expansion, both roundings and layout. The Double 0.0001
    // expands to 1000000000000000047..., which 18 digits turn into 100000000000000005 and the cut
    // into "1", shown as 0,0001. The two rows just above 1 end in 500 and 499 at 18 digits, so one
    // goes up and the other down.
    const Case cases[] = {
        {fromInteger(100), "100"},
        {Extended::fromDouble(1.5), "1,5"},
        {Extended::fromDouble(0.25), "0,25"},
        {Extended::fromDouble(0.0001), "0,0001"},
        {Extended::fromDouble(0.000123), "0,000123"},
        {Extended::fromDouble(0.00001), "1E-5"},
        {fromInteger(100'000'000'000'000), "100000000000000"},
        {fromInteger(1'000'000'000'000'000), "1E15"},
        {Extended::fromDouble(1.5e20), "1,5E20"}, // 15 × 2^19 × 5^19: exact
        {Extended::fromDouble(1e100), "1E100"},
        {Extended::quotient(2.0, Extended::fromDouble(3.0)), "0,666666666666667"},
        // 10 - 5764 × 2^-60 = 9.99999999999999500052...: fifteen 9s, then 5
        {Extended(0xA000000000000000 - 5764, -60), "10"},
        {fromInteger(1'000'000'000'000'005), "1,00000000000001E15"},
        {fromInteger(1'000'000'000'000'025), "1,00000000000003E15"},
        // the Extended nearest to 1 + 0.49999e-14 is 1 + 46116 × 2^-63
        // = 1.0000000000000049999067...
        {Extended(one + 46116, -63), "1,00000000000001"},
        // the Extended nearest to 1 + 0.4994e-14 is 1 + 46062 × 2^-63 = 1.0000000000000049940520...
        {Extended(one + 46062, -63), "1"},
        // the largest finite Double has 309 integer digits
        {Extended::fromDouble(1.7976931348623157e308), "1,79769313486232E308"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ascii(vessmar::FloatToStr(c.value, {u','})), c.expected) << c.expected;
}

// The separator appears only when digits follow it, so 286 is written without one.
TEST(FloatToStr, writesTheSeparatorOfTheSettingsUnchanged) {
    const Extended value = Extended::fromDouble(0.25);
    EXPECT_EQ(vessmar::FloatToStr(value, {u'.'}), u"0.25");
    EXPECT_EQ(vessmar::FloatToStr(value, {u'\u066B'}), u"0\u066B25"); // Arabic decimal separator
    EXPECT_EQ(vessmar::FloatToStr(fromInteger(286), {u','}), u"286");
}

// Length is counted in UTF-16 code units, not characters: the single character U+1D7CE takes two
// units and falls back to the point, just as two commas do.
TEST(DecimalSeparatorFor, takesExactlyOneCodeUnitElseAPoint) {
    EXPECT_EQ(vessmar::decimalSeparatorFor(u","), u',');
    EXPECT_EQ(vessmar::decimalSeparatorFor(u"."), u'.');
    EXPECT_EQ(vessmar::decimalSeparatorFor(u"\u066B"), u'\u066B');
    EXPECT_EQ(vessmar::decimalSeparatorFor(u",,"), u'.');
    EXPECT_EQ(vessmar::decimalSeparatorFor(u"\U0001D7CE"), u'.'); // a surrogate pair
    EXPECT_EQ(vessmar::decimalSeparatorFor(u""), u'.');
    EXPECT_EQ(vessmar::decimalSeparatorFor(std::nullopt), u'.');
}

} // namespace
