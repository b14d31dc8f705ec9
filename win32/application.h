// The application object: starts the program's Win32 side, owns the main window, runs
// the message loop, reports errors that escape a message handler, and keeps the regional
// number format up to date.
#pragma once

#include "calc/formatsettings.h"
#include "win32/handles.h"

#include <windows.h>

#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace vessmar::win32 {

// The main window; the application only creates, shows and destroys it.
class TForm2;

class TApplication {
public:
    // Reads the regional number format and sets the global `Application`. Only one may
    // exist at a time. Throws: nothing.
    TApplication() noexcept;
    // Destroys the main window if it is still there and clears `Application`.
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    // Loads the common controls of version 6 (their visual styles and the task dialog),
    // where the system has them. Shows nothing. Throws: nothing.
    void Initialize() noexcept;
    // The main window is created without an owner and so has its own taskbar button;
    // kept for the start-up order, every main window here is such a window.
    bool MainFormOnTaskBar = false;
    // The caption of the order box and of the error box; shown nowhere else.
    std::u16string Title;

    // Creates the main window, hidden, and sets `reference` to it; the application owns
    // it and destroys it at the end. A failure is reported by HandleException and leaves
    // no main window (Run then returns 1 at once).
    // Throws: nothing. Example: Application->CreateForm(Form2).
    void CreateForm(TForm2 *&reference) noexcept;
    // The main window, or null before CreateForm and after the end.
    TForm2 *mainForm() const noexcept { return m_mainForm.get(); }
    // Destroys the main window without ending the program and clears the reference that
    // CreateForm set. Throws: nothing.
    void destroyMainForm() noexcept;

    // Shows the main window with the show command the process was started with (3: show
    // maximized; 7: minimized without activation; else a normal show), runs the message
    // loop until the window is closed, then destroys it. Returns 0 (1 without a main
    // window). Throws: nothing.
    int Run() noexcept;

    // The show command for the first showing, from the process's start-up information.
    // Example: SW_SHOWMAXIMIZED when started with wShowWindow 3.
    static int startupShowCommand() noexcept;
    // Handles every message that is waiting, as the loop does, without waiting for more.
    // Returns false when the loop has been asked to end (WM_QUIT, which stays queued),
    // else true. Throws: nothing. Example: after PostMessage(...), processMessages()
    // has handled that message.
    bool processMessages() noexcept;
    // One message through the keyboard rules of the main window, the dialog navigation
    // and the window procedures, then the button's look is brought up to date.
    // Accepts: any message taken from the queue. Throws: nothing.
    void dispatch(MSG &message) noexcept;

    // The application-wide entry for an error that escaped a message handler:
    // ShowException. Throws: nothing.
    void HandleException(const std::exception &error) noexcept;
    // The error box: errorBoxText of the error's message (UTF-8), the error icon, one OK,
    // captioned with Title, owned by the active window (else the main window).
    // Throws: nothing. Example: EOverflow shows "Floating point overflow.".
    void ShowException(const std::exception &error) noexcept;
    // The error box itself with `text`, as ShowException shows it. Throws: nothing.
    void showErrorBox(std::u16string_view text) noexcept;

    // The regional format every press renders with.
    TFormatSettings FormatSettings;
    // Sets FormatSettings from the decimal symbol of the user's current regional format
    // (GetLocaleInfoW of LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, the user's own symbol
    // included); "." when it cannot be read. Done at construction and when the main window
    // hears that the regional settings changed, so that a switch to another format takes
    // effect at the next press. Throws: nothing.
    // Example: after a switch from English (United States) to Svenska, "0,25" for 3 över -1.
    void readRegionalFormat() noexcept;

private:
    win32::Module m_commonControls;
    std::unique_ptr<TForm2> m_mainForm;
    TForm2 **m_reference = nullptr;
};

// The one application object, set while it exists.
extern TApplication *Application;

} // namespace vessmar::win32
