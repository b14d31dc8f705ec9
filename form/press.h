// What every front end does with a press of "Beräkna" and with an error that escapes an
// event handler.
#pragma once

#include "calc/answer.h"
#include "form/texts.h"

#include <exception>
#include <stdexcept>
#include <string_view>

namespace vessmar {

// Whether a caption of the answer label, Label5, is an answer (something to copy): any
// caption but the one the label starts with in the layout table, "vänta!", which no press
// ever shows. Example: isAnswer(u"0,25") is true, isAnswer(u"vänta!") is false.
bool isAnswer(std::u16string_view label5Caption) noexcept;

// A press of Button1: the answer calculation on the window's four operations, with the
// process-wide FormatSettings in force at this moment. EOverflow leaves it, for the
// application's error box; nothing else does.
void Button1Click(AnswerWindow &window);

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
