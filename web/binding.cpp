// The calculation as the page's script sees it: one press as a value (two field texts and
// the browser's decimal symbol in, the outcome out as plain data), and the answer label's
// rules of copying. Built into vessmar.wasm and the ES module vessmar.js that loads it.
#include "calc/formatsettings.h"
#include "form/answerlabel.h"
#include "form/press.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>

namespace vessmar::web {

namespace {

using emscripten::val;

// A press's outcome as the page reads it: `kind` is "answer", "orderBox", "nothing" or
// "errorBox"; the texts are those of PressOutcome.
struct PageOutcome {
    std::string kind;
    std::u16string label5;
    std::u16string announcement;
    std::u16string boxText;
};

std::string kindName(PressOutcome::Kind kind) {
    switch (kind) {
    case PressOutcome::Kind::Answer:
        return "answer";
    case PressOutcome::Kind::OrderBox:
        return "orderBox";
    case PressOutcome::Kind::ErrorBox:
        return "errorBox";
    case PressOutcome::Kind::Nothing:
        break;
    }
    return "nothing";
}

// A press with the fields' texts `n` and `k`, rendered with the browser's decimal symbol
// (a string, or null when the browser gave none).
PageOutcome pagePress(const std::u16string &n, const std::u16string &k, val decimalSymbol) {
    const TFormatSettings settings = regionalFormat(
        decimalSymbol.isString() ? std::optional<std::u16string>(decimalSymbol.as<std::u16string>())
                                 : std::nullopt);
    PressOutcome outcome = press(n, k, settings);
    return {kindName(outcome.kind), std::move(outcome.label5), std::move(outcome.announcement),
            std::move(outcome.boxText)};
}

// What copying takes from the answer label's caption: the text, or null before the first
// answer.
val copiedAnswer(const std::u16string &label5Caption) {
    const std::optional<std::u16string> answer = answerToCopy(label5Caption);
    return answer ? val(*answer) : val::null();
}

bool copyEnabled(const std::u16string &label5Caption) {
    return copyCommandEnabled(label5Caption);
}

} // namespace

EMSCRIPTEN_BINDINGS(vessmar) {
    emscripten::value_object<PageOutcome>("PressOutcome")
        .field("kind", &PageOutcome::kind)
        .field("label5", &PageOutcome::label5)
        .field("announcement", &PageOutcome::announcement)
        .field("boxText", &PageOutcome::boxText);
    emscripten::function("press", &pagePress);
    emscripten::function("answerToCopy", &copiedAnswer);
    emscripten::function("copyCommandEnabled", &copyEnabled);
}

} // namespace vessmar::web
