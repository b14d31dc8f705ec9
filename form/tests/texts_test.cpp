// The error box's text rule and the UTF-8 decoding of the program's texts.
#include "testtext.h"
#include "texts.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorBoxText, AppendsAPeriodOnlyAfterACharacterAboveIt) {
    struct Case {
        std::u16string_view message, shown;
    };
    const Case cases[] = {
        {u"Floating point overflow", u"Floating point overflow."},
        {u"Done.", u"Done."},   // already ends in "."
        {u"Wait!", u"Wait!"},   // "!" is below "."
        {u"(a)", u"(a)"},       // ")" too
        {u"Trail ", u"Trail "}, // and a blank
        {u"x-", u"x-"},         // "-" is U+002D, just below
        {u"x/", u"x/."},        // "/" is U+002F, just above
        {u"över", u"över."},
        {u"", u""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vessmar::errorBoxText(c.message), c.shown) << ascii(c.message);
}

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
