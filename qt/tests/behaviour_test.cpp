// The window's behaviour table (form/tests/behaviour.tsv) replayed through the Qt window
// on Qt's offscreen platform: every press with its box and announcement, every key with
// the focus and press it causes, typing, pasting and copying, as a user does them.
#include "form/tests/behaviourtable.h"
#include "form/texts.h"
#include "qt/tests/support/windowtest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QToolTip>

#include <memory>

using namespace vessmar;
using namespace vessmar::qt;
using namespace vessmar::qt::test;

namespace {

QByteArray where(int line) {
    return "behaviour.tsv:" + QByteArray::number(line);
}

Qt::Key qtKey(const behaviour::KeyStroke &row) {
    switch (row.key) {
    case Key::Enter:
        return Qt::Key_Return;
    case Key::Space:
        return Qt::Key_Space;
    case Key::Tab:
        return row.modifiers.shift ? Qt::Key_Backtab : Qt::Key_Tab;
    case Key::Escape:
        return Qt::Key_Escape;
    case Key::Left:
        return Qt::Key_Left;
    case Key::Right:
        return Qt::Key_Right;
    case Key::Up:
        return Qt::Key_Up;
    case Key::Down:
        return Qt::Key_Down;
    case Key::C:
        return Qt::Key_C;
    case Key::Other:
        break;
    }
    return Qt::Key_unknown;
}

Qt::KeyboardModifiers qtModifiers(Modifiers held) {
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, held.shift);
    modifiers.setFlag(Qt::ControlModifier, held.ctrl);
    modifiers.setFlag(Qt::AltModifier, held.alt);
    modifiers.setFlag(Qt::MetaModifier, held.meta);
    return modifiers;
}

// One typed character as the keyboard delivers it: a key press carrying its text, and
// the release.
void typeCharacter(QWidget *field, char16_t character) {
    const QString text(QChar{character});
    const int key =
        character < 0x80 ? int{QChar(character).toUpper().unicode()} : int{Qt::Key_unknown};
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &release);
}

} // namespace

class BehaviourTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm2> form;
    QString separator = QStringLiteral(",");

    void newWindow() {
        form = std::make_unique<TForm2>();
        QVERIFY(showActive(*form));
    }

    void useSeparator(const QString &symbol) {
        separator = symbol;
        Application->setDecimalSymbolSource([symbol] { return symbol.toStdU16String(); });
        Application->readRegionalFormat();
    }

    // A click on Beräkna; every box that opens is closed with its OK button.
    std::vector<SeenBox> clickButton1() {
        return runWithBoxes([this] { QTest::mouseClick(form->Button1, Qt::LeftButton); },
                            CloseBy::okButton);
    }

    QWidget *component(const std::string &name) {
        return form->findChild<QWidget *>(QString::fromStdString(name));
    }

