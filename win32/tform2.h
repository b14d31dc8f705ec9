// The program's only window, on Win32: two number fields, the button "Beräkna", the
// answer label and the explanatory text, built from `componentLayout`, scaled to the
// resolution of its monitor (and again, from the layout's design values, whenever the
// system announces another), with the keyboard and focus rules of a dialog.
#pragma once

#include "form/layout.h"
#include "win32/components.h"
#include "win32/handles.h"
#include "win32/liveregion.h"

#include <windows.h>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace vessmar::win32 {

class TForm2 {
public:
    // The name of the window class; the program's window is found by it and its caption.
    static constexpr const wchar_t *className = L"TForm2";

    // Builds the window from its layout, hidden, at the left top of the primary monitor
    // and scaled from 96 pixels per inch to that monitor's resolution.
    // Throws: std::runtime_error when the system creates no window, control or font.
    // Example: TForm2 form; form.Edit1.text() == u"35".
    TForm2();
    // Destroys the window and its controls, without ending the program.
    ~TForm2();
    TForm2(const TForm2 &) = delete;
    TForm2 &operator=(const TForm2 &) = delete;

    // The window, or null once it has been closed. Throws: nothing.
    HWND handle() const noexcept { return m_window.get(); }

    // The press: the answer calculation with this window's fields, order box and answer
    // label. Throws EOverflow (for the application's error box); nothing else.
    // Example: with fields "13" and "3", Label5 shows "286" afterwards.
    void Button1Click(HWND Sender);

    // Shows the window for the first time with a ShowWindow command, centred on the whole
    // primary monitor (frame included, never left of or above the virtual desktop),
    // `Edit1` holding the focus with its text selected.
    // Accepts: SW_SHOWNORMAL, SW_SHOWMAXIMIZED, SW_SHOWMINNOACTIVE and the like.
    // Throws: nothing.
    void showFirst(int showCommand) noexcept;

    // The keyboard and typing rules (form/keys.h, form/typing.h) applied to a message from
    // the loop before the system's dialog navigation: a key on a field or the button does
    // what keyAction says (Enter on the button presses it, Tab and the button's arrows move
    // the focus round, Ctrl+C on the button copies the answer, Enter in a field and Esc do
    // nothing), and a character that a field refuses is dropped, with the refusal hint.
    // Returns true when the message has been dealt with.
    // Throws: nothing. Example: Right on Button1 focuses Edit1 with its text selected.
    bool preTranslateMessage(const MSG &message) noexcept;

    // Gives the button the default-button look where showsDefaultLook (form/keys.h) says,
    // by the tab stop that has the focus: exactly while the button has it. The loop
    // calls it after every message, since every change of focus comes from one.
    // Throws: nothing.
    void updateDefaultLook() noexcept;

    // Gives the focus to the field or button called `name` as the keyboard does: a field's
    // whole text is selected. Throws: nothing. Example: focusTabStop("Edit2").
    void focusTabStop(std::string_view name) noexcept;

    // The resolution the layout is currently scaled to. Example: 96 at 100 %.
    int pixelsPerInch() const noexcept { return m_dpi; }
    // The client size the window keeps at the current resolution. Example: 479 x 455 at
    // 144 dpi.
    Size clientSize() const noexcept { return m_clientSize; }
    // Scales the client size, every component's edges, every font and the fields' margins
    // to `newDpi` from the layout's design values (never from the current resolution's
    // rounded ones, so that the window at a resolution is the one created there), then
    // measures the labels again. A minimized or maximized window keeps its state and
    // takes the new size for when it is restored, without being activated.
    // Accepts: newDpi > 0. Throws: std::runtime_error when a font cannot be created
    // (then nothing has changed).
    // Example: scaleTo(144) from any resolution puts Edit1 at 93, 50 with size 48 x 31.
    void scaleTo(int newDpi);
    // The outer size of the window at `dpi`: the client size there with the frame the
    // system draws at that resolution. It answers WM_GETDPISCALEDSIZE.
    // Accepts: dpi > 0. Throws: nothing. Example: at 96 dpi, 319 x 303 plus the frame.
    Size windowSizeAt(int dpi) const noexcept;

    // The components, in the z-order in which they stand (and screen readers read them).
    win32::TLabel Label1, Label2;
    win32::TEdit Edit1;
    win32::TLabel Label3;
    win32::TEdit Edit2;
    win32::TButton Button1;
    win32::TLabel Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11, Label12,
        Label13;

private:
    struct LayoutFont {
        int designHeight; // at 96 pixels per inch
        win32::Font font; // at the current resolution
    };
    struct Placed {
        win32::TControl *control;
        const ComponentRow *row; // the design values
        std::size_t font;        // index into m_fonts
    };
    static constexpr DWORD windowStyle = WS_CAPTION | WS_SYSMENU;

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam) noexcept;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result);
    void onCommand(WPARAM wParam, LPARAM lParam);
    void onDpiChanged(int newDpi, const RECT &suggested);
    // The layout's fonts at `dpi`, in the order of m_fonts. Throws: std::runtime_error.
    std::vector<win32::Font> fontsAt(int dpi) const;
    // Every component, font and margin scaled to `dpi`, with the fonts `fontsAt` made;
    // the window itself keeps its size. Throws: nothing.
    void layOutAt(int dpi, std::vector<win32::Font> fonts) noexcept;
    // The title bar's and the taskbar's icons at the system's sizes for the current
    // resolution. Throws: nothing (without them the window keeps the icons it has).
    void loadIcons() noexcept;
    void setClientSize(Size size) noexcept;
    void placeAtFirstShow() noexcept;
    // Gives the focus to one of the fields or the button; from the keyboard, a field's
    // whole text is selected.
    void focusControl(HWND control, bool fromKeyboard) noexcept;
    // The name of the field or button `control`, or "" for any other window.
    std::string_view tabStopName(HWND control) noexcept;
    // Hands `text` to screen readers: the announcement control takes it as its text and
    // is announced as a live region. Throws: std::bad_alloc.
    void announce(std::u16string_view text);
    std::size_t fontFor(int height);
    // The member that stands for the layout row called `name`, or null.
    win32::TControl *component(std::string_view name) noexcept;

    win32::Window m_window;
    std::vector<LayoutFont> m_fonts; // [0] is the window's font
    std::vector<Placed> m_components;
    HWND m_savedFocus = nullptr;
    // What screen readers are told after a press ("Svar: 286"): a child without size that
    // paints nothing, last in the z-order, announced as a live region.
    win32::Window m_announcement;
    win32::LiveRegion m_answerRegion;
    win32::Icon m_bigIcon, m_smallIcon;
    Size m_clientSize;
    int m_dpi;
    // The resolution whose exact window size the system last asked for
    // (WM_GETDPISCALEDSIZE, Windows 10 1703 and later), 0 when it has not.
    int m_scaledSizeDpi = 0;
    bool m_disposing = false;
};

// The one main window, while it exists.
extern TForm2 *Form2;

} // namespace vessmar::win32
