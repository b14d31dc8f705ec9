// The real program, vessmar.exe, started as its own process: it shows its window, honours
// the show command it is started with, and ends with exit code 0 however it is closed.
#include "form/texts.h"
#include "form/utf8.h"
#include "win32/handles.h"
#include "win32/tform2.h"
#include "win32/winapi.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>

using namespace vessmar;
using namespace vessmar::win32;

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
    DWORD id = 0;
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
        program.id = started.dwProcessId;
    }
    return program;
}

struct WindowSearch {
    DWORD process;
    HWND found;
};

BOOL CALLBACK keepProgramWindow(HWND window, LPARAM search) {
    auto *s = reinterpret_cast<WindowSearch *>(search);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t windowClass[32] = {};
    GetClassNameW(window, windowClass, 32);
    if (owner == s->process && std::wstring(windowClass) == TForm2::className &&
        IsWindowVisible(window)) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}

// The program's shown main window, waited for; null if it did not come.
HWND waitForWindow(const Program &program) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        WindowSearch search{program.id, nullptr};
        EnumWindows(keepProgramWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr)
            return search.found;
        if (WaitForSingleObject(program.process.get(), 20) == WAIT_OBJECT_0)
            return nullptr;
    }
    return nullptr;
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
    EXPECT_EQ(win32::utf16(win32::windowText(window)), u"Beräkna \"n över k\"");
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
             for (int tries = 0; tries < 250 && GetForegroundWindow() != w; ++tries) {
                 SetForegroundWindow(w);
                 Sleep(20);
             }
             INPUT keys[4] = {};
             const WORD sequence[4][2] = {{VK_MENU, 0}, {VK_F4, 0}, {VK_F4, 1}, {VK_MENU, 1}};
             for (int i = 0; i < 4; ++i) {
                 keys[i].type = INPUT_KEYBOARD;
                 keys[i].ki.wVk = sequence[i][0];
                 keys[i].ki.dwFlags = sequence[i][1] != 0 ? KEYEVENTF_KEYUP : 0;
             }
             SendInput(4, keys, sizeof(INPUT));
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