private slots:
    void init() {
        Application->Title = QStringLiteral("n över k");
        useSeparator(QStringLiteral(","));
        newWindow();
        QGuiApplication::clipboard()->setText(untouched);
    }
    void cleanup() {
        if (QMenu *menu = openMenu())
            menu->close();
        form.reset();
    }

    void presses() {
        Announcements announcements;
        for (const behaviour::Press &row : behaviour::table().presses) {
            const QByteArray at = where(row.line);
            if (toQString(row.separator) != separator)
                useSeparator(toQString(row.separator));
            form->Edit1->setText(toQString(row.n));
            form->Edit2->setText(toQString(row.k));
            const QString before = form->Label5->text();
            Announcements::heard.clear();
            const std::vector<SeenBox> boxes = clickButton1();

            QVERIFY2(form->Label5->text() == (row.label5 ? toQString(*row.label5) : before), at);
            QVERIFY2(boxes.size() == (row.box == behaviour::Press::Box::None ? 0u : 1u), at);
            if (!boxes.empty()) {
                QVERIFY2(boxes[0].text == toQString(row.boxText), at);
                QVERIFY2(boxes[0].title == QStringLiteral("n över k"), at);
                QVERIFY2(boxes[0].buttons == QStringList{QStringLiteral("OK")}, at);
                QVERIFY2(boxes[0].blocksOtherWindows, at);
                QVERIFY2(boxes[0].icon == (row.box == behaviour::Press::Box::Error
                                               ? QMessageBox::Critical
                                               : QMessageBox::NoIcon),
                         at);
            }
            const QStringList expected =
                row.announced ? QStringList{toQString(*row.announced)} : QStringList{};
            QVERIFY2(Announcements::heard == expected,
                     at + ": heard " + Announcements::heard.join(u'|').toUtf8());
            // Afterwards the window is as before, the focus back on the button.
            QVERIFY2(form->isEnabled(), at);
            QTRY_COMPARE(QApplication::focusWidget(), form->Button1);
            QVERIFY2(form->Edit1->text() == toQString(row.n) &&
                         form->Edit2->text() == toQString(row.k),
                     at);
        }
    }

    void keys() {
        for (const behaviour::KeyStroke &row : behaviour::table().keys) {
            const QByteArray at = where(row.line) + " " + QByteArray::fromStdString(row.chord) +
                                  " on " + QByteArray::fromStdString(row.focus);
            form->Edit1->setText(QStringLiteral("13"));
            form->Edit2->setText(QStringLiteral("3"));
            form->Label5->setCaption(QStringLiteral("vänta!"));
            QWidget *focus = component(row.focus);
            focus->setFocus(Qt::OtherFocusReason);
            for (TEdit *field : {form->Edit1, form->Edit2})
                field->deselect();
            QTRY_COMPARE(QApplication::focusWidget(), focus);

            const std::vector<SeenBox> boxes = runWithBoxes(
                [&] { QTest::keyClick(focus, qtKey(row), qtModifiers(row.modifiers)); },
                CloseBy::okButton);

            QVERIFY2(boxes.empty(), at);
            QVERIFY2(QApplication::focusWidget() != nullptr &&
                         QApplication::focusWidget()->objectName().toStdString() == row.focusAfter,
                     at);
            if (row.focusAfter != row.focus)
                if (auto *field = qobject_cast<TEdit *>(QApplication::focusWidget()))
                    QVERIFY2(field->selectedText() == field->text(), at + ": whole text selected");
            QVERIFY2(form->Label5->text() ==
                         (row.pressed ? QStringLiteral("286") : QStringLiteral("vänta!")),
                     at);
            QVERIFY2(form->isVisible(), at);
        }
    }

    void typing() {
        for (const behaviour::Typing &row : behaviour::table().typing) {
            const QByteArray at = where(row.line);
            QToolTip::hideText();
            QTRY_VERIFY(!QToolTip::isVisible());
            auto *field = qobject_cast<TEdit *>(component(row.field));
            field->setFocus(Qt::MouseFocusReason);
            field->setText(toQString(row.before));
            field->end(false);
            for (const char16_t character : row.typed)
                typeCharacter(field, character);
            QVERIFY2(field->text() == toQString(row.after), at + ": " + field->text().toUtf8());
            if (row.hint) {
                QTRY_VERIFY2(QToolTip::isVisible(), at);
                QVERIFY2(QToolTip::text() == toQString(refusalHint), at);
            } else {
                QVERIFY2(!QToolTip::isVisible(), at);
            }
        }
    }

    void pastes() {
        for (const behaviour::Paste &row : behaviour::table().pastes) {
            auto *field = qobject_cast<TEdit *>(component(row.field));
            field->setFocus(Qt::MouseFocusReason);
            field->setText(toQString(row.before));
            field->selectAll();
            QGuiApplication::clipboard()->setText(toQString(row.pasted));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QVERIFY2(field->text() == toQString(row.after), where(row.line));
        }
    }

    void copies() {
        for (const behaviour::Copy &row : behaviour::table().copies) {
            const QByteArray at = where(row.line);
            if (!row.n) {
                newWindow();
            } else {
                form->Edit1->setText(toQString(*row.n));
                form->Edit2->setText(toQString(*row.k));
                clickButton1();
            }
            const QString copied = row.copied ? toQString(*row.copied) : untouched;

            // "Kopiera" in the answer's menu, chosen with the mouse where it can be.
            QGuiApplication::clipboard()->setText(untouched);
            QMenu *menu = rightClickAnswer(*form);
            QVERIFY2(menu != nullptr, at);
            QVERIFY2(menu->actions().size() == 1, at);
            QAction *copy = menu->actions().first();
            QVERIFY2(copy->text() == toQString(copyCommand), at);
            QVERIFY2(copy->isEnabled() == row.offered, at);
            if (copy->isEnabled())
                clickMenuItem(menu, copy);
            else
                QTest::keyClick(menu, Qt::Key_Escape);
            QTRY_VERIFY2(openMenu() == nullptr, at);
            QVERIFY2(QGuiApplication::clipboard()->text() == copied, at + ": by the menu");

            // The copy keys on the button.
            QGuiApplication::clipboard()->setText(untouched);
            form->Button1->setFocus(Qt::TabFocusReason);
            QTest::keyClick(form->Button1, Qt::Key_C, Qt::ControlModifier);
            QVERIFY2(QGuiApplication::clipboard()->text() == copied, at + ": by Ctrl+C");
        }
    }
};

VESSMAR_WINDOW_TEST_MAIN(BehaviourTest)
#include "behaviour_test.moc"
