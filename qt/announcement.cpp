#include "qt/announcement.h"

#include <QAccessible>
#include <QWidget>

#include <QAccessibleWidget>

namespace vessmar::qt {

namespace {

// What a window carries for announcements: a status area holding one notification, both
// without size, painting nothing and taking neither input nor the focus. Screen readers
// read a notification that appears; inside a status area, as its text alone (Orca says
// "Svar: 286" where a notification elsewhere is "notification Svar: 286").
class Unseen : public QWidget {
public:
    explicit Unseen(QWidget *parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 0, 0);
    }
};
// Its accessible name is the last message. Hidden until the first one: it is not shown
// with its status area.
class Notification : public Unseen {
public:
    explicit Notification(QWidget *area) : Unseen(area) { hide(); }
};
class StatusArea : public Unseen {
public:
    explicit StatusArea(QWidget *window) : Unseen(window), notification(new Notification(this)) {}
    Notification *const notification;
};

// The accessible roles of the two.
QAccessibleInterface *announcementInterface(const QString &, QObject *object) {
    if (auto *area = dynamic_cast<StatusArea *>(object))
        return new QAccessibleWidget(area, QAccessible::StatusBar);
    if (auto *notification = dynamic_cast<Notification *>(object))
        return new QAccessibleWidget(notification, QAccessible::Notification);
    return nullptr;
}

Notification *notificationOf(QWidget *window) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(announcementInterface);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
    for (QObject *child : window->children())
        if (auto *area = dynamic_cast<StatusArea *>(child))
            return area->notification;
    auto *area = new StatusArea(window);
    area->show();
    return area->notification;
}

} // namespace

void announce(QWidget *source, const QString &message) {
    QWidget *window = source->window();
    if (!window->isVisible())
        return;
    Notification *notification = notificationOf(window);
    // Shown again, it is a new notification; hidden, it says nothing.
    notification->hide();
    notification->setAccessibleName(message);
    notification->show();
}

} // namespace vessmar::qt
