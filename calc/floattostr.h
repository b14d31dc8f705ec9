// Rendering an answer as text: first the value to decimal digits and an exponent, then
// the digits to text in the general format with 15 significant digits.
#pragma once

#include "calc/extended.h"
#include "calc/formatsettings.h"

#include <cstddef>
#include <string>

namespace vessmar {

// A decimal value 0.d1d2...dn × 10^exponent with d1 != 0; `digits` holds d1...dn as
// ASCII characters.
struct DecimalForm {
    std::string digits;
    int exponent = 0;

    friend bool operator==(const DecimalForm &, const DecimalForm &) = default;
};

// Every decimal digit of a positive Extended, exactly (a binary fraction always has a
// finite decimal expansion). Example: 0.375 gives {"375", 0}; 1536 gives {"1536", 4}.
DecimalForm exactDecimal(Extended value);

// `value` rounded to `count` significant digits, to nearest with ties to even. The
// result has exactly `count` digits (zeros fill a shorter exact expansion); a carry out
// of the first digit gives "1" followed by zeros and raises the exponent.
// Example: roundTiesToEven({"125", 3}, 2) == {"12", 3}.
DecimalForm roundTiesToEven(const DecimalForm &value, std::size_t count);

// The digits that an answer shows of an exact decimal value: rounded to 18 digits (ties
// to even), then cut to 15 by the 16th digit alone (5 or more rounds up), trailing zeros
// dropped. Example: {"1000000000000005", 16} (10^15 + 5) gives {"100000000000001", 16}.
DecimalForm shownDigits(const DecimalForm &exact);

// shownDigits(exactDecimal(value)): the decimal form of an answer.
DecimalForm decimalForm(Extended value);

// The general format's layout of a decimal form: scientific ("1,5E20", "1E-5") when the
// exponent is above 15 or below -3, otherwise fixed ("100", "0,0001"), with
// `separator` before any fraction digits. Example: ({"15", 21}, u',') gives "1,5E20".
std::u16string layoutGeneral(const DecimalForm &form, char16_t separator);

// The answer text of a positive Extended: layoutGeneral(decimalForm(value)) with the
// separator of `settings`. Raises nothing.
std::u16string FloatToStr(Extended value, const TFormatSettings &settings);

} // namespace vessmar
