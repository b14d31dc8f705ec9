// Converting between the UTF-16 texts of the calculation and printable test text.
#pragma once

#include <string>
#include <string_view>

// The text with every code unit outside ASCII shown as "?", for test messages.
inline std::string ascii(std::u16string_view text) {
    std::string out;
    for (char16_t unit : text)
        out += unit < 0x80 ? static_cast<char>(unit) : '?';
    return out;
}

// The decimal text of a whole number, as a field holds it. Example: -35 gives u"-35".
inline std::u16string decimalText(long long value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}
