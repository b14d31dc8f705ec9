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

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace vessmar;
using namespace vessmar::win32;
using namespace vessmar::win32::test;

namespace {

// What the clipboard holds before each case, to tell "nothing copied" from a copy.
const char16_t *const untouched = u"(before)";

std::u16string clipboardText() {
    std::u16string text;
    // Another process (Wine's clipboard manager) may hold it for a moment.
    for (int attempt = 0; attempt < 50 && !OpenClipboard(nullptr); ++attempt)
        Sleep(10);
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
        if (const auto *units = static_cast<const char16_t *>(GlobalLock(data))) {
            text = units;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// Real mouse input at a screen point: a left or a right click.
void clickPoint(POINT at, bool right) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    for (INPUT &input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = (at.x * 65536 + width / 2) / width;
        input.mi.dy = (at.y * 65536 + height / 2) / height;
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags =
        (right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN) | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags =
        (right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP) | MOUSEEVENTF_ABSOLUTE;
    SendInput(3, inputs, sizeof(INPUT));
}

POINT middleOf(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    return {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
}

BOOL CALLBACK keepVisibleMenu(HWND window, LPARAM result) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (IsWindowVisible(window) && std::wcscmp(name, L"#32768") == 0) {
        *reinterpret_cast<HWND *>(result) = window;
        return FALSE;
    }
    return TRUE;
}

// The open popup menu of a thread, or null.
HWND findMenu(DWORD thread) {
    HWND found = nullptr;
    EnumThreadWindows(thread, keepVisibleMenu, reinterpret_cast<LPARAM>(&found));
    return found;
}

// What the user does with the menu once it is open.
enum class MenuAction { clickItem, keyboardItem, escape };

struct SeenMenu {
    std::vector<std::wstring> items;
    std::vector<bool> grayed;
    bool closed = false; // by the action itself, not by the watcher's Esc afterwards
};

// Watches the calling (GUI) thread, which is blocked in the menu's own loop while the
// menu is open, for the first popup menu: reads its items, acts on the first item the
// chosen way, and closes the menu with Esc if that did not (a grayed item keeps it open).
class MenuWatcher {
public:
    explicit MenuWatcher(MenuAction action)
        : m_guiThread(GetCurrentThreadId()), m_action(action), m_thread([this] { watch(); }) {}
    ~MenuWatcher() { finish(); }
    MenuWatcher(const MenuWatcher &) = delete;
    MenuWatcher &operator=(const MenuWatcher &) = delete;

    // Whether a menu has come and gone.
    bool done() const { return m_done; }
    // Stops watching; returns the menu seen, or nothing.
    std::optional<SeenMenu> finish() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_seen;
    }

private:
    void watch() {
        HWND window = nullptr;
        if (!waitFor(
                [&] {
                    window = findMenu(m_guiThread);
                    return window != nullptr || m_stop;
                },
                5000) ||
            window == nullptr)
            return;
        DWORD_PTR handle = 0;
        SendMessageTimeoutW(window, MN_GETHMENU, 0, 0, SMTO_ABORTIFHUNG, 2000, &handle);
        const auto menu = reinterpret_cast<HMENU>(handle);
        SeenMenu seen;
        const int count = GetMenuItemCount(menu);
        for (int i = 0; i < count; ++i) {
            wchar_t text[64] = {};
            GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            seen.items.emplace_back(text);
            seen.grayed.push_back(
                (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0);
        }
        // Wine sends a menu that has just opened under the pointer a pointer move of its
        // own, which takes back a selection or a click made before it: act once it has
        // come (a real user is never that fast).
        Sleep(100);
        switch (m_action) {
        case MenuAction::clickItem: {
            RECT item{};
            GetMenuItemRect(nullptr, menu, 0, &item);
            clickPoint({(item.left + item.right) / 2, (item.top + item.bottom) / 2}, false);
            break;
        }
        case MenuAction::keyboardItem:
            pressKeys(VK_DOWN);
            waitFor([menu] { return (GetMenuState(menu, 0, MF_BYPOSITION) & MF_HILITE) != 0; },
                    1000);
            pressKeys(VK_RETURN);
            break;
        case MenuAction::escape:
            pressKeys(VK_ESCAPE);
            break;
        }
        const auto gone = [window] { return !IsWindow(window) || !IsWindowVisible(window); };
        seen.closed = waitFor(gone, 500);
        if (!seen.closed) {
            pressKeys(VK_ESCAPE);
            if (!waitFor(gone, 2000))
                PostMessageW(window, WM_CLOSE, 0, 0);
        }
        m_seen = seen;
        m_done = true;
    }

    DWORD m_guiThread;
    MenuAction m_action;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::optional<SeenMenu> m_seen;
    std::thread m_thread;
};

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
        const MenuAction action = way == Way::menuClick      ? MenuAction::clickItem
                                  : way == Way::menuKeyboard ? MenuAction::keyboardItem
                                                             : MenuAction::escape;
        MenuWatcher watcher(action);
        clickPoint(middleOf(form().Label5.handle()), true);
        // The menu's own loop runs inside this pump until the watcher has closed it.
        pumpUntil([&] { return watcher.done(); }, 5000);
        auto seen = watcher.finish();
        pump();
        return seen;
    }
};

TEST_F(AnswerCopyTest, theAnswerIsCopiedExactlyAsShownAndNothingElseChanges) {
    ASSERT_EQ(FormatSettings.DecimalSeparator, u'.') << "the prefix's locale writes decimals";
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
                SendMessageW(form().Button1.handle(), BM_CLICK, 0, 0);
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
            EXPECT_EQ(findMenu(GetCurrentThreadId()), nullptr);
            EXPECT_EQ(GetFocus(), focus);
            EXPECT_EQ(label5(), row.shown);
            EXPECT_EQ(textOf(form().Edit1.handle()), u"12");
            EXPECT_EQ(textOf(form().Edit2.handle()), u"5");
        }
    }
}

