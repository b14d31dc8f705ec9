// Starts a Windows program, waits for its first visible top-level window, prints that
// window's caption and the milliseconds from the start to its showing, closes it as a
// user would (WM_CLOSE) and prints the exit code:
//   winprobe <program> [argument...]
//   -> "title=<caption> shown=<ms> exit=<code>"   (exit code 0 of its own when all went well)
//   winprobe --layout-caption
//   -> the main window's caption as the layout table gives it, which the tests expect
// Used by the tests that start the real program and its installed copy under Wine, and by
// the start-up benchmark (it looks for the window every millisecond).
#include "form/layout.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK findWindow(HWND window, LPARAM parameter) {
    auto *search = reinterpret_cast<Search *>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window) &&
        GetWindow(window, GW_OWNER) == nullptr) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

std::string utf8(const std::wstring &text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: winprobe <program> [argument...] | --layout-caption\n");
        return 2;
    }
    if (argc == 2 && std::wstring(argv[1]) == L"--layout-caption") {
        std::printf("%s\n", vessmar::windowLayout.caption);
        return 0;
    }
    std::wstring commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += std::wstring(i > 1 ? L" \"" : L"\"") + argv[i] + L"\"";
    LARGE_INTEGER frequency, started, shown;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&started);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "winprobe: cannot start the program (%lu)\n", GetLastError());
        return 1;
    }
    Search search{process.dwProcessId, nullptr};
    for (int waited = 0; search.found == nullptr && waited < 30000; ++waited) {
        EnumWindows(findWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found == nullptr && WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0)
            break;
    }
    QueryPerformanceCounter(&shown);
    if (search.found == nullptr) {
        std::fprintf(stderr, "winprobe: no window appeared\n");
        TerminateProcess(process.hProcess, 1);
        return 1;
    }
    wchar_t caption[256] = {};
    GetWindowTextW(search.found, caption, 256);
    PostMessageW(search.found, WM_CLOSE, 0, 0);
    const bool ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    const double milliseconds = 1000.0 * static_cast<double>(shown.QuadPart - started.QuadPart) /
                                static_cast<double>(frequency.QuadPart);
    std::printf("title=%s shown=%.1f exit=%lu\n", utf8(caption).c_str(), milliseconds,
                ended ? exitCode : 259ul);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ended && exitCode == 0 ? 0 : 1;
}
