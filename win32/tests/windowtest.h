// Driving the real main window in the test's own process: a fresh, shown and active
// window for every test, the message pump of the application's loop, real keyboard and
// mouse input, and a watcher that finds, reads and closes the modal boxes a press opens.
#pragma once

#include "win32/application.h"
#include "win32/handles.h"
#include "win32/tform2.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vessmar::win32::test {

// Handles every waiting message through the application's loop, a few times with a
// short pause between, so that what the handling queued in turn is handled as well.
void pump();
// Pumps until `done` holds or `timeoutMs` has passed; returns done().
bool pumpUntil(const std::function<bool()> &done, int timeoutMs = 3000);
// Waits, without pumping this thread's messages, until `done` holds (another thread or
// process brings it about) or `timeoutMs` has passed; returns done().
bool waitFor(const std::function<bool()> &done, int timeoutMs);

// Real key presses through SendInput, to the active window: the modifiers go down,
// the key is pressed and released, the modifiers come up again.
void pressKeys(WORD key, std::initializer_list<WORD> modifiers = {});
// A real left click through SendInput in the middle of a window.
void clickAt(HWND window);

// The text of a window as UTF-16, for comparing with the layout's texts.
std::u16string textOf(HWND window);
// The font a control draws with, as the system describes it.
LOGFONTW fontOf(HWND control);
// A control's rectangle in its parent's client area.
RECT boundsOf(HWND control);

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

enum class CloseBy { okButton, enter, escape, altF4, closeMessage };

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

// The visible box of a thread (a window of the dialog class), or null.
HWND findBox(DWORD thread);
// Reads a box's caption, texts, icon, buttons and place.
SeenBox readBox(HWND box);

// Runs `action` on this thread with a watcher closing boxes the chosen way, then pumps;
// returns the boxes seen.
std::vector<SeenBox> withBoxes(const std::function<void()> &action,
                               CloseBy how = CloseBy::okButton);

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

// Every test gets a new main window, shown normally, active, with the focus in Edit1,
// and an application object whose Title is the program's.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TForm2 &form() { return *Form2; }
    void setFields(std::u16string_view n, std::u16string_view k);
    std::u16string label5() { return textOf(form().Label5.handle()); }
};

} // namespace vessmar::win32::test
