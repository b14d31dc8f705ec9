// The three kinds of control the main window is made of, on the system's own controls:
// a STATIC label that sizes itself to its caption, an EDIT field and a BUTTON. Each is a
// handle to a child window that its parent owns and destroys; the objects add the rules
// the window needs on top of the system's behaviour.
#pragma once

#include "layout.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace vessmar::win32 {

class TControl {
public:
    virtual ~TControl() = default;

    // Creates the system control `windowClass` as a child of `parent` with the command
    // identifier `id`, the layout row's text, its bounds (client coordinates) and `font`.
    // Accepts: a valid parent window. Throws: std::runtime_error when the system creates
    // no control. Example: see TForm2's constructor.
    void create(HWND parent, int id, const ComponentRow &row, HFONT font);

    HWND handle() const noexcept { return m_handle; }
    const char *name() const noexcept { return m_name; }

    // Where the control stands in its parent's client area.
    Rect bounds() const noexcept { return m_bounds; }
    // Moves and sizes the control (a label keeps its measured size: see TLabel).
    virtual void setBounds(Rect bounds) noexcept;
    // Gives the control another font; the caller keeps the font alive.
    virtual void setFont(HFONT font) noexcept;

    // The control's text as the calculation reads it. Throws: std::bad_alloc.
    std::u16string text() const;

protected:
    virtual const wchar_t *windowClass() const noexcept = 0;
    virtual DWORD style() const noexcept = 0;
    virtual DWORD exStyle() const noexcept { return 0; }
    // After creation: what the system's defaults do not give.
    virtual void configure() noexcept {}

    HWND m_handle = nullptr;
    const char *m_name = "";
    Rect m_bounds;
};

// A one-line caption without access keys, always exactly as large as its caption in its
// font: measured again at creation and at every change of caption or font, keeping its
// left and top edges. Screen readers read it, and name a field by the label before it.
class TLabel : public TControl {
public:
    std::u16string caption() const { return text(); }
    // Example: setCaption(u"6724520") makes Label5 wider than "vänta!" was.
    void setCaption(std::u16string_view caption);
    void setBounds(Rect bounds) noexcept override;
    void setFont(HFONT font) noexcept override;
    // Resizes the label to its caption's advance width and its font's line height.
    void measure() noexcept;

protected:
    const wchar_t *windowClass() const noexcept override { return L"STATIC"; }
    DWORD style() const noexcept override;
    void configure() noexcept override { measure(); }
};

// A single-line field with a sunken edge, centred text, digits only for typing
// (pasted text is not filtered) and no length limit.
class TEdit : public TControl {
public:
    // Replaces the whole text, as a paste over a full selection would.
    void setText(std::u16string_view text) noexcept;
    // Selects the whole text, as entering the field by Tab does.
    void selectAll() noexcept;

protected:
    const wchar_t *windowClass() const noexcept override { return L"EDIT"; }
    DWORD style() const noexcept override;
    DWORD exStyle() const noexcept override { return WS_EX_CLIENTEDGE; }
    void configure() noexcept override;
};

// A push button. It sends no focus notifications (with them, the second click of a double
// click would not press it); the window gives it the default-button look instead.
class TButton : public TControl {
public:
    // Draws the button as the default button, or not; nothing happens when it already is.
    void setDefaultLook(bool on) noexcept;
    bool hasDefaultLook() const noexcept;

protected:
    const wchar_t *windowClass() const noexcept override { return L"BUTTON"; }
    DWORD style() const noexcept override;
};

} // namespace vessmar::win32
