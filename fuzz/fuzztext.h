// Turning fuzzer bytes into field texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Pairs of bytes as UTF-16 code units; a byte with its high bit clear stands for itself,
// so that short ASCII texts (digits, signs, markers) are easy for the fuzzer to find.
inline std::u16string fieldText(const std::uint8_t *data, std::size_t size) {
    std::u16string text;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] < 0x80 || i + 1 == size)
            text += static_cast<char16_t>(data[i]);
        else {
            text += static_cast<char16_t>((data[i] << 8) | data[i + 1]);
            ++i;
        }
    }
    return text;
}
