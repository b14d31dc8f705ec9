// What the tests of the Qt window and application share: the test program's main(), a
// window shown and active, the modal boxes an action opens, the answer's menu, the
// clipboard's "nothing copied" mark and what screen readers are asked to read out. Every
// test of qt/tests includes this header alone for them.
#pragma once

#include "qt/application.h"
#include "qt/texts.h"
#include "qt/tform2.h"

#include <QAccessible>
#include <QMenu>
#include <QMessageBox>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

// The main() of a Qt Test program for the window: the application object must exist
// first, since it turns Qt's automatic scaling off before the QApplication is made.
#define VESSMAR_WINDOW_TEST_MAIN(TestClass)                                                        \
    int main(int argc, char **argv) {                                                              \
        vessmar::qt::TApplication application;                                                     \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

namespace vessmar::qt::test {

// What the clipboard is given before a copy is asked for, to tell "nothing copied" from a
// copy.
extern const QString untouched;

// Shows `window`, activates it and waits until it is the active window; returns whether it
// became active. Example: QVERIFY(showActive(*form)).
[[nodiscard]] bool showActive(QWidget &window);
// A new main window as the program opens it, shown and active, with the program's title
// and "," as the decimal symbol; null when it did not become active.
// Example: form = openWindow(); QVERIFY(form);
std::unique_ptr<TForm2> openWindow();

// What a test saw of one box while it was open.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QRect frame;
    bool blocksOtherWindows = false; // application-modal: the main window takes no input
};

// The ways a user closes a box: Enter, Esc, the close box (or Alt+F4, the same request),
// a click on its OK button.
enum class CloseBy { enter, escape, closeBox, okButton };
inline constexpr CloseBy everyWayToClose[] = {CloseBy::enter, CloseBy::escape, CloseBy::closeBox,
                                              CloseBy::okButton};
// Closes `box` the chosen way.
void closeBox(QMessageBox *box, CloseBy how);

// Runs `action`; every modal QMessageBox that opens meanwhile is recorded and handed to
// `close`, which must close it (a key, a button, the close box). A box still open after
// five seconds is closed by force so that a failing test cannot hang. Returns the boxes
// seen, in the order they opened.
// Example: runWithBoxes([&] { form->Button1->click(); }, CloseBy::enter) after "7" and "8"
// returns the order box, with its title, text and OK button.
std::vector<SeenBox> runWithBoxes(const std::function<void()> &action,
                                  const std::function<void(QMessageBox *)> &close);
std::vector<SeenBox> runWithBoxes(const std::function<void()> &action,
                                  CloseBy how = CloseBy::okButton);

// The popup menu that is open, or null.
QMenu *openMenu();
// Right-clicks the middle of Label5 through the window, as the platform delivers a click
// (the context menu event comes from there); returns the menu that opened, or null.
QMenu *rightClickAnswer(TForm2 &form);
// Clicks `item` of the open `menu`, as a user chooses it with the mouse.
void clickMenuItem(QMenu *menu, QAction *item);

// What screen readers are asked to read out while it exists, in `heard`.
class Announcements : public QObject {
public:
    Announcements();
    ~Announcements() override = default;
    Announcements(const Announcements &) = delete;
    Announcements &operator=(const Announcements &) = delete;

    static inline QStringList heard;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void record(QAccessibleInterface *notification);
};

} // namespace vessmar::qt::test
