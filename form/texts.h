// The program's own texts outside the layout, and the rule that turns an error's message
// into the text of the error box.
#pragma once

#include <string>
#include <string_view>

namespace vessmar {

// The application's title: the caption of the order box and of the error box, shown
// nowhere else.
inline constexpr std::u16string_view applicationTitle = u"n över k";

// The text of the error box for an error's message: the message with "." appended when
// it is not empty and the code of its last character is above that of ".".
// Example: u"Floating point overflow" gives u"Floating point overflow."; u"Done." and
// u"Wait!" are left as they are.
std::u16string errorBoxText(std::u16string_view message);

// UTF-8 (the layout's texts, an error's what()) as UTF-16. A byte that does not begin or
// continue a well-formed sequence becomes U+FFFD. Example: fromUtf8("över") == u"över".
std::u16string fromUtf8(std::string_view utf8);

} // namespace vessmar
