// StrToInt on arbitrary texts: never crashes, and agrees with a plain decimal reading and
// with a plain hexadecimal reading of its own.
#include "calc/errors.h"
#include "calc/strtoint.h"
#include "fuzz/fuzztext.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace {

// The position after the leading blanks and one optional sign of `text`, npos for blanks
// alone; `negative` tells whether the sign was "-".
std::size_t afterBlanksAndSign(const std::u16string &text, bool &negative) {
    std::size_t pos = text.find_first_not_of(u' ');
    negative = false;
    if (pos != std::u16string::npos && (text[pos] == u'+' || text[pos] == u'-'))
        negative = text[pos++] == u'-';
    return pos;
}

// A text of the form blanks, optional sign, decimal digits: its value, exactly.
bool plainDecimal(const std::u16string &text, long double &value) {
    bool negative = false;
    std::size_t pos = afterBlanksAndSign(text, negative);
    if (pos == std::u16string::npos)
        return false;
    if (pos == text.size() || text.find_first_not_of(u"0123456789", pos) != std::u16string::npos)
        return false;
    // A leading "0x" is a hexadecimal marker, not a decimal text.
    value = 0;
    for (; pos < text.size(); ++pos)
        value = std::min<long double>(value * 10 + (text[pos] - u'0'), 1e30L);
    if (negative)
        value = -value;
    return true;
}

// A text of the form blanks, optional sign, a hexadecimal marker ("$", "x", "X", "0x" or
// "0X"), hexadecimal digits: whether it has at most eight significant digits (`fits`) and
// then the 32-bit pattern they give, negated in wrapping arithmetic after a "-".
bool plainHexadecimal(const std::u16string &text, bool &fits, std::int32_t &value) {
    bool negative = false;
    const std::size_t pos = afterBlanksAndSign(text, negative);
    if (pos == std::u16string::npos)
        return false;
    const std::u16string_view rest = std::u16string_view(text).substr(pos);
    std::size_t marker = 0;
    if (rest.starts_with(u"0x") || rest.starts_with(u"0X"))
        marker = 2;
    else if (rest.starts_with(u"$") || rest.starts_with(u"x") || rest.starts_with(u"X"))
        marker = 1;
    else
        return false;
    const std::u16string_view digits = rest.substr(marker);
    if (digits.empty() ||
        digits.find_first_not_of(u"0123456789abcdefABCDEF") != std::u16string_view::npos)
        return false;
    const std::size_t first = digits.find_first_not_of(u'0');
    const std::u16string_view significant =
        first == std::u16string_view::npos ? std::u16string_view() : digits.substr(first);
    fits = significant.size() <= 8;
    std::uint32_t pattern = 0;
    for (const char16_t c : significant.substr(0, 8)) {
        const unsigned digit = c <= u'9'   ? unsigned(c - u'0')
                               : c <= u'F' ? unsigned(c - u'A' + 10)
                                           : unsigned(c - u'a' + 10);
        pattern = pattern << 4 | digit;
    }
    if (negative)
        pattern = 0u - pattern;
    value = static_cast<std::int32_t>(pattern);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::u16string text = fieldText(data, size);
    long double decimal = 0;
    const bool isDecimal = plainDecimal(text, decimal);
    const bool inRange = decimal >= std::numeric_limits<std::int32_t>::min() &&
                         decimal <= std::numeric_limits<std::int32_t>::max();
    bool hexFits = false;
    std::int32_t hex = 0;
    const bool isHex = plainHexadecimal(text, hexFits, hex);
    try {
        const std::int32_t value = vessmar::StrToInt(text);
        if (isDecimal && value != decimal)
            std::abort(); // a decimal text read to another value
        if (isHex && (!hexFits || value != hex))
            std::abort(); // a hexadecimal text read to another value, or past eight digits
        if (!isDecimal && !isHex)
            std::abort(); // a text of neither form was read
        // The decimal text of the value reads back to it.
        const std::string ascii = std::to_string(value);
        if (vessmar::StrToInt(std::u16string(ascii.begin(), ascii.end())) != value)
            std::abort();
    } catch (const vessmar::EConvertError &) {
        if (isDecimal && inRange)
            std::abort(); // a decimal whole number in range was refused
        if (isHex && hexFits)
            std::abort(); // a hexadecimal number of at most eight digits was refused
    }
    return 0;
}
