// Watching and closing the modal boxes that an action opens, from inside its event loop.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <vector>

// What a test saw of one box while it was open.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QRect frame;
    bool blocksOtherWindows = false; // application-modal: the main window takes no input
};

// Runs `action`; every modal QMessageBox that opens meanwhile is recorded and handed to
// `close`, which must close it (a key, a button, the close box). A box still open after
// five seconds is closed by force so that a failing test cannot hang.
inline std::vector<SeenBox> runWithBoxes(const std::function<void()> &action,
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
            current = box;
            ticks = 0;
            SeenBox s{box->windowTitle(),   box->text(),
                      box->icon(),          {},
                      box->frameGeometry(), box->windowModality() == Qt::ApplicationModal};
            for (QAbstractButton *button : box->buttons())
                s.buttons << button->text().remove(u'&');
            seen.push_back(s);
            close(box);
        } else if (++ticks > 500) {
            box->done(0);
        }
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}
