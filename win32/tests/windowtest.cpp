/*
 * Gives the window tests their hands and eyes: input goes in through SendInput, and windows are
 * read back with plain Win32 calls. A modal box or menu keeps the GUI thread inside its own loop,
 * so the watchers work from a second thread, find the window by class, read it, act on it and wait
 * for it to go. Message hooks work the other way round: one pair per thread feeds a thread-local
 * list of live MessageHook objects. The layout checks compute the expected rectangles themselves
 * and compare them with the real ones. Each fixture test opens a new form on one application
 * object that lasts for the whole process.
 */
#include "win32/tests/windowtest.h"

#include "form/layout.h"
#include "form/texts.h"
#include "form/utf8.h"
#include "win32/liveregion.h"
#include "win32/winapi.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

namespace vessmar::win32::test {

namespace {

INPUT keyInput(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// Class names are compared without case, because Windows treats them so. The buffer holds 63
// characters and the terminator; a longer name is cut and then simply doesn't match.
bool isClass(HWND window, const wchar_t *name) {
    wchar_t found[64] = {};
    GetClassNameW(window, found, 64);
    return lstrcmpiW(found, name) == 0;
}

std::wstring remoteText(HWND window) {
    // Through a timeout, so that a watcher never hangs on a thread that stopped pumping.
    wchar_t text[512] = {};
    // The result slot is required by the call but not used: if the call times out, the zeroed
    // buffer gives an empty string. Text beyond 511 characters is cut.
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 2000, &copied);
    return text;
}

// Carries the wanted class into the enumeration callback and the match back out, as the callback
// has only one LPARAM for both.
struct WindowSearch {
    const wchar_t *windowClass;
    HWND found;
};

// Returning FALSE ends the enumeration, so the first match is kept and later windows can't
// overwrite it.
BOOL CALLBACK keepVisibleOfClass(HWND window, LPARAM search) {
    auto *s = reinterpret_cast<WindowSearch *>(search);
    if (IsWindowVisible(window) && isClass(window, s->windowClass)) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK collectWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND> *>(list)->push_back(window);
    return TRUE;
}

} // namespace

// --- Waiting and pumping ---------------------------------------------------------------

void pump() {
    for (int round = 0; round < 3; ++round) {
        Application->processMessages();
        Sleep(1);
    }
    Application->processMessages();
}

// The condition is tested before the clock, so one that already holds succeeds even with a timeout
// of 0. The steady clock keeps the deadline right when the system time is changed.
bool waitFor(const std::function<bool()> &done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        Sleep(2);
    }
    return true;
}

// Built on waitFor: each round tests the condition first and then handles the waiting messages.
// The inner function returns false after pumping, so a change made by those messages is noticed in
// the next round.
bool pumpUntil(const std::function<bool()> &done, int timeoutMs) {
    return waitFor(
        [&] {
            if (done())
                return true;
            Application->processMessages();
            return false;
        },
        timeoutMs);
}

// --- Real input ----------------------------------------------------------------------------

