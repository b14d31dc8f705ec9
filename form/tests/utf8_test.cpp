// The UTF-8 decoding of the program's texts.
#include "form/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(FromUtf8, DecodesWellFormedTextAndReplacesEveryBadByte) {
    struct Case {
        std::string_view utf8;
        std::u16string_view utf16;
    };
    const Case cases[] = {
        {"Beräkna \"n över k\"", u"Beräkna \"n över k\""},
        {"\xE2\x82\xAC", u"\u20AC"},                       // three bytes
        {"\xF0\x9F\x98\x80", u"\U0001F600"},               // four bytes: a surrogate pair
        {"a\xC3", u"a\uFFFD"},                             // cut short at the end
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong "/"
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // an encoded surrogate
        {"\x80x", u"\uFFFDx"},                             // a lone continuation byte
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
    };
    for (const Case &c : cases)
        EXPECT_EQ(vessmar::fromUtf8(c.utf8), c.utf16) << c.utf8;
}

} // namespace
