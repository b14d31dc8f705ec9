// Owners of the Win32 handles the front end creates: each releases its handle exactly
// once, when it is destroyed or given another one. None can be copied; all can be moved.
#pragma once

#include <windows.h>

#include <utility>

namespace vessmar::win32 {

// Owns one handle of type Handle and gives it back with `release` at the end. A null
// handle is owned by nobody.
// Accepts: any handle, null included. Throws: nothing.
// Example: Font font(CreateFontIndirectW(&lf)); the font is deleted when `font` goes.
template <class Handle, void (*release)(Handle) noexcept> class Owned {
public:
    Owned() noexcept = default;
    explicit Owned(Handle handle) noexcept : m_handle(handle) {}
    Owned(Owned &&other) noexcept : m_handle(std::exchange(other.m_handle, Handle{})) {}
    Owned &operator=(Owned &&other) noexcept {
        reset(std::exchange(other.m_handle, Handle{}));
        return *this;
    }
    Owned(const Owned &) = delete;
    Owned &operator=(const Owned &) = delete;
    ~Owned() { reset(); }

    Handle get() const noexcept { return m_handle; }
    explicit operator bool() const noexcept { return m_handle != Handle{}; }

    // Releases the handle owned so far and takes `handle` instead.
    void reset(Handle handle = Handle{}) noexcept {
        if (m_handle != Handle{})
            release(m_handle);
        m_handle = handle;
    }

    // Gives up ownership without releasing: for a handle the system has already closed.
    Handle disown() noexcept { return std::exchange(m_handle, Handle{}); }

private:
    Handle m_handle{};
};

namespace release {
inline void font(HFONT handle) noexcept {
    DeleteObject(handle);
}
inline void hook(HHOOK handle) noexcept {
    UnhookWindowsHookEx(handle);
}
inline void module(HMODULE handle) noexcept {
    FreeLibrary(handle);
}
inline void window(HWND handle) noexcept {
    DestroyWindow(handle);
}
inline void kernelObject(HANDLE handle) noexcept {
    CloseHandle(handle);
}
inline void icon(HICON handle) noexcept {
    DestroyIcon(handle);
}
inline void menu(HMENU handle) noexcept {
    DestroyMenu(handle);
}
inline void globalMemory(HGLOBAL handle) noexcept {
    GlobalFree(handle);
}
inline void winEventHook(HWINEVENTHOOK handle) noexcept {
    UnhookWinEvent(handle);
}
} // namespace release

using Font = Owned<HFONT, release::font>;
using Hook = Owned<HHOOK, release::hook>;
using Module = Owned<HMODULE, release::module>;
using Window = Owned<HWND, release::window>;
using KernelObject = Owned<HANDLE, release::kernelObject>;
// An icon loaded without the shared cache (the shared ones are never destroyed).
using Icon = Owned<HICON, release::icon>;
using Menu = Owned<HMENU, release::menu>;
// Memory for the clipboard: owned until SetClipboardData takes it (then `disown`).
using GlobalMemory = Owned<HGLOBAL, release::globalMemory>;
using WinEventHook = Owned<HWINEVENTHOOK, release::winEventHook>;

// A window's device context for measuring, with one object selected into it; both are
// put back when it goes.
// Accepts: a window handle (null: the screen) and a font (null: the context's own).
// Throws: nothing; `get` is null when no context could be had.
// Example: WindowDc dc(label, font); GetTextExtentPoint32W(dc.get(), ...);
class WindowDc {
public:
    WindowDc(HWND window, HGDIOBJ selected) noexcept
        : m_window(window), m_dc(GetDC(window)),
          m_previous(m_dc != nullptr && selected != nullptr ? SelectObject(m_dc, selected)
                                                            : nullptr) {}
    WindowDc(const WindowDc &) = delete;
    WindowDc &operator=(const WindowDc &) = delete;
    ~WindowDc() {
        if (m_dc == nullptr)
            return;
        if (m_previous != nullptr)
            SelectObject(m_dc, m_previous);
        ReleaseDC(m_window, m_dc);
    }

    HDC get() const noexcept { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
    HGDIOBJ m_previous;
};

} // namespace vessmar::win32
