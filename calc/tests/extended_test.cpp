// The two Extended operations against worked examples and against a slow reference that
// rounds the exact 128-bit result by hand.
#include "extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <random>

namespace {

using vessmar::Extended;

constexpr std::uint64_t one = std::uint64_t{1} << 63; // significand of a power of two

double doubleFromBits(std::uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(ExtendedFromDouble, DecodesTheBitFields) {
    struct Case {
        std::uint64_t bits;
        Extended expected;
    };
    const Case cases[] = {
        {0x3FF0000000000000, {one, -63}},                  // 1
        {0x3FF8000000000000, {0xC000000000000000, -63}},   // 1.5
        {0x7FEFFFFFFFFFFFFF, {0xFFFFFFFFFFFFF800, 960}},   // largest finite Double
        {0x0010000000000000, {one, -1085}},                // smallest normal, 2^-1022
        {0x0000000000000001, {one, -1137}},                // smallest subnormal, 2^-1074
        {0x000FFFFFFFFFFFFF, {0xFFFFFFFFFFFFF000, -1086}}, // largest subnormal
    };
    for (const Case &c : cases)
        EXPECT_EQ(Extended::fromDouble(doubleFromBits(c.bits)), c.expected) << std::hex << c.bits;
}

TEST(ExtendedArithmetic, WorkedExamples) {
    EXPECT_EQ(Extended::product(3.0, 0.5), Extended::fromDouble(1.5));
    EXPECT_EQ(Extended::product(1.0, 1.0), Extended(one, -63));
    EXPECT_EQ(Extended::quotient(1.0, Extended::fromDouble(3.0)),
              Extended(0xAAAAAAAAAAAAAAAB, -65)); // 1/3 rounds up: ...1010|1010...
    EXPECT_EQ(Extended::quotient(2.0, Extended::fromDouble(3.0)),
              Extended(0xAAAAAAAAAAAAAAAB, -64));
    EXPECT_EQ(Extended::quotient(6.0, Extended::fromDouble(3.0)), Extended::fromDouble(2.0));
    // (2^53 - 1)^2 = 2^106 - 2^54 + 1 needs 106 bits; the 42 dropped bits hold just 1,
    // below half, so the significand is (2^106 - 2^54) / 2^42.
    const double big = 9007199254740991.0;
    EXPECT_EQ(Extended::product(big, big), Extended(0xFFFFFFFFFFFFF000, 42));
}

TEST(ExtendedArithmetic, TiesGoToEven) {
    // (2^32 + 1) × (2^32 + 1) = 2^64 + 2^33 + 1: 65 bits whose dropped bit is a tie.
    const double a = 4294967297.0;
    // 2^64 + 2^33 + 1 >> 1 = 2^63 + 2^32 (even), remainder exactly one half: stays.
    EXPECT_EQ(Extended::product(a, a), Extended(one + (std::uint64_t{1} << 32), 1));
    // (2^32 + 3)^2 = 2^64 + 3·2^33 + 9: halved, 2^63 + 3·2^32 + 4 with a tie → even, stays.
    const double b = 4294967299.0;
    EXPECT_EQ(Extended::product(b, b), Extended(one + 3 * (std::uint64_t{1} << 32) + 4, 1));
    // (2^33 + 3)(2^32 + 1) = 2^65 + 5·2^32 + 3: the two dropped bits 11 are above half.
    EXPECT_EQ(Extended::product(8589934595.0, a),
              Extended((((std::uint64_t{1} << 63) + (std::uint64_t{5} << 30)) + 1), 2));
}

#ifdef __SIZEOF_INT128__
__extension__ typedef unsigned __int128 u128;

// The exact product of the significands, rounded by hand to 64 bits.
Extended slowProduct(double a, double b) {
    const Extended x = Extended::fromDouble(a), y = Extended::fromDouble(b);
    u128 p = u128{x.significand()} * y.significand();
    int exponent = x.exponent() + y.exponent();
    const int extra = 64 - std::countl_zero(static_cast<std::uint64_t>(p >> 64)); // 63 or 64
    const u128 dropped = p & ((u128{1} << extra) - 1);
    const u128 half = u128{1} << (extra - 1);
    auto kept = static_cast<std::uint64_t>(p >> extra);
    exponent += extra;
    if (dropped > half || (dropped == half && (kept & 1) != 0)) {
        if (++kept == 0) {
            kept = one;
            ++exponent;
        }
    }
    return {kept, exponent};
}

// The exact quotient of the significands by one 128-bit division, rounded by hand.
Extended slowQuotient(double a, Extended b) {
    const Extended x = Extended::fromDouble(a);
    // Scale the dividend so that the whole quotient lies in [2^63, 2^64).
    const int shift = x.significand() < b.significand() ? 64 : 63;
    const u128 dividend = u128{x.significand()} << shift;
    auto kept = static_cast<std::uint64_t>(dividend / b.significand());
    const u128 twiceRemainder = (dividend % b.significand()) * 2;
    int exponent = x.exponent() - b.exponent() - shift;
    if (twiceRemainder > b.significand() || (twiceRemainder == b.significand() && (kept & 1))) {
        if (++kept == 0) {
            kept = one;
            ++exponent;
        }
    }
    return {kept, exponent};
}

TEST(ExtendedArithmetic, MatchesTheSlowReferenceOnRandomAndExtremeSignificands) {
    std::mt19937_64 random(20221216);
    // Significands with long runs of ones and zeros make carries and ties likely.
    const std::uint64_t patterns[] = {
        0, 1, 0xFFFFFFFFFFFFF, 0x8000000000000, 0xFFFFFFFF00000, 0x00000000FFFFF};
    auto someDouble = [&](int round) {
        const std::uint64_t fraction =
            round % 4 == 0 ? patterns[random() % std::size(patterns)] : random() & 0xFFFFFFFFFFFFF;
        const std::uint64_t biased = 1023 - 300 + random() % 600;
        return doubleFromBits((biased << 52) | fraction);
    };
    for (int round = 0; round < 2'000'000; ++round) {
        const double a = someDouble(round), b = someDouble(round + 1), c = someDouble(round + 2);
        const Extended product = Extended::product(b, c);
        ASSERT_EQ(product, slowProduct(b, c)) << a << ' ' << b;
        ASSERT_EQ(Extended::quotient(a, product), slowQuotient(a, product))
            << a << ' ' << b << ' ' << c;
    }
}
#endif

} // namespace
