// The application object: start-up, the error box, the order box, the end of the run.
#include "calc/errors.h"
#include "calc/formatsettings.h"
#include "form/texts.h"
#include "qt/dialogs.h"
#include "qt/tests/support/windowtest.h"

#include <QGuiApplication>
#include <QImage>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <new>
#include <stdexcept>

using namespace vessmar;
using namespace vessmar::qt;
using namespace vessmar::qt::test;

namespace {
// While this is not 0, operator new on this thread fails: each failure counts a positive
// value down; -1 fails every allocation until it is reset.
thread_local int failingAllocations = 0;
} // namespace

// This test program's operator new, which can be told to run out of memory.
void *operator new(std::size_t size) {
    if (failingAllocations != 0) {
        if (failingAllocations > 0)
            --failingAllocations;
        throw std::bad_alloc();
    }
    if (void *memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void *memory) noexcept {
    std::free(memory);
}
void operator delete(void *memory, std::size_t) noexcept {
    std::free(memory);
}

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

    // The rule itself is form/'s (form/tests/texts_test.cpp); one case shows it is the one
    // applied.
    void theErrorTextIsFormsErrorBoxText() {
        QCOMPARE(TApplication::exceptionText(QStringLiteral("Error 42")),
                 QStringLiteral("Error 42."));
    }

    void anEscapingErrorIsShownInTheErrorBoxAndGoesNoFurther() {
        Application->Title = toQString(applicationTitle);
        bool after = false;
        const auto boxes = runWithBoxes(
            [&] {
                Application->guard([] { throw EOverflow(); });
                after = true;
            },
            CloseBy::escape);
        QVERIFY(after);
        QCOMPARE(boxes.size(), 1u);
        QCOMPARE(boxes[0].title, toQString(applicationTitle));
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

        const auto unknown =
            runWithBoxes([] { Application->guard([] { throw 42; }); }, CloseBy::closeBox);
        QCOMPARE(unknown.size(), 1u);
        QCOMPARE(unknown[0].text, QString::fromUtf8(unknownErrorMessage) + u'.');
    }

    // The error box is where every escaping error ends: when its text or the box itself
    // cannot be made, it says less or nothing, and throws nothing (an exception leaving
    // it would end the program at the guard's noexcept).
    void theErrorBoxThrowsNothingWhenMemoryRunsOut() {
        Application->Title = toQString(applicationTitle);
        const EOverflow error;
        const auto boxes = runWithBoxes(
            [&] {
                failingAllocations = 1; // the message's text
                Application->ShowException(error);
            },
            CloseBy::closeBox);
        failingAllocations = 0;
        QCOMPARE(boxes.size(), 1u);
        QCOMPARE(boxes[0].text, QStringLiteral("Out of memory."));
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);

        failingAllocations = -1; // the short box too
        Application->ShowException(error);
        failingAllocations = 0;

        // Through the guard, as a handler's error arrives.
        bool after = false;
        failingAllocations = -1;
        Application->guard([] { throw EOverflow(); });
        after = true;
        failingAllocations = 0;
        QVERIFY(after);
    }

    void theOrderBoxTakesExplicitCoordinatesAsGiven() {
        const auto boxes =
            runWithBoxes([] { ShowMessagePos(toQString(orderMessage), 30, 40); }, CloseBy::enter);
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
        // A symbol of more than one code unit cannot be the separator: "." stands in.
        Application->setDecimalSymbolSource([] { return std::u16string(u"\u066B\u066B"); });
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
