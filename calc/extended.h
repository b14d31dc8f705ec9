// A positive binary floating-point value with a 64-bit significand: the precision in
// which the answer's quotient is formed. It is our own type rather than `long double`,
// which has this format only on x86 with GCC or Clang; the answers must not depend on
// the compiler or the processor.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>

namespace vessmar {

class Extended {
public:
    // The value significand × 2^exponent. Accepts a significand with bit 63 set (the
    // normalised form every operation returns); the caller guarantees it.
    // Example: Extended(0x8000000000000000, -63) is 1.
    constexpr Extended(std::uint64_t significand, int exponent)
        : m_significand(significand), m_exponent(exponent) {}

    // The exact value of a positive finite Double.
    static Extended fromDouble(double value);

    // a × b for positive finite Doubles, rounded once to a 64-bit significand, to
    // nearest with ties to even. Example: product(3.0, 0.5) == fromDouble(1.5).
    static Extended product(double a, double b);

    // a / b for a positive finite Double and a positive Extended, rounded once to a
    // 64-bit significand, to nearest with ties to even. Example: quotient(1.0,
    // fromDouble(3.0)) has the significand 0xAAAAAAAAAAAAAAAB and the exponent -65.
    static Extended quotient(double a, Extended b);

    // The value rounded once to a Double, to nearest with ties to even: a subnormal
    // Double (or zero) below the normal range, std::nullopt when the rounded value lies
    // above the largest finite Double. Integer arithmetic only, so the result does not
    // depend on how the compiler evaluates floating-point expressions.
    // Example: Extended(0x8000000000000400, -63), which is 1 + 2^-53, a tie between 1
    // and the next Double, gives 1.0.
    std::optional<double> toDouble() const;

    constexpr std::uint64_t significand() const { return m_significand; }
    constexpr int exponent() const { return m_exponent; }

    friend constexpr bool operator==(const Extended &, const Extended &) = default;

private:
    std::uint64_t m_significand;
    int m_exponent;
};

} // namespace vessmar
