// The window's behaviour table (form/tests/behaviour.tsv) replayed through the Qt window
// on Qt's offscreen platform, each row a data row of its own: the comparisons are the
// table's replay (form/tests/behaviourreplay.h), and this file is its driver, which does
// what a user does through Qt's own events and reads the window back.
#include "form/tests/behaviourreplay.h"
#include "form/tests/behaviourtable.h"
#include "form/texts.h"
#include "qt/tests/support/windowtest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QToolTip>

#include <memory>

using namespace vessmar;
using namespace vessmar::qt;
using namespace vessmar::qt::test;

namespace {

std::u16string u(const QString &text) {
    return text.toStdU16String();
}

// The tests' own map of the table's keys to Qt's: the inverse of the program's.
Qt::Key qtKey(Key key, Modifiers held) {
    switch (key) {
    case Key::Enter:
        return Qt::Key_Return;
    case Key::Space:
        return Qt::Key_Space;
    case Key::Tab:
        // Qt reports Shift+Tab as a key of its own, Backtab, so this key depends on the modifiers
        // too; qtModifiers still passes the Shift along.
        return held.shift ? Qt::Key_Backtab : Qt::Key_Tab;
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

// Turns the box recorded by runWithBoxes into the replay's own type. The icon is reduced to
// whether there is one, the frame is dropped, and `closed` is filled in afterwards by boxes().
behaviour::SeenBox seen(const SeenBox &box) {
    std::vector<std::u16string> buttons;
    for (const QString &button : box.buttons)
        buttons.push_back(u(button));
    return {u(box.title), u(box.text), buttons, box.icon != QMessageBox::NoIcon,
            box.blocksOtherWindows};
}

// The Qt window as the replay drives it.
class QtDriver : public behaviour::Driver {
public:
    // The source reads `separator` through `this`, so the driver must stay at one address, which
    // is why copying is deleted. It is installed before newWindow() so that the first window is
    // already built under it.
    QtDriver() {
        Application->setDecimalSymbolSource([this] { return separator; });
        newWindow();
    }
    QtDriver(const QtDriver &) = delete;
    QtDriver &operator=(const QtDriver &) = delete;
    // Application outlives the driver, so the source that captured `this` is replaced by one that
    // reads no member. This body runs before the members are destroyed, so the form goes away with
    // the new source already in place.
    ~QtDriver() override {
        Application->setDecimalSymbolSource([] { return std::u16string(u","); });
    }

    void newWindow() override {
        // Destroys the old window before the next is built; the assignment alone would build the
        // new one while the old still existed.
        form.reset();
        form = std::make_unique<TForm2>();
        // Not active: the start row's focus shows it.
        if (!showActive(*form))
            qWarning("the new window is not active");
    }
    void useSeparator(std::u16string_view symbol) override {
        // An unchanged symbol sends no notice, so a row goes through a regional change just when
        // its separator differs from the last one.
        if (symbol == separator)
            return;
        // Stored before the event is sent: sendEvent delivers at once, and whoever asks the source
        // while handling it must get the new symbol.
        separator = symbol;
        // The platform's notice of changed regional settings.
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    }
    void setFields(std::u16string_view n, std::u16string_view k) override {
        form->Edit1->setText(toQString(n));
        form->Edit2->setText(toQString(k));
    }
    void setText(std::string_view field, std::u16string_view text) override {
        edit(field)->setText(toQString(text));
    }
    void setLabel5(std::u16string_view caption) override {
        form->Label5->setCaption(toQString(caption));
    }
    void select(std::string_view field, std::size_t from, std::size_t to) override {
        TEdit *edit = this->edit(field);
        // An empty range only places the cursor. Otherwise Qt wants a start and a length, not an
        // end: from 1 to 3 becomes setSelection(1, 2).
        if (from == to)
            edit->setCursorPosition(static_cast<int>(from));
        else
            edit->setSelection(static_cast<int>(from), static_cast<int>(to - from));
    }
    void focus(std::string_view name) override { widget(name)->setFocus(Qt::OtherFocusReason); }
    void setClipboard(std::u16string_view text) override {
        QGuiApplication::clipboard()->setText(toQString(text));
    }
    void hideHint() override { QToolTip::hideText(); }

    // The click does not return while a modal box is open, so it is handed to boxes() as an
    // action, and the box is closed from inside its own event loop.
    std::vector<behaviour::SeenBox> clickButton1(behaviour::CloseWay way) override {
        return boxes([this] { QTest::mouseClick(form->Button1, Qt::LeftButton); }, way);
    }
    std::string cannotClose(behaviour::Box, behaviour::CloseWay way) override {
        return way == behaviour::CloseWay::AltF4
                   ? "Alt+F4 is the window manager's, and the offscreen platform has none"
                   : "";
    }
    // For clicks that open no modal box: unlike clickButton1, nothing here would close one, and
    // the click would not return.
    void click(std::string_view name) override { QTest::mouseClick(widget(name), Qt::LeftButton); }
    std::vector<behaviour::SeenBox> pressKey(Key key, Modifiers held) override {
        // Taken once, before the press, so that press and release reach the same widget even when
        // the press moves the focus, as Tab does. A box that the key opens is closed by its OK
        // button.
        QWidget *focused = QApplication::focusWidget();
        return boxes([&] { QTest::keyClick(focused, qtKey(key, held), qtModifiers(held)); },
                     behaviour::CloseWay::Ok);
    }
    // A key press carrying the character, and the release.
    void type(char16_t character) override {
        const QString text(QChar{character});
        // Qt's key codes below 0x80 are the upper-case ASCII codes: 'x' (0x78) becomes 0x58, which
        // is Qt::Key_X. A character such as 'ß' gets Key_unknown, and the event's text carries the
        // character in both cases.
        const int key =
            character < 0x80 ? int{QChar(character).toUpper().unicode()} : int{Qt::Key_unknown};
        QWidget *field = QApplication::focusWidget();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(field, &release);
    }
    void paste() override {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    }
    // Opens the answer's menu, notes its entries while it is still open, then chooses the first
    // one if it is enabled and otherwise leaves with Escape. No value means that no menu opened,
    // which differs from a menu without entries.
    std::optional<behaviour::SeenMenu> copyByMenu() override {
        QMenu *menu = rightClickAnswer(*form);
        if (menu == nullptr)
            return std::nullopt;
        behaviour::SeenMenu seenMenu;
        for (QAction *action : menu->actions()) {
            seenMenu.items.push_back(u(action->text()));
            seenMenu.enabled.push_back(action->isEnabled());
        }
        // value(0) gives null for an empty list, where at(0) would be out of range; an empty menu
        // then takes the Escape branch.
        QAction *first = menu->actions().value(0);
        if (first != nullptr && first->isEnabled())
            clickMenuItem(menu, first);
        else
            QTest::keyClick(menu, Qt::Key_Escape);
        // The menu must be gone before the driver goes on, since an open popup takes the mouse and
        // keys meant for the window. One that outlasts the wait is closed directly.
        if (!QTest::qWaitFor([] { return openMenu() == nullptr; }))
            menu->close();
        return seenMenu;
    }

    std::string focused() override {
        // Names the widget by its object name, the same name that widget() searches for; with no
        // focus anywhere the result is empty.
        QWidget *focus = QApplication::focusWidget();
        return focus != nullptr ? focus->objectName().toStdString() : "";
    }
    std::u16string text(std::string_view field) override { return u(edit(field)->text()); }
    std::u16string selectedText(std::string_view field) override {
        return u(edit(field)->selectedText());
    }
    std::u16string label5() override { return u(form->Label5->text()); }
    bool windowEnabled() override { return form->isEnabled(); }
    bool windowVisible() override { return form->isVisible(); }
    bool defaultLook() override { return form->Button1->isDefault(); }
    std::optional<std::u16string> hint() override {
        if (!QToolTip::isVisible())
            return std::nullopt;
        return u(QToolTip::text());
    }
    std::string cannotSeeHint() override { return ""; }
    std::u16string clipboard() override { return u(QGuiApplication::clipboard()->text()); }
    // Reads the static list that the test's Announcements object fills, so the driver needs no
    // reference to that object. Texts pile up until clearAnnounced() is called.
    std::vector<std::u16string> announced() override {
        std::vector<std::u16string> heard;
        for (const QString &text : Announcements::heard)
            heard.push_back(u(text));
        return heard;
    }
    void clearAnnounced() override { Announcements::heard.clear(); }
    // Events are processed during the wait, so timers and repaints go on; the result is false if
    // `done` still does not hold after three seconds.
    bool waitUntil(const std::function<bool()> &done) override {
        return QTest::qWaitFor(done, 3000);
    }

    std::unique_ptr<TForm2> form;

private:
    // Finds a child of the current window by object name. The size is passed because a string_view
    // need not end in a null character. An unknown name gives null, and edit() also gives null for
    // a widget that is not a TEdit; callers use the result unchecked, so names must exist in the
    // window.
    QWidget *widget(std::string_view name) {
        return form->findChild<QWidget *>(QString::fromUtf8(name.data(), qsizetype(name.size())));
    }
    TEdit *edit(std::string_view name) { return qobject_cast<TEdit *>(widget(name)); }

    // Runs `action`, closing every box that opens by `way`.
    std::vector<behaviour::SeenBox> boxes(const std::function<void()> &action,
                                          behaviour::CloseWay way) {
        // One entry for each box handed over, noted right after the attempt to close it.
        // runWithBoxes records a box just before handing it over, so closed[i] belongs to
        // boxes[i].
        std::vector<bool> closed;
        const std::vector<SeenBox> boxes = runWithBoxes(action, [&](QMessageBox *box) {
            close(box, way);
            closed.push_back(!box->isVisible());
        });
        std::vector<behaviour::SeenBox> out;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            out.push_back(seen(boxes[i]));
            // A box without an entry counts as not closed. One that resisted `way` also stays
            // false here, even though runWithBoxes later ends it by force.
            out.back().closed = i < closed.size() && closed[i];
        }
        return out;
    }

    static void close(QMessageBox *box, behaviour::CloseWay way) {
        // Keys go where the focus is once the box is active: its OK button.
        const auto inBox = [box] {
            QWidget *focus = QApplication::focusWidget();
            return focus != nullptr && (focus == box || box->isAncestorOf(focus));
        };
        // Waits up to two seconds for the focus to enter the box; if it never does, the keys are
        // sent to the box itself.
        QWidget *focused = QTest::qWaitFor(inBox, 2000) ? QApplication::focusWidget() : box;
        switch (way) {
        case behaviour::CloseWay::Ok:
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            break;
        case behaviour::CloseWay::Enter:
            QTest::keyClick(focused, Qt::Key_Return);
            break;
        case behaviour::CloseWay::Space:
            QTest::keyClick(focused, Qt::Key_Space);
            break;
        case behaviour::CloseWay::Escape:
            QTest::keyClick(focused, Qt::Key_Escape);
            break;
        case behaviour::CloseWay::TitleBar: // the close button asks the box to close
        case behaviour::CloseWay::AltF4:
            // Asks through the window handle, as the window system does, rather than through the
            // widget. The handle exists because only visible boxes are handed over.
            box->windowHandle()->close();
            break;
        }
    }

    // Read by the source installed in the constructor, at whatever moment the application asks;
    // only useSeparator() changes it.
    std::u16string separator = u",";
};

} // namespace

class BehaviourTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QtDriver> driver;
    std::unique_ptr<Announcements> announcements;
    std::string kind; // the rows' kind the current window serves

private slots:
    // Qt Test runs this after each row, failed and skipped ones included. A menu or box left open
    // would take the input of the next row, which may use the same window.
    void cleanup() {
        if (QMenu *menu = openMenu())
            menu->close();
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    }
    // Ends the recording first and then the window, while the application object still exists.
    void cleanupTestCase() {
        announcements.reset();
        driver.reset();
    }