void pressKeys(WORD key, const std::vector<WORD> &modifiers) {
    std::vector<INPUT> inputs;
    inputs.reserve(2 * modifiers.size() + 2);
    for (WORD modifier : modifiers)
        inputs.push_back(keyInput(modifier, false));
    inputs.push_back(keyInput(key, false));
    inputs.push_back(keyInput(key, true));
    const std::vector<WORD> released(modifiers.rbegin(), modifiers.rend());
    for (WORD modifier : released)
        inputs.push_back(keyInput(modifier, true));
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void typeText(std::u16string_view text) {
    // Steps through UTF-16 units, not whole characters: one outside the basic plane, such as
    // U+1F600, is sent as its two surrogates, each with a down and an up event. The virtual key
    // stays 0, as KEYEVENTF_UNICODE demands.
    for (const char16_t character : text) {
        INPUT inputs[2] = {};
        for (INPUT &input : inputs) {
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = character;
            input.ki.dwFlags = KEYEVENTF_UNICODE;
        }
        inputs[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        SendInput(2, inputs, sizeof(INPUT));
    }
}

void clickPoint(POINT at, bool right) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    for (INPUT &input : inputs) {
        input.type = INPUT_MOUSE;
        // Absolute mouse coordinates run from 0 to 65535 across the primary screen, whatever its
        // size; half the width is added to round to the nearest. Example: x = 960 on a width of
        // 1920 gives (62914560 + 960) / 1920 = 32768.
        input.mi.dx = (at.x * 65536 + width / 2) / width;
        input.mi.dy = (at.y * 65536 + height / 2) / height;
    }
    // The pointer is moved first, by an event of its own, and the button events follow in the same
    // call, so the press and the release both land on the target.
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

void clickAt(HWND window, bool right) {
    clickPoint(middleOf(window), right);
}

// --- Reading windows -----------------------------------------------------------------------

std::u16string textOf(HWND window) {
    return win32::utf16(win32::windowText(window));
}

// WM_GETFONT answers null for a control that was never given a font; the structure then stays
// zeroed, which shows as height 0 and an empty face name.
LOGFONTW fontOf(HWND control) {
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    GetObjectW(handle, sizeof font, &font);
    return font;
}

RECT boundsOf(HWND control) {
    RECT bounds{};
    GetWindowRect(control, &bounds);
    // Converts from the screen (the null window) to the parent's client area. The rectangle is
    // passed as two points, so both of its corners are moved.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT *>(&bounds), 2);
    return bounds;
}

// The positions are taken through the pointers, not from the return value, which has only 16 bits
// for each of them.
std::pair<DWORD, DWORD> selectionOf(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

HWND visibleWindowOf(DWORD thread, const wchar_t *windowClass) {
    WindowSearch search{windowClass, nullptr};
    EnumThreadWindows(thread, keepVisibleOfClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// --- Boxes -----------------------------------------------------------------------------------

SeenBox readBox(HWND box) {
    SeenBox seen;
    seen.caption = remoteText(box);
    GetWindowRect(box, &seen.frame);
    seen.owner = GetWindow(box, GW_OWNER);
    seen.ownerDisabled = seen.owner != nullptr && !IsWindowEnabled(seen.owner);
    std::vector<HWND> children;
    EnumChildWindows(box, collectWindow, reinterpret_cast<LPARAM>(&children));
    for (HWND child : children) {
        if (!IsWindowVisible(child))
            continue;
        // The low bits of a static control's style are one number for its type, not separate
        // flags, so they are masked out and compared as a whole.
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        if (isClass(child, L"Button")) {
            seen.buttons.push_back(remoteText(child));
        } else if (isClass(child, L"Static") && (style & SS_TYPEMASK) == SS_ICON) {
            // An icon control counts only if it really holds an icon. Once one is found, a later
            // empty control doesn't reset the flag.
            DWORD_PTR icon = 0;
            SendMessageTimeoutW(child, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 2000, &icon);
            seen.hasIcon = seen.hasIcon || icon != 0;
        } else if (isClass(child, L"Static")) {
            const std::wstring text = remoteText(child);
            if (!text.empty())
                seen.text += (seen.text.empty() ? L"" : L"\n") + text;
        }
    }
    return seen;
}

// Must be constructed on the GUI thread, whose id is taken here for the search. m_thread is the
// last member declared, so the flag, the mutex and the list exist before watch() starts to use
// them.
BoxWatcher::BoxWatcher(CloseBy how)
    : m_guiThread(GetCurrentThreadId()), m_how(how), m_thread([this] { watch(); }) {}

// The thread must be joined before its member is destroyed, since destroying a joinable
// std::thread ends the program.
BoxWatcher::~BoxWatcher() {
    finish();
}

// May be called more than once, as the destructor does after an explicit call: the second time
// there is nothing left to join. The list is read without the lock because the thread that fills
// it has ended.
std::vector<SeenBox> BoxWatcher::finish() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    return m_seen;
}

std::size_t BoxWatcher::count() {
    const std::lock_guard lock(m_mutex);
    return m_seen.size();
}

SeenBox BoxWatcher::latest() {
    const std::lock_guard lock(m_mutex);
    return m_seen.empty() ? SeenBox{} : m_seen.back();
}

// Handles one box per round: find it, wait for it to be active, record it, close it, wait for it
// to go. The stop flag is looked at between boxes, so a box already found is dealt with to the
// end.
void BoxWatcher::watch() {
    while (!m_stop) {
        const HWND box = visibleWindowOf(m_guiThread, boxClass);
        if (box == nullptr) {
            Sleep(2);
            continue;
        }
        // Keys go to the active window: wait until the box is it.
        waitFor([box] { return GetForegroundWindow() == box || !IsWindow(box); }, 2000);
        {
            const std::lock_guard lock(m_mutex);
            m_seen.push_back(readBox(box));
        }
        switch (m_how) {
        case CloseBy::okButton: {
            HWND ok = nullptr;
            // Looks through the box's direct children for a button captioned exactly "OK". A box
            // without one, for example with buttons in another language, gets WM_CLOSE instead.
            for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
                 child = GetWindow(child, GW_HWNDNEXT))
                if (isClass(child, L"Button") && remoteText(child) == L"OK")
                    ok = child;
            // Posted, not sent, so that this thread isn't held up while the box handles the click.
            if (ok != nullptr)
                PostMessageW(ok, BM_CLICK, 0, 0);
            else
                PostMessageW(box, WM_CLOSE, 0, 0);
            break;
        }
        case CloseBy::enter:
            pressKeys(VK_RETURN);
            break;
        case CloseBy::space:
            pressKeys(VK_SPACE);
            break;
        case CloseBy::escape:
            pressKeys(VK_ESCAPE);
            break;
        case CloseBy::altF4:
            pressKeys(VK_F4, {VK_MENU});
            break;
        case CloseBy::closeMessage:
            PostMessageW(box, WM_CLOSE, 0, 0);
            break;
        }
        // A hidden box counts as closed as well. Without this wait the next round would find the
        // same box again and record it twice.
        if (!waitFor([box] { return !IsWindow(box) || !IsWindowVisible(box); }, 3000)) {
            // Not closed the chosen way: closed anyway, so that the test goes on and fails.
            PostMessageW(box, WM_CLOSE, 0, 0);
            waitFor([box] { return !IsWindow(box); }, 3000);
            // The last entry is still this box, because no other thread appends. The lock is for
            // count() and latest(), which the GUI thread may call meanwhile.
            const std::lock_guard lock(m_mutex);
            m_seen.back().caption += L" (did not close)";
        }
    }
}

// `action` may block in a modal box: the watcher, started before it, closes the box from its own
// thread and so lets `action` return.
std::vector<SeenBox> withBoxes(const std::function<void()> &action, CloseBy how) {
    BoxWatcher watcher(how);
    action();
    pump();
    return watcher.finish();
}

// --- The answer's menu -------------------------------------------------------------------

MenuWatcher::MenuWatcher(MenuAction action)
    : m_guiThread(GetCurrentThreadId()), m_action(action), m_thread([this] { watch(); }) {}

MenuWatcher::~MenuWatcher() {
    finish();
}

// Setting the flag also ends a wait for a menu that never opened, so the join doesn't have to last
// the full five seconds. m_seen is read after the join and needs no lock.
std::optional<SeenMenu> MenuWatcher::finish() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    return m_seen;
}

// Handles a single menu and ends. If none appears within five seconds, or the watcher is stopped
// first, m_seen stays empty and done() stays false.
void MenuWatcher::watch() {
    HWND window = nullptr;
    if (!waitFor(
            [&] {
                window = visibleWindowOf(m_guiThread, menuClass);
                return window != nullptr || m_stop;
            },
            5000) ||
        window == nullptr)
        return;
    // A popup menu's window isn't the menu itself: MN_GETHMENU asks it for the menu handle that
    // the item calls below need.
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
    // Wine sends a menu that has just opened under the pointer a pointer move of its own,
    // which takes back a selection or a click made before it: act once it has come (a
    // real user is never that fast).
    Sleep(100);
    switch (m_action) {
    case MenuAction::clickItem: {
        RECT item{};
        // With a null window the system finds the popup's window from the menu handle and gives
        // the item's rectangle in screen coordinates, which clickPoint takes.
        GetMenuItemRect(nullptr, menu, 0, &item);
        clickPoint({(item.left + item.right) / 2, (item.top + item.bottom) / 2});
        break;
    }
    case MenuAction::keyboardItem:
        pressKeys(VK_DOWN);
        // Enter acts on the highlighted item, so it must not be sent before the Down key has taken
        // effect. The wait ends after a second if the highlight never comes.
        waitFor([menu] { return (GetMenuState(menu, 0, MF_BYPOSITION) & MF_HILITE) != 0; }, 1000);
        pressKeys(VK_RETURN);
        break;
    case MenuAction::escape:
        pressKeys(VK_ESCAPE);
        break;
    }
    const auto gone = [window] { return !IsWindow(window) || !IsWindowVisible(window); };
    // Recorded before the watcher closes the menu itself, so `closed` tells whether the chosen
    // action was enough.
    seen.closed = waitFor(gone, 500);
    // The menu has to be closed in any case: the GUI thread stays in the menu's loop until then.
    // Esc comes first, and WM_CLOSE follows if the menu is still there two seconds later.
    if (!seen.closed) {
        pressKeys(VK_ESCAPE);
        if (!waitFor(gone, 2000))
            PostMessageW(window, WM_CLOSE, 0, 0);
    }
    // The result is stored before the flag is set, so whoever sees done() return true finds the
    // menu already recorded.
    m_seen = seen;
    m_done = true;
}

// --- The clipboard -----------------------------------------------------------------------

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

// --- Messages, balloons and live regions --------------------------------------------------

namespace {

// The hooks of one thread, set while at least one MessageHook of it lives: one pair for all
// of them, so that each sees a message once however many live.
struct ThreadHooks {
    std::vector<MessageHook *> live;
    win32::Hook sent, posted;
};
thread_local ThreadHooks threadHooks;

// The system calls this before the window procedure. CWPSTRUCT holds its fields in another order
// than MSG and has no time or pointer position, so a MSG is built with those two left at zero.
LRESULT CALLBACK sentMessage(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto *sent = reinterpret_cast<const CWPSTRUCT *>(lParam);
        MessageHook::deliver(MSG{sent->hwnd, sent->message, sent->wParam, sent->lParam, 0, {}});
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK postedMessage(int code, WPARAM wParam, LPARAM lParam) {
    // Also called for a message only looked at (PeekMessage without PM_REMOVE): counted
    // once, as it is taken.
    if (code == HC_ACTION && wParam == PM_REMOVE)
        MessageHook::deliver(*reinterpret_cast<const MSG *>(lParam));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The hook is set out of context, so this runs on the thread that set it, while that thread
// handles messages; liveEvents therefore needs no lock. Nothing may be thrown back into the
// system's code that calls it.
void CALLBACK recordLiveEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child,
                              DWORD, DWORD) {
    try {
        if (event == liveRegionChangedEvent)
            liveEvents.push_back({window, object, child, textOf(window)});
    } catch (...) {
        // no memory to record it: the event is missing, which a test that expects it reports
    }
}

} // namespace

// The first hook on the thread installs the system's pair and later ones only join the list. No
// module handle is needed, since the hooks cover one thread of this process.
MessageHook::MessageHook(std::function<void(const MSG &)> seen) : m_seen(std::move(seen)) {
    if (threadHooks.live.empty()) {
        const DWORD thread = GetCurrentThreadId();
        threadHooks.sent.reset(SetWindowsHookExW(WH_CALLWNDPROC, sentMessage, nullptr, thread));
        threadHooks.posted.reset(SetWindowsHookExW(WH_GETMESSAGE, postedMessage, nullptr, thread));
    }
    threadHooks.live.push_back(this);
}

// The object leaves the list first; the system's hooks are released with the last one, so their
// lifetime doesn't depend on the order in which the objects go.
MessageHook::~MessageHook() {
    std::erase(threadHooks.live, this);
    if (threadHooks.live.empty()) {
        threadHooks.sent.reset();
        threadHooks.posted.reset();
    }
}

MessageHook::operator bool() const noexcept {
    return threadHooks.sent && threadHooks.posted;
}

// Must not throw, because it is called from the system's hook procedures.
void MessageHook::deliver(const MSG &message) noexcept {
    // Over a copy of the list, each hook only while it still lives: a hook may come or go
    // while the message is handed round.
    std::vector<MessageHook *> live;
    try {
        live = threadHooks.live;
    } catch (...) {
        return; // no memory for the copy: no hook sees this message
    }
    // A pointer from the copy is looked up in the current list before it is used, as its object
    // may have been destroyed by a hook called earlier in this loop. A hook created meanwhile
    // isn't in the copy and starts with the next message.
    for (MessageHook *hook : live) {
        if (std::find(threadHooks.live.begin(), threadHooks.live.end(), hook) ==
            threadHooks.live.end())
            continue;
        try {
            hook->m_seen(message);
        } catch (...) {
            // the message goes on to its window all the same, and to the other hooks; what
            // this one missed shows in its test as a message not seen
        }
    }
}

// The lambda writes to `shown`, which is declared before m_hook and so is constructed before it
// and destroyed after it.
BalloonWatch::BalloonWatch()
    : m_hook([this](const MSG &message) {
          // The cast alone reads nothing: for other messages lParam may be anything, so the
          // structure is used only after the message number and the pointer have been checked. The
          // texts are copied because the sender's pointers need not outlast the message.
          const auto *balloon = reinterpret_cast<const EDITBALLOONTIP *>(message.lParam);
          if (message.message != EM_SHOWBALLOONTIP || balloon == nullptr)
              return;
          const auto text = [](LPCWSTR units) {
              return units != nullptr ? win32::utf16(units) : std::u16string();
          };
          shown.push_back(
              {message.hwnd, text(balloon->pszTitle), text(balloon->pszText), balloon->ttiIcon});
      }) {}

// Limited to this process but not to one thread. Events arrive only while the creating thread
// handles messages, so a test has to pump before it looks at liveEvents, which this constructor
// doesn't empty.
LiveEventHook::LiveEventHook()
    : m_hook(SetWinEventHook(liveRegionChangedEvent, liveRegionChangedEvent, nullptr,
                             recordLiveEvent, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT)) {}

// --- The system and its settings ---------------------------------------------------------

bool runningOnWine() {
    return win32::systemFunction<void (*)()>(L"ntdll.dll", "wine_get_version") != nullptr;
}

// The old symbol is read before the new one is written, as the destructor needs it. The
// application isn't told of the change here: only the destructor makes it read the format again.
DecimalSymbolSetting::DecimalSymbolSetting(const wchar_t *symbol) {
    wchar_t old[16] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, old, 16);
    m_old = old;
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol);
}

DecimalSymbolSetting::~DecimalSymbolSetting() {
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, m_old.c_str());
    Application->readRegionalFormat();
}

