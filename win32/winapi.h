// The front end's few helpers around the Win32 API: texts between the calculation's
// UTF-16 strings and the system's wide strings, the system functions that older Windows
// lacks (looked up at run time, so that the program starts on every Windows from Vista),
// fonts and text measuring.
#pragma once

#include "form/layout.h"
#include "win32/handles.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace vessmar::win32 {

// Messages and values of newer Windows that the headers for Vista do not declare.
inline constexpr UINT dpiChangedMessage = 0x02E0;    // WM_DPICHANGED
inline constexpr UINT dpiScaledSizeMessage = 0x02E4; // WM_GETDPISCALEDSIZE

// The same UTF-16 text as the system's wide string type (16 bits on Windows).
// Accepts: any text. Throws: std::bad_alloc. Example: wide(u"över") == L"över".
std::wstring wide(std::u16string_view text);

// The reverse of `wide`. Accepts: any text. Throws: std::bad_alloc.
// Example: utf16(L"35") == u"35".
std::u16string utf16(std::wstring_view text);

// A system rectangle (edges) as a layout rectangle (left, top, width, height).
// Throws: nothing. Example: fromRECT({10, 20, 110, 70}) == Rect{10, 20, 100, 50}.
inline Rect fromRECT(const RECT &rect) noexcept {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// The whole text of a window (a caption, a field's text).
// Accepts: any window handle; an invalid one gives "". Throws: std::bad_alloc.
// Example: windowText(Form2->Edit1.handle()) == L"35" at start.
std::wstring windowText(HWND window);

// The resolution, in pixels per inch, that a window is shown at: GetDpiForWindow where
// the system has it, else the screen's LOGPIXELSY (the system resolution).
// Accepts: a window handle. Throws: nothing. Example: 96 on a screen at 100 %.
int dpiForWindow(HWND window) noexcept;

// The outer size of a window whose client area has `client` pixels at `dpi` and which has
// the given styles and no menu: AdjustWindowRectExForDpi where the system has it, else
// AdjustWindowRectEx.
// Accepts: any size, positive dpi. Throws: nothing.
// Example: a WS_CAPTION window of client 319 x 303 is a few pixels larger each way.
Size windowSizeForClient(Size client, DWORD style, DWORD exStyle, int dpi) noexcept;

// A system metric (SM_CXICON, SM_CXSMICON ...) as it is at `dpi`: GetSystemMetricsForDpi
// where the system has it, else GetSystemMetrics (the system resolution's).
// Accepts: a metric index, dpi > 0. Throws: nothing.
// Example: systemMetricForDpi(SM_CXSMICON, 144) == 24 on Windows 10.
int systemMetricForDpi(int index, int dpi) noexcept;

// An icon resource of `module` at `size` x `size` pixels, not shared: the caller owns it.
// LoadIconWithScaleDown (common controls 6, already loaded) where the system has it, which
// scales a larger image down smoothly; else LoadImageW without LR_SHARED, which with
// LR_SHARED would hand back the first image loaded whatever size is asked for.
// Accepts: a module and a resource name. Throws: nothing; null when there is no such icon.
// Example: loadIcon(instance, L"MAINICON", 16) is the title bar's icon at 100 %.
Icon loadIcon(HINSTANCE module, const wchar_t *name, int size) noexcept;

// The front end's font: the layout's face in the ANSI character set, regular, with a
// character height (without internal leading) of `height` pixels.
// Accepts: height > 0. Throws: std::runtime_error when the system creates no font.
// Example: layoutFont(13) is a 10-point Arial at 96 pixels per inch.
Font layoutFont(int height);

// The size one line of `text` takes in `font`: its advance width and the font's line
// height (tmHeight).
// Accepts: any text, a font (null: the system font). Throws: nothing.
// Example: measureText(font13, L"vänta!") is about 33 x 16.
Size measureText(HFONT font, std::wstring_view text) noexcept;

// Looks up a function of a system DLL that is already loaded, by name; null when this
// Windows does not have it.
// Accepts: a module name such as L"user32.dll" and an exported name. Throws: nothing.
// Example: systemFunction<UINT(WINAPI *)(HWND)>(L"user32.dll", "GetDpiForWindow").
template <class Function> Function systemFunction(HMODULE module, const char *name) noexcept {
    if (module == nullptr)
        return nullptr;
    // Through the generic function pointer type, which converts to any other.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

template <class Function>
Function systemFunction(const wchar_t *moduleName, const char *name) noexcept {
    return systemFunction<Function>(GetModuleHandleW(moduleName), name);
}

} // namespace vessmar::win32
