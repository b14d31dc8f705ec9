#include "win32/tests/windowtest.h"

#include "form/texts.h"
#include "win32/winapi.h"

#include <chrono>

namespace vessmar::win32::test {

namespace {

INPUT keyInput(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

bool isClass(HWND window, const wchar_t *name) {
    wchar_t found[64] = {};
    GetClassNameW(window, found, 64);
    return lstrcmpiW(found, name) == 0;
}

std::wstring remoteText(HWND window) {
    // Through a timeout, so that a watcher never hangs on a thread that stopped pumping.
    wchar_t text[512] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 2000, &copied);
    return text;
}

} // namespace

bool waitFor(const std::function<bool()> &done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        Sleep(2);
    }
    return true;
}

bool runningOnWine() {
    return win32::systemFunction<void (*)()>(L"ntdll.dll", "wine_get_version") != nullptr;
}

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

void pump() {
    for (int round = 0; round < 3; ++round) {
        Application->processMessages();
        Sleep(1);
    }
    Application->processMessages();
}

bool pumpUntil(const std::function<bool()> &done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        Application->processMessages();
        Sleep(1);
    }
    return true;
}

void pressKeys(WORD key, std::initializer_list<WORD> modifiers) {
    std::vector<INPUT> inputs;
    for (WORD modifier : modifiers)
        inputs.push_back(keyInput(modifier, false));
    inputs.push_back(keyInput(key, false));
    inputs.push_back(keyInput(key, true));
    for (auto modifier = std::rbegin(modifiers); modifier != std::rend(modifiers); ++modifier)
        inputs.push_back(keyInput(*modifier, true));
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void clickAt(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    const int x = (frame.left + frame.right) / 2;
    const int y = (frame.top + frame.bottom) / 2;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    for (INPUT &input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = (x * 65536 + width / 2) / width;
        input.mi.dy = (y * 65536 + height / 2) / height;
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    SendInput(3, inputs, sizeof(INPUT));
}

std::u16string textOf(HWND window) {
    return win32::utf16(win32::windowText(window));
}

LOGFONTW fontOf(HWND control) {
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    GetObjectW(handle, sizeof font, &font);
    return font;
}

RECT boundsOf(HWND control) {
    RECT bounds{};
    GetWindowRect(control, &bounds);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT *>(&bounds), 2);
    return bounds;
}

static BOOL CALLBACK keepVisibleBox(HWND window, LPARAM result) {
    if (IsWindowVisible(window) && isClass(window, L"#32770")) {
        *reinterpret_cast<HWND *>(result) = window;
        return FALSE;
    }
    return TRUE;
}

static BOOL CALLBACK collectWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND> *>(list)->push_back(window);
    return TRUE;
}

HWND findBox(DWORD thread) {
    HWND found = nullptr;
    EnumThreadWindows(thread, keepVisibleBox, reinterpret_cast<LPARAM>(&found));
    return found;
}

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
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        if (isClass(child, L"Button")) {
            seen.buttons.push_back(remoteText(child));
        } else if (isClass(child, L"Static") && (style & SS_TYPEMASK) == SS_ICON) {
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

BoxWatcher::BoxWatcher(CloseBy how)
    : m_guiThread(GetCurrentThreadId()), m_how(how), m_thread([this] { watch(); }) {}

BoxWatcher::~BoxWatcher() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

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

void BoxWatcher::watch() {
    while (!m_stop) {
        const HWND box = findBox(m_guiThread);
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
            for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
                 child = GetWindow(child, GW_HWNDNEXT))
                if (isClass(child, L"Button") && remoteText(child) == L"OK")
                    ok = child;
            if (ok != nullptr)
                PostMessageW(ok, BM_CLICK, 0, 0);
            else
                PostMessageW(box, WM_CLOSE, 0, 0);
            break;
        }
        case CloseBy::enter:
            pressKeys(VK_RETURN);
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
        if (!waitFor([box] { return !IsWindow(box) || !IsWindowVisible(box); }, 3000)) {
            // Not closed the chosen way: closed anyway, so that the test goes on and fails.
            PostMessageW(box, WM_CLOSE, 0, 0);
            waitFor([box] { return !IsWindow(box); }, 3000);
            const std::lock_guard lock(m_mutex);
            m_seen.back().caption += L" (did not close)";
        }
    }
}

std::vector<SeenBox> withBoxes(const std::function<void()> &action, CloseBy how) {
    BoxWatcher watcher(how);
    action();
    pump();
    return watcher.finish();
}

void WindowTest::SetUp() {
    static TApplication application;
    static const bool initialized = [] {
        Application->Initialize();
        return true;
    }();
    (void)initialized;
    Application->Title = u"n över k";
    Application->readRegionalFormat();
    Application->CreateForm(Form2);
    ASSERT_NE(Form2, nullptr);
    form().showFirst(SW_SHOWNORMAL);
    SetForegroundWindow(form().handle());
    ASSERT_TRUE(pumpUntil([this] {
        return GetForegroundWindow() == form().handle() && GetFocus() == form().Edit1.handle();
    })) << "the window did not become active with the focus in Edit1";
}

void WindowTest::TearDown() {
    Application->destroyMainForm();
    pump();
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

void WindowTest::setFields(std::u16string_view n, std::u16string_view k) {
    SetWindowTextW(form().Edit1.handle(), win32::wide(n).c_str());
    SetWindowTextW(form().Edit2.handle(), win32::wide(k).c_str());
}

} // namespace vessmar::win32::test
