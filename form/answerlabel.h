// The rules of the answer label, Label5: what counts as an answer, what copying it puts
// on the clipboard, when its menu's "Kopiera" is offered, and what a screen reader is
// told after a press.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vessmar {

// Whether a caption of the answer label is an answer (something to copy): any caption but
// the one the label starts with in the layout table, "vänta!", which no press ever shows.
// Throws: nothing. Example: isAnswer(u"0,25") is true, isAnswer(u"vänta!") is false.
bool isAnswer(std::u16string_view label5Caption) noexcept;

// What copying the answer puts on the clipboard, by "Kopiera" in the answer label's menu
// or by the copy keys on the button (KeyAction::CopyAnswer): the caption exactly as
// shown, or nothing at all before the first answer. Throws: std::bad_alloc.
// Example: answerToCopy(u"9,14484184513155E49") holds that text; answerToCopy(u"vänta!")
// is empty.
std::optional<std::u16string> answerToCopy(std::u16string_view label5Caption);

// Whether the menu's one item, "Kopiera" (copyCommand, form/texts.h), can be chosen: it
// is always offered, and greyed until there is an answer. Throws: nothing.
// Example: copyCommandEnabled(u"vänta!") is false.
inline bool copyCommandEnabled(std::u16string_view label5Caption) noexcept {
    return isAnswer(label5Caption);
}

// Where an answer too wide for its line at the least size it may take may break: the
// index of its exponent's "E" (the break goes before it), or the answer's length where it
// has no exponent, so that no line ever holds part of a number's digits. Throws: nothing.
// Example: answerBreak(u"1,18264581564861E17") == 16; answerBreak(u"286") == 3.
std::size_t answerBreak(std::u16string_view answer) noexcept;

// The text a front end hands its screen-reader channel when a press has shown `answer`:
// the answer label read together with the label before it, Label4. Every press that
// shows an answer announces it, the same answer again too, so that the user hears that
// the press worked; a press that shows none (the order box, an unreadable field, an
// overflow) announces nothing. Throws: std::bad_alloc.
// Example: answerAnnouncement(u"286") == u"Svar: 286".
std::u16string answerAnnouncement(std::u16string_view answer);

} // namespace vessmar
