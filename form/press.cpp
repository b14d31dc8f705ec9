#include "form/press.h"

#include "calc/formatsettings.h"
#include "form/layout.h"
#include "form/utf8.h"

#include <string>

namespace vessmar {

bool isAnswer(std::u16string_view label5Caption) noexcept {
    try {
        static const std::u16string waiting = fromUtf8(findComponent("Label5")->text);
        return label5Caption != waiting;
    } catch (...) {
        return false; // no memory for the first caption: nothing counts as an answer yet
    }
}

void Button1Click(AnswerWindow &window) {
    calculateAnswer(window, FormatSettings);
}

} // namespace vessmar
