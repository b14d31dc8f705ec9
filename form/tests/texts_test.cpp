// The error box's text rule.
#include "calc/tests/testtext.h"
#include "form/texts.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorBoxText, appendsAPeriodOnlyAfterACharacterAboveIt) {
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

} // namespace
