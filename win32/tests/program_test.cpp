// The real program, vessmar.exe, started as its own process: it shows its window, honours
// the show command it is started with, and ends with exit code 0 however it is closed.
#include "win32/tests/windowtest.h"

#include "form/layout.h"
#include "form/utf8.h"
#include "win32/handles.h"
#include "win32/tform2.h"
#include "win32/winapi.h"

#include <string>

using namespace vessmar;
using namespace vessmar::win32;
using namespace vessmar::win32::test;

namespace {

// The built program; a path of the build machine is reached through Wine's drive Z:.
std::wstring programPath() {
    std::wstring path = win32::wide(fromUtf8(VESSMAR_PROGRAM));
    if (!path.empty() && path.front() == L'/')
        path = L"Z:" + path;
    for (wchar_t &unit : path)
        if (unit == L'/')
            unit = L'\\';
    return path;
}

struct Program {
    win32::KernelObject process;
    win32::KernelObject thread;
    DWORD threadId = 0; // the thread that makes the main window
};

// Starts the program, with a show command when `show` is not negative.
Program start(int show) {
    const std::wstring path = programPath();
    std::wstring commandLine = L"\"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (show >= 0) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(show);
    }
    PROCESS_INFORMATION started{};
    Program program;
    if (CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       nullptr, &startup, &started)) {
        program.process.reset(started.hProcess);
        program.thread.reset(started.hThread);
        program.threadId = started.dwThreadId;
    }
    return program;
}

// The program's shown main window, waited for; null if it did not come.
HWND waitForWindow(const Program &program) {
    HWND window = nullptr;
    waitFor(
        [&] {
            window = visibleWindowOf(program.threadId, TForm2::className);
            return window != nullptr ||
                   WaitForSingleObject(program.process.get(), 0) == WAIT_OBJECT_0;
        },
        20'000);
    return window;
}

// The exit code once the program has ended; STILL_ACTIVE if it does not end in time.
DWORD exitCode(const Program &program) {
    WaitForSingleObject(program.process.get(), 20'000);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(program.process.get(), &code);
    return code;
}

// Ends a program that is still running, so that a failing test leaves nothing behind.
void endIfRunning(const Program &program) {
    if (WaitForSingleObject(program.process.get(), 0) == WAIT_TIMEOUT)
        TerminateProcess(program.process.get(), 99);
}

TEST(ProgramSmoke, startsShowsItsCentredWindowAndEndsWithZeroWhenClosed) {
    const Program program = start(-1);
    ASSERT_TRUE(program.process);
    const HWND window = waitForWindow(program);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(win32::utf16(win32::windowText(window)), fromUtf8(windowLayout.caption));
    RECT frame{};
    GetWindowRect(window, &frame);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    EXPECT_EQ(frame.left, (screenWidth - (frame.right - frame.left)) / 2);
    EXPECT_FALSE(IsZoomed(window));
    EXPECT_FALSE(IsIconic(window));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(exitCode(program), 0u);
    endIfRunning(program);
}

TEST(Program, endsWithZeroHoweverItIsClosed) {
    struct Way {
        const char *name;
        void (*close)(HWND);
    };
    const Way ways[] = {
        {"system menu Close", [](HWND w) { PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Alt+F4",
         [](HWND w) {
             // Keys go to the active window: wait until the program's window is it.
             waitFor(
                 [w] {
                     SetForegroundWindow(w);
                     return GetForegroundWindow() == w;
                 },
                 5000);
             pressKeys(VK_F4, {VK_MENU});
         }},
        {"session end",
         [](HWND w) {
             DWORD_PTR answer = 0;
             SendMessageTimeoutW(w, WM_QUERYENDSESSION, 0, static_cast<LPARAM>(ENDSESSION_LOGOFF),
                                 SMTO_ABORTIFHUNG, 5000, &answer);
             SendMessageTimeoutW(w, WM_ENDSESSION, TRUE, static_cast<LPARAM>(ENDSESSION_LOGOFF),
                                 SMTO_ABORTIFHUNG, 5000, &answer);
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        const Program program = start(-1);
        const HWND window = waitForWindow(program);
        ASSERT_NE(window, nullptr);
        way.close(window);
        EXPECT_EQ(exitCode(program), 0u);
        endIfRunning(program);
    }
}

TEST(Program, honoursTheShowCommandItIsStartedWith) {
    struct Start {
        int show;
        bool zoomed, iconic;
    };
    const Start starts[] = {
        {SW_SHOWMAXIMIZED, true, false},
        {SW_SHOWMINNOACTIVE, false, true},
        {SW_SHOWNORMAL, false, false},
    };
    for (const Start &s : starts) {
        SCOPED_TRACE("show command " + std::to_string(s.show));
        const Program program = start(s.show);
        const HWND window = waitForWindow(program);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(IsZoomed(window) != FALSE, s.zoomed);
        EXPECT_EQ(IsIconic(window) != FALSE, s.iconic);
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(exitCode(program), 0u);
        endIfRunning(program);
    }
}

} // namespace
