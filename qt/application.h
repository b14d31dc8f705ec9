// The application object: starts Qt the way the program needs it, owns the main window,
// runs the event loop, reports errors that escape an event handler, and keeps the
// regional number format up to date.
#pragma once

#include "calc/formatsettings.h"
#include "form/press.h"

#include <QIcon>
#include <QObject>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class QApplication;

namespace vessmar::qt {

class TApplication : public QObject {
    Q_OBJECT
public:
    // Where the locale's decimal symbol comes from; nullopt when it cannot be read.
    using DecimalSymbolSource = std::function<std::optional<std::u16string>()>;

    // Turns Qt's automatic high-DPI scaling off (the window scales itself, in device
    // pixels), then creates the QApplication. Command-line arguments are not passed on:
    // the program takes none. Sets the global `Application`. Only one may exist.
    TApplication();
    ~TApplication() override;

    void Initialize();
    // The program icon, the 64×64 RGBA pixels of form/icon/vessmar.rgba compiled into the
    // program (no image decoder needed): the application's and so every window's icon.
    static QIcon programIcon();
    bool MainFormOnTaskBar = false;
    // Shown only as the caption of the order box and of the error box.
    QString Title;

    // Creates the main window, hidden; the application owns it and destroys it at the end.
    template <class Form> void CreateForm(Form *&reference) {
        auto form = std::make_unique<Form>();
        reference = form.get();
        m_mainForm = std::move(form);
    }
    QWidget *mainForm() const { return m_mainForm.get(); }

    // Shows the main window and runs the event loop until it is closed. Returns 0.
    int Run();

    // Runs an event handler; an error that escapes it is reported by HandleException
    // and goes no further, so that no exception ever crosses Qt's event loop.
    template <class Handler> void guard(Handler &&handler) noexcept {
        guarded(std::forward<Handler>(handler),
                [this](const std::exception &error) { HandleException(error); });
    }

    // The application-wide entry for an error that escaped a handler: ShowException.
    // Throws: nothing.
    void HandleException(const std::exception &error) noexcept;
    // The error box for an error: its message (UTF-8) with "." appended when its last
    // character's code is above that of "." (exceptionText), through showErrorBox. Throws:
    // nothing; when the text or the box cannot be made (memory), a box saying
    // "Out of memory." is tried instead, and when that fails too nothing is shown.
    void ShowException(const std::exception &error) noexcept;
    // The error box itself: `text`, the error icon, one OK, captioned with Title, owned by
    // the active window, which gets the focus back when it closes. Throws: std::bad_alloc.
    void showErrorBox(const QString &text);
    // The text of the error box for a message. Example: "Floating point overflow" gives
    // "Floating point overflow."; "Done." and "Wait!" are left as they are.
    static QString exceptionText(const QString &message);

    // The regional format every press renders with; read at construction and again on
    // every notice of changed regional settings (QEvent::LocaleChange).
    TFormatSettings FormatSettings;
    // Reads FormatSettings again from the decimal symbol source.
    void readRegionalFormat();
    void setDecimalSymbolSource(DecimalSymbolSource source);
    // The system locale's decimal symbol, as Qt reads it (LC_ALL, LC_NUMERIC, LANG on
    // Linux; the user's regional settings on Windows).
    static std::optional<std::u16string> systemDecimalSymbol();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_argc = 1;
    char m_programName[8] = "vessmar";
    char *m_argv[2] = {m_programName, nullptr};
    std::unique_ptr<QApplication> m_qt;
    DecimalSymbolSource m_decimalSymbol = systemDecimalSymbol;
    std::unique_ptr<QWidget> m_mainForm;
};

// The one application object, set while it exists.
extern TApplication *Application;

} // namespace vessmar::qt