// --- The layout --------------------------------------------------------------------------

int scaled(int value, int dpi) {
    return static_cast<int>(std::floor(value * dpi / 96.0 + 0.5));
}

// Example: {62, 33, 94, 54} becomes "62,33 32x21".
std::string describe(const RECT &rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " +
           std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top);
}

// The map is built at each call because it holds the addresses of this form's own members. A
// component missing from it gives nullptr, which expectLayoutAt reports as a failure.
win32::TControl *controlNamed(TForm2 &form, const char *name) {
    const std::map<std::string, win32::TControl *> controls{
        {"Label1", &form.Label1},   {"Label2", &form.Label2},   {"Label3", &form.Label3},
        {"Label4", &form.Label4},   {"Label5", &form.Label5},   {"Label6", &form.Label6},
        {"Label7", &form.Label7},   {"Label8", &form.Label8},   {"Label9", &form.Label9},
        {"Label10", &form.Label10}, {"Label11", &form.Label11}, {"Label12", &form.Label12},
        {"Label13", &form.Label13}, {"Edit1", &form.Edit1},     {"Edit2", &form.Edit2},
        {"Button1", &form.Button1}};
    const auto found = controls.find(name);
    return found == controls.end() ? nullptr : found->second;
}

void expectLayoutAt(TForm2 &form, int dpi) {
    SCOPED_TRACE("at " + std::to_string(dpi) + " dpi");
    EXPECT_EQ(form.pixelsPerInch(), dpi);
    RECT client{};
    GetClientRect(form.handle(), &client);
    EXPECT_EQ(client.right, scaled(319, dpi));
    EXPECT_EQ(client.bottom, scaled(303, dpi));
    // Fixed figures beside the computed ones, so that a mistake in scaled() can't hide: 319 * 1.5
    // = 478.5 gives 479, and 303 * 1.5 = 454.5 gives 455.
    if (dpi == 144) {
        EXPECT_EQ(client.right, 479);
        EXPECT_EQ(client.bottom, 455);
    }

    struct Known {
        HWND control;
        RECT at96, at144; // left, top, right, bottom
    };
    // Each edge is scaled by itself, not the size, so equal heights may differ by a pixel. Both
    // fields are 21 high at 96; at 144 Edit1 runs from 50 to 81, which is 31, and Edit2 from 90 to
    // 122, which is 32.
    const Known known[] = {
        {form.Edit1.handle(), {62, 33, 94, 54}, {93, 50, 141, 81}},
        {form.Edit2.handle(), {62, 60, 94, 81}, {93, 90, 141, 122}},
        {form.Button1.handle(), {37, 89, 94, 113}, {56, 134, 141, 170}},
    };
    for (const Known &row : known) {
        const RECT bounds = boundsOf(row.control);
        // At other resolutions there are no known figures, and these three rectangles aren't
        // compared.
        if (dpi == 96 || dpi == 144) {
            const RECT &expected = dpi == 96 ? row.at96 : row.at144;
            EXPECT_EQ(describe(bounds), describe(expected));
        }
    }

    for (const ComponentRow &row : componentLayout) {
        SCOPED_TRACE(row.name);
        win32::TControl *control = controlNamed(form, row.name);
        // A failed ASSERT returns from this function, so the pointer isn't used when null, and the
        // remaining components aren't checked.
        ASSERT_NE(control, nullptr);
        // A font height of 0 in a row stands for the window's own font height.
        const int height =
            scaled(row.fontHeight == 0 ? windowLayout.fontHeight : row.fontHeight, dpi);
        const LOGFONTW font = fontOf(control->handle());
        // A negative lfHeight means the height of the characters without the internal leading; a
        // positive one would mean the whole cell.
        EXPECT_EQ(font.lfHeight, -height);
        EXPECT_EQ(std::wstring(font.lfFaceName), L"Arial");
        EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
        EXPECT_EQ(font.lfWeight, FW_NORMAL);
        if (row.kind != ComponentKind::Label)
            continue;

        // Measured in a font of its own making, the way the label's size is defined.
        const win32::Font own(CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                          ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                          DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial"));
        const win32::WindowDc dc(nullptr, own.get());
        const std::wstring caption = win32::windowText(control->handle());
        SIZE extent{};
        GetTextExtentPoint32W(dc.get(), caption.c_str(), static_cast<int>(caption.size()), &extent);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc.get(), &metrics);
        const RECT bounds = boundsOf(control->handle());
        // Only the left top is scaled from the layout. The size is the caption's measured extent
        // and the font's full line height, so it follows the caption the label has now.
        EXPECT_EQ(describe(bounds),
                  describe(RECT{scaled(row.rect.left, dpi), scaled(row.rect.top, dpi),
                                scaled(row.rect.left, dpi) + extent.cx,
                                scaled(row.rect.top, dpi) + metrics.tmHeight}));
        // The design size belongs to the design text at 96, so a label whose caption has changed
        // is left out. Example: a width of 40 allows 40 / 10 + 1 = 5 pixels either way.
        if (dpi == 96 && textOf(control->handle()) == fromUtf8(row.text)) {
            // Arial's metrics (or a metric-compatible face): about the size drawn at design,
            // where small sizes differ most with the renderer's hinting.
            const int widthTolerance = row.rect.width / 10 + 1; // whole pixels
            EXPECT_NEAR(bounds.right - bounds.left, row.rect.width, widthTolerance);
            EXPECT_NEAR(bounds.bottom - bounds.top, row.rect.height, 2);
        }
    }
}

