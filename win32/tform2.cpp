#include "win32/tform2.h"

#include "form/answerlabel.h"
#include "form/keys.h"
#include "form/placement.h"
#include "form/press.h"
#include "form/scaling.h"
#include "form/texts.h"
#include "form/typing.h"
#include "form/utf8.h"
#include "win32/answercopy.h"
#include "win32/application.h"
#include "win32/dialogs.h"
#include "win32/winapi.h"

#include <algorithm>
#include <cwchar>
#include <stdexcept>
#include <utility>

namespace vessmar::win32 {

TForm2 *Form2 = nullptr;

namespace {

// The keys' actions, on the form's components.
class FormKeyTarget : public KeyTarget {
public:
    explicit FormKeyTarget(TForm2 &form) : m_form(form) {}
    void press() override {
        const HWND button = m_form.Button1.handle();
        SendMessageW(m_form.handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
    }
    void focus(std::string_view component) override { m_form.focusTabStop(component); }
    void copyAnswer() override { win32::copyAnswer(m_form.handle(), m_form.Label5); }

private:
    TForm2 &m_form;
};

void registerWindowClass(WNDPROC windowProc) {
    static const ATOM registered = [windowProc] {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = instance;
        // No class icons: the window sets its own, at the sizes of its resolution.
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = TForm2::className;
        return RegisterClassExW(&windowClass);
    }();
    if (registered == 0)
        throw std::runtime_error("The window class could not be registered");
}

// A key message's key as the keyboard rules name it.
Key ruleKey(WPARAM virtualKey) noexcept {
    switch (virtualKey) {
    case VK_RETURN:
        return Key::Enter;
    case VK_SPACE:
        return Key::Space;
    case VK_TAB:
        return Key::Tab;
    case VK_ESCAPE:
        return Key::Escape;
    case VK_LEFT:
        return Key::Left;
    case VK_RIGHT:
        return Key::Right;
    case VK_UP:
        return Key::Up;
    case VK_DOWN:
        return Key::Down;
    default:
        // A letter key's virtual key is already named as letterKey names keys: the Latin
        // letter the layout writes with it, or on a layout without Latin letters the
        // letter at its place on a US keyboard.
        return virtualKey >= 'A' && virtualKey <= 'Z'
                   ? letterKey(static_cast<char32_t>(virtualKey), 0)
                   : Key::Other;
    }
}

// The modifier keys held while the message that is being handled was sent.
Modifiers heldModifiers() noexcept {
    const auto held = [](int key) { return GetKeyState(key) < 0; };
    return {held(VK_SHIFT), held(VK_CONTROL), held(VK_MENU), held(VK_LWIN) || held(VK_RWIN)};
}

// The registered message that a restarted shell broadcasts.
UINT taskbarCreatedMessage() noexcept {
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

} // namespace

TForm2::TForm2() : m_dpi(windowLayout.designDpi) {
    registerWindowClass(&TForm2::windowProc);
    m_fonts.push_back({windowLayout.fontHeight, win32::layoutFont(windowLayout.fontHeight)});
    m_clientSize = windowLayout.clientSize;
    const Size outer = win32::windowSizeForClient(m_clientSize, windowStyle, 0, m_dpi);
    const std::wstring caption = win32::wide(fromUtf8(windowLayout.caption));
    // The window procedure takes ownership of the handle at WM_NCCREATE, so that the
    // messages of creation already reach this object.
    CreateWindowExW(0, className, caption.c_str(), windowStyle, 0, 0, outer.width, outer.height,
                    nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (handle() == nullptr)
        throw std::runtime_error("The main window could not be created");

    try {
        // Created in the layout's order, which is their z-order: each field right after the
        // label that names it, for screen readers.
        int id = 100;
        for (const ComponentRow &row : componentLayout) {
            win32::TControl *control = component(row.name);
            if (control == nullptr)
                throw std::logic_error(std::string("No component called ") + row.name);
            const std::size_t font = fontFor(row.fontHeight);
            control->create(handle(), id++, row, m_fonts[font].font.get());
            m_components.push_back({control, &row, font});
        }
        // Last, after everything a screen reader reads in the window: the announcements.
        m_announcement.reset(CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX,
                                             0, 0, 0, 0, handle(), nullptr,
                                             GetModuleHandleW(nullptr), nullptr));
        // The start: the first tab stop, its whole text selected, gets the focus when the
        // window is first activated.
        TControl *first = component(startFocus());
        SendMessageW(first->handle(), EM_SETSEL, 0, -1);
        m_savedFocus = first->handle();

        setClientSize(m_clientSize);
        scaleTo(win32::dpiForWindow(handle()));
        loadIcons();
    } catch (...) {
        // Gone before the members it uses, and without ending the program.
        m_disposing = true;
        m_window.reset();
        throw;
    }
}

TForm2::~TForm2() {
    // The window goes first, while the fonts its controls use still exist; closing it
    // here is not the user's close and does not end the program.
    m_disposing = true;
    m_window.reset();
}

win32::TControl *TForm2::component(std::string_view name) noexcept {
    const std::pair<std::string_view, win32::TControl *> members[] = {
        {"Label1", &Label1},   {"Label2", &Label2},   {"Edit1", &Edit1},     {"Label3", &Label3},
        {"Edit2", &Edit2},     {"Button1", &Button1}, {"Label4", &Label4},   {"Label5", &Label5},
        {"Label6", &Label6},   {"Label7", &Label7},   {"Label8", &Label8},   {"Label9", &Label9},
        {"Label10", &Label10}, {"Label11", &Label11}, {"Label12", &Label12}, {"Label13", &Label13},
    };
    static_assert(std::size(members) == componentLayout.size());
    for (const auto &[memberName, control] : members)
        if (memberName == name)
            return control;
    return nullptr;
}

std::size_t TForm2::fontFor(int height) {
    if (height == 0)
        return 0;
    for (std::size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i].designHeight == height)
            return i;
    m_fonts.push_back({height, win32::layoutFont(height)});
    return m_fonts.size() - 1;
}

void TForm2::Button1Click(HWND Sender) {
    (void)Sender;
    const PressOutcome outcome = press(Edit1.text(), Edit2.text(), Application->FormatSettings);
    switch (outcome.kind) {
    case PressOutcome::Kind::Answer:
        Label5.setCaption(outcome.label5);
        announce(outcome.announcement);
        break;
    case PressOutcome::Kind::OrderBox:
        ShowMessagePos(outcome.boxText, -1, -1);
        break;
    case PressOutcome::Kind::ErrorBox:
        Application->showErrorBox(outcome.boxText);
        break;
    case PressOutcome::Kind::Nothing:
        break;
    }
}

void TForm2::announce(std::u16string_view text) {
    const HWND announcement = m_announcement.get();
    if (announcement == nullptr)
        return;
    SetWindowTextW(announcement, win32::wide(text).c_str());
    m_answerRegion.announce(announcement);
}

std::vector<win32::Font> TForm2::fontsAt(int dpi) const {
    std::vector<win32::Font> fonts;
    fonts.reserve(m_fonts.size());
    for (const LayoutFont &font : m_fonts)
        fonts.push_back(win32::layoutFont(scaleFromDesign(font.designHeight, dpi)));
    return fonts;
}

void TForm2::layOutAt(int dpi, std::vector<win32::Font> fonts) noexcept {
    m_dpi = dpi;
    for (std::size_t i = 0; i < m_fonts.size(); ++i)
        std::swap(m_fonts[i].font, fonts[i]); // `fonts` now holds the old ones
    const int margin = scaleFromDesign(win32::TEdit::designMargin, dpi);
    Edit1.setMargins(margin);
    Edit2.setMargins(margin);
    for (const Placed &placed : m_components) {
        placed.control->setBounds(scaleFromDesign(placed.row->rect, dpi));
        // Labels measure again, fields set their margins again.
        placed.control->setFont(m_fonts[placed.font].font.get());
    }
    m_clientSize = scaleFromDesign(windowLayout.clientSize, dpi);
    // The old fonts are deleted here, now that no control uses them.
}

void TForm2::scaleTo(int newDpi) {
    if (newDpi <= 0 || newDpi == m_dpi)
        return;
    // Every new font first: if one cannot be had, nothing has changed.
    layOutAt(newDpi, fontsAt(newDpi));
    setClientSize(m_clientSize);
}

Size TForm2::windowSizeAt(int dpi) const noexcept {
    return win32::windowSizeForClient(scaleFromDesign(windowLayout.clientSize, dpi), windowStyle, 0,
                                      dpi);
}

void TForm2::loadIcons() noexcept {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    win32::Icon big =
        win32::loadIcon(instance, L"MAINICON", win32::systemMetricForDpi(SM_CXICON, m_dpi));
    win32::Icon small =
        win32::loadIcon(instance, L"MAINICON", win32::systemMetricForDpi(SM_CXSMICON, m_dpi));
    // Each old icon goes once the window no longer uses it.
    if (big) {
        SendMessageW(handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
        m_bigIcon = std::move(big);
    }
    if (small) {
        SendMessageW(handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
        m_smallIcon = std::move(small);
    }
}

void TForm2::setClientSize(Size size) noexcept {
    const HWND window = handle();
    if (IsIconic(window) || IsZoomed(window)) {
        // The size to come back to when the window is restored.
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(window, &placement);
        const Size outer = win32::windowSizeForClient(size, windowStyle, 0, m_dpi);
        placement.rcNormalPosition.right = placement.rcNormalPosition.left + outer.width;
        placement.rcNormalPosition.bottom = placement.rcNormalPosition.top + outer.height;
        // The window stays as it is: the show command read back (minimized, maximized)
        // would be applied again, and it activates the window.
        placement.showCmd = IsWindowVisible(window) ? SW_SHOWNA : SW_HIDE;
        SetWindowPlacement(window, &placement);
        return;
    }
    // The frame as the system draws it now, whatever its metrics at this resolution.
    RECT outer{}, inner{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &inner);
    const int frameWidth = (outer.right - outer.left) - (inner.right - inner.left);
    const int frameHeight = (outer.bottom - outer.top) - (inner.bottom - inner.top);
    SetWindowPos(window, nullptr, 0, 0, size.width + frameWidth, size.height + frameHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm2::placeAtFirstShow() noexcept {
    RECT frame{};
    GetWindowRect(handle(), &frame);
    MONITORINFO primary{};
    primary.cbSize = sizeof primary;
    if (!GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary))
        return;
    const Point at = windowPosition(
        win32::fromRECT(primary.rcMonitor), win32::fromRECT(frame).size(),
        Point{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN)});
    SetWindowPos(handle(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm2::showFirst(int showCommand) noexcept {
    placeAtFirstShow();
    ShowWindow(handle(), showCommand);
    UpdateWindow(handle());
}

void TForm2::focusControl(HWND control, bool fromKeyboard) noexcept {
    if (control == nullptr)
        return;
    if (fromKeyboard && control != Button1.handle())
        SendMessageW(control, EM_SETSEL, 0, -1);
    SetFocus(control);
}

void TForm2::focusTabStop(std::string_view name) noexcept {
    if (TControl *control = component(name))
        focusControl(control->handle(), true);
}

std::string_view TForm2::tabStopName(HWND control) noexcept {
    if (control == nullptr)
        return {};
    for (const ComponentRow *stop : tabStops())
        if (component(stop->name)->handle() == control)
            return stop->name;
    return {};
}

bool TForm2::preTranslateMessage(const MSG &message) noexcept {
    const std::string_view name = tabStopName(message.hwnd);
    if (name.empty())
        return false;
    if (message.message == WM_CHAR) {
        // Typing: a field refuses what the typing rule refuses, with the hint.
        const auto typed = static_cast<char16_t>(message.wParam);
        if (name == "Button1" || !refusesTyped(std::u16string_view(&typed, 1)))
            return false;
        (name == "Edit1" ? Edit1 : Edit2).showRefusalHint();
        return true;
    }
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
        return false;
    FormKeyTarget target(*this);
    return handleKey(name, ruleKey(message.wParam), heldModifiers(), target);
}

void TForm2::onCommand(WPARAM wParam, LPARAM lParam) {
    // Enter in a field and Esc arrive as IDOK and IDCANCEL from the dialog navigation and
    // do nothing: the window has no default and no cancel button.
    const auto from = reinterpret_cast<HWND>(lParam);
    if (from == nullptr || from != Button1.handle())
        return;
    if (HIWORD(wParam) == BN_CLICKED)
        Button1Click(from);
}

void TForm2::updateDefaultLook() noexcept {
    if (handle() != nullptr)
        Button1.setDefaultLook(showsDefaultLook(tabStopName(GetFocus())));
}

void TForm2::onDpiChanged(int newDpi, const RECT &suggested) {
    // Where the system asked for the exact size first (Windows 10 1703 and later), the
    // suggestion is that size; before, it is the old frame scaled.
    const bool exactSuggestion = std::exchange(m_scaledSizeDpi, 0) == newDpi;
    if (newDpi <= 0)
        return;
    const HWND window = handle();
    if (newDpi != m_dpi) {
        std::vector<win32::Font> fonts = fontsAt(newDpi); // before anything changes
        // The components move and change fonts unseen; the window is painted once at the end.
        SendMessageW(window, WM_SETREDRAW, FALSE, 0);
        layOutAt(newDpi, std::move(fonts));
        SendMessageW(window, WM_SETREDRAW, TRUE, 0);
        loadIcons();
    }
    const bool minimized = IsIconic(window) != FALSE;
    if (minimized || IsZoomed(window))
        setClientSize(m_clientSize); // the size to be restored to, without activation
    if (!minimized)
        SetWindowPos(window, nullptr, suggested.left, suggested.top,
                     suggested.right - suggested.left, suggested.bottom - suggested.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    if (!minimized && !IsZoomed(window) && !exactSuggestion)
        setClientSize(m_clientSize); // the client area keeps exactly its size
    RedrawWindow(window, nullptr, nullptr,
                 RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

bool TForm2::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) {
    switch (message) {
    case WM_COMMAND:
        onCommand(wParam, lParam);
        return true;
    case WM_CONTEXTMENU:
        // A right-click on the answer label reaches the window: the label takes no mouse
        // input of its own (no SS_NOTIFY), so clicks on it keep passing through.
        return win32::answerContextMenu(handle(), Label5, lParam);
    case WM_CTLCOLORSTATIC: {
        // Labels draw their text over the window's colour.
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        return true;
    }
    case WM_ACTIVATE:
        // A window that is not a dialog keeps its focus across deactivation itself.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus != nullptr && IsChild(handle(), focus))
                m_savedFocus = focus;
            return false;
        }
        if (HIWORD(wParam) != 0) // activated while minimized: no focus to give
            return false;
        if (m_savedFocus != nullptr && IsWindow(m_savedFocus))
            SetFocus(m_savedFocus);
        result = 0;
        return true;
    case WM_SETFOCUS:
        if (m_savedFocus != nullptr && IsWindow(m_savedFocus))
            SetFocus(m_savedFocus);
        return true;
    case WM_NEXTDLGCTL: {
        // Where the dialog navigation asks for it: lParam set, wParam is the control;
        // otherwise wParam chooses the previous (non-zero) or the next tab stop.
        const HWND target = LOWORD(lParam) != 0
                                ? reinterpret_cast<HWND>(wParam)
                                : GetNextDlgTabItem(handle(), GetFocus(), wParam != 0);
        focusControl(target, true);
        return true;
    }
    case win32::dpiScaledSizeMessage: {
        // Asked before WM_DPICHANGED: the exact window size at the new resolution, so that
        // the system places it right (under the cursor when dragged between monitors).
        const int newDpi = static_cast<int>(wParam);
        if (newDpi <= 0 || lParam == 0)
            return false;
        const Size outer = windowSizeAt(newDpi);
        *reinterpret_cast<SIZE *>(lParam) = SIZE{outer.width, outer.height};
        m_scaledSizeDpi = newDpi;
        result = TRUE;
        return true;
    }
    case win32::dpiChangedMessage:
        onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT *>(lParam));
        return true;
    case WM_SETTINGCHANGE:
        if (lParam != 0 && std::wcscmp(reinterpret_cast<const wchar_t *>(lParam), L"intl") == 0 &&
            Application != nullptr)
            Application->readRegionalFormat();
        return false;
    case WM_ENDSESSION:
        // The session ends: the same clean-up as a close, at once.
        if (wParam != FALSE)
            DestroyWindow(handle());
        return true;
    case WM_DESTROY:
        // Before the controls go, which happens after this message.
        m_answerRegion.detach();
        m_announcement.disown(); // destroyed with the window, as a child
        if (!m_disposing)
            PostQuitMessage(0);
        return true;
    default:
        if (message == taskbarCreatedMessage() && Application != nullptr)
            Application->readRegionalFormat();
        return false;
    }
}

LRESULT CALLBACK TForm2::windowProc(HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam) noexcept {
    if (message == WM_NCCREATE) {
        auto *form =
            static_cast<TForm2 *>(reinterpret_cast<const CREATESTRUCTW *>(lParam)->lpCreateParams);
        form->m_window.reset(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto *form = reinterpret_cast<TForm2 *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY && form != nullptr) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->m_window.disown();
        form = nullptr;
    }
    if (form == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);

    LRESULT result = 0;
    bool handled = false;
    guarded([&] { handled = form->handleMessage(message, wParam, lParam, result); },
            [](const std::exception &error) {
                if (Application != nullptr)
                    Application->HandleException(error);
            });
    return handled ? result : DefWindowProcW(window, message, wParam, lParam);
}

} // namespace vessmar::win32
