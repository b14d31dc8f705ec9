// The UTF-8 decoding and encoding of the program's texts.
#include "form/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(FromUtf8, decodesWellFormedTextAndReplacesEveryBadByte) {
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

// Each length of sequence at both of its edges, surrogate pairs at both ends of the
// planes above the first, and every way a surrogate can stand without its partner. The
// well-formed cases also decode back to what they were.
TEST(ToUtf8, encodesEveryCodePointAndReplacesAnUnpairedSurrogate) {
    struct Case {
        std::u16string_view utf16;
        std::string_view utf8;
        bool wellFormed;
    };
    const Case cases[] = {
        {u"", "", true},
        {u"Beräkna \"n över k\"", "Ber\xC3\xA4kna \"n \xC3\xB6ver k\"", true},
        {u"\x7F", "\x7F", true},                              // the last of one byte
        {u"\x80", "\xC2\x80", true},                          // the first of two
        {u"\x7FF", "\xDF\xBF", true},                         // the last of two
        {u"\x800", "\xE0\xA0\x80", true},                     // the first of three
        {u"\u20AC", "\xE2\x82\xAC", true},                    // the euro sign
        {u"\xD7FF", "\xED\x9F\xBF", true},                    // just below the surrogates
        {u"\xE000", "\xEE\x80\x80", true},                    // just above them
        {u"\xFFFF", "\xEF\xBF\xBF", true},                    // the last of three
        {u"\xD800\xDC00", "\xF0\x90\x80\x80", true},          // U+10000, the first pair
        {u"\xD83D\xDE00", "\xF0\x9F\x98\x80", true},          // U+1F600
        {u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF", true},          // U+10FFFF, the last
        {u"a\xD800", "a\xEF\xBF\xBD", false},                 // a high one at the end
        {u"\xD800x", "\xEF\xBF\xBDx", false},                 // a high one before a letter
        {u"\xDC00x", "\xEF\xBF\xBDx", false},                 // a low one alone
        {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD", false}, // a pair the wrong way round
        {u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80", false}, // two highs, one low
    };
    for (const Case &c : cases) {
        const std::string utf8 = vessmar::toUtf8(c.utf16);
        EXPECT_EQ(utf8, c.utf8) << c.utf8;
        if (c.wellFormed) {
            EXPECT_EQ(vessmar::fromUtf8(utf8), c.utf16) << c.utf8;
        }
    }
}

} // namespace
