// The main window on Qt's offscreen platform: layout and scaling, the fields, where the
// boxes stand, and the answer label. The behaviour table (the start, presses, keys, clicks,
// the default look, typing, copying, the boxes closed every way, a regional change) is
// replayed in behaviour_test.cpp.
#include "calc/formatsettings.h"
#include "form/layout.h"
#include "qt/tests/support/windowtest.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace vessmar;
using namespace vessmar::qt;
using namespace vessmar::qt::test;

namespace {

// The rule's rounding, written independently: halves away from zero, positive values.
int scaled(int value, int newDpi, int oldDpi = 96) {
    return static_cast<int>(std::floor(value * newDpi / double(oldDpi) + 0.5));
}

int primaryDpi() {
    return static_cast<int>(std::lround(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
}

QScreen *otherScreen() {
    for (QScreen *screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            return screen;
    return nullptr;
}

} // namespace

class TForm2Test : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm2> form;

    void press() { form->Button1->click(); }

    std::vector<SeenBox> pressWithBoxes() {
        return runWithBoxes([this] { press(); }, CloseBy::okButton);
    }

private slots:
    void init() {
        form = openWindow();
        QVERIFY(form);
    }
    void cleanup() { form.reset(); }

    void layoutFollowsTheTableAtTheScreensResolution() {
        const int dpi = primaryDpi();
        QCOMPARE(form->pixelsPerInch(), dpi);
        QCOMPARE(form->size(), dpi == 144 ? QSize(479, 455) : QSize(319, 303));
        QCOMPARE(form->windowTitle(), QString::fromUtf8(windowLayout.caption));
        if (dpi == 144) {
            QCOMPARE(form->Edit1->geometry(), QRect(93, 50, 48, 31));
            QCOMPARE(form->Edit2->geometry(), QRect(93, 90, 48, 32));
            QCOMPARE(form->Button1->geometry(), QRect(56, 134, 85, 36));
        } else {
            QCOMPARE(form->Edit1->geometry(), QRect(62, 33, 32, 21));
            QCOMPARE(form->Edit2->geometry(), QRect(62, 60, 32, 21));
            QCOMPARE(form->Button1->geometry(), QRect(37, 89, 57, 24));
        }
        QCOMPARE(form->font().pixelSize(), scaled(13, dpi));
        QCOMPARE(form->font().family(), QStringLiteral("Arial"));
        QCOMPARE(form->Label6->font().pixelSize(), scaled(12, dpi));
        QCOMPARE(form->Label11->font().pixelSize(), scaled(9, dpi));

        // Every label as the layout table has it: its caption, its place scaled, and the
        // size of its text.
        for (const ComponentRow &row : componentLayout) {
            if (row.kind != ComponentKind::Label)
                continue;
            const auto *label = form->findChild<TLabel *>(QString::fromUtf8(row.name));
            QVERIFY2(label, row.name);
            QCOMPARE(label->text(), QString::fromUtf8(row.text));
            QCOMPARE(label->pos(), QPoint(scaled(row.rect.left, dpi), scaled(row.rect.top, dpi)));
            const QFontMetrics metrics(label->font());
            QCOMPARE(label->size(),
                     QSize(metrics.horizontalAdvance(label->text()), metrics.height()));
        }
        // One row written out, so that a table and a window both wrong alike are caught.
        QCOMPARE(form->Label5->text(), QStringLiteral("vänta!"));
        QCOMPARE(form->Label5->pos(), QPoint(scaled(73, dpi), scaled(121, dpi)));
        // The explanatory block reads from the top in this order, without overlaps.
        QVERIFY(form->Label6->geometry().bottom() < form->Label12->y());
        QVERIFY(form->Label12->geometry().bottom() < form->Label13->y());
        QVERIFY(form->Label13->geometry().bottom() < form->Label7->y());
    }

    void fontIsTheMetricCompatibleFace() {
        // fonts-liberation stands in for Arial; without it the layout would not fit.
        QCOMPARE(QFontInfo(form->font()).family(), QStringLiteral("Liberation Sans"));
    }

    void frameHasOnlyACloseBoxAndAFixedSize() {
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
        QCOMPARE(form->minimumSize(), form->maximumSize());
    }

    void opensCentredOnThePrimaryScreenFrameIncluded() {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect frame = form->frameGeometry();
        // Never left of or above the desktop's corner, even on a screen smaller than it.
        QCOMPARE(frame.x(), std::max(0, screen.x() + (screen.width() - frame.width()) / 2));
        QCOMPARE(frame.y(), std::max(0, screen.y() + (screen.height() - frame.height()) / 2));
    }

    void scalesWhenMovedToAScreenOfAnotherResolutionAndBack() {
        QScreen *other = otherScreen();
        QVERIFY(other != nullptr);
        const int from = primaryDpi();
        const int to = static_cast<int>(std::lround(other->logicalDotsPerInch()));
        QVERIFY(from != to);
        const QRect edit1 = form->Edit1->geometry();
        const QSize client = form->size();

        form->move(other->geometry().topLeft() + QPoint(50, 50));
        QTRY_COMPARE(form->pixelsPerInch(), to);
        QCOMPARE(form->size(),
                 QSize(scaled(client.width(), to, from), scaled(client.height(), to, from)));
        QCOMPARE(form->font().pixelSize(), scaled(13, to));
        QCOMPARE(form->Edit1->geometry(),
                 to == 144 ? QRect(93, 50, 48, 31) : QRect(62, 33, 32, 21));
        const QFontMetrics metrics(form->Label5->font());
        QCOMPARE(form->Label5->width(), metrics.horizontalAdvance(form->Label5->text()));

        form->move(QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(50, 50));
        QTRY_COMPARE(form->pixelsPerInch(), from);
        QCOMPARE(form->size(), client);
        QCOMPARE(form->Edit1->geometry(), edit1);
    }

    void everyHopBetweenResolutionsGivesTheWindowCreatedThere() {
        // Each move scales from the design values: after 96 → 144 → 120 → 96 the window
        // font was 14 px and Edit1 (62, 34, 32 × 20) when each move scaled the last one's.
        const int hops[] = {144, 120, 96, 168, 96, 120, 144};
        for (int dpi : hops) {
            form->scaleTo(dpi);
            QCOMPARE(form->pixelsPerInch(), dpi);
            QCOMPARE(form->size(), QSize(scaled(319, dpi), scaled(303, dpi)));
            QCOMPARE(form->font().pixelSize(), scaled(13, dpi));
            QCOMPARE(form->Label6->font().pixelSize(), scaled(12, dpi));
            QCOMPARE(form->Label11->font().pixelSize(), scaled(9, dpi));
            struct Box {
                QWidget *widget;
                QRect at96;
            };
            for (const Box &box :
                 {Box{form->Edit1, {62, 33, 32, 21}}, Box{form->Edit2, {62, 60, 32, 21}},
                  Box{form->Button1, {37, 89, 57, 24}}}) {
                const int left = scaled(box.at96.x(), dpi), top = scaled(box.at96.y(), dpi);
                QCOMPARE(box.widget->geometry(),
                         QRect(left, top, scaled(box.at96.x() + box.at96.width(), dpi) - left,
                               scaled(box.at96.y() + box.at96.height(), dpi) - top));
            }
            for (TLabel *label : {form->Label1, form->Label5, form->Label11}) {
                const QFontMetrics metrics(label->font());
                QCOMPARE(label->size(),
                         QSize(metrics.horizontalAdvance(label->text()), metrics.height()));
            }
            QCOMPARE(form->Label11->pos(), QPoint(scaled(245, dpi), scaled(279, dpi)));
        }
    }

    // The typing rule itself, and pasting, are replayed from the behaviour table; here,
    // the ways Qt delivers typed text besides plain key presses.
    void typedTextIsFilteredFromAltKeysAndInputMethodsToo() {
        TEdit *edit = form->Edit2;
        edit->setFocus(Qt::MouseFocusReason);
        edit->setText(QStringLiteral("123"));
        QTest::keyClick(edit, Qt::Key_X, Qt::AltModifier); // Qt 6 would insert "x"
        QTest::keyClick(edit, Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(edit->text(), QStringLiteral("123"));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), TEdit::refusalHint());

        QInputMethodEvent composed(QString(), {});
        composed.setCommitString(QStringLiteral("四"));
        QApplication::sendEvent(edit, &composed);
        QInputMethodEvent digits(QString(), {});
        digits.setCommitString(QStringLiteral("45"));
        QApplication::sendEvent(edit, &digits);
        QCOMPARE(edit->text(), QStringLiteral("12345"));

        // Editing keys still edit.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("1234"));
        edit->insert(QStringLiteral("€")); // a drop or a paste by other means
        QCOMPARE(edit->text(), QStringLiteral("1234€"));
    }

    // The field's own menu pastes as the paste keys do: the first line (the keys' paste
    // is the behaviour table's).
    void theFieldsMenuPastesTheFirstLine() {
        TEdit *edit = form->Edit2;
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("12\r\n3"));
        QContextMenuEvent request(QContextMenuEvent::Mouse, edit->rect().center(),
                                  edit->mapToGlobal(edit->rect().center()));
        QApplication::sendEvent(edit, &request);
        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // "Paste" comes after Undo, Redo, a line, Cut and Copy.
        QVERIFY(menu->actions().size() > 5);
        QAction *paste = menu->actions().at(5);
        QVERIFY2(paste->text().contains(QStringLiteral("Paste")), qPrintable(paste->text()));
        paste->trigger();
        menu->close();
        QCOMPARE(edit->text(), QStringLiteral("12"));
    }

