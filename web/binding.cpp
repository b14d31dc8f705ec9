// The calculation as the page's script sees it: one press as a value (two field texts and
// the browser's decimal symbol in, the outcome out), the answer label's rules of copying,
// and what a field takes of a paste. Built into vessmar.wasm as plain exports, with no glue of
// emscripten's: the page's own vessmar.js loads it and copies the texts in and out.
//
// The exchange, all texts UTF-16 in the module's memory, its numbers those of
// wasminterface.h, which the page's loader takes from page.json:
//  - vessmarInput(slot, length) makes room for a text of `length` code units in one of
//    three slots (Slot: inputN, inputK, inputSymbol) and gives its address (null for no such
//    slot, or no memory for it); the page writes the text there. A slot keeps its text
//    until it is asked for again.
//  - vessmarPress(symbol) presses with the slots inputN and inputK and returns the address
//    of the result: five 32-bit words, see Result. `symbol` (Symbol) says which decimal symbol: the
//    slot inputSymbol's text (symbolGiven), none (symbolNone: the browser gave none), or
//    not read yet (symbolUnread). Unread, the press is made with two different separators:
//    when the outcomes are the same, no separator shows and that outcome is the result;
//    else the result's kind is symbolNeeded and the page presses again with the symbol.
//    So the page reads the browser's symbol, slow the first time (100-400 ms on a slow
//    phone), only for an answer that shows it.
//  - vessmarAnswerToCopy() gives what copying takes from the caption in slot inputN: the
//    result's kind is 1 and its first text the answer, or the kind is 0 (nothing to copy).
//  - vessmarCopyCommandEnabled() is 1 when the caption in slot inputN can be copied.
//  - vessmarAnswerBreak() gives where the answer in slot inputN may break when it cannot fit
//    its line (answerBreak: the index of its exponent, or its length).
//  - vessmarPastedText() gives what a field takes of the pasted text in slot inputN: the
//    result's kind is 1 and its first text what the field takes.
// The result's texts stay valid until the next call. No exception leaves the module: the
// calculation's own (EOverflow, EConvertError) are caught inside press(), and running out
// of memory in a press or a copy ends the call (std::terminate), which the page sees as
// an error thrown by it.
#include "calc/formatsettings.h"
#include "form/answerlabel.h"
#include "form/press.h"
#include "form/typing.h"
#include "web/wasminterface.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace vessmar::web {

namespace {

std::array<std::u16string, slotCount> inputs;

// What a call gives back: `kind` (PressOutcome::Kind's value for a press), then the
// address and the length (in code units) of up to two texts. For a press: Label5's
// caption and the announcement for an answer, the box's text first for a box.
struct Result {
    std::uint32_t kind;
    std::uint32_t text1;
    std::uint32_t length1;
    std::uint32_t text2;
    std::uint32_t length2;
};

Result result;
// The texts the result points into, kept until the next call.
PressOutcome outcome;
std::u16string copied;

std::uint32_t address(const std::u16string &text) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(text.data()));
}

std::uint32_t length(const std::u16string &text) {
    return static_cast<std::uint32_t>(text.size());
}

} // namespace

} // namespace vessmar::web

using vessmar::web::inputs;
using vessmar::web::result;

// The exports keep C names: the page's vessmar.js calls them by these names.
extern "C" {

EMSCRIPTEN_KEEPALIVE char16_t *vessmarInput(std::uint32_t slot, std::uint32_t length) noexcept {
    if (slot >= vessmar::web::slotCount)
        return nullptr;
    std::u16string &text = inputs[slot];
    try {
        text.resize(length);
    } catch (const std::exception &) { // no memory for a text this long
        return nullptr;
    }
    return text.data();
}

EMSCRIPTEN_KEEPALIVE const vessmar::web::Result *vessmarPress(std::uint32_t symbol) noexcept {
    using namespace vessmar;
    using vessmar::web::outcome;
    const std::u16string &n = inputs[web::inputN];
    const std::u16string &k = inputs[web::inputK];
    if (symbol == web::symbolUnread) {
        // Any two separators: an outcome that shows none is the same with every symbol.
        outcome = press(n, k, regionalFormat(u"."));
        if (outcome != press(n, k, regionalFormat(u","))) {
            result = {web::symbolNeeded, 0, 0, 0, 0};
            return &result;
        }
    } else {
        outcome =
            press(n, k,
                  regionalFormat(symbol == web::symbolGiven
                                     ? std::optional<std::u16string_view>(inputs[web::inputSymbol])
                                     : std::nullopt));
    }
    // A box's text comes first: the page reads one text for a box, two for an answer.
    const std::u16string &first =
        outcome.kind == PressOutcome::Kind::Answer ? outcome.label5 : outcome.boxText;
    result = {static_cast<std::uint32_t>(outcome.kind), web::address(first), web::length(first),
              web::address(outcome.announcement), web::length(outcome.announcement)};
    return &result;
}

EMSCRIPTEN_KEEPALIVE const vessmar::web::Result *vessmarAnswerToCopy() noexcept {
    using vessmar::web::copied;
    std::optional<std::u16string> answer = vessmar::answerToCopy(inputs[vessmar::web::inputN]);
    copied = answer ? std::move(*answer) : std::u16string();
    result = {answer ? 1U : 0U, vessmar::web::address(copied), vessmar::web::length(copied), 0, 0};
    return &result;
}

EMSCRIPTEN_KEEPALIVE const vessmar::web::Result *vessmarPastedText() noexcept {
    // A part of the slot's text, which stays until the slot is asked for again.
    const std::u16string_view taken = vessmar::pastedText(inputs[vessmar::web::inputN]);
    result = {1, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(taken.data())),
              static_cast<std::uint32_t>(taken.size()), 0, 0};
    return &result;
}

EMSCRIPTEN_KEEPALIVE std::uint32_t vessmarCopyCommandEnabled() noexcept {
    return vessmar::copyCommandEnabled(inputs[vessmar::web::inputN]) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE std::uint32_t vessmarAnswerBreak() noexcept {
    return static_cast<std::uint32_t>(vessmar::answerBreak(inputs[vessmar::web::inputN]));
}

} // extern "C"