    // Every row of the table, each a data row named by its line.
    void rows_data() {
        // Only the index travels as test data, so the row type needs no registration with Qt;
        // rows() looks the row up in the same table.
        QTest::addColumn<int>("index");
        const std::vector<behaviour::Case> &cases = behaviour::table().cases;
        for (std::size_t i = 0; i < cases.size(); ++i)
            QTest::newRow(behaviour::where(cases[i].line).c_str()) << int(i);
    }
    // Replays the row in the window of its kind, a new one for each kind of row (the rows of
    // one kind share it), and reports it.
    void rows() {
        QFETCH(int, index);
        const behaviour::Case &row = behaviour::table().cases[std::size_t(index)];
        // Compared with the previous row only, so the order of the table matters: kinds A, A, B, A
        // make three windows, not two.
        if (kind != row.kind) {
            kind = row.kind;
            // The old driver must be gone before the new one is made. With the assignment alone,
            // its destructor would run after the new constructor and put the fixed "," source over
            // the new driver's own.
            driver.reset();
            Application->Title = toQString(applicationTitle);
            driver = std::make_unique<QtDriver>();
            driver->useSeparator(u",");
            // Made after the window, and its constructor clears the list, so what was announced
            // while the window opened is not counted.
            announcements = std::make_unique<Announcements>();
        }
        const behaviour::Result result = behaviour::replay(row, *driver);
        // QSKIP returns from the function, so a skipped row's failures are not looked at.
        if (!result.skipped.empty())
            QSKIP(result.skipped.c_str());
        QVERIFY2(result.failures.empty(), behaviour::report(row.line, result).c_str());
    }
};

VESSMAR_WINDOW_TEST_MAIN(BehaviourTest)
#include "behaviour_test.moc"
