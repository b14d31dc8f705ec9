// The answer where the user needs it: copied through the answer label's context menu and
// by Ctrl+C on the button, read back from the clipboard; and announced to screen readers
// after every new answer, seen through a window-event hook as a screen reader sees it.
#include "win32/tests/windowtest.h"

#include "calc/formatsettings.h"
#include "calc/tests/testtext.h"
#include "win32/answercopy.h"
#include "win32/handles.h"
#include "win32/liveregion.h"
#include "win32/winapi.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using namespace vessmar;
using namespace vessmar::win32;
using namespace vessmar::win32::test;

namespace {

// How a case asks for the copy.
enum class Way { menuClick, menuKeyboard, menuEscape, ctrlC };

const char *nameOf(Way way) {
    switch (way) {
    case Way::menuClick:
        return "Kopiera clicked";
    case Way::menuKeyboard:
        return "Kopiera by Down and Enter";
    case Way::menuEscape:
        return "menu closed by Esc";
    case Way::ctrlC:
        return "Ctrl+C on the button";
    }
    return "";
}

class AnswerCopyTest : public WindowTest {
protected:
    // Asks for the copy the chosen way with the focus on `focus`; returns the menu seen.
    std::optional<SeenMenu> copyBy(Way way, HWND focus) {
        SetFocus(focus);
        pump();
        if (way == Way::ctrlC) {
            pressKeys('C', {VK_CONTROL});
            pump();
            return std::nullopt;
        }
        return useAnswerMenu(way == Way::menuClick      ? MenuAction::clickItem
                             : way == Way::menuKeyboard ? MenuAction::keyboardItem
                                                        : MenuAction::escape);
    }
};

TEST_F(AnswerCopyTest, theAnswerIsCopiedExactlyAsShownAndNothingElseChanges) {
    ASSERT_EQ(Application->FormatSettings.DecimalSeparator, u'.')
        << "the prefix's locale writes decimals";
    const DecimalSymbolSetting comma(L",");
    Application->readRegionalFormat();
    struct Row {
        const char16_t *n, *k; // pressed before the copy; nullptr: no press yet
        const char16_t *shown; // Label5 when the copy is asked for
    };
    const Row rows[] = {
        {nullptr, nullptr, u"vänta!"}, // before the first answer: nothing to copy
        {u"35", u"7", u"6724520"},
        {u"3", u"-1", u"0,25"}, // the regional separator, as shown
        {u"170", u"85", u"9,14484184513155E49"},
    };
    const Way ways[] = {Way::menuClick, Way::menuKeyboard, Way::menuEscape, Way::ctrlC};
    for (Way way : ways) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(nameOf(way)) + ", Label5 " + ascii(row.shown));
            form().Label5.setCaption(u"vänta!");
            if (row.n != nullptr) {
                setFields(row.n, row.k);
                press();
            }
            ASSERT_EQ(label5(), row.shown);
            // The fields as the user left them after the press: different from the
            // pressed ones, to see that nothing reads or writes them.
            setFields(u"12", u"5");
            ASSERT_TRUE(copyText(form().handle(), untouched));
            // The menu's ways start in a field, Ctrl+C needs the button.
            const HWND focus = way == Way::ctrlC ? form().Button1.handle() : form().Edit2.handle();

            const auto menu = copyBy(way, focus);

            const bool answer = row.n != nullptr;
            const bool copies = answer && way != Way::menuEscape;
            EXPECT_EQ(clipboardText(), copies ? row.shown : untouched);
            if (way != Way::ctrlC) {
                ASSERT_TRUE(menu.has_value()) << "no menu opened";
                EXPECT_EQ(menu->items, std::vector<std::wstring>{L"Kopiera"});
                EXPECT_EQ(menu->grayed, std::vector<bool>{!answer});
                // Choosing an item closes the menu; a grayed one cannot be chosen, and
                // the watcher closes the menu with Esc afterwards.
                if (answer) {
                    EXPECT_TRUE(menu->closed);
                }
            }
            EXPECT_EQ(visibleWindowOf(GetCurrentThreadId(), menuClass), nullptr);
            EXPECT_EQ(GetFocus(), focus);
            EXPECT_EQ(label5(), row.shown);
            EXPECT_EQ(textOf(form().Edit1.handle()), u"12");
            EXPECT_EQ(textOf(form().Edit2.handle()), u"5");
        }
    }
}

