// What the two number fields take when the user types: digits only. Pasted and dropped
// text is never filtered; the calculation refuses what it cannot read.
#pragma once

#include <string_view>

namespace vessmar {

// The characters that typing puts into a field.
inline constexpr std::u16string_view typableCharacters = u"0123456789";

// Whether a field refuses `typed`, the text of one key press or of one input method's
// commit: it does when any of its characters is neither in `typableCharacters` nor a
// control character (below U+0020, or U+007F), which are editing keys (Backspace,
// Ctrl+A, ...) rather than text. A refused text is refused whole, and the field shows
// `refusalHint` (form/texts.h) where its toolkit has no hint of its own.
// Example: refusesTyped(u"7") and refusesTyped(u"\b") are false; refusesTyped(u"-"),
// refusesTyped(u"4a") and refusesTyped(u"٣") (an Arabic-Indic three) are true.
constexpr bool refusesTyped(std::u16string_view typed) {
    for (const char16_t unit : typed) {
        const bool control = unit < u' ' || unit == u'\x7F';
        if (!control && typableCharacters.find(unit) == std::u16string_view::npos)
            return true;
    }
    return false;
}

} // namespace vessmar
