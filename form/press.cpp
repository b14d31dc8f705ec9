/*
 * Runs one calculation on the two field texts and turns its verdict, or the overflow it throws,
 * into a value for the front end to show.
 */
#include "form/press.h"

#include "calc/answer.h"
#include "calc/errors.h"
#include "form/answerlabel.h"
#include "form/utf8.h"

namespace vessmar {

PressOutcome press(std::u16string_view edit1Text, std::u16string_view edit2Text,
                   const TFormatSettings &settings) {
    using Kind = PressOutcome::Kind;
    Calculation calculation;
    try {
        calculation = calculate(edit1Text, edit2Text, settings);
    } catch (const EOverflow &overflow) {
        return {Kind::ErrorBox, {}, {}, errorBoxText(fromUtf8(overflow.what()))};
    }
    switch (calculation.verdict) {
    case Verdict::Answered: {
        // Made before the move below: braces initialise from left to right, so a call inside them
        // would read the moved-from text.
        std::u16string announcement = answerAnnouncement(calculation.text);
        return {Kind::Answer, std::move(calculation.text), std::move(announcement), {}};
    }
    case Verdict::KAboveN:
        return {Kind::OrderBox, {}, {}, std::u16string(orderMessage)};
    case Verdict::Unreadable:
        break;
    }
    return {};
}

} // namespace vessmar
