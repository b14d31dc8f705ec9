/*
 * Takes messages off the queue, waiting in Run or only draining in processMessages, and passes
 * each to dispatch, which offers it to the form before the window procedures. CreateForm must come
 * before Run; it stores the owned form and the address of the caller's pointer, and
 * destroyMainForm clears both. Errors end in showErrorBox, which needs no memory of its own for
 * its last resort.
 */
#include "win32/application.h"

#include "calc/formatsettings.h"
#include "form/press.h"
#include "form/texts.h"
#include "form/utf8.h"
#include "win32/dialogs.h"
#include "win32/tform2.h"
#include "win32/winapi.h"

#include <commctrl.h>

namespace vessmar::win32 {

TApplication *Application = nullptr;

TApplication::TApplication() noexcept {
    Application = this;
    readRegionalFormat();
}

TApplication::~TApplication() {
    destroyMainForm();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize() noexcept {
    // Loading the library in the program's activation context picks version 6 where
    // the manifest asks for it; it stays loaded for the task dialog.
    m_commonControls.reset(LoadLibraryW(L"comctl32.dll"));
    using InitFunction = BOOL(WINAPI *)(const INITCOMMONCONTROLSEX *);
    const auto initCommonControls =
        win32::systemFunction<InitFunction>(m_commonControls.get(), "InitCommonControlsEx");
    if (initCommonControls != nullptr) {
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES};
        initCommonControls(&classes);
    }
}

void TApplication::CreateForm(TForm2 *&reference) noexcept {
    guarded(
        [&] {
            // An earlier form goes first, so at most one exists. If the constructor then throws,
            // m_reference is still null and no pointer to a half-made form has been handed out.
            destroyMainForm();
            m_mainForm = std::make_unique<TForm2>();
            m_reference = &reference;
            reference = m_mainForm.get();
        },
        [this](const std::exception &error) { HandleException(error); });
}

void TApplication::destroyMainForm() noexcept {
    // The caller's pointer is cleared before the form is deleted, so code that runs during the
    // destruction finds null there. A second call does nothing.
    if (m_reference != nullptr)
        *m_reference = nullptr;
    m_reference = nullptr;
    m_mainForm.reset();
}

int TApplication::startupShowCommand() noexcept {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    // wShowWindow means something only with this flag; a command not named below, such as SW_HIDE,
    // gives the normal show.
    if ((startup.dwFlags & STARTF_USESHOWWINDOW) != 0) {
        if (startup.wShowWindow == SW_SHOWMAXIMIZED)
            return SW_SHOWMAXIMIZED;
        if (startup.wShowWindow == SW_SHOWMINNOACTIVE)
            return SW_SHOWMINNOACTIVE;
    }
    return SW_SHOWNORMAL;
}

void TApplication::dispatch(MSG &message) noexcept {
    TForm2 *form = m_mainForm.get();
    if (form != nullptr && form->handle() != nullptr) {
        // The window's own keys, then Tab, Shift+Tab, Enter and Esc as in a dialog.
        if (form->preTranslateMessage(message) || IsDialogMessageW(form->handle(), &message)) {
            // The message is finished here; dispatching it below as well would make the key act
            // twice.
            form->updateDefaultLook();
            return;
        }
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
    if (form != nullptr)
        form->updateDefaultLook();
}

bool TApplication::processMessages() noexcept {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // PM_REMOVE has taken WM_QUIT off the queue, so it is posted again with its exit code;
        // otherwise GetMessageW in Run would go on waiting.
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam)); // for the loop that ends
            return false;
        }
        dispatch(message);
    }
    return true;
}

int TApplication::Run() noexcept {
    if (m_mainForm == nullptr || m_mainForm->handle() == nullptr)
        return 1;
    m_mainForm->showFirst(startupShowCommand());
    MSG message;
    // GetMessageW returns 0 for WM_QUIT but -1 for an error, so a plain truth test would dispatch
    // a message that was never filled in.
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        dispatch(message);
    destroyMainForm();
    return 0;
}

void TApplication::HandleException(const std::exception &error) noexcept {
    ShowException(error);
}

void TApplication::ShowException(const std::exception &error) noexcept {
    // Building the text can itself throw, and an exception leaving a noexcept function would end
    // the program.
    try {
        showErrorBox(errorBoxText(fromUtf8(error.what())));
    } catch (...) {
        showErrorBox(u"Out of memory.");
    }
}

void TApplication::showErrorBox(std::u16string_view text) noexcept {
    const HWND owner = win32::boxOwner();
    try {
        const std::wstring wideText = win32::wide(text);
        const std::wstring caption = win32::wide(Title);
        MessageBoxW(owner, wideText.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
    } catch (...) {
        MessageBoxW(owner, L"Out of memory.", nullptr, MB_OK | MB_ICONERROR);
    }
}

void TApplication::readRegionalFormat() noexcept {
    wchar_t symbol[16] = {};
    // The user's current format, not the thread's locale: that one is fixed when the
    // program starts and keeps the old format after the user switches to another.
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol,
                                      static_cast<int>(std::size(symbol)));
    if (length <= 0) {
        FormatSettings = regionalFormat(std::nullopt);
        return;
    }
    // The length counts the null: "," gives 2, so one unit is copied. wchar_t and char16_t are
    // distinct types, hence the copy unit by unit.
    char16_t units[std::size(symbol)] = {};
    const auto count = static_cast<std::size_t>(length - 1); // without the terminating null
    for (std::size_t i = 0; i < count; ++i)
        units[i] = static_cast<char16_t>(symbol[i]);
    FormatSettings = regionalFormat(std::u16string_view(units, count));
}

} // namespace vessmar::win32
