#include "form/tests/behaviourreplay.h"

#include "form/texts.h"

namespace vessmar::behaviour {

namespace {

// Collects the mismatches of one row.
class Checks {
public:
    void equal(std::u16string_view seen, std::u16string_view expected, const std::string &what) {
        if (seen != expected)
            result.failures.push_back(what + ": \"" + narrow(seen) + "\", expected \"" +
                                      narrow(expected) + "\"");
    }
    void equal(std::string_view seen, std::string_view expected, const std::string &what) {
        if (seen != expected)
            result.failures.push_back(what + ": \"" + std::string(seen) + "\", expected \"" +
                                      std::string(expected) + "\"");
    }
    void holds(bool condition, const std::string &what) {
        if (!condition)
            result.failures.push_back(what);
    }
    Result result;
};

bool isField(std::string_view component) {
    return component == "Edit1" || component == "Edit2";
}

std::string names(const std::vector<std::u16string> &texts) {
    std::string out;
    for (const std::u16string &text : texts)
        out += (out.empty() ? "\"" : ", \"") + narrow(text) + "\"";
    return "[" + out + "]";
}

// A box as a press opens it: the application's title, the text, one OK button, modal,
// the error icon on the error box alone; closed the way asked.
void checkBox(Checks &check, const std::vector<SeenBox> &boxes, Box box, std::u16string_view text) {
    check.holds(boxes.size() == (box == Box::None ? 0u : 1u),
                std::to_string(boxes.size()) + " boxes opened");
    if (boxes.empty() || box == Box::None)
        return;
    const SeenBox &seen = boxes[0];
    if (!text.empty())
        check.equal(seen.text, text, "the box's text");
    check.equal(seen.caption, applicationTitle, "the box's caption");
    check.holds(seen.buttons == std::vector<std::u16string>{u"OK"},
                "the box's buttons " + names(seen.buttons));
    check.holds(seen.icon == (box == Box::Error),
                seen.icon ? "an icon on the order box" : "no icon on the error box");
    check.holds(seen.modal, "the box is not modal");
    check.holds(seen.closed, "the box did not close the way asked");
}

// The focus back on the button after a click on it and its box, the window as before.
void checkBackOnButton(Checks &check, Driver &driver) {
    check.holds(driver.windowEnabled(), "the window stays disabled");
    driver.waitUntil([&] { return driver.focused() == "Button1"; });
    check.equal(driver.focused(), "Button1", "the focus afterwards");
}

// What a press with the fields holding `n` and `k` leaves, once its box (if any) is closed:
// the box it showed, Label5's text, the focus back on the button and the fields unchanged.
void checkPressed(Checks &check, Driver &driver, const std::vector<SeenBox> &boxes, Box box,
                  std::u16string_view boxText, std::u16string_view label5, std::u16string_view n,
                  std::u16string_view k) {
    check.equal(driver.label5(), label5, "Label5");
    checkBox(check, boxes, box, boxText);
    checkBackOnButton(check, driver);
    check.equal(driver.text("Edit1"), n, "Edit1");
    check.equal(driver.text("Edit2"), k, "Edit2");
}

void pressChord(Checks &check, Driver &driver, Key key, Modifiers held) {
    const std::vector<SeenBox> boxes = driver.pressKey(key, held);
    check.holds(boxes.empty(), "a box opened");
}

// Why a row for a coarse pointer is skipped here: the desktop windows have a mouse.
Result withoutTouch() {
    return {{}, "a desktop window has no touch screen (a coarse primary pointer)"};
}

} // namespace

Result replay(const Press &row, Driver &driver) {
    Checks check;
    driver.useSeparator(row.separator);
    driver.setFields(row.n, row.k);
    const std::u16string before = driver.label5();
    driver.clearAnnounced();
    const std::vector<SeenBox> boxes = driver.clickButton1(CloseWay::Ok);
    if (row.announced)
        driver.waitUntil([&] { return !driver.announced().empty(); });

    checkPressed(check, driver, boxes, row.box, row.boxText, row.label5.value_or(before), row.n,
                 row.k);
    const std::vector<std::u16string> heard = driver.announced();
    check.holds(heard ==
                    (row.announced ? std::vector{*row.announced} : std::vector<std::u16string>{}),
                "announced " + names(heard));
    return check.result;
}

Result replay(const KeyStroke &row, Driver &driver) {
    if (row.pointer == Pointer::Coarse)
        return withoutTouch();
    Checks check;
    driver.setFields(u"13", u"3");
    driver.setLabel5(u"vänta!");
    driver.focus(row.focus);
    driver.select("Edit1", 0, 0);
    driver.select("Edit2", 0, 0);
    driver.waitUntil([&] { return driver.focused() == row.focus; });
    check.equal(driver.focused(), row.focus, "the focus before the key");

    pressChord(check, driver, row.key, row.modifiers);
    check.equal(driver.focused(), row.focusAfter, "the focus");
    if (row.focusAfter != row.focus && isField(row.focusAfter))
        check.equal(driver.selectedText(row.focusAfter), driver.text(row.focusAfter),
                    "the selection in " + row.focusAfter);
    check.equal(driver.label5(), row.pressed ? u"286" : u"vänta!", "Label5");
    check.holds(driver.windowVisible(), "the window closed");
    return check.result;
}

Result replay(const Typing &row, Driver &driver) {
    Checks check;
    driver.hideHint();
    driver.waitUntil([&] { return !driver.hint(); });
    driver.focus(row.field);
    driver.setText(row.field, row.before);
    driver.select(row.field, row.before.size(), row.before.size());
    for (const char16_t character : row.typed)
        driver.type(character);
    check.equal(driver.text(row.field), row.after, row.field);
    if (!driver.cannotSeeHint().empty())
        return check.result;
    if (row.hint)
        driver.waitUntil([&] { return driver.hint().has_value(); });
    const std::optional<std::u16string> hint = driver.hint();
    check.holds(hint.has_value() == row.hint, row.hint ? "no hint" : "a hint");
    if (hint && !hint->empty())
        check.equal(*hint, refusalHint, "the hint");
    return check.result;
}

Result replay(const Paste &row, Driver &driver) {
    Checks check;
    driver.focus(row.field);
    driver.setText(row.field, row.before);
    driver.select(row.field, 0, row.before.size());
    driver.setClipboard(row.pasted);
    driver.paste();
    check.equal(driver.text(row.field), row.after, row.field);
    return check.result;
}

Result replay(const Copy &row, Driver &driver) {
    Checks check;
    driver.useSeparator(u",");
    if (!row.n) {
        driver.newWindow();
    } else {
        driver.setFields(*row.n, *row.k);
        driver.clickButton1(CloseWay::Ok);
    }
    const std::u16string copied = row.copied.value_or(std::u16string(untouched));

    driver.setClipboard(untouched);
    const std::optional<SeenMenu> menu = driver.copyByMenu();
    check.holds(menu.has_value(), "no menu opened");
    if (menu) {
        check.holds(menu->items == std::vector{std::u16string(copyCommand)},
                    "the menu's items " + names(menu->items));
        check.holds(menu->enabled == std::vector<bool>{row.offered},
                    row.offered ? "Kopiera greyed" : "Kopiera enabled");
    }
    check.equal(driver.clipboard(), copied, "copied by the menu");

    driver.setClipboard(untouched);
    driver.focus("Button1");
    driver.waitUntil([&] { return driver.focused() == "Button1"; });
    pressChord(check, driver, Key::C, {false, true, false, false});
    check.equal(driver.clipboard(), copied, "copied by Ctrl+C");
    return check.result;
}

Result replay(const Start &row, Driver &driver) {
    Checks check;
    driver.newWindow();
    driver.waitUntil([&] { return driver.focused() == row.focus; });
    check.equal(driver.focused(), row.focus, "the focus");
    if (isField(row.focus))
        check.equal(driver.selectedText(row.focus), row.selected, "the selection");
    check.equal(driver.text("Edit1"), row.n, "Edit1");
    check.equal(driver.text("Edit2"), row.k, "Edit2");
    check.equal(driver.label5(), row.label5, "Label5");
    check.holds(driver.defaultLook() == row.defaultLook, row.defaultLook
                                                             ? "Button1 without the default look"
                                                             : "Button1 with the default look");
    return check.result;
}

Result replay(const Click &row, Driver &driver) {
    if (row.pointer == Pointer::Coarse)
        return withoutTouch();
    Checks check;
    driver.setFields(u"13", u"3");
    driver.focus(row.focus);
    driver.waitUntil([&] { return driver.focused() == row.focus; });
    if (isField(row.focus))
        driver.select(row.focus, 0, driver.text(row.focus).size());
    driver.click(row.component);
    driver.waitUntil([&] { return driver.focused() == row.focusAfter; });
    check.equal(driver.focused(), row.focusAfter, "the focus");
    if (isField(row.focusAfter))
        check.equal(driver.selectedText(row.focusAfter), row.selected, "the selection");
    return check.result;
}

Result replay(const Look &row, Driver &driver) {
    Checks check;
    driver.focus(row.focus);
    driver.waitUntil([&] { return driver.focused() == row.focus; });
    pressChord(check, driver, row.key, row.modifiers);
    check.holds(driver.defaultLook() == row.defaultLook, row.defaultLook
                                                             ? "Button1 without the default look"
                                                             : "Button1 with the default look");
    return check.result;
}

Result replay(const Closing &row, Driver &driver) {
    if (std::string why = driver.cannotClose(row.box, row.way); !why.empty())
        return {{}, std::move(why)};
    Checks check;
    driver.useSeparator(u",");
    driver.setFields(u"13", u"3");
    driver.clickButton1(CloseWay::Ok);
    driver.setFields(row.n, row.k);
    const std::vector<SeenBox> boxes = driver.clickButton1(row.way);
    checkPressed(check, driver, boxes, row.box, {}, u"286", row.n, row.k);
    return check.result;
}

Result replay(const FieldCopy &row, Driver &driver) {
    Checks check;
    driver.useSeparator(u",");
    driver.setFields(u"13", u"3");
    driver.clickButton1(CloseWay::Ok);
    driver.setClipboard(untouched);
    driver.focus(row.field);
    driver.setText(row.field, row.text);
    driver.select(row.field, row.from, row.to);
    driver.waitUntil([&] { return driver.focused() == row.field; });
    pressChord(check, driver, Key::C, {false, true, false, false});
    check.equal(driver.clipboard(), row.copied, "copied");
    check.equal(driver.text(row.field), row.text, row.field);
    check.equal(driver.focused(), row.field, "the focus");
    check.equal(driver.label5(), u"286", "Label5");
    return check.result;
}

Result replay(const RegionalChange &row, Driver &driver) {
    Checks check;
    driver.useSeparator(row.from);
    driver.setFields(row.n, row.k);
    driver.clickButton1(CloseWay::Ok);
    check.equal(driver.label5(), row.before, "Label5 before the change");
    driver.useSeparator(row.to);
    check.equal(driver.label5(), row.before, "Label5 at the change");
    driver.clickButton1(CloseWay::Ok);
    check.equal(driver.label5(), row.after, "Label5 at the next press");
    return check.result;
}

std::string report(int line, const Result &result) {
    std::string out;
    for (const std::string &failure : result.failures)
        out += where(line) + ": " + failure + "\n";
    return out;
}

} // namespace vessmar::behaviour
