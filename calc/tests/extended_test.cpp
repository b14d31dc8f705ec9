// The Extended operations against worked examples, against slow references that round
// the exact result by hand, and, where the machine has the x87 format, against the
// hardware.
#include "calc/bitcast.h"
#include "calc/extended.h"
#include "calc/tests/slowfloat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>

namespace {

using vessmar::Extended;

constexpr std::uint64_t one = std::uint64_t{1} << 63; // significand of a power of two

double doubleFromBits(std::uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(ExtendedFromDouble, decodesTheBitFields) {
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

TEST(ExtendedArithmetic, workedExamples) {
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

TEST(ExtendedArithmetic, tiesGoToEven) {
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

// Doubles of every magnitude that a product or quotient below may meet, with
// significands of long runs of ones and zeros (carries and ties) on every fourth call.
class RandomDoubles {
public:
    explicit RandomDoubles(int spread) : m_spread(static_cast<std::uint64_t>(spread)) {}
    double operator()(int round) {
        static constexpr std::uint64_t patterns[] = {
            0, 1, 0xFFFFFFFFFFFFF, 0x8000000000000, 0xFFFFFFFF00000, 0x00000000FFFFF};
        const std::uint64_t fraction = round % 4 == 0 ? patterns[m_random() % std::size(patterns)]
                                                      : m_random() & 0xFFFFFFFFFFFFF;
        const std::uint64_t biased = 1023 - m_spread + m_random() % (2 * m_spread);
        return doubleFromBits((biased << 52) | fraction);
    }

private:
    std::mt19937_64 m_random{20221216};
    std::uint64_t m_spread;
};

TEST(ExtendedArithmetic, matchesTheBitByBitReference) {
    RandomDoubles someDouble(300);
    for (int round = 0; round < 20'000; ++round) {
        const double a = someDouble(round), b = someDouble(round + 1), c = someDouble(round + 2);
        const Extended product = Extended::product(b, c);
        ASSERT_EQ(product, slowfloat::product(Extended::fromDouble(b), Extended::fromDouble(c), 64))
            << b << ' ' << c;
        ASSERT_EQ(Extended::quotient(a, product),
                  slowfloat::quotient(Extended::fromDouble(a), product, 64))
            << a << ' ' << b << ' ' << c;
    }
}

std::uint64_t bitsOf(double value) {
    return vessmar::bitCast<std::uint64_t>(value);
}

constexpr std::uint64_t overflows = 0x7FF0000000000000; // stands for std::nullopt below

std::uint64_t toDoubleBits(Extended value) {
    const std::optional<double> rounded = value.toDouble();
    return rounded ? bitsOf(*rounded) : overflows;
}

TEST(ExtendedToDouble, roundsOnceToNearestWithTiesToEven) {
    struct Case {
        Extended value;
        std::uint64_t expected; // the Double's bits
    };
    const Case cases[] = {
        // Exact, and the three sides of a tie in the 12th bit from the end.
        {{one, -63}, 0x3FF0000000000000},                // 1
        {{0x80000000000003FF, -63}, 0x3FF0000000000000}, // below half: down
        {{0x8000000000000400, -63}, 0x3FF0000000000000}, // tie, even kept: down
        {{0x8000000000000401, -63}, 0x3FF0000000000001}, // above half: up
        {{0x8000000000000C00, -63}, 0x3FF0000000000002}, // tie, odd kept: up to even
        {{0xFFFFFFFFFFFFFC00, -63}, 0x4000000000000000}, // the carry makes it 2
        // The top of the range: the overflow begins at the tie above the largest finite.
        {{0xFFFFFFFFFFFFF800, 960}, 0x7FEFFFFFFFFFFFFF},
        {{0xFFFFFFFFFFFFFBFF, 960}, 0x7FEFFFFFFFFFFFFF},
        {{0xFFFFFFFFFFFFFC00, 960}, overflows}, // ties to the even 2^1024
        {{one, 961}, overflows},
        {{one, 100000}, overflows},
        // The bottom: subnormals keep fewer bits and round the same way.
        {{one, -1085}, 0x0010000000000000},                // smallest normal
        {{0xFFFFFFFFFFFFF000, -1086}, 0x000FFFFFFFFFFFFF}, // largest subnormal
        {{0xFFFFFFFFFFFFF800, -1086}, 0x0010000000000000}, // tie rounds up into normal
        {{one, -1137}, 0x0000000000000001},                // smallest subnormal
        {{one, -1138}, 0x0000000000000000},                // half of it: ties to 0
        {{0x8000000000000001, -1138}, 0x0000000000000001}, // just above half
        {{0xFFFFFFFFFFFFFFFF, -1139}, 0x0000000000000000}, // below half
        {{one, -5000}, 0x0000000000000000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(toDoubleBits(c.value), c.expected)
            << std::hex << c.value.significand() << std::dec << " x 2^" << c.value.exponent();
}

TEST(ExtendedToDouble, matchesTheX87ConversionOverTheWholeRange) {
    if constexpr (std::numeric_limits<long double>::digits != 64) {
        GTEST_SKIP() << "long double is not the 80-bit format here";
    } else {
        std::mt19937_64 random(1234);
        for (int round = 0; round < 1'000'000; ++round) {
            // Runs of ones and zeros in the dropped bits on every other value.
            std::uint64_t significand = random() | one;
            if (round % 2 == 0)
                significand =
                    (significand & ~std::uint64_t{0xFFF}) | (round % 4 == 0 ? 0x400 : 0x3FF);
            const int exponent = static_cast<int>(random() % 2300) - 1200;
            const Extended value(significand, exponent);
            // The hardware rounds a long double to a double in one step when it stores it.
            const volatile auto stored =
                static_cast<double>(std::ldexp(static_cast<long double>(significand), exponent));
            const double hardware = stored;
            const std::uint64_t expected = std::isinf(hardware) ? overflows : bitsOf(hardware);
            ASSERT_EQ(toDoubleBits(value), expected)
                << std::hex << significand << std::dec << " x 2^" << exponent;
        }
    }
}

#ifndef __SIZEOF_INT128__
TEST(ExtendedArithmetic, matchesTheSlowReferenceOnRandomAndExtremeSignificands) {
    GTEST_SKIP() << "no 128-bit whole numbers here; the bit-by-bit reference above runs";
}
#else
__extension__ using u128 = unsigned __int128;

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

TEST(ExtendedArithmetic, matchesTheSlowReferenceOnRandomAndExtremeSignificands) {
    RandomDoubles someDouble(300);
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
