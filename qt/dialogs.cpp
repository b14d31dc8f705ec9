#include "dialogs.h"

#include "application.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>

namespace vessmar {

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
        const QRect workArea = targetScreen()->availableGeometry();
        const QRect frame = frameGeometry();
        const int left = m_x == -1 ? workArea.x() + (workArea.width() - frame.width()) / 2 : m_x;
        const int top = m_y == -1 ? workArea.y() + (workArea.height() - frame.height()) / 2 : m_y;
        move(left, top);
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
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() == Qt::Window)
            return window;
    return nullptr;
}

void reactivate(QWidget *owner) {
    if (owner != nullptr && owner->isVisible())
        owner->activateWindow();
}

void ShowMessagePos(const QString &Msg, int X, int Y) {
    QWidget *owner = boxOwner();
    PlacedMessageBox box(Msg, X, Y, owner);
    box.exec();
    reactivate(owner);
}

} // namespace vessmar
