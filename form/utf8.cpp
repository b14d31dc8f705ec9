/*
 * Converts text between UTF-8 and UTF-16, one code point per turn of each loop. Both directions
 * first settle the code point, then write it in the target's units, putting U+FFFD where a check
 * fails. They share no state and report no error, so a replaced character cannot be recovered from
 * the result.
 */
#include "form/utf8.h"

namespace vessmar {

std::u16string fromUtf8(std::string_view utf8) {
    constexpr char32_t replacement = 0xFFFD;
    std::u16string text;
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The sequence length and the smallest code point it may encode (no overlong forms).
        const int length = lead < 0x80                   ? 1
                           : lead >= 0xF0 && lead < 0xF5 ? 4
                           : lead >= 0xE0                ? 3
                           : lead >= 0xC2 && lead < 0xE0 ? 2
                                                         : 0;
        // These defaults stand when a check below fails: only the lead is consumed, and the bytes
        // after it are tried again as leads. So ED A0 80 gives three U+FFFD.
        char32_t code = replacement;
        std::size_t used = 1;
        if (length == 1) {
            code = lead;
        } else if (length > 1 && i + static_cast<std::size_t>(length) <= utf8.size()) {
            // The mask keeps the lead's payload bits. E2 82 AC: 2, then 0x82, then 0x20AC.
            char32_t value = lead & (0x7F >> length);
            bool wellFormed = true;
            for (int j = 1; j < length && wellFormed; ++j) {
                const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(j)]);
                wellFormed = (next & 0xC0) == 0x80;
                value = (value << 6) | (next & 0x3F);
            }
            const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
            // E0 80 AF comes to 0x2F, under 0x800, and is refused as overlong.
            if (wellFormed && value >= smallest && value <= 0x10FFFF &&
                (value < 0xD800 || value > 0xDFFF)) {
                code = value;
                used = static_cast<std::size_t>(length);
            }
        }
        // U+1F600 leaves 0xF600, whose upper bits 0x3D and lower ten 0x200 give D83D DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            text += static_cast<char16_t>(0xD800 + (code >> 10));
            text += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            text += static_cast<char16_t>(code);
        }
        i += used;
    }
    return text;
}

std::string toUtf8(std::u16string_view utf16) {
    constexpr char32_t replacement = 0xFFFD;
    const auto isHigh = [](char32_t unit) { return unit >= 0xD800 && unit < 0xDC00; };
    const auto isLow = [](char32_t unit) { return unit >= 0xDC00 && unit < 0xE000; };
    std::string utf8;
    // Only a starting size: one unit can need three bytes.
    utf8.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t code = utf16[i];
        // The bound is tested before the next unit is read. A high one before another high one is
        // replaced alone, so the second can still pair.
        if (isHigh(code) && i + 1 < utf16.size() && isLow(utf16[i + 1]))
            code = 0x10000 + ((code - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        else if (isHigh(code) || isLow(code))
            code = replacement;
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            // U+00E4 splits into 3 and 0x24, giving C3 A4.
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (code >> 12));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (code >> 18));
            utf8 += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

} // namespace vessmar
