/*
 * Runs a message box modally and places it on its owner's screen. The owner is chosen first,
 * supplies the screen for measuring and placing, and is activated again after the box's event loop
 * ends. Placement waits for the show event, when the frame size is known.
 */
#include "qt/dialogs.h"

#include "form/placement.h"
#include "qt/application.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>

namespace vessmar::qt {

namespace {

// A message box that takes its place once it knows its own size.
class PlacedMessageBox : public QMessageBox {
public:
    PlacedMessageBox(const QString &text, int x, int y, QWidget *owner)
        : QMessageBox(QMessageBox::NoIcon, Application ? Application->Title : QString(), text,
                      QMessageBox::Ok, owner),
          m_x(x), m_y(y), m_owner(owner) {
        setTextFormat(Qt::PlainText);
        setEscapeButton(QMessageBox::Ok);
        setDefaultButton(QMessageBox::Ok);
        // Created on the owner's screen, so that it is measured in that screen's
        // resolution before it is placed.
        setScreen(targetScreen());
    }

protected:
    void showEvent(QShowEvent *event) override {
        QMessageBox::showEvent(event); // settles the size
        const QRect area = targetScreen()->availableGeometry();
        // With X = -1, a frame 300 wide on a work area starting at 0 and 1920 wide lands at (1920
        // - 300) / 2 = 810.
        const Point at = boxPosition({area.x(), area.y(), area.width(), area.height()},
                                     {frameGeometry().width(), frameGeometry().height()}, m_x, m_y);
        move(at.x, at.y);
    }

private:
    QScreen *targetScreen() const {
        return m_owner ? m_owner->screen() : QApplication::primaryScreen();
    }

    int m_x, m_y;
    QWidget *m_owner;
};

} // namespace

QWidget *boxOwner() {
    if (QWidget *active = QApplication::activeWindow())
        return active;
    if (Application != nullptr && Application->mainForm() != nullptr)
        return Application->mainForm();
    // Reached only without a main form; the type test skips dialogs, menus and tool tips.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() == Qt::Window)
            return window;
    return nullptr;
}

void reactivate(QWidget *owner) {
    // The owner may have been closed while the box ran, as on a session signal.
    if (owner != nullptr && owner->isVisible())
        owner->activateWindow();
}

void ShowMessagePos(const QString &Msg, int X, int Y) {
    // Chosen before the box is shown, which would then be the active window itself.
    QWidget *owner = boxOwner();
    PlacedMessageBox box(Msg, X, Y, owner);
    box.exec();
    reactivate(owner);
}

} // namespace vessmar::qt
