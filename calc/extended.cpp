#include "calc/extended.h"

#include "calc/bitcast.h"

#include <bit>
#include <cstdint>

namespace vessmar {

namespace {

constexpr std::uint64_t topBit = std::uint64_t{1} << 63;

struct Wide {
    std::uint64_t high;
    std::uint64_t low;
};

// The full 128-bit product of two 64-bit numbers, from 32-bit halves so that it needs
// no compiler extension.
Wide multiplyWide(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t highHigh = aHigh * bHigh;
    // Each partial sum stays below 2^64: three 32-bit quantities added together.
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFu) + (highLow & 0xFFFFFFFFu);
    return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & 0xFFFFFFFFu)};
}

// Rounds `kept` (a normalised 64-bit significand) by the bits dropped below it: `half`
// is the first dropped bit, `sticky` whether any later one is set. Ties go to even.
Extended roundNearestEven(std::uint64_t kept, int exponent, bool half, bool sticky) {
    if (half && (sticky || (kept & 1) != 0)) {
        ++kept;
        if (kept == 0) { // carried out of 64 bits: the value is now 2^64
            kept = topBit;
            ++exponent;
        }
    }
    return {kept, exponent};
}

} // namespace

Extended Extended::fromDouble(double value) {
    const auto bits = bitCast<std::uint64_t>(value);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = 0;
    if (biased == 0) { // subnormal: no hidden bit, the smallest exponent
        exponent = -1074;
    } else {
        fraction |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    const int shift = std::countl_zero(fraction);
    return {fraction << shift, exponent - shift};
}

std::optional<double> Extended::toDouble() const {
    // The biased exponent the Double would have, were it normal; below 1 it is
    // subnormal and keeps 1 - biased fewer bits.
    const int biased = m_exponent + 63 + 1023;
    if (biased >= 2047)
        return std::nullopt; // at least 2^1024
    const int dropped = 11 + (biased < 1 ? 1 - biased : 0);
    std::uint64_t kept = 0;
    bool half = false, sticky = true;
    if (dropped < 64) {
        kept = m_significand >> dropped;
        half = ((m_significand >> (dropped - 1)) & 1) != 0;
        sticky = (m_significand & ((std::uint64_t{1} << (dropped - 1)) - 1)) != 0;
    } else if (dropped == 64) {
        half = true; // the significand's top bit
        sticky = (m_significand & ~topBit) != 0;
    }
    if (half && (sticky || (kept & 1) != 0))
        ++kept;
    // A normal `kept` lies in [2^52, 2^53] with its leading bit at bit 52; adding the
    // exponent field less one sets that field and carries a rounded-up 2^53 into the
    // next binade. A subnormal `kept` is below 2^52 (or exactly 2^52, the smallest
    // normal Double) and is the bit pattern as it stands.
    std::uint64_t bits = kept;
    if (biased >= 1)
        bits += static_cast<std::uint64_t>(biased - 1) << 52;
    if (bits >= 0x7FF0000000000000)
        return std::nullopt;
    return bitCast<double>(bits);
}

Extended Extended::product(double a, double b) {
    const Extended x = fromDouble(a), y = fromDouble(b);
    Wide p = multiplyWide(x.m_significand, y.m_significand);
    int exponent = x.m_exponent + y.m_exponent + 64;
    // Both factors lie in [2^63, 2^64), so the product lies in [2^126, 2^128).
    if ((p.high & topBit) == 0) {
        p.high = (p.high << 1) | (p.low >> 63);
        p.low <<= 1;
        --exponent;
    }
    return roundNearestEven(p.high, exponent, (p.low & topBit) != 0, (p.low & ~topBit) != 0);
}

Extended Extended::quotient(double a, Extended b) {
    const Extended x = fromDouble(a);
    const std::uint64_t divisor = b.m_significand;

    // Long division, one quotient bit per step, starting with the bit of weight 2^0 of
    // x.significand / divisor (a ratio in (1/2, 2)). The remainder is carried - whether
    // it reached 2^64 - plus `remainder`, and stays below 2 × divisor.
    std::uint64_t remainder = x.m_significand;
    bool carry = false;
    std::uint64_t kept = 0;
    int keptBits = 0;
    int step = 0;
    bool half = false;
    for (;; ++step) {
        bool bit = false;
        if (carry || remainder >= divisor) {
            remainder -= divisor; // modulo 2^64: exact, since the true remainder is below 2^64
            bit = true;
        }
        carry = (remainder & topBit) != 0;
        remainder <<= 1;
        if (keptBits == 64) {
            half = bit;
            break;
        }
        if (keptBits > 0 || bit) {
            kept = (kept << 1) | (bit ? 1u : 0u);
            ++keptBits;
        }
    }
    // The last kept bit had weight 2^-(step - 1) relative to 2^(x.exp - b.exp).
    const int exponent = x.m_exponent - b.m_exponent - (step - 1);
    return roundNearestEven(kept, exponent, half, carry || remainder != 0);
}

} // namespace vessmar
