// StrToInt on arbitrary texts: never crashes, and agrees with a plain decimal reading.
#include "calc/errors.h"
#include "calc/strtoint.h"
#include "fuzz/fuzztext.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// A text of the form blanks, optional sign, decimal digits: its value, exactly.
bool plainDecimal(const std::u16string &text, long double &value) {
    std::size_t pos = text.find_first_not_of(u' ');
    if (pos == std::u16string::npos)
        return false;
    bool negative = false;
    if (text[pos] == u'+' || text[pos] == u'-')
        negative = text[pos++] == u'-';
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::u16string text = fieldText(data, size);
    long double decimal = 0;
    const bool isDecimal = plainDecimal(text, decimal);
    const bool inRange = decimal >= std::numeric_limits<std::int32_t>::min() &&
                         decimal <= std::numeric_limits<std::int32_t>::max();
    try {
        const std::int32_t value = vessmar::StrToInt(text);
        if (isDecimal && value != decimal)
            std::abort(); // a decimal text read to another value
        // The decimal text of the value reads back to it.
        const std::string ascii = std::to_string(value);
        if (vessmar::StrToInt(std::u16string(ascii.begin(), ascii.end())) != value)
            std::abort();
    } catch (const vessmar::EConvertError &) {
        if (isDecimal && inRange)
            std::abort(); // a decimal whole number in range was refused
    }
    return 0;
}
