#include "calc/strtoint.h"

#include "calc/errors.h"

#include <string>

namespace vessmar {

namespace {

[[noreturn]] void refuse(std::u16string_view text) {
    // Quote at most a short prefix: a pasted text can be megabytes long.
    constexpr std::size_t shown = 40;
    std::string quoted;
    for (char16_t unit : text.substr(0, shown))
        quoted += (unit >= 0x20 && unit < 0x7F) ? static_cast<char>(unit) : '?';
    if (text.size() > shown)
        quoted += "...";
    throw EConvertError("'" + quoted + "' is not a valid integer value");
}

int hexDigitValue(char16_t unit) {
    if (unit >= u'0' && unit <= u'9')
        return unit - u'0';
    if (unit >= u'A' && unit <= u'F')
        return unit - u'A' + 10;
    if (unit >= u'a' && unit <= u'f')
        return unit - u'a' + 10;
    return -1;
}

} // namespace

std::int32_t StrToInt(std::u16string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == u' ')
        ++pos;

    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        negative = text[pos] == u'-';
        ++pos;
    }

    bool hex = false;
    if (pos < text.size() && (text[pos] == u'$' || text[pos] == u'x' || text[pos] == u'X')) {
        hex = true;
        pos += 1;
    } else if (pos + 1 < text.size() && text[pos] == u'0' &&
               (text[pos + 1] == u'x' || text[pos + 1] == u'X')) {
        hex = true;
        pos += 2;
    }

    if (pos == text.size())
        refuse(text);

    // The magnitude is gathered in unsigned arithmetic; it never exceeds 2^32 - 1 for hex
    // and 2^31 for decimal, so it cannot wrap.
    std::uint32_t magnitude = 0;
    if (hex) {
        int significant = 0;
        for (; pos < text.size(); ++pos) {
            const int digit = hexDigitValue(text[pos]);
            if (digit < 0)
                refuse(text);
            if (significant > 0 || digit != 0)
                ++significant;
            if (significant > 8)
                refuse(text);
            magnitude = (magnitude << 4) | static_cast<std::uint32_t>(digit);
        }
    } else {
        const std::uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
        for (; pos < text.size(); ++pos) {
            const char16_t unit = text[pos];
            if (unit < u'0' || unit > u'9')
                refuse(text);
            const auto digit = static_cast<std::uint32_t>(unit - u'0');
            if (magnitude > (limit - digit) / 10)
                refuse(text);
            magnitude = magnitude * 10 + digit;
        }
    }

    // Two's-complement negation of the 32-bit pattern, then the pattern as a signed value
    // (a modular conversion since C++20).
    const std::uint32_t pattern = negative ? 0u - magnitude : magnitude;
    return static_cast<std::int32_t>(pattern);
}

} // namespace vessmar
