// The press as every front end runs it, and the guard around every event handler.
#include "calc/errors.h"
#include "calc/formatsettings.h"
#include "calc/tests/fakewindow.h"
#include "calc/tests/formatguard.h"
#include "form/press.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Button1Click, rendersWithTheSeparatorInForceAtThePress) {
    const FormatSettingsGuard restored;
    FakeWindow window(u"3", u"-1");
    vessmar::readRegionalFormat(u",");
    vessmar::Button1Click(window, nullptr);
    EXPECT_EQ(window.label5, u"0,25");
    vessmar::readRegionalFormat(u".");
    vessmar::Button1Click(window, nullptr);
    EXPECT_EQ(window.label5, u"0.25");
}

TEST(Button1Click, letsTheOverflowLeave) {
    FakeWindow window(u"171", u"3");
    EXPECT_THROW(vessmar::Button1Click(window, nullptr), vessmar::EOverflow);
    EXPECT_EQ(window.label5, u"vänta!");
}

TEST(Guarded, reportsWhateverEscapesTheHandler) {
    std::string reported;
    auto report = [&](const std::exception &error) { reported = error.what(); };

    vessmar::guarded([] { throw vessmar::EOverflow(); }, report);
    EXPECT_EQ(reported, "Floating point overflow");
    vessmar::guarded([] { throw 42; }, report);
    EXPECT_EQ(reported, "Unknown error");

    reported = "untouched";
    bool ran = false;
    vessmar::guarded([&] { ran = true; }, report);
    EXPECT_TRUE(ran);
    EXPECT_EQ(reported, "untouched");
}

} // namespace
