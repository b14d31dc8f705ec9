// The application object: start-up, the error box, the order box, the end of the run.
#include "calc/errors.h"
#include "calc/formatsettings.h"
#include "qt/application.h"
#include "qt/dialogs.h"
#include "qt/tests/support/modalbox.h"
#include "qt/tests/support/windowtestmain.h"

#include <QGuiApplication>
#include <QImage>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace vessmar;
using namespace vessmar::qt;

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void qtDoesNotScaleByItself() {
        QCOMPARE(qgetenv("QT_ENABLE_HIGHDPI_SCALING"), QByteArray("0"));
        QVERIFY(!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"));
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.0);
        // No display name: Qt would append it to every window caption.
        QVERIFY(QGuiApplication::applicationDisplayName() != Application->Title ||
                Application->Title.isEmpty());
        QVERIFY(!QGuiApplication::windowIcon().isNull());
    }

    void theIconIsYellowOnOpaqueBlue() {
        const QImage icon = TApplication::programIcon().pixmap(64, 64).toImage();
        QCOMPARE(icon.size(), QSize(64, 64));
        QCOMPARE(icon.pixelColor(0, 0), QColor(0, 0, 255));
        QCOMPARE(icon.pixelColor(63, 63), QColor(0, 0, 255));
        int yellow = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const QColor pixel = icon.pixelColor(x, y);
                QCOMPARE(pixel.alpha(), 255);
                yellow += pixel == QColor(255, 255, 0) ? 1 : 0;
            }
        }
        QVERIFY(yellow > 200); // the brackets and the letters
    }

    void theErrorTextGetsAPeriodAfterACharacterAboveIt_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("overflow") << "Floating point overflow"
                                  << "Floating point overflow.";
        QTest::newRow("ends in a period") << "Done."
                                          << "Done.";
        QTest::newRow("ends in !") << "Wait!"
                                   << "Wait!";
        QTest::newRow("ends in )") << "(see above)"
                                   << "(see above)";
        QTest::newRow("ends in a space") << "Oops "
                                         << "Oops ";
        QTest::newRow("ends in a digit") << "Error 42"
                                         << "Error 42."; // '2' > '.'
        QTest::newRow("ends in /") << "a/b/"
                                   << "a/b/."; // '/' is 0x2F
        QTest::newRow("ends in a letter above ASCII") << "fel på ö"
                                                      << "fel på ö.";
        QTest::newRow("empty") << ""
                               << "";
    }

    void theErrorTextGetsAPeriodAfterACharacterAboveIt() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(TApplication::exceptionText(message), shown);
    }

    void anEscapingErrorIsShownInTheErrorBoxAndGoesNoFurther() {
        Application->Title = QStringLiteral("n över k");
        bool after = false;
        const auto boxes = runWithBoxes(
            [&] {
                Application->guard([] { throw EOverflow(); });
                after = true;
            },
            [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
        QVERIFY(after);
        QCOMPARE(boxes.size(), 1u);
        QCOMPARE(boxes[0].title, QStringLiteral("n över k"));
        QCOMPARE(boxes[0].text, QStringLiteral("Floating point overflow."));
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes[0].buttons, QStringList{QStringLiteral("OK")});

        // A message is shown as text, never interpreted as markup.
        const auto markup = runWithBoxes(
            [] { Application->guard([] { throw std::runtime_error("<b>bold</b>"); }); },
            [](QMessageBox *box) {
                QCOMPARE(box->textFormat(), Qt::PlainText);
                box->close();
            });
        QCOMPARE(markup.size(), 1u);
        QCOMPARE(markup[0].text, QStringLiteral("<b>bold</b>.")); // ">" is above "."

        const auto unknown = runWithBoxes([] { Application->guard([] { throw 42; }); },
                                          [](QMessageBox *box) { box->close(); });
        QCOMPARE(unknown.size(), 1u);
        QCOMPARE(unknown[0].text, QStringLiteral("Unknown error."));
    }

    void theOrderBoxTakesExplicitCoordinatesAsGiven() {
        const auto boxes = runWithBoxes(
            [] { ShowMessagePos(QStringLiteral("k får inte var större än n"), 30, 40); },
            [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
        QCOMPARE(boxes.size(), 1u);
        QCOMPARE(boxes[0].frame.topLeft(), QPoint(30, 40));
        QCOMPARE(boxes[0].icon, QMessageBox::NoIcon);
    }

    void theRegionalFormatFollowsTheSource() {
        // The system's source again afterwards, however this test ends.
        const auto restored = qScopeGuard(
            [] { Application->setDecimalSymbolSource(TApplication::systemDecimalSymbol); });
        Application->setDecimalSymbolSource([] { return std::u16string(u","); });
        QCOMPARE(Application->FormatSettings.DecimalSeparator, u',');
        Application->setDecimalSymbolSource([] { return std::nullopt; });
        QCOMPARE(Application->FormatSettings.DecimalSeparator, u'.');
        // What Qt reads from the environment (LC_ALL=sv_SE.UTF-8 in this test's run).
        QCOMPARE(TApplication::systemDecimalSymbol(), std::optional<std::u16string>(u","));
    }

    void closingTheMainWindowEndsTheRunWithExitCodeZero() {
        QWidget *form = nullptr;
        Application->CreateForm(form);
        QTimer::singleShot(50, form, [form] { form->close(); });
        QCOMPARE(Application->Run(), 0);
        QVERIFY(!form->isVisible());
    }
};

VESSMAR_WINDOW_TEST_MAIN(ApplicationTest)

#include "application_test.moc"
