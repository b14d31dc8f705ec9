// A press on two arbitrary field texts and a separator: its outcome is the one the rules
// give, checked both ways (an answer exactly for readable fields with k <= n that do not
// overflow, the order box exactly when k > n, nothing exactly for an unreadable field),
// and the answer label's rules and the UTF-8 conversions hold for what it shows.
#include "calc/errors.h"
#include "calc/strtoint.h"
#include "form/answerlabel.h"
#include "form/press.h"
#include "form/texts.h"
#include "form/utf8.h"
#include "fuzz/fuzztext.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::optional<std::int32_t> read(const std::u16string &text) {
    try {
        return vessmar::StrToInt(text);
    } catch (const vessmar::EConvertError &) {
        return std::nullopt;
    }
}

// An answer text: digits, at most one separator, at most one "E" with an optional "-" and
// digits after it, starting with a digit.
bool isAnswerText(const std::u16string &text, char16_t separator) {
    if (text.empty() || text.front() < u'0' || text.front() > u'9')
        return false;
    int separators = 0, exponents = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= u'0' && c <= u'9')
            continue;
        if (c == separator && exponents == 0 && ++separators == 1)
            continue;
        if (c == u'E' && ++exponents == 1)
            continue;
        if (c == u'-' && i > 0 && text[i - 1] == u'E')
            continue;
        return false;
    }
    return true;
}

// The separators tried: the two common ones, one outside ASCII, and a digit (which a
// locale could in principle name, and which must still be written as given).
constexpr char16_t separators[] = {u',', u'.', u'\u066B', u'7'};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // The first byte chooses the separator and where the n text ends and the k text begins.
    if (size == 0)
        return 0;
    const char16_t separator = separators[data[0] % 4];
    const std::size_t split = 1 + (size > 1 ? (data[0] / 4u) % size : 0);
    const std::u16string n = fieldText(data + 1, split - 1);
    const std::u16string k = fieldText(data + split, size - split);

    using Kind = vessmar::PressOutcome::Kind;
    const vessmar::PressOutcome outcome = vessmar::press(n, k, {separator});
    const std::optional<std::int32_t> nValue = read(n);
    const std::optional<std::int32_t> kValue = nValue ? read(k) : std::nullopt;

    if (!nValue || !kValue) {
        if (outcome != vessmar::PressOutcome{})
            std::abort(); // something shown for an unreadable field
    } else if (*kValue > *nValue) {
        if (outcome.kind != Kind::OrderBox || outcome.boxText != vessmar::orderMessage ||
            !outcome.label5.empty())
            std::abort(); // k > n without exactly the order box
    } else if (outcome.kind == Kind::ErrorBox) {
        if (outcome.boxText != u"Floating point overflow.")
            std::abort();
    } else {
        if (outcome.kind != Kind::Answer || !isAnswerText(outcome.label5, separator) ||
            outcome.announcement != vessmar::answerAnnouncement(outcome.label5))
            std::abort(); // readable fields with k <= n and no answer
        // What is shown is an answer, copied exactly as shown.
        if (!vessmar::copyCommandEnabled(outcome.label5) ||
            vessmar::answerToCopy(outcome.label5) != outcome.label5)
            std::abort();
    }

    // The field texts through UTF-8 and back: well-formed text comes back unchanged, and
    // what comes back is always well-formed (a second round trip changes nothing).
    for (const std::u16string *text : {&n, &k}) {
        const std::string utf8 = vessmar::toUtf8(*text);
        const std::u16string back = vessmar::fromUtf8(utf8);
        if (vessmar::toUtf8(back) != utf8 || vessmar::fromUtf8(vessmar::toUtf8(back)) != back)
            std::abort();
        bool wellFormed = true;
        for (std::size_t i = 0; i < text->size(); ++i) {
            const char16_t c = (*text)[i];
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text->size() && (*text)[i + 1] >= 0xDC00 &&
                (*text)[i + 1] <= 0xDFFF)
                ++i;
            else if (c >= 0xD800 && c <= 0xDFFF)
                wellFormed = false;
        }
        if (wellFormed && back != *text)
            std::abort();
    }
    return 0;
}
