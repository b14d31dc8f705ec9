// What every front end does with a press of "Beräkna" and with an error that escapes an
// event handler.
#pragma once

#include "calc/answer.h"
#include "form/texts.h"

#include <exception>
#include <functional>
#include <stdexcept>
#include <string_view>

namespace vessmar {

// A front end's channel to screen readers: reads a short text out without moving the
// focus.
using Announce = std::function<void(std::u16string_view)>;

// A press of Button1: the answer calculation on the window's four operations, with the
// process-wide FormatSettings in force at this moment. Each answer it shows in Label5 is
// then handed to `announce` as answerAnnouncement (form/answerlabel.h); a press that
// shows none announces nothing. EOverflow leaves it, for the application's error box;
// nothing else does. Example: with fields "13" and "3", Label5 shows "286" and `announce`
// receives "Svar: 286".
void Button1Click(AnswerWindow &window, const Announce &announce);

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
