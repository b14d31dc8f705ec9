/*
 * Wraps the native label, edit and button windows behind one handle each, which create must fill
 * before the other methods can send it messages. Creation takes the class and styles from the
 * concrete control, sets the font, then calls configure for what needs a live window. Labels size
 * themselves from their caption and font, while edit fields run a window procedure of their own
 * that filters pastes.
 */
#include "win32/components.h"

#include "form/texts.h"
#include "form/typing.h"
#include "form/utf8.h"
#include "win32/answercopy.h"
#include "win32/winapi.h"

#include <commctrl.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace vessmar::win32 {

void TControl::create(HWND parent, int id, const ComponentRow &row, HFONT font) {
    m_bounds = row.rect;
    const std::wstring text = wide(fromUtf8(row.text));
    // For a child window the menu parameter carries the control's identifier.
    m_handle = CreateWindowExW(
        exStyle(), windowClass(), text.c_str(), WS_CHILD | WS_VISIBLE | style(), m_bounds.left,
        m_bounds.top, m_bounds.width, m_bounds.height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (m_handle == nullptr)
        throw std::runtime_error(std::string("The control ") + row.name + " could not be created");
    // The font comes before configure, because a later WM_SETFONT could undo the margins that an
    // edit field sets there.
    SendMessageW(m_handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    configure();
}

void TControl::setBounds(Rect bounds) noexcept {
    m_bounds = bounds;
    // SWP_NOZORDER matters beyond drawing: the order of the child windows is also the order in
    // which Tab visits them.
    SetWindowPos(m_handle, nullptr, bounds.left, bounds.top, bounds.width, bounds.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TControl::setFont(HFONT font) noexcept {
    SendMessageW(m_handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

std::u16string TControl::text() const {
    return utf16(windowText(m_handle));
}

DWORD TLabel::style() const noexcept {
    // Without SS_NOPREFIX an ampersand in the caption would vanish and underline the next
    // character.
    return SS_LEFTNOWORDWRAP | SS_NOPREFIX;
}

void TLabel::setCaption(std::u16string_view caption) {
    // The caption is set first, since measure reads it back from the window.
    SetWindowTextW(m_handle, wide(caption).c_str());
    measure();
}

void TLabel::setBounds(Rect bounds) noexcept {
    // Only the position is taken; the size stays what measure last found, and SWP_NOSIZE makes the
    // two zeros below count for nothing.
    m_bounds.left = bounds.left;
    m_bounds.top = bounds.top;
    SetWindowPos(m_handle, nullptr, m_bounds.left, m_bounds.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TLabel::setFont(HFONT font) noexcept {
    TControl::setFont(font);
    measure();
}

void TLabel::measure() noexcept {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(m_handle, WM_GETFONT, 0, 0));
    Size size;
    try {
        size = measureText(font, windowText(m_handle));
    } catch (...) {
        return; // no memory for the caption: the label keeps its size
    }
    m_bounds.width = size.width;
    m_bounds.height = size.height;
    SetWindowPos(m_handle, nullptr, 0, 0, size.width, size.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Repainted whole, background included, so that nothing of the former caption or font remains.
    InvalidateRect(m_handle, nullptr, TRUE);
}

DWORD TEdit::style() const noexcept {
    // ES_NUMBER refuses typed characters other than digits but lets pasted text through, which is
    // why editProcedure takes over WM_PASTE.
    return WS_TABSTOP | ES_CENTER | ES_NUMBER | ES_AUTOHSCROLL;
}

namespace {

// The system's window procedure of the EDIT class, the same for every field.
WNDPROC systemEditProcedure = nullptr;

// A field's window procedure before the system's: every paste reaches the control as
// WM_PASTE, which here puts in what the paste rule takes of the clipboard's text.
LRESULT CALLBACK editProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PASTE)
        return CallWindowProcW(systemEditProcedure, edit, message, wParam, lParam);
    try {
        // Without text on the clipboard the selection is left alone. Otherwise the text replaces
        // it, and TRUE lets the user undo the paste.
        if (const std::optional<std::u16string> pasted = clipboardText(edit)) {
            const std::wstring taken = wide(pastedText(*pasted));
            CallWindowProcW(systemEditProcedure, edit, EM_REPLACESEL, TRUE,
                            reinterpret_cast<LPARAM>(taken.c_str()));
        }
    } catch (...) {
        // no memory for the copy: nothing is pasted
    }
    return 0;
}

} // namespace

void TEdit::configure() noexcept {
    // Without a limit of its own an edit control stops at 30,000 characters; 0 lifts it
    // to the most the system allows.
    SendMessageW(m_handle, EM_SETLIMITTEXT, 0, 0);
    setMargins(m_margin);
    const auto previous =
        SetWindowLongPtrW(m_handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&editProcedure));
    // If configure runs again on the same field, the previous procedure is editProcedure itself;
    // storing that would make it call itself without end.
    if (previous != 0 && previous != reinterpret_cast<LONG_PTR>(&editProcedure))
        systemEditProcedure = reinterpret_cast<WNDPROC>(previous);
}

void TEdit::setMargins(int pixels) noexcept {
    // Kept for setFont. Both margins travel in one value, left in the low word and right in the
    // high: 3 gives 0x00030003.
    m_margin = pixels;
    const auto margin = static_cast<WORD>(pixels);
    SendMessageW(m_handle, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                 MAKELPARAM(margin, margin));
}

void TEdit::setFont(HFONT font) noexcept {
    TControl::setFont(font);
    // A change of font can reset an edit control's margins, so they are set again.
    setMargins(m_margin);
}

void TEdit::setText(std::u16string_view text) noexcept {
    try {
        // Text set this way passes neither the digit filter nor the paste rule.
        SetWindowTextW(m_handle, wide(text).c_str());
    } catch (...) {
        // no memory for the copy: the field keeps its text
    }
}

void TEdit::selectAll() noexcept {
    SendMessageW(m_handle, EM_SETSEL, 0, -1);
}

void TEdit::showRefusalHint() noexcept {
    try {
        // The balloon structure only points to these strings, so they must live until SendMessageW
        // returns.
        const std::wstring title = wide(refusalHintTitle);
        const std::wstring text = wide(refusalHintBody);
        EDITBALLOONTIP balloon{};
        balloon.cbStruct = sizeof balloon;
        balloon.pszTitle = title.c_str();
        balloon.pszText = text.c_str();
        balloon.ttiIcon = TTI_ERROR;
        SendMessageW(m_handle, EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&balloon));
    } catch (...) {
        // no memory for the texts: no hint
    }
}

DWORD TButton::style() const noexcept {
    return WS_TABSTOP | BS_PUSHBUTTON;
}

void TButton::setDefaultLook(bool on) noexcept {
    // Sent only on a change, because TRUE makes the button repaint.
    if (on != hasDefaultLook())
        SendMessageW(m_handle, BM_SETSTYLE, on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

bool TButton::hasDefaultLook() const noexcept {
    // The button's type is a number in the low bits, not a flag: BS_DEFPUSHBUTTON is 1, and
    // testing that bit alone would also match BS_AUTOCHECKBOX, 3.
    return (GetWindowLongPtrW(m_handle, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

} // namespace vessmar::win32