    void fieldsHaveNoLengthLimitAndCentredText() {
        for (TEdit *edit : {form->Edit1, form->Edit2}) {
            QVERIFY(edit->alignment().testFlag(Qt::AlignHCenter));
            const QString pasted(100'000, u'7');
            edit->setText(pasted);
            QCOMPARE(edit->text().size(), pasted.size());
        }
        // The selection is not drawn while the window is inactive.
        const QPalette colours = form->Edit1->palette();
        QCOMPARE(colours.color(QPalette::Inactive, QPalette::Highlight),
                 colours.color(QPalette::Inactive, QPalette::Base));
        QCOMPARE(form->Edit1->accessibleName(), QStringLiteral("n"));
        QCOMPARE(form->Edit2->accessibleName(), QStringLiteral("k"));
        QVERIFY(form->Label5->accessibleName().isEmpty());
    }

    // Every way of closing it is replayed from the behaviour table's close rows.
    void theOrderBoxSitsCentredOnTheWorkArea() {
        form->Edit1->setText(QStringLiteral("7"));
        form->Edit2->setText(QStringLiteral("8"));
        const auto boxes = pressWithBoxes();
        QCOMPARE(boxes.size(), 1u);
        const QRect area = form->screen()->availableGeometry();
        QCOMPARE(boxes[0].frame.x(), area.x() + (area.width() - boxes[0].frame.width()) / 2);
        QCOMPARE(boxes[0].frame.y(), area.y() + (area.height() - boxes[0].frame.height()) / 2);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void theOrderBoxFollowsTheMainWindowToAnotherScreen() {
        QScreen *other = otherScreen();
        form->move(other->geometry().topLeft() + QPoint(40, 40));
        QTRY_COMPARE(form->screen(), other);
        form->Edit1->setText(QStringLiteral("7"));
        form->Edit2->setText(QStringLiteral("8"));
        const auto boxes = pressWithBoxes();
        QCOMPARE(boxes.size(), 1u);
        const QRect area = other->availableGeometry();
        QCOMPARE(boxes[0].frame.x(), area.x() + (area.width() - boxes[0].frame.width()) / 2);
    }

    void theAnswerLabelGrowsAndShrinksToTheRight() {
        const QRect before = form->Label5->geometry();
        form->Edit1->setText(QStringLiteral("170"));
        form->Edit2->setText(QStringLiteral("85"));
        press();
        const QRect wide = form->Label5->geometry();
        QCOMPARE(wide.left(), before.left());
        QVERIFY(wide.width() > before.width());
        form->Edit1->setText(QStringLiteral("5"));
        form->Edit2->setText(QStringLiteral("2"));
        press();
        QCOMPARE(form->Label5->text(), QStringLiteral("10"));
        QCOMPARE(form->Label5->x(), before.left());
        QVERIFY(form->Label5->width() < before.width());
    }
};

VESSMAR_WINDOW_TEST_MAIN(TForm2Test)

#include "tform2_test.moc"
