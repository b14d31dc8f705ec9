// What screen readers are asked to read out, recorded for the tests.
#pragma once

#include <QAccessible>
#include <QApplication>
#include <QTest>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleAnnouncementEvent>
#endif

// What screen readers are asked to read out while it exists.
class Announcements : public QObject {
public:
    Announcements() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            if (event->type() == QAccessible::Announcement)
                heard << static_cast<QAccessibleAnnouncementEvent *>(event)->message();
        });
#else
        // A notification that appears. Offscreen, Qt sends no accessibility events (no
        // screen reader can listen), so the showing is watched where Qt would send one.
        QApplication::instance()->installEventFilter(this);
#endif
        heard.clear();
    }
    // Empty before Qt 6.8, so not "= default".
    ~Announcements() override { // NOLINT(modernize-use-equals-default)
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QAccessible::installUpdateHandler(nullptr);
#endif
    }

    static inline QStringList heard;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show)
            if (QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(watched))
                if (shown->role() == QAccessible::Notification)
                    record(shown);
        return QObject::eventFilter(watched, event);
    }

private:
    static void record(QAccessibleInterface *notification) {
        // Inside a status area, Orca reads the name alone, without "notification".
        QCOMPARE(notification->parent()->role(), QAccessible::StatusBar);
        QVERIFY(!notification->state().invisible);
        heard << notification->text(QAccessible::Name);
    }
};
