// A long session with the real window: 1,000 presses, the behaviour table's round and
// round, by mouse, Space and Enter, boxes closed as a user closes them, pasted garbage and
// a 10 MB paste, and a regional change wherever the table changes its separator. Afterwards the
// window must be exactly usable and every box gone. CI runs it under AddressSanitizer
// with leak detection.
#include "calc/formatsettings.h"
#include "form/tests/behaviourtable.h"
#include "form/texts.h"
#include "qt/tests/support/windowtest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <memory>

using namespace vessmar;
using namespace vessmar::qt;
using namespace vessmar::qt::test;

class EnduranceTest : public QObject {
    Q_OBJECT

private slots:
    void aThousandMixedPresses() {
        QString symbol = QStringLiteral(",");
        Application->Title = toQString(applicationTitle);
        Application->setDecimalSymbolSource([&symbol] { return symbol.toStdU16String(); });
        // The system's source again however this test ends: the one above reads a local.
        const auto restored = qScopeGuard(
            [] { Application->setDecimalSymbolSource(TApplication::systemDecimalSymbol); });
        auto form = std::make_unique<TForm2>();
        QVERIFY(showActive(*form));

        const QString tenMegabytes(qsizetype{10} * 1024 * 1024, u'7');
        // How the button is pressed: mouse, Space, Enter.
        const std::function<void()> presses[] = {
            [&] { QTest::mouseClick(form->Button1, Qt::LeftButton); },
            [&] {
                form->Button1->setFocus(Qt::TabFocusReason);
                QTest::keyClick(form->Button1, Qt::Key_Space);
            },
            [&] {
                form->Button1->setFocus(Qt::TabFocusReason);
                QTest::keyClick(form->Button1, Qt::Key_Return);
            },
        };
        // The presses of the behaviour table, round and round, each under its own separator.
        const std::vector<behaviour::Press> &steps = behaviour::table().presses;

        QString shown = form->Label5->text();
        int boxesSeen = 0, boxesDue = 0;
        for (int round = 0; round < 1000; ++round) {
            const behaviour::Press &step = steps[static_cast<std::size_t>(round) % steps.size()];
            if (toQString(step.separator) != symbol) {
                // A notice of changed regional settings, as the desktop sends it.
                symbol = toQString(step.separator);
                QEvent change(QEvent::LocaleChange);
                QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
            }
            if (round % 250 == 100) {
                // A paste of 10 MB into the n field: refused by the press, nothing shown.
                form->Edit1->setText(tenMegabytes);
            } else if (round % 13 == 0) {
                QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\u00A0;DROP ß"));
                form->Edit1->setFocus(Qt::TabFocusReason);
                QTest::keyClick(form->Edit1, Qt::Key_V, Qt::ControlModifier);
            } else {
                form->Edit1->setText(toQString(step.n));
            }
            form->Edit2->setText(toQString(step.k));
            const bool pasted = round % 250 == 100 || round % 13 == 0;

            const auto which = static_cast<std::size_t>(round);
            const auto boxes = runWithBoxes(presses[which % std::size(presses)],
                                            everyWayToClose[which % std::size(everyWayToClose)]);
            if (pasted) {
                QCOMPARE(boxes.size(), 0u);
            } else {
                const bool box = step.box != behaviour::Press::Box::None;
                boxesDue += box ? 1 : 0;
                QCOMPARE(boxes.size(), box ? 1u : 0u);
                if (box)
                    QCOMPARE(boxes[0].text, toQString(step.boxText));
                if (step.label5)
                    shown = toQString(*step.label5);
            }
            boxesSeen += static_cast<int>(boxes.size());
            QCOMPARE(form->Label5->text(), shown);
            QVERIFY(form->isEnabled());
        }
        QCOMPARE(boxesSeen, boxesDue);
        QVERIFY(boxesSeen > 150);

        // The window is as a user left it: usable, focused, and no box anywhere.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<QMessageBox *>(window) || !window->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), form->Button1);
        form->Edit1->setText(QStringLiteral("13"));
        form->Edit2->setText(QStringLiteral("3"));
        QTest::keyClick(form->Button1, Qt::Key_Return);
        QCOMPARE(form->Label5->text(), QStringLiteral("286"));
    }
};

VESSMAR_WINDOW_TEST_MAIN(EnduranceTest)

#include "endurance_test.moc"
