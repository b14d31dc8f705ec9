// One replay of the behaviour table for every desktop front end: a driver that a front
// end's test writes for its real window (what a user does, and what can be read back), and
// the interpreter of the rows' steps (behaviourtable.h) with its one comparison of what is
// seen with what a row expects. A front end's test runs each row as a case of its own and
// reports the row's failures, so that every failing row is seen.
//
// Example, in a front end's test: for each row of table().cases,
//     const Result result = replay(row, driver);
//     EXPECT_TRUE(result.failures.empty()) << join(result.failures);
#pragma once

#include "form/keys.h"
#include "form/tests/behaviourtable.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vessmar::behaviour {

// What a driver saw of one box while it was open.
struct SeenBox {
    std::u16string caption;
    std::u16string text;
    std::vector<std::u16string> buttons; // their captions, without access-key marks
    bool icon = false;                   // an icon is drawn
    bool modal = false;                  // the main window takes no input while it is open
    bool closed = true;                  // it closed the way asked, not by force
};

// What a driver saw of the answer label's menu.
struct SeenMenu {
    std::vector<std::u16string> items;
    std::vector<bool> enabled;
};

// A front end's real window, as its tests drive it. Components are named as the layout
// names them (Edit1, Edit2, Button1, Label5). Input goes through the toolkit as a user's
// would (real clicks and keys where the platform allows); the keys are mapped by the
// driver's own table, never by the product's.
class Driver {
public:
    virtual ~Driver() = default;

    // A new main window, shown and active, as the program starts it.
    virtual void newWindow() = 0;
    // The user's decimal separator becomes `symbol` and the application is told of the
    // change, as the platform tells it; nothing when it already is `symbol`.
    virtual void useSeparator(std::u16string_view symbol) = 0;

    // Set directly, not typed: the fields' texts, Label5's caption, a field's selection
    // (from `from` up to `to`, in UTF-16 code units), the focus, the clipboard.
    virtual void setFields(std::u16string_view n, std::u16string_view k) = 0;
    virtual void setText(std::string_view field, std::u16string_view text) = 0;
    virtual void setLabel5(std::u16string_view caption) = 0;
    virtual void select(std::string_view field, std::size_t from, std::size_t to) = 0;
    virtual void focus(std::string_view component) = 0;
    virtual void setClipboard(std::u16string_view text) = 0;
    virtual void hideHint() = 0;

    // A left click in the middle of Button1; every box that opens is read and closed by
    // `way`. Returns the boxes seen.
    virtual std::vector<SeenBox> clickButton1(CloseWay way) = 0;
    // Why this front end's `box` cannot be closed by `way` here, or "" when it can.
    virtual std::string cannotClose(Box box, CloseWay way) = 0;
    // A left click in the middle of `component`.
    virtual void click(std::string_view component) = 0;
    // `key` with `held`, pressed on the component with the focus; boxes that open are
    // closed with OK. Returns them.
    virtual std::vector<SeenBox> pressKey(Key key, Modifiers held) = 0;
    // One character typed into the focused field, as a keyboard or an input method gives it.
    virtual void type(char16_t character) = 0;
    // The clipboard pasted into the focused field by its paste key.
    virtual void paste() = 0;
    // A right click on the answer, then "Kopiera" chosen with the mouse where it is
    // enabled, the menu closed with Esc where not. Empty when no menu opened.
    virtual std::optional<SeenMenu> copyByMenu() = 0;

    // Reading the window.
    virtual std::string focused() = 0; // the component with the focus, "" for none
    virtual std::u16string text(std::string_view field) = 0;
    virtual std::u16string selectedText(std::string_view field) = 0;
    virtual std::u16string label5() = 0;
    virtual bool windowEnabled() = 0;
    virtual bool windowVisible() = 0;
    virtual bool defaultLook() = 0; // Button1 drawn as the default button
    // The refusal hint on show: its text, or u"" where the toolkit's hint cannot be read
    // back; empty when none shows (see also `cannotSeeHint`).
    virtual std::optional<std::u16string> hint() = 0;
    virtual std::string cannotSeeHint() = 0; // why, or ""
    virtual std::u16string clipboard() = 0;
    virtual std::vector<std::u16string> announced() = 0; // since the last clearAnnounced
    virtual void clearAnnounced() = 0;

    // Lets the window handle its events until `done` holds, at most a few seconds;
    // returns done().
    virtual bool waitUntil(const std::function<bool()> &done) = 0;
};

// The outcome of replaying one row: every mismatch, each naming what differed; or why
// the row cannot be replayed by this front end (then it is skipped, saying so).
struct Result {
    std::vector<std::string> failures;
    std::string skipped;
};

// A row's steps carried out on `driver`, each expectation compared with what the driver
// then sees. Rows of a kind run one after another in one window, in the table's order.
// Rows for a coarse pointer (touchkey, tap) are skipped, saying why: a desktop window has
// a mouse; so is a row that closes a box a way the driver cannot (`cannotClose`).
Result replay(const Case &row, Driver &driver);

// The failures one a line, each after the row's place: "behaviour.tsv:58: Label5 ...".
std::string report(int line, const Result &result);

} // namespace vessmar::behaviour