// --- The fixture -------------------------------------------------------------------------

bool openMainWindow() {
    static TApplication application;
    static const bool initialized = [] {
        Application->Initialize();
        return true;
    }();
    (void)initialized;
    Application->Title = applicationTitle;
    Application->readRegionalFormat();
    Application->CreateForm(Form2);
    if (Form2 == nullptr)
        return false;
    Form2->showFirst(SW_SHOWNORMAL);
    SetForegroundWindow(Form2->handle());
    // Activation and focus come about through messages, so they are waited for while pumping. This
    // is what lets tests send keys straight after SetUp.
    return pumpUntil([] {
        return GetForegroundWindow() == Form2->handle() && GetFocus() == Form2->Edit1.handle();
    });
}

void closeMainWindow() {
    Application->destroyMainForm();
    pump();
    MSG quit;
    // Takes out any WM_QUIT still in the queue, so that the next test's message loop doesn't meet
    // it.
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

// When this assertion fails, GoogleTest skips the test's body but still calls TearDown.
void WindowTest::SetUp() {
    ASSERT_TRUE(openMainWindow()) << "the window did not become active with the focus in Edit1";
}

void WindowTest::TearDown() {
    closeMainWindow();
}

// Sets the texts directly, without key events, so neither the focus nor the keyboard plays a part.
void WindowTest::setFields(std::u16string_view n, std::u16string_view k) {
    SetWindowTextW(form().Edit1.handle(), win32::wide(n).c_str());
    SetWindowTextW(form().Edit2.handle(), win32::wide(k).c_str());
}

std::optional<SeenMenu> WindowTest::useAnswerMenu(MenuAction action) {
    std::optional<SeenMenu> seen;
    {
        // The watcher has to exist before the click, as this thread may be held in the menu's loop
        // from the moment the click is handled.
        MenuWatcher watcher(action);
        clickAt(form().Label5.handle(), true);
        // The menu's own loop runs inside this pump until the watcher has closed it.
        pumpUntil([&] { return watcher.done(); }, 5000);
        seen = watcher.finish();
    }
    pump();
    return seen;
}

} // namespace vessmar::win32::test
