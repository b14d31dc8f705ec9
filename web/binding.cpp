// The calculation as the page's script sees it: a press on the page's own four window
// operations, the answer label's rules of copying, and the regional decimal symbol. Built into
// vessmar.wasm and the ES module vessmar.js that loads it.
#include "calc/answer.h"
#include "calc/formatsettings.h"
#include "form/answerlabel.h"
#include "form/press.h"
#include "form/texts.h"
#include "form/utf8.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>

namespace vessmar::web {

namespace {

using emscripten::val;

// The four operations of a press, each a method of the page's window object (which also
// has `announce`, the page's channel to screen readers).
class PageAnswerWindow : public AnswerWindow {
public:
    explicit PageAnswerWindow(val page) : m_page(std::move(page)) {}
    std::u16string edit1Text() override { return m_page.call<std::u16string>("edit1Text"); }
    std::u16string edit2Text() override { return m_page.call<std::u16string>("edit2Text"); }
    // The page's box is a dialog that stays open after this returns; a press does
    // nothing after its order box, so nothing runs before the user has closed it.
    void showMessage(std::u16string_view text) override {
        m_page.call<void>("showMessage", std::u16string(text));
    }
    void setLabel5Caption(std::u16string_view text) override {
        m_page.call<void>("setLabel5Caption", std::u16string(text));
    }

private:
    val m_page;
};

// A press of Button1 on `page`; each answer it shows is handed to page.announce. Returns
// the text of the error box when an error escaped the press (an overflow), empty when
// none did.
std::u16string press(val page) {
    const Announce announce = [page](std::u16string_view text) {
        page.call<void>("announce", std::u16string(text));
    };
    PageAnswerWindow window(page);
    std::u16string errorText;
    guarded([&window, &announce] { Button1Click(window, announce); },
            [&errorText](const std::exception &error) {
                errorText = errorBoxText(fromUtf8(error.what()));
            });
    return errorText;
}

// Sets the regional format from the browser's decimal symbol: a string, or anything
// else (null, undefined) when the browser gave none.
void setDecimalSymbol(val symbol) {
    if (symbol.isString())
        readRegionalFormat(symbol.as<std::u16string>());
    else
        readRegionalFormat(std::nullopt);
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
    emscripten::function("press", &press);
    emscripten::function("answerToCopy", &copiedAnswer);
    emscripten::function("copyCommandEnabled", &copyEnabled);
    emscripten::function("setDecimalSymbol", &setDecimalSymbol);
}

} // namespace vessmar::web
