// What the user does with an answer beyond reading it, on Qt's offscreen platform, beyond
// the behaviour table's copies and announcements (behaviour_test.cpp): the menu's greyed
// item, where a right-click opens it, and an announcement that changes nothing visible.
#include "qt/tests/support/windowtest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

#include <memory>

using namespace vessmar;
using namespace vessmar::qt;
using namespace vessmar::qt::test;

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
        return runWithBoxes([this] { form->Button1->click(); }, CloseBy::enter);
    }

    // Chooses "Kopiera" with the mouse, as a user would.
    void chooseCopy(QMenu *menu) {
        QCOMPARE(menu->actions().size(), 1);
        QAction *copy = menu->actions().first();
        QCOMPARE(copy->text(), QStringLiteral("Kopiera"));
        clickMenuItem(menu, copy);
    }

private slots:
    void init() {
        form = openWindow();
        QVERIFY(form);
        QGuiApplication::clipboard()->setText(untouched);
        announcements = std::make_unique<Announcements>();
    }
    void cleanup() {
        announcements.reset();
        if (QMenu *menu = openMenu())
            menu->close();
        form.reset();
    }

    void nothingIsCopiedBeforeTheFirstAnswer() {
        // An order box and an unreadable field leave "vänta!": still no answer to copy.
        enter("7", "8");
        QCOMPARE(press().size(), 1u);
        enter("x", "3");
        QVERIFY(press().empty());
        QCOMPARE(form->Label5->text(), QStringLiteral("vänta!"));

        QMenu *menu = rightClickAnswer(*form);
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
        menu = rightClickAnswer(*form);
        QVERIFY(menu != nullptr);
        QVERIFY(menu->actions().first()->isEnabled());
        QTest::keyClick(menu, Qt::Key_Escape);
    }

    // Ctrl+C on the button copies where the layout writes its C, and on a layout without
    // Latin letters at C's place on a US keyboard (XKB's key code 54).
    void theCopyKeyIsTheLayoutsC_data() {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<bool>("copies");
        QTest::newRow("QWERTY") << int(Qt::Key_C) << 54U << true;
        QTest::newRow("Dvorak's C, at QWERTY's I") << int(Qt::Key_C) << 31U << true;
        QTest::newRow("Dvorak's J, at QWERTY's C") << int(Qt::Key_J) << 54U << false;
        QTest::newRow("Russian es, at C's place") << 0x0421 << 54U << true;
        QTest::newRow("Russian em, at V's place") << 0x041C << 55U << false;
        QTest::newRow("Greek psi, place unknown") << 0x03A8 << 0U << false;
    }
    void theCopyKeyIsTheLayoutsC() {
        QFETCH(int, qtKey);
        QFETCH(quint32, scanCode);
        QFETCH(bool, copies);
        enter("13", "3");
        QVERIFY(press().empty());
        form->Button1->setFocus(Qt::TabFocusReason);
        QKeyEvent event(QEvent::KeyPress, qtKey, Qt::ControlModifier, scanCode, 0, 0);
        QApplication::sendEvent(form->Button1, &event);
        QCOMPARE(QGuiApplication::clipboard()->text(), copies ? QStringLiteral("286") : untouched);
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

            QMenu *menu = rightClickAnswer(*form);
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
