// UTF-8 to UTF-16: the layout's texts and an error's what() are UTF-8; every window
// toolkit here takes UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace vessmar {

// UTF-8 as UTF-16. A byte that does not begin or continue a well-formed sequence becomes
// U+FFFD. Example: fromUtf8("över") == u"över".
std::u16string fromUtf8(std::string_view utf8);

} // namespace vessmar
