// What a press of "Beräkna" computes: read n and k from the two field texts, refuse
// k > n, form n!, k! and (n - k)! as Doubles, divide in Extended precision and render the
// quotient. No window: the texts come in as values and the verdict goes out as one.
#pragma once

#include "calc/formatsettings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vessmar {

// The factorial of a bound b as the press forms it: 2 × 3 × ... × b, every partial
// product rounded to Double; 1 for every b <= 1 except the most negative whole number,
// whose count wraps. Throws EOverflow at the first product above the largest finite
// Double (multiplier 171). Example: factorial(5) == 120.0; factorial(171) throws.
double factorial(std::int32_t b);

// How a calculation ended, short of an overflow.
enum class Verdict : std::uint8_t {
    Answered,   // both numbers read, k <= n: `text` is the answer
    Unreadable, // a field is not a whole number (StrToInt refused it); k was not read
                // when n was unreadable
    KAboveN,    // both numbers read and k > n
};

struct Calculation {
    Verdict verdict = Verdict::Unreadable;
    std::u16string text; // FloatToStr of the quotient when Answered, else empty

    friend bool operator==(const Calculation &, const Calculation &) = default;
};

// The calculation of one press from the texts of the n field (edit1Text) and the k field
// (edit2Text): reads n, then k, with StrToInt; refuses k > n; otherwise renders
// n! / (k! × (n - k)!) with FloatToStr and `settings`, the divisor and the quotient each
// rounded once to a 64-bit significand.
// Throws EOverflow (from factorial) for the first product above the Double range;
// nothing else but std::bad_alloc.
// Example: calculate(u"13", u"3", {u','}) == Calculation{Verdict::Answered, u"286"};
// calculate(u"7", u"8", {u','}).verdict == Verdict::KAboveN.
Calculation calculate(std::u16string_view edit1Text, std::u16string_view edit2Text,
                      const TFormatSettings &settings);

} // namespace vessmar
