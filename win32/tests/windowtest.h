// What the tests of the Win32 window and program share: a fresh, shown and active main
// window for every test, the message pump of the application's loop, real keyboard and
// mouse input, the windows of a thread found by their class, watchers that read and close
// the boxes and the answer's menu from another thread, hooks that see the messages, live
// region events and refusal balloons of this thread, the clipboard, the user's regional
// settings, and the layout the window must have at a resolution. Every test of win32/tests
// includes this header alone for them.
#pragma once

#include "win32/application.h"
#include "win32/handles.h"
#include "win32/tform2.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace vessmar::win32::test {

// --- Waiting and pumping ---------------------------------------------------------------

// Handles every waiting message through the application's loop, a few times with a
// short pause between, so that what the handling queued in turn is handled as well.
void pump();
// Pumps until `done` holds or `timeoutMs` has passed; returns done().
bool pumpUntil(const std::function<bool()> &done, int timeoutMs = 3000);
// Waits, without pumping this thread's messages, until `done` holds (another thread or
// process brings it about) or `timeoutMs` has passed; returns done().
bool waitFor(const std::function<bool()> &done, int timeoutMs);

// --- Real input, through SendInput to the active window ----------------------------------

// The modifiers go down in their order, the key is pressed and released, the modifiers
// come up again in the reverse order. Example: pressKeys('C', {VK_CONTROL}) is Ctrl+C.
void pressKeys(WORD key, const std::vector<WORD> &modifiers = {});
// Each character as a keyboard layout or an input method delivers it: a key event that
// carries the character itself (KEYEVENTF_UNICODE), down and up.
void typeText(std::u16string_view text);
// A left or right click at a screen point, and in the middle of a window.
void clickPoint(POINT at, bool right = false);
POINT middleOf(HWND window);
void clickAt(HWND window, bool right = false);

// --- Reading windows ---------------------------------------------------------------------

// The text of a window as UTF-16, for comparing with the layout's texts.
std::u16string textOf(HWND window);
// The font a control draws with, as the system describes it.
LOGFONTW fontOf(HWND control);
// A control's rectangle in its parent's client area.
RECT boundsOf(HWND control);
// An edit control's selection: its first and its past-the-end character.
std::pair<DWORD, DWORD> selectionOf(HWND edit);

// The first visible top-level window of `thread` whose class is `windowClass` (compared
// without case), or null. Example: visibleWindowOf(GetCurrentThreadId(), boxClass).
HWND visibleWindowOf(DWORD thread, const wchar_t *windowClass);
// The system's classes of a dialog box and of a popup menu.
inline constexpr const wchar_t *boxClass = L"#32770";
inline constexpr const wchar_t *menuClass = L"#32768";

// --- Boxes -------------------------------------------------------------------------------

// What a watcher saw of one box.
struct SeenBox {
    std::wstring caption;
    std::wstring text;                 // its texts, one per line
    bool hasIcon = false;              // a visible icon is shown
    std::vector<std::wstring> buttons; // the captions of its visible buttons
    RECT frame{};                      // screen coordinates
    HWND owner = nullptr;
    bool ownerDisabled = false;
};

enum class CloseBy { okButton, enter, space, escape, altF4, closeMessage };

// Watches the calling (GUI) thread for boxes from another thread; reads every box that
// appears and closes it the chosen way. `finish` stops it and returns what it saw.
class BoxWatcher {
public:
    explicit BoxWatcher(CloseBy how = CloseBy::okButton);
    ~BoxWatcher();
    BoxWatcher(const BoxWatcher &) = delete;
    BoxWatcher &operator=(const BoxWatcher &) = delete;
    std::vector<SeenBox> finish();
    // How many boxes it has closed so far, and the latest of them.
    std::size_t count();
    SeenBox latest();

private:
    void watch();

    DWORD m_guiThread;
    CloseBy m_how;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<SeenBox> m_seen;
    std::thread m_thread;
};

// Reads a box's caption, texts, icon, buttons and place.
SeenBox readBox(HWND box);

// Runs `action` on this thread with a watcher closing boxes the chosen way, then pumps;
// returns the boxes seen.
std::vector<SeenBox> withBoxes(const std::function<void()> &action,
                               CloseBy how = CloseBy::okButton);

// --- The answer's menu -------------------------------------------------------------------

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
    explicit MenuWatcher(MenuAction action);
    ~MenuWatcher();
    MenuWatcher(const MenuWatcher &) = delete;
    MenuWatcher &operator=(const MenuWatcher &) = delete;

    // Whether a menu has come and gone.
    bool done() const { return m_done; }
    // Stops watching; returns the menu seen, or nothing.
    std::optional<SeenMenu> finish();

