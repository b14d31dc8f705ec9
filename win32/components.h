// The three kinds of control the main window is made of, on the system's own controls:
// a STATIC label that sizes itself to its caption, an EDIT field and a BUTTON. Each is a
// handle to a child window that its parent owns and destroys; the objects add the rules
// the window needs on top of the system's behaviour.
#pragma once

#include "form/layout.h"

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

    // The system control; null before `create`.
    HWND handle() const noexcept { return m_handle; }

    // Where the control stands in its parent's client area, as last placed.
    // Example: Edit1 at 96 dpi is {62, 33, 32, 21}.
    Rect bounds() const noexcept { return m_bounds; }
    // Moves and sizes the control (a label only moves: it keeps its measured size).
    // Accepts: any rectangle. Throws: nothing. Example: setBounds({93, 50, 48, 31}).
    virtual void setBounds(Rect bounds) noexcept;
    // Gives the control another font and redraws it; the caller keeps the font alive as
    // long as the control uses it. Accepts: a font handle. Throws: nothing.
    virtual void setFont(HFONT font) noexcept;

    // The control's whole text, as the calculation reads it. Throws: std::bad_alloc.
    // Example: Edit1.text() == u"35" at start.
    std::u16string text() const;

protected:
    virtual const wchar_t *windowClass() const noexcept = 0;
    virtual DWORD style() const noexcept = 0;
    virtual DWORD exStyle() const noexcept { return 0; }
    // After creation: what the system's defaults do not give.
    virtual void configure() noexcept {}

    HWND m_handle = nullptr;
    Rect m_bounds;
};

// A one-line caption without access keys, always exactly as large as its caption in its
// font: measured again at creation and at every change of caption or font, keeping its
// left and top edges. Screen readers read it, and name a field by the label before it.
class TLabel : public TControl {
public:
    // The caption shown. Throws: std::bad_alloc. Example: Label5.caption() == u"vänta!".
    std::u16string caption() const { return text(); }
    // Shows another caption and measures the label again.
    // Accepts: any text. Throws: std::bad_alloc.
    // Example: setCaption(u"6724520") makes Label5 wider than "vänta!" was.
    void setCaption(std::u16string_view caption);
    void setBounds(Rect bounds) noexcept override;
    void setFont(HFONT font) noexcept override; // measures again
    // Resizes the label to its caption's advance width and its font's line height,
    // keeping its left and top edges. Throws: nothing (without memory it keeps its size).
    void measure() noexcept;

protected:
    const wchar_t *windowClass() const noexcept override { return L"STATIC"; }
    DWORD style() const noexcept override;
    void configure() noexcept override { measure(); }
};

// A single-line field with a sunken edge, centred text, digits only for typing (the
// window applies the typing rule), no length limit and narrow margins: the system's
// default (half the font's average character width each side) leaves a 32-px field too
// little room for three digits. A paste (Ctrl+V, Shift+Insert, the field's menu, or
// WM_PASTE) puts in the part of the clipboard's text that the paste rule takes
// (pastedText, form/typing.h), not filtered otherwise.
class TEdit : public TControl {
public:
    // The empty space left and right of the text, each, at 96 pixels per inch.
    static constexpr int designMargin = 1;

    // Sets the empty space left and right of the text to `pixels` each, now and after
    // every later font change (a new font brings the system's default margins back).
    // Accepts: pixels >= 0. Throws: nothing. Example: setMargins(2) at 144 dpi.
    void setMargins(int pixels) noexcept;
    // The font, then the field's own margins again. Throws: nothing.
    void setFont(HFONT font) noexcept override;
    // Replaces the whole text, as a paste over a full selection would; no filter applies.
    // Accepts: any text. Throws: nothing (without memory the field keeps its text).
    // Example: setText(u" -x1F") shows " -x1F".
    void setText(std::u16string_view text) noexcept;
    // Selects the whole text, as entering the field by Tab does. Throws: nothing.
    void selectAll() noexcept;
    // Shows the refusal hint (form/texts.h: its first line as the title, the rest as the
    // text) in the system's balloon at the field, for a typed character it refuses.
    // Throws: nothing (without memory no hint is shown).
    void showRefusalHint() noexcept;

protected:
    const wchar_t *windowClass() const noexcept override { return L"EDIT"; }
    DWORD style() const noexcept override;
    DWORD exStyle() const noexcept override { return WS_EX_CLIENTEDGE; }
    void configure() noexcept override;

private:
    int m_margin = designMargin;
};

// A push button. It sends no focus notifications (with them, the second click of a double
// click would not press it); the window gives it the default-button look instead.
class TButton : public TControl {
public:
    // Draws the button as the default button, or not; nothing happens when it already is.
    // Throws: nothing. Example: setDefaultLook(true) gives it the BS_DEFPUSHBUTTON style.
    void setDefaultLook(bool on) noexcept;
    // Whether it has the default-button look now. Throws: nothing.
    bool hasDefaultLook() const noexcept;

protected:
    const wchar_t *windowClass() const noexcept override { return L"BUTTON"; }
    DWORD style() const noexcept override;
};

} // namespace vessmar::win32
