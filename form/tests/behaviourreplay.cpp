/*
 * Replays one table row against a real window and collects every mismatch as text. replay first
 * asks cannotReplay whether the row fits this driver, then hands the steps in order to carryOut,
 * which turns each into driver calls and passes an Expect step on to compare. A Checks gathers
 * failures without stopping at the first, while a Seen carries the boxes, the menu and the
 * starting caption from the step that met them to a later expectation. The window keeps its state
 * from step to step, so the order of steps is part of a row's meaning.
 */
#include "form/tests/behaviourreplay.h"

#include <stdexcept>

namespace vessmar::behaviour {

namespace {

// Collects the mismatches of one row.
class Checks {
public:
    // The comparison is on UTF-16 code units; the texts are converted only for the message.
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
    // The text given here is the whole message, so callers word it as what was seen and not as
    // what was wanted.
    void holds(bool condition, const std::string &what) {
        if (!condition)
            result.failures.push_back(what);
    }
    Result result;
};

// Two texts a and b give ["a", "b"]; an empty list gives [].
std::string names(const std::vector<std::u16string> &texts) {
    std::string out;
    for (const std::u16string &text : texts)
        out += (out.empty() ? "\"" : ", \"") + narrow(text) + "\"";
    return "[" + out + "]";
}

// What the replay of a row has seen besides the window's state.
struct Seen {
    // Read before the row's first step, so "unchanged" means the caption the window had when the
    // row began.
    std::u16string label5AtStart;
    // Each Press or Click step replaces the list. Steps such as Focus leave it alone, so an
    // expectation need not stand directly after the click.
    std::vector<SeenBox> boxes;   // what the last click or key opened
    std::optional<SeenMenu> menu; // what the last copyByMenu opened
};

void compareBox(Checks &check, const std::vector<SeenBox> &boxes, const Expected::OpenedBox &box) {
    // Box::None wants no box at all, another value exactly one; two boxes fail even if the first
    // is right.
    check.holds(boxes.size() == (box.box == Box::None ? 0U : 1U),
                std::to_string(boxes.size()) + " boxes opened");
    // Keeps boxes[0] from being read on an empty list; the count above has already reported a
    // missing box.
    if (boxes.empty() || box.box == Box::None)
        return;
    const SeenBox &seen = boxes[0];
    // Without a text in the expectation, as in a close row, the caption, buttons, icon and
    // modality are still compared.
    if (box.text)
        check.equal(seen.text, *box.text, "the box's text");
    check.equal(seen.caption, box.caption, "the box's caption");
    check.holds(seen.buttons == box.buttons, "the box's buttons " + names(seen.buttons));
    check.holds(seen.icon == box.icon, seen.icon ? "an icon on the box" : "no icon on the box");
    check.holds(seen.modal == box.modal, seen.modal ? "the box is modal" : "the box is not modal");
    check.holds(seen.closed, "the box did not close the way asked");
}

// The one comparison: every member of `expected` that holds a value, against the window.
void compare(Checks &check, Driver &driver, const Expected &expected, const Seen &seen) {
    // Announcements may come after the click has returned. An expected silence is not waited for,
    // since that wait would run to its time limit on every such row.
    if (expected.announced && !expected.announced->empty())
        driver.waitUntil([&] { return !driver.announced().empty(); });
    if (expected.label5)
        check.equal(driver.label5(), *expected.label5, "Label5");
    if (expected.label5Unchanged)
        check.equal(driver.label5(), seen.label5AtStart, "Label5 (unchanged)");
    if (expected.box)
        compareBox(check, seen.boxes, *expected.box);
    // The message describes the failure, so an expected true is reported as a window that stays
    // disabled.
    if (expected.takesInput)
        check.holds(driver.windowEnabled() == *expected.takesInput,
                    *expected.takesInput ? "the window stays disabled" : "the window takes input");
    if (expected.windowOpen)
        check.holds(driver.windowVisible() == *expected.windowOpen,
                    *expected.windowOpen ? "the window closed" : "the window stays open");
    if (expected.focus) {
        // The outcome of the wait is ignored because the comparison below reports a wrong focus
        // with both names.
        driver.waitUntil([&] { return driver.focused() == *expected.focus; });
        check.equal(driver.focused(), *expected.focus, "the focus");
    }
    if (expected.selection) {
        // Reads the selection from the field the row expects to have the focus, or from the one
        // that has it now if the row names none.
        const std::string field = expected.focus.value_or(driver.focused());
        check.equal(driver.selectedText(field), *expected.selection, "the selection in " + field);
    }
    if (expected.n)
        check.equal(driver.text("Edit1"), *expected.n, "Edit1");
    if (expected.k)
        check.equal(driver.text("Edit2"), *expected.k, "Edit2");
    if (expected.announced) {
        const std::vector<std::u16string> heard = driver.announced();
        check.holds(heard == *expected.announced, "announced " + names(heard));
    }
    if (expected.clipboard)
        check.equal(driver.clipboard(), *expected.clipboard, "the clipboard");
    if (expected.defaultLook)
        check.holds(driver.defaultLook() == *expected.defaultLook,
                    *expected.defaultLook ? "Button1 without the default look"
                                          : "Button1 with the default look");
    // An empty expected text means that no hint may show, while a missing one compares nothing. A
    // driver that cannot see hints skips the check.
    if (expected.hint && driver.cannotSeeHint().empty()) {
        const bool shows = !expected.hint->empty();
        if (shows)
            driver.waitUntil([&] { return driver.hint().has_value(); });
        // Read again after the wait, which may have run out without a hint.
        const std::optional<std::u16string> hint = driver.hint();
        check.holds(hint.has_value() == shows, shows ? "no hint" : "a hint");
        // An empty text from the driver means a hint shows but cannot be read back, so then only
        // its presence counts.
        if (hint && !hint->empty() && shows)
            check.equal(*hint, *expected.hint, "the hint");
    }
    if (expected.menu) {
        // Reports a missing menu once; the lists inside it are compared only when there is one.
        check.holds(seen.menu.has_value(), "no menu opened");
        if (seen.menu) {
            check.holds(seen.menu->items == expected.menu->items,
                        "the menu's items " + names(seen.menu->items));
            check.holds(seen.menu->enabled == expected.menu->enabled,
                        "the menu's items enabled or greyed otherwise");
        }
    }
}

void carryOut(const Step &step, Driver &driver, Seen &seen, Checks &check) {
    using Verb = Step::Verb;
    switch (step.verb) {
    case Verb::NewWindow:
        driver.newWindow();
        break;
    case Verb::Separator:
        driver.useSeparator(step.text);
        break;
    case Verb::SetFields:
        driver.setFields(step.text, step.text2);
        break;
    case Verb::SetText:
        driver.setText(step.component, step.text);
        break;
    case Verb::SetLabel5:
        driver.setLabel5(step.text);
        break;
    case Verb::Focus:
        driver.focus(step.component);
        // The steps that type, paste or press keys act on the focused component, so they must not
        // run before the focus has arrived.
        driver.waitUntil([&] { return driver.focused() == step.component; });
        break;
    case Verb::Select:
        driver.select(step.component, step.from, step.to);
        break;
    case Verb::Clipboard:
        driver.setClipboard(step.text);
        break;
    case Verb::HideHint:
        driver.hideHint();
        // Without this wait a hint left by an earlier row could be taken for one that this row's
        // typing caused.
        driver.waitUntil([&] { return !driver.hint(); });
        break;
    case Verb::Forget:
        driver.clearAnnounced();
        break;
    case Verb::Press:
        seen.boxes = driver.pressKey(step.key, step.modifiers);
        break;
    case Verb::Click:
        // Only the click on Button1 takes a way of closing boxes. Another component's click clears
        // the list, so that boxes from an earlier step are not compared again.
        if (step.component == "Button1") {
            seen.boxes = driver.clickButton1(step.way);
        } else {
            driver.click(step.component);
            seen.boxes.clear();
        }
        break;
    case Verb::Tap: // a row with a tap is for a coarse pointer, skipped before it starts
        throw std::logic_error("a desktop window cannot be tapped");
    case Verb::Type:
        // Goes by code units, so a character outside the basic plane reaches the driver as two
        // calls.
        for (const char16_t character : step.text)
            driver.type(character);
        break;
    case Verb::Paste:
        driver.paste();
        break;
    case Verb::CopyByMenu:
        seen.menu = driver.copyByMenu();
        break;
    case Verb::Expect:
        compare(check, driver, step.expected, seen);
        break;
    }
}

// Why `driver` cannot replay the row, or "".
std::string cannotReplay(const Case &row, Driver &driver) {
    if (row.pointer == Pointer::Coarse)
        return "a desktop window has no touch screen (a coarse primary pointer)";
    // A box closed another way than OK: the box the next expectation names.
    for (auto step = row.steps.begin(); step != row.steps.end(); ++step) {
        // Key presses are not looked at, since a driver closes their boxes with OK.
        if (step->verb != Step::Verb::Click || step->way == CloseWay::Ok)
            continue;
        // The click knows the way but not the box, which stands only in a later expectation. In a
        // close row the second click has the way and the last step names the box.
        for (auto next = step; next != row.steps.end(); ++next)
            if (next->verb == Step::Verb::Expect && next->expected.box)
                if (std::string why = driver.cannotClose(next->expected.box->box, step->way);
                    !why.empty())
                    return why;
    }
    return {};
}

} // namespace

Result replay(const Case &row, Driver &driver) {
    // Asked before the first step, so a skipped row does not leave the shared window halfway
    // through its steps.
    if (std::string why = cannotReplay(row, driver); !why.empty())
        return {{}, std::move(why)};
    Checks check;
    Seen seen{driver.label5(), {}, std::nullopt};
    for (const Step &step : row.steps)
        carryOut(step, driver, seen, check);
    return check.result;
}

// A skipped row gives an empty text just as a row without failures does, so a caller has to look
// at `skipped` itself.
std::string report(int line, const Result &result) {
    std::string out;
    for (const std::string &failure : result.failures)
        out += where(line) + ": " + failure + "\n";
    return out;
}

} // namespace vessmar::behaviour