private:
    void watch();

    DWORD m_guiThread;
    MenuAction m_action;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::optional<SeenMenu> m_seen;
    std::thread m_thread;
};

// --- The clipboard -----------------------------------------------------------------------

// What the clipboard holds before each case, to tell "nothing copied" from a copy.
inline const char16_t *const untouched = u"(before)";
// The clipboard's Unicode text, or empty.
std::u16string clipboardText();

// --- What this thread's windows are sent, and what screen readers hear ------------------

// Calls `seen` with every message that reaches a window of this thread while it lives:
// a sent one as its window procedure is called, a posted one as it is taken from the
// queue. Several may live at once; each sees every message once. What `seen` throws goes
// no further than the hook, and the message is delivered as usual.
// Example: int moves = 0;
//   MessageHook h([&](const MSG &m) { moves += m.message == WM_WINDOWPOSCHANGED; });
class MessageHook {
public:
    explicit MessageHook(std::function<void(const MSG &)> seen);
    ~MessageHook();
    MessageHook(const MessageHook &) = delete;
    MessageHook &operator=(const MessageHook &) = delete;
    // Whether the system took the hooks.
    explicit operator bool() const noexcept;

    // Hands `message` to every live hook of this thread; for the system's hook procedures.
    static void deliver(const MSG &message) noexcept;

private:
    std::function<void(const MSG &)> m_seen;
};

// A refusal balloon a field was asked to show (EM_SHOWBALLOONTIP), as the field received
// it: the request is seen whether or not the system then draws the balloon.
struct SeenBalloon {
    HWND field = nullptr;
    std::u16string title;
    std::u16string text;
    INT icon = 0; // TTI_...
};

// Every balloon the windows of this thread are asked to show while it lives, in `shown`.
class BalloonWatch {
public:
    BalloonWatch();
    explicit operator bool() const noexcept { return static_cast<bool>(m_hook); }

    std::vector<SeenBalloon> shown;

private:
    MessageHook m_hook;
};

// A live-region event, as a screen reader receives it: the window, object and child it
// names and the window's text when the event arrives.
struct LiveEvent {
    HWND window;
    LONG object, child;
    std::u16string text;
};
// The live-region events of this process while a LiveEventHook lives.
inline std::vector<LiveEvent> liveEvents;
class LiveEventHook {
public:
    LiveEventHook();
    explicit operator bool() const noexcept { return static_cast<bool>(m_hook); }

private:
    win32::WinEventHook m_hook;
};

// --- The system and its settings ---------------------------------------------------------

// Whether these tests run under Wine rather than on Windows.
bool runningOnWine();

// The user's decimal symbol, set for as long as this object lives and then put back;
// the application reads the restored one again.
class DecimalSymbolSetting {
public:
    explicit DecimalSymbolSetting(const wchar_t *symbol);
    DecimalSymbolSetting(const DecimalSymbolSetting &) = delete;
    DecimalSymbolSetting &operator=(const DecimalSymbolSetting &) = delete;
    ~DecimalSymbolSetting();

private:
    std::wstring m_old;
};

// --- The layout --------------------------------------------------------------------------

// The scaling rule, written independently of the window's: halves away from zero,
// positive values. Example: scaled(13, 144) == 20 (19.5 rounded up).
int scaled(int value, int dpi);
// A rectangle as "left,top widthxheight", for messages that show both.
std::string describe(const RECT &rect);
// The component of the form called `name` ("Edit1", "Label5" ...), or nullptr.
win32::TControl *controlNamed(TForm2 &form, const char *name);
// Checks the client size, the fields' and the button's rectangles, every font (Arial,
// ANSI, the character height scaled) and every label at its scaled left top, exactly as
// large as its caption in its font. At 96 and 144 pixels per inch the sizes and
// rectangles are the known figures.
void expectLayoutAt(TForm2 &form, int dpi);

// --- The fixture -------------------------------------------------------------------------

// Creates the main window as the program does and shows it normally; returns whether it
// became active with the focus in Edit1. closeMainWindow destroys it again.
bool openMainWindow();
void closeMainWindow();

// Every test gets a new main window, shown normally, active, with the focus in Edit1,
// and an application object whose Title is the program's.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TForm2 &form() { return *Form2; }
    void setFields(std::u16string_view n, std::u16string_view k);
    std::u16string label5() { return textOf(form().Label5.handle()); }
    // Beräkna pressed without input (BM_CLICK), as a click presses it.
    void press() { SendMessageW(form().Button1.handle(), BM_CLICK, 0, 0); }
    // Right-clicks the middle of Label5, then does `action` with the menu that opens;
    // returns that menu, or nothing when none opened.
    std::optional<SeenMenu> useAnswerMenu(MenuAction action);
};

} // namespace vessmar::win32::test
