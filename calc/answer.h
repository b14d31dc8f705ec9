// What a press of "Beräkna" does: read n and k from the two fields, refuse k > n, form
// n!, k! and (n - k)! as Doubles, divide in Extended precision and show the answer.
#pragma once

#include "calc/formatsettings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vessmar {

// The four operations of the main window that a press needs.
class AnswerWindow {
public:
    virtual ~AnswerWindow() = default;
    virtual std::u16string edit1Text() = 0; // the n field
    virtual std::u16string edit2Text() = 0; // the k field
    // A modal message box, centred on the screen; returns when the user has closed it.
    virtual void showMessage(std::u16string_view text) = 0;
    virtual void setLabel5Caption(std::u16string_view text) = 0;
};

// The message of the order box.
inline constexpr std::u16string_view orderMessage = u"k får inte var större än n";

// The factorial of a bound b as the press forms it: 2 × 3 × ... × b, every partial
// product rounded to Double; 1 for every b <= 1 except the most negative whole number,
// whose count wraps. Throws EOverflow at the first product above the largest finite
// Double (multiplier 171). Example: factorial(5) == 120.0; factorial(171) throws.
double factorial(std::int32_t b);

// One press, start to end:
//  - a field text that StrToInt refuses (or any error while fetching or reading the
//    texts) ends the press with nothing shown and nothing changed;
//  - k > n shows orderMessage through showMessage and changes nothing else;
//  - otherwise Label5 receives FloatToStr(n! / (k! × (n - k)!), settings), the divisor
//    and the quotient each rounded once to a 64-bit significand.
// Throws EOverflow (from factorial) without touching Label5.
// Example: fields "13" and "3" set Label5 to "286".
void calculateAnswer(AnswerWindow &window, const TFormatSettings &settings);

} // namespace vessmar
