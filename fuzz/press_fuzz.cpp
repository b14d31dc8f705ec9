// A press on two arbitrary field texts: it ends in one of its four ways and nothing else.
#include "calc/answer.h"
#include "calc/errors.h"
#include "calc/strtoint.h"
#include "fuzz/fuzztext.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class RecordingWindow : public vessmar::AnswerWindow {
public:
    std::u16string n, k, label;
    int messages = 0;
    int labels = 0;
    std::u16string edit1Text() override { return n; }
    std::u16string edit2Text() override { return k; }
    void showMessage(std::u16string_view text) override {
        if (text != vessmar::orderMessage)
            std::abort();
        ++messages;
    }
    void setLabel5Caption(std::u16string_view text) override {
        label = text;
        ++labels;
    }
};

bool isAnswerText(const std::u16string &text) {
    return !text.empty() && text.find_first_not_of(u"0123456789,E-") == std::u16string::npos &&
           text.front() >= u'0' && text.front() <= u'9';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // The first byte says where the n text ends and the k text begins.
    if (size == 0)
        return 0;
    const std::size_t split = 1 + (size > 1 ? data[0] % size : 0);
    RecordingWindow window;
    window.n = fieldText(data + 1, split - 1);
    window.k = fieldText(data + split, size - split);
    bool overflow = false;
    try {
        vessmar::calculateAnswer(window, {u','});
    } catch (const vessmar::EOverflow &) {
        overflow = true;
    }
    if (window.messages + window.labels + (overflow ? 1 : 0) > 1)
        std::abort(); // more than one outcome
    if (window.labels == 1 && !isAnswerText(window.label))
        std::abort();
    if (window.messages == 1 && !(vessmar::StrToInt(window.k) > vessmar::StrToInt(window.n)))
        std::abort(); // the order box without k > n
    return 0;
}
