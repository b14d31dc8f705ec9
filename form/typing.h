// What the two number fields take when the user types: digits only; and what they take of
// pasted text: its first line, otherwise unfiltered, so that the calculation refuses what
// it cannot read.
#pragma once

#include <cstddef>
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

// What a field takes of `pasted`, the clipboard's text, before it replaces the field's
// selection: the text up to its first line break (CR or LF, so CRLF too) or NUL, and
// nothing after it. A field holds one line, and a NUL ends the text where a clipboard
// hands it on as a C string (Windows', WebKit's), so this is the answer every toolkit can
// give (but Firefox, which drops a NUL before a page sees it); taking the first line
// keeps a copied spreadsheet cell or line ("35\r\n") readable.
// Every other character is kept, a tab and blanks included: pasting does not filter, and
// the calculation refuses what it cannot read. Returns a prefix of `pasted`.
// Example: pastedText(u"12\r\n3") == u"12", pastedText(u"12\0" u"3"sv) == u"12",
// pastedText(u"\t7") == u"\t7", pastedText(u"\n35") == u"".
constexpr std::u16string_view pastedText(std::u16string_view pasted) noexcept {
    const std::size_t end = pasted.find_first_of(std::u16string_view(u"\r\n\0", 3));
    return end == std::u16string_view::npos ? pasted : std::u16string_view(pasted.data(), end);
}

} // namespace vessmar
