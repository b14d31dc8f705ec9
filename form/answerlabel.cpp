/*
 * Tells an answer from the label's starting caption by comparing it with the layout table's text,
 * and derives from the shown caption what is copied, announced or broken across lines.
 */
#include "form/answerlabel.h"

#include "form/layout.h"
#include "form/utf8.h"

namespace vessmar {

namespace {

std::u16string captionOf(const char *component) {
    return fromUtf8(findComponent(component)->text);
}

} // namespace

bool isAnswer(std::u16string_view label5Caption) noexcept {
    try {
        // Built once, on the first call. If that throws, the static stays uninitialized and the
        // next call tries again, so one failed allocation is not permanent.
        static const std::u16string waiting = captionOf("Label5");
        return label5Caption != waiting;
    } catch (...) {
        return false; // no memory for the first caption: nothing counts as an answer yet
    }
}

std::optional<std::u16string> answerToCopy(std::u16string_view label5Caption) {
    if (!isAnswer(label5Caption))
        return std::nullopt;
    return std::u16string(label5Caption);
}

std::size_t answerBreak(std::u16string_view answer) noexcept {
    const std::size_t exponent = answer.find(u'E');
    return exponent == std::u16string_view::npos ? answer.size() : exponent;
}

std::u16string answerAnnouncement(std::u16string_view answer) {
    static const std::u16string before = captionOf("Label4"); // "Svar: ", with its space
    return before + std::u16string(answer);
}

} // namespace vessmar
