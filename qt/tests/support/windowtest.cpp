/*
 * Lets a test act on a shown window as a user does and read back what appeared. An action that
 * opens a modal box does not return until the box closes, so runWithBoxes watches from a timer
 * that fires inside the box's own event loop; closeBox is the ready-made way to close one. Menus
 * are found through the application's active popup, and announcements by an event filter on the
 * whole application, gathered in one static list. The application object must therefore exist
 * before any of this is used.
 */
#include "qt/tests/support/windowtest.h"

#include "form/texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace vessmar::qt::test {

const QString untouched = QStringLiteral("(nothing copied)");

bool showActive(QWidget &window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

std::unique_ptr<TForm2> openWindow() {
    Application->Title = toQString(applicationTitle);
    Application->setDecimalSymbolSource([] { return std::u16string(u","); });
    auto form = std::make_unique<TForm2>();
    // On failure the form is still owned here, so the window is destroyed on return.
    return showActive(*form) ? std::move(form) : nullptr;
}

void closeBox(QMessageBox *box, CloseBy how) {
    switch (how) {
    case CloseBy::enter:
        QTest::keyClick(box, Qt::Key_Return);
        break;
    case CloseBy::escape:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
    case CloseBy::closeBox:
        box->close();
        break;
    case CloseBy::okButton:
        box->button(QMessageBox::Ok)->click();
        break;
    }
}

std::vector<SeenBox> runWithBoxes(const std::function<void()> &action,
                                  const std::function<void(QMessageBox *)> &close) {
    std::vector<SeenBox> seen;
    QMessageBox *current = nullptr;
    int ticks = 0;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        if (box != current) {
            // Remembered before `close` is called, so a box that stays open is counted on later
            // ticks and not recorded a second time.
            current = box;
            ticks = 0;
            // Copied now, because the box may no longer exist once it has been closed.
            SeenBox s{box->windowTitle(),   box->text(),
                      box->icon(),          {},
                      box->frameGeometry(), box->windowModality() == Qt::ApplicationModal};
            for (QAbstractButton *button : box->buttons())
                s.buttons << button->text().remove(u'&');
            seen.push_back(s);
            close(box);
        } else if (++ticks > 500) {
            // Reached on the 501st tick that finds the same box still open; done(0) ends its event
            // loop so that `action` can return.
            box->done(0);
        }
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}

std::vector<SeenBox> runWithBoxes(const std::function<void()> &action, CloseBy how) {
    return runWithBoxes(action, [how](QMessageBox *box) { closeBox(box, how); });
}

QMenu *openMenu() {
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

QMenu *rightClickAnswer(TForm2 &form) {
    // The click goes to the window, not to the label, so the label's centre is converted to window
    // coordinates.
    const QPoint at = form.Label5->mapTo(&form, form.Label5->rect().center());
    QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, at);
    return QTest::qWaitFor([] { return openMenu() != nullptr; }) ? openMenu() : nullptr;
}

void clickMenuItem(QMenu *menu, QAction *item) {
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

Announcements::Announcements() {
    // A notification that appears. Offscreen, Qt sends no accessibility events (no screen
    // reader can listen), so the showing is watched where Qt would send one.
    QApplication::instance()->installEventFilter(this);
    // The list is static and outlives each recorder, so texts from an earlier one are dropped
    // here.
    heard.clear();
}

bool Announcements::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Show)
        if (QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(watched))
            if (shown->role() == QAccessible::Notification)
                record(shown);
    return QObject::eventFilter(watched, event);
}

// A failed check returns at once, so a notification outside a status bar or an invisible one fails
// the test and is not added to `heard`.
void Announcements::record(QAccessibleInterface *notification) {
    // Inside a status area, Orca reads the name alone, without "notification".
    QCOMPARE(notification->parent()->role(), QAccessible::StatusBar);
    QVERIFY(!notification->state().invisible);
    heard << notification->text(QAccessible::Name);
}

} // namespace vessmar::qt::test
