// A long session with the real window: 1,000 presses of every kind, boxes closed as a user
// closes them, pasted garbage and a 10 MB paste, a regional change midway. Afterwards the
// window must be exactly usable and every box gone. CI runs it under AddressSanitizer
// with leak detection.
#include "calc/formatsettings.h"
#include "qt/application.h"
#include "qt/tests/support/modalbox.h"
#include "qt/tests/support/windowtestmain.h"
#include "qt/tform2.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <memory>

using namespace vessmar;
using namespace vessmar::qt;

class EnduranceTest : public QObject {
    Q_OBJECT

private slots:
    void aThousandMixedPresses() {
        QString symbol = QStringLiteral(",");
        Application->Title = QStringLiteral("n över k");
        Application->setDecimalSymbolSource([&symbol] { return symbol.toStdU16String(); });
        // The system's source again however this test ends: the one above reads a local.
        const auto restored = qScopeGuard(
            [] { Application->setDecimalSymbolSource(TApplication::systemDecimalSymbol); });
        auto form = std::make_unique<TForm2>();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));

        const QString tenMegabytes(qsizetype{10} * 1024 * 1024, u'7');
        const std::function<void(QMessageBox *)> closers[] = {
            [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); },
            [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); },
            [](QMessageBox *box) { box->close(); },
            [](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); },
        };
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
        struct Step {
            const char *n;
            const char *k;
            const char *answer;  // Label5 afterwards ("" keeps it), with "," as separator
            const char *boxText; // "" when no box opens
        };
        const Step steps[] = {
            {"35", "7", "6724520", ""},
            {"7", "8", "", "k får inte var större än n"},
            {"171", "5", "", "Floating point overflow."},
            {"3", "-1", "0,25", ""},
            {"abc", "7", "", ""},
            {"170", "85", "9,14484184513155E49", ""},
            {"-2147483648", "-2147483648", "", "Floating point overflow."},
            {"  $23", "x7", "6724520", ""},
            {"", "", "", ""},
            {"0", "-170", "1,37790096779177E-307", ""},
        };

        QString shown = form->Label5->text();
        int boxesSeen = 0;
        for (int round = 0; round < 1000; ++round) {
            if (round == 500) {
                symbol = QStringLiteral(".");
                QEvent change(QEvent::LocaleChange);
                QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
            }
            const Step &step = steps[static_cast<std::size_t>(round) % std::size(steps)];
            if (round % 250 == 100) {
                // A paste of 10 MB into the n field: refused by the press, nothing shown.
                form->Edit1->setText(tenMegabytes);
            } else if (round % 13 == 0) {
                QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\u00A0;DROP ß"));
                form->Edit1->setFocus(Qt::TabFocusReason);
                QTest::keyClick(form->Edit1, Qt::Key_V, Qt::ControlModifier);
            } else {
                form->Edit1->setText(QString::fromUtf8(step.n));
            }
            form->Edit2->setText(QString::fromUtf8(step.k));
            const bool pasted = round % 250 == 100 || round % 13 == 0;

            const auto which = static_cast<std::size_t>(round);
            const auto boxes = runWithBoxes(presses[which % std::size(presses)],
                                            closers[which % std::size(closers)]);
            if (pasted) {
                QCOMPARE(boxes.size(), 0u);
            } else {
                QCOMPARE(boxes.size(), *step.boxText ? 1u : 0u);
                if (*step.boxText)
                    QCOMPARE(boxes[0].text, QString::fromUtf8(step.boxText));
                if (*step.answer) {
                    shown = QString::fromUtf8(step.answer);
                    if (round >= 500)
                        shown.replace(u',', u'.');
                }
            }
            boxesSeen += static_cast<int>(boxes.size());
            QCOMPARE(form->Label5->text(), shown);
            QVERIFY(form->isEnabled());
        }
        QVERIFY(boxesSeen > 250);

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
