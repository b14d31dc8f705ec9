// Owners of the Win32 handles and COM objects the front end creates: each releases its
// handle exactly once, when it is destroyed or given another one. None can be copied; all
// can be moved.
#pragma once

#include <windows.h>

#include <unknwn.h>

#include <type_traits>
#include <utility>

namespace vessmar::win32 {

// Owns one handle of type Handle and gives it back with `close`, the system's own function
// for it, at the end (as WIL's unique_any does): one template instead of one class or one
// wrapper function per kind of handle. A null handle is owned by nobody.
// Accepts: any handle, null included; `close` is any function callable with a Handle
// (its result is ignored). Throws: nothing.
// Example: Font font(CreateFontIndirectW(&lf)); DeleteObject(font) runs when `font` goes.
template <class Handle, auto close> class Owned {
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
    // The object behind a pointer handle (a COM interface), as with a raw pointer.
    Handle operator->() const noexcept requires std::is_pointer_v<Handle> { return m_handle; }
    explicit operator bool() const noexcept { return m_handle != Handle{}; }

    // Releases the handle owned so far and takes `handle` instead.
    void reset(Handle handle = Handle{}) noexcept {
        // Checked here, where a COM interface must be complete anyway.
        static_assert(std::is_invocable_v<decltype(close), Handle>,
                      "close must take the handle it releases");
        if (m_handle != Handle{})
            close(m_handle);
        m_handle = handle;
    }

    // Gives up ownership without releasing: for a handle the system has already closed.
    Handle disown() noexcept { return std::exchange(m_handle, Handle{}); }

private:
    Handle m_handle{};
};

using Font = Owned<HFONT, DeleteObject>;
using Hook = Owned<HHOOK, UnhookWindowsHookEx>;
using Module = Owned<HMODULE, FreeLibrary>;
using Window = Owned<HWND, DestroyWindow>;
using KernelObject = Owned<HANDLE, CloseHandle>;
// An icon loaded without the shared cache (the shared ones are never destroyed).
using Icon = Owned<HICON, DestroyIcon>;
using Menu = Owned<HMENU, DestroyMenu>;
// Memory for the clipboard: owned until SetClipboardData takes it (then `disown`).
using GlobalMemory = Owned<HGLOBAL, GlobalFree>;
using WinEventHook = Owned<HWINEVENTHOOK, UnhookWinEvent>;

// COM objects are given back through their own IUnknown::Release.
inline void releaseInterface(IUnknown *object) noexcept {
    object->Release();
}

// Owns one reference to a COM object and releases it once, when it goes or is given
// another. Interface may be incomplete where the owner is declared; it must be complete
// (and derive from IUnknown) where the owner is reset or destroyed.
// Example: ComPointer<IAccPropServices> services(created); services->SetHwndProp(...).
template <class Interface> using ComPointer = Owned<Interface *, releaseInterface>;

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