TEST_F(AnswerCopyTest, aRightClickBesideTheAnswerOpensNoMenu) {
    setFields(u"35", u"7");
    press();
    // "Svar:" just left of the answer, and the window's empty client area below it.
    RECT client{};
    GetClientRect(form().handle(), &client);
    POINT empty{client.right - 4, client.bottom - 4};
    ClientToScreen(form().handle(), &empty);
    const HWND focus = GetFocus();
    for (const POINT at : {middleOf(form().Label4.handle()), empty}) {
        SCOPED_TRACE("at " + std::to_string(at.x) + ", " + std::to_string(at.y));
        clickPoint(at, true);
        EXPECT_FALSE(pumpUntil(
            [] { return visibleWindowOf(GetCurrentThreadId(), menuClass) != nullptr; }, 500));
        EXPECT_EQ(GetFocus(), focus);
    }
}

class LiveRegionTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        liveEvents.clear();
    }
    const LiveEventHook hook;
};

// Which presses are announced, and with which text, is replayed from the behaviour table;
// here, where the announcement comes from.
TEST_F(LiveRegionTest, theAnnouncementIsAnUnseenControlLastInTheWindow) {
    ASSERT_TRUE(hook);
    setFields(u"13", u"3");
    withBoxes([&] { clickAt(form().Button1.handle()); });
    ASSERT_TRUE(pumpUntil([] { return !liveEvents.empty(); })) << "no announcement";
    pump();
    ASSERT_EQ(liveEvents.size(), 1u);
    const HWND last = GetWindow(form().Label13.handle(), GW_HWNDLAST);
    EXPECT_EQ(liveEvents[0].window, last);
    EXPECT_EQ(GetWindow(form().Label13.handle(), GW_HWNDNEXT), last);
    EXPECT_EQ(liveEvents[0].object, OBJID_CLIENT);
    EXPECT_EQ(liveEvents[0].child, CHILDID_SELF);
    EXPECT_EQ(liveEvents[0].text, u"Svar: 286");
    EXPECT_EQ(boundsOf(last).right - boundsOf(last).left, 0); // nothing to see
    EXPECT_EQ(label5(), u"286");
    // Read out where it is: the focus stays on the button.
    EXPECT_EQ(GetFocus(), form().Button1.handle());
}

TEST_F(LiveRegionTest, aControlIsMarkedWhereTheSystemCanAndAnnouncedEverywhere) {
    ASSERT_TRUE(hook);
    const win32::Window label(CreateWindowExW(0, L"STATIC", L"1", WS_CHILD | WS_VISIBLE, 0, 0, 20,
                                              20, form().handle(), nullptr, nullptr, nullptr));
    LiveRegion region;
    EXPECT_FALSE(region.isMarked()); // nothing is loaded before the first announcement
    for (const wchar_t *text : {L"2", L"3"}) {
        SetWindowTextW(label.get(), text);
        region.announce(label.get());
        ASSERT_TRUE(pumpUntil([&] { return !liveEvents.empty(); }));
        EXPECT_EQ(liveEvents.back().window, label.get());
        EXPECT_EQ(liveEvents.back().text, win32::utf16(text));
        liveEvents.clear();
    }
    // Wine's property service takes no marks (SetHwndProp is not implemented), so only
    // Windows shows the mark; the announcements above are made either way.
    if (runningOnWine())
        std::printf("Wine: the live setting could %sbe set\n", region.isMarked() ? "" : "not ");
    else
        EXPECT_TRUE(region.isMarked());
    region.detach();
    EXPECT_FALSE(region.isMarked());
}

} // namespace
