// Watching what happens to the answer as a user or a screen reader would: the clipboard,
// real clicks, the answer's popup menu read and used from another thread, and the
// live-region events of this process.
#pragma once

#include "win32/liveregion.h"
#include "win32/tests/windowtest.h"

#include <windows.h>

#include <atomic>
#include <cwchar>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vessmar::win32::test {

// What the clipboard holds before each case, to tell "nothing copied" from a copy.
inline const char16_t *const untouched = u"(before)";

inline std::u16string clipboardText() {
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
inline void clickPoint(POINT at, bool right) {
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

inline POINT middleOf(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    return {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
}

inline BOOL CALLBACK keepVisibleMenu(HWND window, LPARAM result) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (IsWindowVisible(window) && std::wcscmp(name, L"#32768") == 0) {
        *reinterpret_cast<HWND *>(result) = window;
        return FALSE;
    }
    return TRUE;
}

// The open popup menu of a thread, or null.
inline HWND findMenu(DWORD thread) {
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

// The live-region events of this process, as a screen reader receives them: the window,
// object and child they name and the window's text when the event arrives.
struct LiveEvent {
    HWND window;
    LONG object, child;
    std::u16string text;
};
inline std::vector<LiveEvent> liveEvents;

inline void CALLBACK recordLiveEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object,
                                     LONG child, DWORD, DWORD) {
    if (event == liveRegionChangedEvent)
        liveEvents.push_back({window, object, child, textOf(window)});
}

} // namespace vessmar::win32::test
