// What the user does with an answer beyond reading it, on Qt's offscreen platform:
// copying it (the answer menu on Label5 and Ctrl+C on the button) and hearing it (the
// screen reader's announcement after each press that shows one).
#include "qt/application.h"
#include "qt/tests/support/modalbox.h"
#include "qt/tests/support/windowtestmain.h"
#include "qt/tform2.h"

#include <QAccessible>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleAnnouncementEvent>
#endif
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>

#include <memory>

using namespace vessmar;
using namespace vessmar::qt;

namespace {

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

const QString untouched = QStringLiteral("(nothing copied)");

QMenu *openMenu() {
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

} // namespace

class AnswerTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm2> form;
    std::unique_ptr<Announcements> announcements;

    void enter(const char *n, const char *k) {
        form->Edit1->setText(QString::fromUtf8(n));
        form->Edit2->setText(QString::fromUtf8(k));
    }

    std::vector<SeenBox> press() {
        return runWithBoxes([this] { form->Button1->click(); },
                            [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
    }

    // Right-clicks the middle of Label5 through the window, as the platform delivers a
    // click (the context menu event comes from there), and returns the menu that opened.
    QMenu *rightClickAnswer() {
        const QPoint at = form->Label5->mapTo(form.get(), form->Label5->rect().center());
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, at);
        return QTest::qWaitFor([] { return openMenu() != nullptr; }) ? openMenu() : nullptr;
    }

    // Chooses "Kopiera" with the mouse, as a user would.
    void chooseCopy(QMenu *menu) {
        QCOMPARE(menu->actions().size(), 1);
        QAction *copy = menu->actions().first();
        QCOMPARE(copy->text(), QStringLiteral("Kopiera"));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
    }

private slots:
    void init() {
        Application->Title = QStringLiteral("n över k");
        Application->setDecimalSymbolSource([] { return std::u16string(u","); });
        form = std::make_unique<TForm2>();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QGuiApplication::clipboard()->setText(untouched);
        announcements = std::make_unique<Announcements>();
    }
    void cleanup() {
        announcements.reset();
        if (QMenu *menu = openMenu())
            menu->close();
        form.reset();
    }

    void theAnswerIsCopiedAsShown_data() {
        QTest::addColumn<QString>("n");
        QTest::addColumn<QString>("k");
        QTest::addColumn<bool>("byMenu"); // "Kopiera", or Ctrl+C on the button
        QTest::addColumn<QString>("copied");
        QTest::newRow("Kopiera") << "13"
                                 << "3" << true << "286";
        QTest::newRow("Ctrl+C") << "13"
                                << "3" << false << "286";
        // The regional separator, exactly as the label shows it.
        QTest::newRow("decimals, Kopiera") << "3"
                                           << "-1" << true << "0,25";
        QTest::newRow("scientific, Ctrl+C") << "170"
                                            << "85" << false << "9,14484184513155E49";
    }

    void theAnswerIsCopiedAsShown() {
        QFETCH(QString, n);
        QFETCH(QString, k);
        QFETCH(bool, byMenu);
        QFETCH(QString, copied);
        form->Edit1->setText(n);
        form->Edit2->setText(k);
        form->Button1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->Button1, Qt::Key_Return);
        QCOMPARE(form->Label5->text(), copied);

        if (byMenu) {
            QMenu *menu = rightClickAnswer();
            QVERIFY(menu != nullptr);
            QVERIFY(menu->actions().first()->isEnabled());
            chooseCopy(menu);
            QTRY_VERIFY(openMenu() == nullptr);
        } else {
            QTest::keyClick(form->Button1, Qt::Key_C, Qt::ControlModifier);
        }
        QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Clipboard), copied);
        QCOMPARE(QApplication::focusWidget(), form->Button1);
    }

    void nothingIsCopiedBeforeTheFirstAnswer() {
        // An order box and an unreadable field leave "vänta!": still no answer to copy.
        enter("7", "8");
        QCOMPARE(press().size(), 1u);
        enter("x", "3");
        QVERIFY(press().empty());
        QCOMPARE(form->Label5->text(), QStringLiteral("vänta!"));

        QMenu *menu = rightClickAnswer();
        QVERIFY(menu != nullptr);
        QAction *copy = menu->actions().first();
        QVERIFY(!copy->isEnabled());
        chooseCopy(menu);
        QVERIFY(menu->isVisible()); // a disabled item closes nothing
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(openMenu() == nullptr);
        form->Button1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->Button1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), untouched);
        QVERIFY(!form->copyAnswer());

        // The first answer enables it.
        enter("5", "2");
        QVERIFY(press().empty());
        menu = rightClickAnswer();
        QVERIFY(menu != nullptr);
        QVERIFY(menu->actions().first()->isEnabled());
        QTest::keyClick(menu, Qt::Key_Escape);
    }

    void ctrlCInAFieldCopiesItsSelection() {
        enter("13", "3");
        QVERIFY(press().empty());
        form->Edit1->setText(QStringLiteral("1234"));
        form->Edit1->setFocus(Qt::TabFocusReason);
        form->Edit1->setSelection(1, 2);
        QTest::keyClick(form->Edit1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("23"));
    }

    void theRightClickLeavesFocusAndFieldsAndEscClosesTheMenu() {
        enter("13", "3");
        QVERIFY(press().empty());
        // The focused field keeps its selection (a field without the focus has none).
        for (TEdit *focused : {form->Edit2, static_cast<TEdit *>(nullptr)}) {
            form->Edit1->setText(QStringLiteral("13"));
            form->Edit2->setText(QStringLiteral("345"));
            QWidget *focus = focused ? static_cast<QWidget *>(focused) : form->Button1;
            focus->setFocus(Qt::TabFocusReason);
            if (focused)
                focused->setSelection(1, 2);

            QMenu *menu = rightClickAnswer();
            QVERIFY(menu != nullptr);
            QTest::keyClick(menu, Qt::Key_Escape);
            QTRY_VERIFY(openMenu() == nullptr);
            QVERIFY(!menu->isVisible());

            QCOMPARE(QApplication::focusWidget(), focus);
            QCOMPARE(form->Edit1->text(), QStringLiteral("13"));
            QCOMPARE(form->Edit2->text(), QStringLiteral("345"));
            if (focused)
                QCOMPARE(focused->selectedText(), QStringLiteral("45"));
            QCOMPARE(form->Label5->text(), QStringLiteral("286"));
            QCOMPARE(QGuiApplication::clipboard()->text(), untouched);
        }
    }

    void eachPressThatShowsAnAnswerIsAnnounced_data() {
        QTest::addColumn<QString>("n");
        QTest::addColumn<QString>("k");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("answer") << "13"
                                << "3" << QStringList{QStringLiteral("Svar: 286")};
        QTest::newRow("decimals") << "3"
                                  << "-1" << QStringList{QStringLiteral("Svar: 0,25")};
        QTest::newRow("order box") << "7"
                                   << "8" << QStringList{};
        QTest::newRow("unreadable field") << ""
                                          << "3" << QStringList{};
        QTest::newRow("overflow") << "171"
                                  << "3" << QStringList{};
    }

    void eachPressThatShowsAnAnswerIsAnnounced() {
        QFETCH(QString, n);
        QFETCH(QString, k);
        QFETCH(QStringList, heard);
        form->Edit1->setText(n);
        form->Edit2->setText(k);
        form->Button1->setFocus(Qt::TabFocusReason);
        press();
        QCOMPARE(Announcements::heard, heard);
        QTRY_COMPARE(QApplication::focusWidget(), form->Button1);
    }

    void theSameAnswerAgainIsAnnouncedAgainAndNothingVisibleChanges() {
        // The window with the answer put in place without an announcement ...
        enter("13", "3");
        form->Button1->setFocus(Qt::TabFocusReason);
        form->Label5->setCaption(QStringLiteral("286"));
        const QImage quiet = form->grab().toImage();
        form->Label5->setCaption(QStringLiteral("vänta!"));

        // ... looks exactly like the window after presses that announced it.
        QTest::keyClick(form->Button1, Qt::Key_Return);
        QTest::keyClick(form->Button1, Qt::Key_Space);
        QCOMPARE(Announcements::heard, QStringList(2, QStringLiteral("Svar: 286")));
        QCOMPARE(form->grab().toImage(), quiet);
        QCOMPARE(QApplication::focusWidget(), form->Button1);
    }
};

VESSMAR_WINDOW_TEST_MAIN(AnswerTest)

#include "answer_test.moc"
