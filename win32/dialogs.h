// The order box: a modal message with one OK button, placed on the work area of the
// monitor that shows the main window.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace vessmar::win32 {

// Shows `Msg` in a modal box captioned with the application's Title, without an icon,
// with one "OK" that is the default button and that Enter, Esc, Alt+F4 and the close box
// also close, and returns when it is closed. The box is the system's task dialog where
// the common controls offer one, else a plain message box. X and Y place the box's frame
// in screen coordinates; -1 centres it along that axis on the work area of the main
// window's monitor.
// Accepts: any text, X and Y. Throws: std::bad_alloc.
// Example: ShowMessagePos(u"k får inte var större än n", -1, -1).
void ShowMessagePos(std::u16string_view Msg, int X, int Y);

// What a box is shown with: its owner (disabled while it is open), the window whose
// monitor it is centred on, caption, text and the requested position.
struct BoxRequest {
    HWND owner;
    HWND anchor;
    std::wstring caption;
    std::wstring text;
    int x;
    int y;
};

// The window a box stands over: the active window (the press came from it), else the
// main window. Throws: nothing.
HWND boxOwner() noexcept;

// The request for an order box with the application's Title. Throws: std::bad_alloc.
BoxRequest orderBoxRequest(std::u16string_view text, int x, int y);

// The two ways of showing the order box. showTaskDialog returns false, having shown
// nothing, where the system has no task dialog; showPlainBox always shows the plain
// message box, placed by a hook of its own. Both return when the box is closed.
// Throws: nothing.
bool showTaskDialog(const BoxRequest &request) noexcept;
void showPlainBox(const BoxRequest &request) noexcept;

} // namespace vessmar::win32
