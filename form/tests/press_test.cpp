// The press as a value, and the guard around every event handler.
#include "calc/errors.h"
#include "form/press.h"
#include "form/texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vessmar::press;
using vessmar::PressOutcome;
using Kind = vessmar::PressOutcome::Kind;

// The figures follow from factorials: 13 over 3 is 286, and 3 over -1 gives 3! / 4! = 0,25. The
// last two rows both meet 171!, which is beyond a double's range, once as n and once as n - k =
// 170 + 1.
TEST(Press, givesEachOutcomeWithItsTexts) {
    const vessmar::TFormatSettings comma{u','};
    const struct {
        const char16_t *n, *k;
        PressOutcome outcome;
    } cases[] = {
        {u"13", u"3", {Kind::Answer, u"286", u"Svar: 286", u""}},
        {u"3", u"-1", {Kind::Answer, u"0,25", u"Svar: 0,25", u""}},
        {u"7", u"8", {Kind::OrderBox, u"", u"", std::u16string(vessmar::orderMessage)}},
        {u"", u"7", {Kind::Nothing, u"", u"", u""}},
        // an unreadable n: the order is never checked, so no box either
        {u"x", u"-5", {Kind::Nothing, u"", u"", u""}},
        {u"171", u"3", {Kind::ErrorBox, u"", u"", u"Floating point overflow."}},
        {u"170", u"-1", {Kind::ErrorBox, u"", u"", u"Floating point overflow."}},
    };
    for (const auto &c : cases) {
        // Copies the char16_t units one by one into a char string, which keeps the text only
        // because each n here is ASCII.
        SCOPED_TRACE(std::string(c.n, c.n + std::char_traits<char16_t>::length(c.n)));
        EXPECT_EQ(press(c.n, c.k, comma), c.outcome);
    }
}

// The same quotient each time, so only the separator of the format passed in can change the text.
TEST(Press, rendersWithTheFormatHandedIn) {
    EXPECT_EQ(press(u"3", u"-1", {u','}).label5, u"0,25");
    EXPECT_EQ(press(u"3", u"-1", {u'.'}).label5, u"0.25");
    EXPECT_EQ(press(u"3", u"-1", vessmar::regionalFormat(u"\u066B")).label5, u"0\u066B25");
}

TEST(Guarded, reportsWhateverEscapesTheHandler) {
    std::string reported;
    auto report = [&](const std::exception &error) { reported = error.what(); };

    vessmar::guarded([] { throw vessmar::EOverflow(); }, report);
    EXPECT_EQ(reported, "Floating point overflow");
    // An int is no std::exception, yet report accepts nothing else, so guarded has to supply an
    // exception carrying unknownErrorMessage.
    vessmar::guarded([] { throw 42; }, report);
    EXPECT_EQ(reported, vessmar::unknownErrorMessage);

    // A marker that any call of report would overwrite: finding it intact shows that a handler
    // which returns normally reports nothing.
    reported = "untouched";
    bool ran = false;
    vessmar::guarded([&] { ran = true; }, report);
    EXPECT_TRUE(ran);
    EXPECT_EQ(reported, "untouched");
}

} // namespace
