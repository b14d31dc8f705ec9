#include "win32/dialogs.h"

#include "form/placement.h"
#include "win32/application.h"
#include "win32/handles.h"
#include "win32/tform2.h"
#include "win32/winapi.h"

#include <commctrl.h>

#include <cwchar>

namespace vessmar::win32 {

void ShowMessagePos(std::u16string_view Msg, int X, int Y) {
    const win32::BoxRequest request = win32::orderBoxRequest(Msg, X, Y);
    if (!win32::showTaskDialog(request))
        win32::showPlainBox(request);
}

namespace {

// Moves a box, without resizing or activating it, to its place on the work area of the
// anchor's monitor (or the monitor nearest to it).
void placeBox(HWND box, HWND anchor, int x, int y) noexcept {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(anchor, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    RECT frame{};
    GetWindowRect(box, &frame);
    const Point at = boxPosition(fromRECT(monitor.rcWork), fromRECT(frame).size(), x, y);
    SetWindowPos(box, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HRESULT CALLBACK onTaskDialogEvent(HWND dialog, UINT notification, WPARAM, LPARAM,
                                   LONG_PTR data) noexcept {
    // Created: laid out at its final size and not yet shown.
    if (notification == TDN_CREATED) {
        const auto *request = reinterpret_cast<const BoxRequest *>(data);
        placeBox(dialog, request->anchor, request->x, request->y);
    }
    return S_OK;
}

// The plain box being shown on this thread, until the hook has placed it.
thread_local const BoxRequest *plainBoxToPlace = nullptr;

LRESULT CALLBACK onPlainBoxActivation(int code, WPARAM wParam, LPARAM lParam) noexcept {
    if (code == HCBT_ACTIVATE && plainBoxToPlace != nullptr) {
        // The box is about to be activated for the first time, at its final size.
        const auto box = reinterpret_cast<HWND>(wParam);
        wchar_t windowClass[16] = {};
        GetClassNameW(box, windowClass, static_cast<int>(std::size(windowClass)));
        if (std::wcscmp(windowClass, L"#32770") == 0) {
            placeBox(box, plainBoxToPlace->anchor, plainBoxToPlace->x, plainBoxToPlace->y);
            plainBoxToPlace = nullptr;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

HWND boxOwner() noexcept {
    if (const HWND active = GetActiveWindow())
        return active;
    return Form2 != nullptr ? Form2->handle() : nullptr;
}

BoxRequest orderBoxRequest(std::u16string_view text, int x, int y) {
    const HWND owner = boxOwner();
    const HWND anchor = Form2 != nullptr && Form2->handle() != nullptr ? Form2->handle() : owner;
    return {owner,      anchor, wide(Application != nullptr ? Application->Title : u""),
            wide(text), x,      y};
}

bool showTaskDialog(const BoxRequest &request) noexcept {
    // Only the common controls of version 6 (which the manifest asks for) have it.
    using TaskDialogIndirectFunction =
        HRESULT(WINAPI *)(const TASKDIALOGCONFIG *, int *, int *, BOOL *);
    const Module commonControls(LoadLibraryW(L"comctl32.dll"));
    const auto taskDialogIndirect =
        systemFunction<TaskDialogIndirectFunction>(commonControls.get(), "TaskDialogIndirect");
    if (taskDialogIndirect == nullptr)
        return false;
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = request.owner;
    config.hInstance = GetModuleHandleW(nullptr);
    // Esc, Alt+F4 and the close box close it as well as OK.
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
    config.dwCommonButtons = TDCBF_OK_BUTTON;
    config.pszWindowTitle = request.caption.c_str();
    config.pszContent = request.text.c_str();
    config.nDefaultButton = IDOK;
    config.pfCallback = onTaskDialogEvent;
    config.lpCallbackData = reinterpret_cast<LONG_PTR>(&request);
    int button = 0;
    return SUCCEEDED(taskDialogIndirect(&config, &button, nullptr, nullptr));
}

void showPlainBox(const BoxRequest &request) noexcept {
    plainBoxToPlace = &request;
    {
        const Hook placing(
            SetWindowsHookExW(WH_CBT, onPlainBoxActivation, nullptr, GetCurrentThreadId()));
        MessageBoxW(request.owner, request.text.c_str(), request.caption.c_str(), MB_OK);
    }
    plainBoxToPlace = nullptr;
}

} // namespace vessmar::win32
