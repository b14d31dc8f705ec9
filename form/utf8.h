// UTF-8 and UTF-16: the layout's texts and an error's what() are UTF-8; every window
// toolkit here takes UTF-16, and the page generator writes UTF-8 files from the UTF-16
// texts of texts.h.
#pragma once

#include <string>
#include <string_view>

namespace vessmar {

// UTF-8 as UTF-16. A byte that does not begin or continue a well-formed sequence becomes
// U+FFFD. Example: fromUtf8("över") == u"över".
std::u16string fromUtf8(std::string_view utf8);

// UTF-16 as UTF-8. A surrogate pair becomes the four bytes of its code point; a surrogate
// without its partner (a high one not followed by a low one, or a low one alone) becomes
// U+FFFD, so that the result is always well-formed. For well-formed text,
// fromUtf8(toUtf8(text)) == text.
// Example: toUtf8(u"över") == "över" (the ö as C3 B6); toUtf8(u"\U0001F600") is
// F0 9F 98 80; toUtf8(u"a\xD800") == "a\uFFFD" (EF BF BD).
std::string toUtf8(std::u16string_view utf16);

} // namespace vessmar