TEST_F(AnswerCopyTest, ctrlCInAFieldCopiesItsSelectionNotTheAnswer) {
    setFields(u"35", u"7");
    SendMessageW(form().Button1.handle(), BM_CLICK, 0, 0);
    ASSERT_EQ(label5(), u"6724520");
    ASSERT_TRUE(copyText(form().handle(), untouched));
    SetFocus(form().Edit1.handle());
    SendMessageW(form().Edit1.handle(), EM_SETSEL, 1, 2);
    pressKeys('C', {VK_CONTROL});
    pump();
    EXPECT_EQ(clipboardText(), u"5");
    EXPECT_EQ(textOf(form().Edit1.handle()), u"35");
    EXPECT_EQ(GetFocus(), form().Edit1.handle());
}

TEST_F(AnswerCopyTest, aRightClickBesideTheAnswerOpensNoMenu) {
    setFields(u"35", u"7");
    SendMessageW(form().Button1.handle(), BM_CLICK, 0, 0);
    // "Svar:" just left of the answer, and the window's empty client area below it.
    RECT client{};
    GetClientRect(form().handle(), &client);
    POINT empty{client.right - 4, client.bottom - 4};
    ClientToScreen(form().handle(), &empty);
    const HWND focus = GetFocus();
    for (const POINT at : {middleOf(form().Label4.handle()), empty}) {
        SCOPED_TRACE("at " + std::to_string(at.x) + ", " + std::to_string(at.y));
        clickPoint(at, true);
        EXPECT_FALSE(pumpUntil([] { return findMenu(GetCurrentThreadId()) != nullptr; }, 500));
        EXPECT_EQ(GetFocus(), focus);
    }
}

// The live-region events of this process, as a screen reader receives them: the window,
// object and child they name and the window's text when the event arrives.
struct LiveEvent {
    HWND window;
    LONG object, child;
    std::u16string text;
};
std::vector<LiveEvent> liveEvents;

void CALLBACK recordLiveEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child,
                              DWORD, DWORD) {
    if (event == liveRegionChangedEvent)
        liveEvents.push_back({window, object, child, textOf(window)});
}

class LiveRegionTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        liveEvents.clear();
    }
    const win32::WinEventHook hook{SetWinEventHook(liveRegionChangedEvent, liveRegionChangedEvent,
                                                   nullptr, recordLiveEvent, GetCurrentProcessId(),
                                                   0, WINEVENT_OUTOFCONTEXT)};
};

TEST_F(LiveRegionTest, everyAnswerIsAnnouncedAndAPressThatShowsNoneIsNot) {
    ASSERT_TRUE(hook);
    struct Press {
        const char16_t *n, *k;
        const char16_t *announced; // nullptr: no announcement, Label5 keeps its caption
    };
    const Press presses[] = {
        {u"35", u"7", u"6724520"},
        // The same answer again is announced again: the user hears the press worked.
        {u"35", u"7", u"6724520"},
        {u"13", u"3", u"286"},
        {u"7", u"8", nullptr},   // the order box
        {u"abc", u"7", nullptr}, // unreadable
        {u"", u"7", nullptr},    // empty
        {u"171", u"3", nullptr}, // the error box
        {u"170", u"85", u"9.14484184513155E49"},
    };
    std::u16string shown = label5();
    for (const Press &press : presses) {
        SCOPED_TRACE("n " + ascii(press.n) + ", k " + ascii(press.k));
        setFields(press.n, press.k);
        liveEvents.clear();
        withBoxes([&] { clickAt(form().Button1.handle()); });
        if (press.announced != nullptr) {
            shown = press.announced;
            ASSERT_TRUE(pumpUntil([] { return !liveEvents.empty(); })) << "no announcement";
        }
        pump();
        EXPECT_EQ(label5(), shown);
        ASSERT_EQ(liveEvents.size(), press.announced ? 1u : 0u);
        if (press.announced != nullptr) {
            EXPECT_EQ(liveEvents[0].window, form().Label5.handle());
            EXPECT_EQ(liveEvents[0].object, OBJID_CLIENT);
            EXPECT_EQ(liveEvents[0].child, CHILDID_SELF);
            EXPECT_EQ(liveEvents[0].text, press.announced);
        }
        // Read out where it is: the focus stays on the button.
        EXPECT_EQ(GetFocus(), form().Button1.handle());
    }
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
