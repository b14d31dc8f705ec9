// Turning fuzzer bytes into field texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A byte below 0x80 stands for itself, so that short ASCII texts (digits, signs, markers)
// are easy for the fuzzer to find. A byte from 0x80 up is an escape: the two bytes after
// it give one UTF-16 code unit, high byte first, so that every unit can be written (the
// digits and blanks of every script, lone surrogates, noncharacters) and every UTF-16
// text has an encoding (fuzz/seeds.py writes the behaviour table's texts so). An escape
// that the end cuts short gives nothing.
inline std::u16string fieldText(const std::uint8_t *data, std::size_t size) {
    std::u16string text;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] < 0x80)
            text += static_cast<char16_t>(data[i]);
        else if (i + 2 < size) {
            text += static_cast<char16_t>((data[i + 1] << 8) | data[i + 2]);
            i += 2;
        } else
            break;
    }
    return text;
}
