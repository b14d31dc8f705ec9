// What every front end does with a press of "Beräkna", as a value: two field texts and
// the regional format in, one outcome out; and the guard around every event handler.
#pragma once

#include "calc/formatsettings.h"
#include "form/texts.h"

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vessmar {

// What a press shows. A front end's Button1Click carries it out on its window:
//  - Answer:   Label5's caption becomes `label5`, and `announcement` goes to the screen
//              reader channel;
//  - OrderBox: the order box (ShowMessagePos centred) with `boxText`;
//  - Nothing:  nothing at all (a field is not a whole number);
//  - ErrorBox: the application's error box with `boxText` (an overflow).
// Fields a kind does not name are empty.
struct PressOutcome {
    enum class Kind : std::uint8_t { Answer, OrderBox, Nothing, ErrorBox };

    Kind kind = Kind::Nothing;
    std::u16string label5;
    std::u16string announcement;
    std::u16string boxText;

    friend bool operator==(const PressOutcome &, const PressOutcome &) = default;
};

// The outcome of a press with the n field holding `edit1Text` and the k field `edit2Text`,
// the answer rendered with `settings` (the application's FormatSettings at this moment).
// The overflow is part of the outcome (ErrorBox with errorBoxText of its message), not an
// exception. Throws: std::bad_alloc only.
// Example: press(u"13", u"3", {u','}) gives Kind::Answer, label5 u"286", announcement
// u"Svar: 286"; press(u"7", u"8", {u','}) gives Kind::OrderBox with boxText orderMessage;
// press(u"171", u"3", {u','}) gives Kind::ErrorBox with u"Floating point overflow.".
PressOutcome press(std::u16string_view edit1Text, std::u16string_view edit2Text,
                   const TFormatSettings &settings);

// Runs an event handler so that no exception leaves it: an error that escapes is passed
// to `report` (the application's HandleException); one that is not a std::exception as
// unknownErrorMessage. Example: guarded([] { throw EOverflow(); }, show) calls show with the
// overflow.
template <class Handler, class Report> void guarded(Handler &&handler, Report &&report) noexcept {
    try {
        handler();
    } catch (const std::exception &error) {
        report(error);
    } catch (...) {
        report(std::runtime_error(unknownErrorMessage));
    }
}

} // namespace vessmar
