// The window between resolutions as Windows drives it: the exact size it answers before a
// change, one move per change, no activation of a minimized or maximized window, the same
// window after any way between monitors, whole numbers in the fields, icons at the
// system's sizes and the per-monitor awareness the manifest asks for.
#include "win32/tests/windowtest.h"

#include "form/layout.h"
#include "win32/winapi.h"

#include <string>

using namespace vessmar;
using namespace vessmar::win32;
using namespace vessmar::win32::test;

namespace {

RECT scaledEdges(const Rect &at96, int dpi) {
    return {scaled(at96.left, dpi), scaled(at96.top, dpi), scaled(at96.right(), dpi),
            scaled(at96.bottom(), dpi)};
}

RECT frameOf(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    return frame;
}

// Counts the messages `message` that reach `window` while it lives, sent or posted, of
// those for which `wanted` holds.
class MessageCounter {
public:
    MessageCounter(HWND window, UINT message, bool (*wanted)(WPARAM) = nullptr)
        : m_hook([this, window, message, wanted](const MSG &seen) {
              if (seen.hwnd == window && seen.message == message &&
                  (wanted == nullptr || wanted(seen.wParam)))
                  ++m_count;
          }) {}
    int count() const { return m_count; }

private:
    int m_count = 0;
    MessageHook m_hook;
};

class DpiTest : public WindowTest {
protected:
    // A change of resolution as Windows 10 1703 and later make it: the window is asked
    // for its exact size first, then told the new resolution with a rectangle of that size
    // at the same top left. Without `asked`, as earlier Windows make it: the rectangle is
    // the old frame scaled. Returns how often the window was moved or sized.
    int changeDpi(int dpi, bool asked = true) {
        const HWND window = form().handle();
        const RECT frame = frameOf(window);
        const int old = form().pixelsPerInch();
        SIZE size{(frame.right - frame.left) * dpi / old, (frame.bottom - frame.top) * dpi / old};
        if (asked) {
            EXPECT_TRUE(SendMessageW(window, win32::dpiScaledSizeMessage, static_cast<WPARAM>(dpi),
                                     reinterpret_cast<LPARAM>(&size)));
        }
        RECT suggested{frame.left, frame.top, frame.left + size.cx, frame.top + size.cy};
        const MessageCounter moves(window, WM_WINDOWPOSCHANGED);
        SendMessageW(window, win32::dpiChangedMessage, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        pump();
        return moves.count();
    }

    // The components as in a window created at `dpi`: fonts and labels as the table has
    // them, the fields and the button at their scaled edges, the fields' margins scaled.
    void expectComponentsAt(int dpi) {
        SCOPED_TRACE("at " + std::to_string(dpi) + " dpi");
        for (const char *name : {"Edit1", "Edit2", "Button1"}) {
            EXPECT_EQ(describe(boundsOf(controlNamed(form(), name)->handle())),
                      describe(scaledEdges(findComponent(name)->rect, dpi)))
                << name;
        }
        const int margin = scaled(1, dpi);
        for (HWND field : {form().Edit1.handle(), form().Edit2.handle()})
            EXPECT_EQ(SendMessageW(field, EM_GETMARGINS, 0, 0), MAKELONG(margin, margin));
    }

    // The window as one created at `dpi`, its client size included.
    void expectWindowAt(int dpi) {
        expectLayoutAt(form(), dpi);
        expectComponentsAt(dpi);
    }

    // The window has the size it answered for `dpi`: that of a window created there.
    // Wine draws every frame at the process's resolution, whatever a window was told,
    // so only Windows then gives the exact client size; the components are exact anyway.
    void expectAnsweredSizeAt(int dpi) {
        SCOPED_TRACE("at " + std::to_string(dpi) + " dpi");
        const RECT frame = frameOf(form().handle());
        const Size outer = expectedWindowSize(dpi);
        EXPECT_EQ(frame.right - frame.left, outer.width);
        EXPECT_EQ(frame.bottom - frame.top, outer.height);
        expectComponentsAt(dpi);
        if (!runningOnWine())
            expectLayoutAt(form(), dpi);
    }

    // The client size at `dpi` with the frame the system draws there.
    static Size expectedWindowSize(int dpi) {
        using AdjustForDpi = BOOL(WINAPI *)(RECT *, DWORD, BOOL, DWORD, UINT);
        const auto adjust =
            win32::systemFunction<AdjustForDpi>(L"user32.dll", "AdjustWindowRectExForDpi");
        RECT rect{0, 0, scaled(windowLayout.clientSize.width, dpi),
                  scaled(windowLayout.clientSize.height, dpi)};
        if (adjust != nullptr)
            adjust(&rect, WS_CAPTION | WS_SYSMENU, FALSE, 0, static_cast<UINT>(dpi));
        else
            AdjustWindowRectEx(&rect, WS_CAPTION | WS_SYSMENU, FALSE, 0);
        return {rect.right - rect.left, rect.bottom - rect.top};
    }
};

TEST_F(DpiTest, everyWayBetweenMonitorsEndsInTheWindowCreatedThere) {
    // Each move once scaled the rounded values of the move before: after 96 → 144 → 120
    // → 96 the window font was 14 px, Label11's 10, Edit1 62,34 32x20 and Button1
    // 38,90 56x24.
    const int start = form().pixelsPerInch();
    const int ways[][6] = {
        {144, 120, 96, 168, 96, 0},
        {120, 144, 168, 120, 96, 0},
        {168, 120, 144, 96, 0, 0},
    };
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked for the size first" : "not asked for the size");
        for (const auto &way : ways) {
            for (int dpi : way) {
                if (dpi == 0)
                    break;
                changeDpi(dpi, asked);
                if (asked)
                    expectAnsweredSizeAt(dpi);
                else
                    expectWindowAt(dpi); // the client size corrected after the move
            }
        }
        changeDpi(start, asked);
        expectWindowAt(start);
    }
}

TEST_F(DpiTest, eachChangeAsksTheExactSizeThenMovesOnceToTheSuggestion) {
    const HWND window = form().handle();
    const RECT start = frameOf(window);
    for (int dpi : {144, 120, 168, form().pixelsPerInch()}) {
        SCOPED_TRACE(dpi);
        const RECT before = frameOf(window);
        const Size answer = form().windowSizeAt(dpi);
        EXPECT_EQ(answer, expectedWindowSize(dpi));
        EXPECT_EQ(changeDpi(dpi), 1);
        // The size answered, at the suggestion's (here: the old) top left.
        const RECT after = frameOf(window);
        EXPECT_EQ(after.left, before.left);
        EXPECT_EQ(after.top, before.top);
        expectAnsweredSizeAt(dpi);
    }
    // Back where it started, the window is exactly the one it was.
    EXPECT_EQ(describe(frameOf(window)), describe(start));
}

TEST_F(DpiTest, aMinimizedOrMaximizedWindowIsNotActivatedAndKeepsItsNewRestoredSize) {
    // Another window of this program is the active one while the resolution changes.
    const win32::Window other(
        CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
    ASSERT_NE(other.get(), nullptr);
    const HWND window = form().handle();
    struct Case {
        int showCommand;
        int dpi;
    };
    for (const Case &c : {Case{SW_SHOWMINNOACTIVE, 144}, Case{SW_MAXIMIZE, 120},
                          Case{SW_SHOWMINNOACTIVE, 96}, Case{SW_MAXIMIZE, 96}}) {
        SCOPED_TRACE("show command " + std::to_string(c.showCommand) + " to " +
                     std::to_string(c.dpi) + " dpi");
        ShowWindow(window, c.showCommand);
        SetForegroundWindow(other.get());
        ASSERT_TRUE(pumpUntil([&] { return GetForegroundWindow() == other.get(); }));
        const bool minimized = IsIconic(window) != FALSE;
        ASSERT_TRUE(minimized || IsZoomed(window));

        const MessageCounter activations(
            window, WM_ACTIVATE, [](WPARAM wParam) { return LOWORD(wParam) != WA_INACTIVE; });
        changeDpi(c.dpi);
        EXPECT_EQ(activations.count(), 0);
        EXPECT_EQ(GetForegroundWindow(), other.get());
        EXPECT_EQ(IsIconic(window) != FALSE, minimized);
        EXPECT_EQ(IsZoomed(window) != FALSE, !minimized);
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(window, &placement);
        const Size outer = expectedWindowSize(c.dpi);
        EXPECT_EQ(placement.rcNormalPosition.right - placement.rcNormalPosition.left, outer.width);
        EXPECT_EQ(placement.rcNormalPosition.bottom - placement.rcNormalPosition.top, outer.height);

        ShowWindow(window, SW_RESTORE);
        pump();
        expectAnsweredSizeAt(c.dpi);
    }
}

TEST_F(DpiTest, threeDigitNumbersShowWholeInBothFieldsAtEveryResolution) {
    // With the system's default margins an 18-px text area of the 32-px field showed
    // "71" of "171" with the caret at the end (24 of 27 px at 120 dpi, 30 of 33 at 144).
    for (int dpi : {96, 120, 144}) {
        changeDpi(dpi);
        for (HWND field : {form().Edit1.handle(), form().Edit2.handle()}) {
            for (const wchar_t *text : {L"171", L"100", L"-12", L"$7F"}) {
                SCOPED_TRACE(std::to_string(dpi) + " dpi, " +
                             std::string(text, text + std::wcslen(text)));
                SetFocus(field);
                SetWindowTextW(field, text);
                const auto end = static_cast<WPARAM>(std::wcslen(text));
                SendMessageW(field, EM_SETSEL, end, static_cast<LPARAM>(end));
                SendMessageW(field, EM_SCROLLCARET, 0, 0);
                pump();
                // For a single-line field: the index of the first character shown.
                EXPECT_EQ(SendMessageW(field, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
                RECT area{};
                SendMessageW(field, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
                const auto font = reinterpret_cast<HFONT>(SendMessageW(field, WM_GETFONT, 0, 0));
                EXPECT_LE(win32::measureText(font, text).width, area.right - area.left);
            }
        }
    }
}

// Width and height of an icon's image.
SIZE iconSize(HICON icon) {
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info))
        return {};
    BITMAP bitmap{};
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    if (info.hbmColor != nullptr)
        DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return {bitmap.bmWidth, bitmap.bmHeight};
}

TEST_F(DpiTest, titleBarAndTaskbarIconsAreImagesOfTheSystemsSizes) {
    // With the shared cache the small icon was the first image loaded, the 32-px one.
    for (int dpi : {form().pixelsPerInch(), 144, 120}) {
        changeDpi(dpi);
        SCOPED_TRACE(dpi);
        const auto small =
            reinterpret_cast<HICON>(SendMessageW(form().handle(), WM_GETICON, ICON_SMALL, 0));
        const auto big =
            reinterpret_cast<HICON>(SendMessageW(form().handle(), WM_GETICON, ICON_BIG, 0));
        ASSERT_NE(small, nullptr);
        ASSERT_NE(big, nullptr);
        EXPECT_NE(small, big);
        const int smallSize = win32::systemMetricForDpi(SM_CXSMICON, dpi);
        const int bigSize = win32::systemMetricForDpi(SM_CXICON, dpi);
        EXPECT_LT(smallSize, bigSize);
        EXPECT_EQ(iconSize(small).cx, smallSize);
        EXPECT_EQ(iconSize(small).cy, smallSize);
        EXPECT_EQ(iconSize(big).cx, bigSize);
        EXPECT_EQ(iconSize(big).cy, bigSize);
    }
}

TEST(Manifest, makesTheProcessPerMonitorAware) {
    // The test programs carry the program's manifest. That Windows 10 1607, which does not
    // know its first value, takes the second cannot be seen here.
    using Context = HANDLE;
    const auto threadContext =
        win32::systemFunction<Context(WINAPI *)()>(L"user32.dll", "GetThreadDpiAwarenessContext");
    const auto equal = win32::systemFunction<BOOL(WINAPI *)(Context, Context)>(
        L"user32.dll", "AreDpiAwarenessContextsEqual");
    if (threadContext == nullptr || equal == nullptr)
        GTEST_SKIP() << "this system has no DPI awareness contexts";
    const auto perMonitorV2 = reinterpret_cast<Context>(static_cast<INT_PTR>(-4));
    const auto awareness = win32::systemFunction<int(WINAPI *)(Context)>(
        L"user32.dll", "GetAwarenessFromDpiAwarenessContext");
    ASSERT_NE(awareness, nullptr);
    constexpr int perMonitorAware = 2; // DPI_AWARENESS_PER_MONITOR_AWARE
    EXPECT_EQ(awareness(threadContext()), perMonitorAware);
    // Where the system knows version 2 (Windows 10 1703 and later; not Wine 8), it is that.
    if (awareness(perMonitorV2) == perMonitorAware) {
        EXPECT_TRUE(equal(threadContext(), perMonitorV2));
    }
}

} // namespace
