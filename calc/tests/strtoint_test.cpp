// Which field texts are whole numbers, and which numbers they are.
#include "calc/errors.h"
#include "calc/strtoint.h"
#include "calc/tests/testtext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

using vessmar::EConvertError;
using vessmar::StrToInt;

constexpr std::int32_t maxInt = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t minInt = std::numeric_limits<std::int32_t>::min();

// The optional keeps a refusal apart from a valid 0.
struct ReadCase {
    std::u16string text;
    std::optional<std::int32_t> expected; // nullopt: the text is refused
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in ReadCase's namespace;
// without it a failure would show the struct as raw bytes. The two Arabic-Indic digits print as
// two question marks.
void PrintTo(const ReadCase &c, std::ostream *out) {
    *out << '"' << ascii(c.text) << '"';
}

class ReadWholeNumber : public testing::TestWithParam<ReadCase> {};

// The branch depends on whether expected holds a value, not on the value itself, so a case
// expecting 0, such as "-0", still reaches EXPECT_EQ.
TEST_P(ReadWholeNumber, givesTheValueOrRefuses) {
    const ReadCase &c = GetParam();
    if (c.expected)
        EXPECT_EQ(StrToInt(c.text), *c.expected);
    else
        EXPECT_THROW(StrToInt(c.text), EConvertError);
}

// The limit depends on the sign: 2147483648 is refused, while -2147483648 is minInt.
INSTANTIATE_TEST_SUITE_P(
    Decimal, ReadWholeNumber,
    testing::Values(ReadCase{u"42", 42}, ReadCase{u"+7", 7}, ReadCase{u"-0", 0},
                    ReadCase{u"007", 7}, ReadCase{u"0", 0}, ReadCase{u"-35", -35},
                    // leading zeros do not count towards the limit
                    ReadCase{u"0000000000002147483647", maxInt}, ReadCase{u"2147483647", maxInt},
                    ReadCase{u"2147483648", std::nullopt}, ReadCase{u"-2147483648", minInt},
                    ReadCase{u"-2147483649", std::nullopt}, ReadCase{u"99999999999", std::nullopt},
                    // 2^32 + 42 must not wrap to 42
                    ReadCase{u"4294967338", std::nullopt}));

// Only plain spaces before the number are skipped; a tab, a no-break space, a trailing space or
// one after the sign gets the text refused.
INSTANTIATE_TEST_SUITE_P(
    Blanks, ReadWholeNumber,
    testing::Values(ReadCase{u"  42", 42}, ReadCase{u"42 ", std::nullopt},
                    ReadCase{u"\t42", std::nullopt}, ReadCase{u"\u00A042", std::nullopt},
                    ReadCase{u"", std::nullopt}, ReadCase{u"   ", std::nullopt},
                    ReadCase{u"- 5", std::nullopt}, ReadCase{u"4 2", std::nullopt}));

// The text with the NUL passes its length, 2, because construction from the pointer alone would
// stop at the NUL and leave a plain "4", which is valid.
INSTANTIATE_TEST_SUITE_P(
    NotWhole, ReadWholeNumber,
    testing::Values(ReadCase{u"+", std::nullopt}, ReadCase{u"-", std::nullopt},
                    ReadCase{u"+-5", std::nullopt}, ReadCase{u"5-", std::nullopt},
                    ReadCase{u"1,5", std::nullopt}, ReadCase{u"1.5", std::nullopt},
                    ReadCase{u"1e3", std::nullopt}, ReadCase{u"abc", std::nullopt},
                    // full-width and Arabic-Indic digits
                    ReadCase{u"\uFF14\uFF12", std::nullopt},
                    ReadCase{u"\u0664\u0662", std::nullopt},
                    // a digit followed by a NUL is not a number
                    ReadCase{std::u16string(u"4\0", 2), std::nullopt}));

// Up to eight significant hex digits are read as a 32-bit pattern, so $FFFFFFFF is -1 and not too
// large. The minus then negates that: -$FFFFFFFF gives 1, and -$80000000 stays minInt because its
// negation wraps to itself. A ninth significant digit, as in $100000000, is refused.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, ReadWholeNumber,
    testing::Values(ReadCase{u"$1F", 31}, ReadCase{u"$1f", 31}, ReadCase{u"x1F", 31},
                    ReadCase{u"X1f", 31}, ReadCase{u"0x1F", 31}, ReadCase{u"0X1f", 31},
                    ReadCase{u"  +$1F", 31}, ReadCase{u"-$10", -16}, ReadCase{u"-x10", -16},
                    ReadCase{u"$", std::nullopt}, ReadCase{u"x", std::nullopt},
                    ReadCase{u"0x", std::nullopt}, ReadCase{u"-$", std::nullopt},
                    // "0" then "0x1F": the marker must stand right after the sign
                    ReadCase{u"00x1F", std::nullopt}, ReadCase{u"$$1", std::nullopt},
                    ReadCase{u"$ 1", std::nullopt}, ReadCase{u"$1G", std::nullopt},
                    ReadCase{u"$7FFFFFFF", maxInt}, ReadCase{u"$80000000", minInt},
                    ReadCase{u"$FFFFFFFF", -1}, ReadCase{u"-$FFFFFFFF", 1},
                    ReadCase{u"-$80000000", minInt},
                    // leading zeros are not significant digits
                    ReadCase{u"$000000001", 1}, ReadCase{u"$00000000FFFFFFFF", -1},
                    ReadCase{u"$100000000", std::nullopt}));

// Each element is spelled as int64_t because the loop's braced list needs one common type.
TEST(ReadWholeNumber, everyDecimalTextOfTheRangeEdgesReadsBack) {
    for (std::int64_t value :
         {std::int64_t{minInt}, std::int64_t{minInt} + 1, std::int64_t{-1}, std::int64_t{0},
          std::int64_t{1}, std::int64_t{maxInt} - 1, std::int64_t{maxInt}}) {
        EXPECT_EQ(StrToInt(decimalText(value)), value) << value;
    }
}

TEST(ReadWholeNumber, refusesAHugePastedTextAndQuotesOnlyItsStart) {
    // Ten million characters on purpose here and below.
    // NOLINTNEXTLINE(bugprone-string-constructor)
    const std::u16string pasted(10'000'000, u'9');
    // Written out instead of using EXPECT_THROW because the message is examined too. FAIL()
    // returns from the test, so the check on zeros is then skipped.
    try {
        StrToInt(pasted);
        FAIL() << "a ten-million-digit number was accepted";
    } catch (const EConvertError &error) {
        EXPECT_LT(std::string(error.what()).size(), 100u);
    }
    // Ten million leading zeros before a small number are still a small number.
    std::u16string zeros(10'000'000, u'0'); // NOLINT(bugprone-string-constructor)
    // Now 10,000,002 characters long, so a limit on raw length instead of significant digits would
    // fail here.
    zeros += u"17";
    EXPECT_EQ(StrToInt(zeros), 17);
}

} // namespace
