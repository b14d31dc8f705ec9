// Slow, obviously correct binary floating-point arithmetic for checking the fast one:
// the exact product or quotient of two positive values, worked out bit by bit on whole
// numbers of any length, then rounded once to `precision` significant bits (53 for
// Double arithmetic, 64 for Extended), to nearest with ties to even. No 128-bit type
// and no floating-point instruction is involved, so it gives the same answers on every
// machine and under every compiler.
#pragma once

#include "calc/extended.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace slowfloat {

// A whole number as its bits, least significant first, without leading zeros.
using Bits = std::vector<bool>;

inline Bits bitsOf(std::uint64_t value) {
    Bits bits;
    for (; value != 0; value >>= 1)
        bits.push_back((value & 1) != 0);
    return bits;
}

inline void trim(Bits &bits) {
    while (!bits.empty() && !bits.back())
        bits.pop_back();
}

inline Bits plus(const Bits &a, const Bits &b) {
    Bits sum;
    bool carry = false;
    for (std::size_t i = 0; i < a.size() || i < b.size() || carry; ++i) {
        const int column = (i < a.size() && a[i]) + (i < b.size() && b[i]) + carry;
        sum.push_back(column % 2 != 0);
        carry = column >= 2;
    }
    return sum;
}

// a - b for a >= b.
inline Bits minus(const Bits &a, const Bits &b) {
    Bits difference;
    bool borrow = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int column = (a[i] ? 1 : 0) - (i < b.size() && b[i]) - borrow;
        difference.push_back(column % 2 != 0);
        borrow = column < 0;
    }
    trim(difference);
    return difference;
}

inline bool lessThan(const Bits &a, const Bits &b) {
    if (a.size() != b.size())
        return a.size() < b.size();
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i])
            return b[i];
    return false;
}

inline Bits shiftedLeft(const Bits &a, std::size_t count) {
    Bits shifted(count, false);
    shifted.insert(shifted.end(), a.begin(), a.end());
    return shifted;
}

// Schoolbook multiplication: a shifted copy of `a` for every set bit of `b`.
inline Bits times(const Bits &a, const Bits &b) {
    Bits product;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (b[i])
            product = plus(product, shiftedLeft(a, i));
    return product;
}

// value × 2^exponent, plus a remainder below its last bit when `inexact` is set, rounded
// to `precision` bits and returned with the significand left-aligned in 64 bits.
inline vessmar::Extended rounded(const Bits &value, int exponent, bool inexact, int precision) {
    const auto length = static_cast<int>(value.size());
    const int dropped = length - precision; // at least 2 wherever this file calls it
    std::uint64_t kept = 0;
    for (int i = length - 1; i >= dropped; --i)
        kept = (kept << 1) | (value[static_cast<std::size_t>(i)] ? 1u : 0u);
    const bool half = value[static_cast<std::size_t>(dropped - 1)];
    bool sticky = inexact;
    for (int i = 0; i < dropped - 1; ++i)
        sticky = sticky || value[static_cast<std::size_t>(i)];
    exponent += dropped;
    if (half && (sticky || (kept & 1) != 0)) {
        ++kept;
        // A carry into one more bit: kept reached 2^precision (0 when precision is 64).
        const std::uint64_t full = precision == 64 ? 0 : std::uint64_t{1} << precision;
        if (kept == full) {
            kept = std::uint64_t{1} << (precision - 1);
            ++exponent;
        }
    }
    return {kept << (64 - precision), exponent - (64 - precision)};
}

// a × b rounded to `precision` bits.
inline vessmar::Extended product(vessmar::Extended a, vessmar::Extended b, int precision) {
    return rounded(times(bitsOf(a.significand()), bitsOf(b.significand())),
                   a.exponent() + b.exponent(), false, precision);
}

// a / b rounded to `precision` bits, by restoring long division of a's significand,
// shifted left far enough to give more than `precision` quotient bits.
inline vessmar::Extended quotient(vessmar::Extended a, vessmar::Extended b, int precision) {
    const int shift = precision + 2;
    const Bits divisor = bitsOf(b.significand());
    const Bits dividend = shiftedLeft(bitsOf(a.significand()), static_cast<std::size_t>(shift));
    Bits quotientBits(dividend.size(), false);
    Bits remainder;
    for (std::size_t i = dividend.size(); i-- > 0;) {
        remainder.insert(remainder.begin(), dividend[i]);
        trim(remainder);
        if (!lessThan(remainder, divisor)) {
            remainder = minus(remainder, divisor);
            quotientBits[i] = true;
        }
    }
    trim(quotientBits);
    return rounded(quotientBits, a.exponent() - b.exponent() - shift, !remainder.empty(),
                   precision);
}

} // namespace slowfloat
