// The table of the window's behaviour (behaviour.tsv beside this file), read into plain
// cases that each front end's tests replay through its real window. The table's text is
// compiled into this library, so that tests find it under any emulator.
#pragma once

#include "form/keys.h"

#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vessmar::behaviour {

// The box a press opens.
enum class Box { None, Order, Error };

// Each case keeps the line it stands on, for the messages of a failed replay.
struct Press {
    using Box = behaviour::Box;
    int line;
    std::u16string separator, n, k;
    std::optional<std::u16string> label5; // empty: unchanged
    Box box;
    std::u16string boxText;
    std::optional<std::u16string> announced;
};

struct KeyStroke {
    int line;
    std::string focus; // Edit1, Edit2 or Button1
    std::string chord; // as written, e.g. "Shift+Tab"
    Key key;
    Modifiers modifiers;
    std::string focusAfter;
    bool pressed;
    Pointer pointer = Pointer::Fine; // the device's primary pointer: coarse for a touchkey row
};

struct Typing {
    int line;
    std::string field;
    std::u16string before, typed, after;
    bool hint;
};

struct Paste {
    int line;
    std::string field;
    std::u16string before, pasted, after;
};

struct Copy {
    int line;
    std::optional<std::u16string> n, k; // empty: a new window, no press
    bool offered;                       // "Kopiera" enabled rather than greyed
    std::optional<std::u16string> copied;
};

// The window as it first shows.
struct Start {
    int line;
    std::string focus;
    std::u16string selected, n, k, label5;
    bool defaultLook;
};

// A left click into a component, or a tap with a finger (the pointer coarse).
struct Click {
    int line;
    std::string focus, component, focusAfter;
    std::u16string selected;
    Pointer pointer = Pointer::Fine;
};

// Whether Button1 has the default-button look after a key moved the focus.
struct Look {
    int line;
    std::string focus;
    std::string chord;
    Key key;
    Modifiers modifiers;
    bool defaultLook;
};

// The ways a box is closed.
enum class CloseWay { Ok, Enter, Space, Escape, TitleBar, AltF4 };
inline constexpr std::array<CloseWay, 6> closeWays{CloseWay::Ok,       CloseWay::Enter,
                                                   CloseWay::Space,    CloseWay::Escape,
                                                   CloseWay::TitleBar, CloseWay::AltF4};
// As the table writes them: "OK", "Enter", "Space", "Escape", "TitleBar", "Alt+F4".
std::string_view closeWayName(CloseWay way);

// A box opened by a click on Button1 and closed one way.
struct Closing {
    int line;
    std::u16string n, k;
    Box box; // Order or Error
    CloseWay way;
};

// Ctrl+C in a field with part of its text selected.
struct FieldCopy {
    int line;
    std::string field;
    std::u16string text;
    std::size_t from, to; // the selection, in UTF-16 code units
    std::u16string copied;
};

// A change of the regional decimal separator between two presses.
struct RegionalChange {
    int line;
    std::u16string n, k, from, to, before, after;
};

// Each row as a replay runs it: what a user does, in a small vocabulary of steps, and what
// is then seen. The reader writes every row so, filling in what the table's header fixes
// (the fields' texts a kind starts from, the tab stops, the boxes' caption and button), so
// that a replay is an interpreter of the steps and one comparison of what it sees with what
// the row expects: a new kind of row made of these steps needs no replay of its own.

// What is seen: each member that holds a value is compared, the others are not looked at.
struct Expected {
    // The box the last click or key opened (Box::None: none opened): its text (when given),
    // caption, buttons, icon and whether it is modal; the step closed it the way it asked.
    struct OpenedBox {
        Box box = Box::None;
        std::optional<std::u16string> text;
        std::u16string caption;
        std::vector<std::u16string> buttons;
        bool icon = false;
        bool modal = false; // the main window takes no input while it is open
    };
    // The answer label's menu as it opened: its items, each enabled or greyed.
    struct Menu {
        std::vector<std::u16string> items;
        std::vector<bool> enabled;
    };

    std::optional<std::string> focus;        // the component with the focus
    std::optional<std::u16string> selection; // the selected text in the focused field
    std::optional<std::u16string> n, k;      // Edit1's and Edit2's texts
    std::optional<std::u16string> label5;    // Label5's caption
    bool label5Unchanged = false;            // Label5's caption as when the row began
    std::optional<OpenedBox> box;
    std::optional<std::vector<std::u16string>> announced; // handed to the screen reader
    std::optional<std::u16string> clipboard;
    std::optional<bool> defaultLook; // Button1 drawn as the default button
    // The refusal hint: "" for none shown, else it shows with this text.
    std::optional<std::u16string> hint;
    std::optional<Menu> menu;       // the menu the last copyByMenu step opened
    std::optional<bool> windowOpen; // the main window still open
    std::optional<bool> takesInput; // the main window takes input (no box open)
};

// One step of a replay.
struct Step {
    enum class Verb {
        NewWindow,  // a new main window, as the program starts it
        Separator,  // the user's decimal separator becomes `text`, the program is told
        SetFields,  // Edit1 holds `text`, Edit2 `text2` (set, not typed)
        SetText,    // the field `component` holds `text`
        SetLabel5,  // Label5 shows `text`
        Focus,      // `component` gets the focus (and has it before the next step)
        Select,     // the code units from `from` up to `to` of the field `component` selected
        Clipboard,  // the clipboard holds `text`
        HideHint,   // no refusal hint shows
        Forget,     // what the screen reader was handed is forgotten
        Press,      // the chord `key` with `modifiers` on the focused component
        Click,      // a left click in the middle of `component`
        Tap,        // a tap with a finger in the middle of `component`
        Type,       // `text` typed into the focused field, one character at a time
        Paste,      // the clipboard pasted into the focused field by its paste key
        CopyByMenu, // the answer's menu opened, "Kopiera" chosen where enabled, else Esc
        Expect,     // what is seen now: `expected`
    };
    Verb verb = Verb::Expect;
    std::string component;
    std::u16string text, text2;
    std::size_t from = 0, to = 0;
    Key key = Key::Other;
    Modifiers modifiers;
    // Click on Button1 and Press: how a box that opens is closed.
    CloseWay way = CloseWay::Ok;
    // Press: Tab past either end of the tab stops, where a page lets the keyboard out.
    bool leavesWindow = false;
    Expected expected;
};

// The name of a verb as the page's replay reads it: "newWindow", "separator", ...
std::string_view verbName(Step::Verb verb);

// A row of the table as its steps.
struct Case {
    int line;
    std::string kind;                // as the table names it: "press", "touchkey", ...
    Pointer pointer = Pointer::Fine; // the device's primary pointer
    std::vector<Step> steps;
};

struct Table {
    // Every row in the table's order, as steps.
    std::vector<Case> cases;

    std::vector<Press> presses;
    std::vector<KeyStroke> keys;
    std::vector<Typing> typing;
    std::vector<Paste> pastes;
    std::vector<Copy> copies;
    std::vector<Start> starts;
    std::vector<Click> clicks;
    std::vector<Look> looks;
    std::vector<Closing> closings;
    std::vector<FieldCopy> fieldCopies;
    std::vector<RegionalChange> regionalChanges;
};

// What the clipboard holds before each copy: a copy that copies nothing leaves it.
inline constexpr std::u16string_view untouched = u"(nothing copied)";

// The table, read once. Throws std::runtime_error naming the line of a malformed row.
const Table &table();

// The table read from `text` in its format. Throws std::runtime_error for a malformed row,
// its message beginning "behaviour.tsv:LINE: ".
// Example: parse("key\tButton1\tEnter\tButton1\tyes\n").keys[0].key == Key::Enter.
Table parse(std::string_view text);

// UTF-16 as UTF-8, for comparing and for the messages of failed replays.
std::string narrow(std::u16string_view text);

// "behaviour.tsv:LINE", as failures name a row.
std::string where(int line);

// A row as GoogleTest prints a case's parameter: its place in the table.
template <class Row>
requires requires(const Row &row) {
    row.line;
}
void PrintTo(const Row &row, std::ostream *out) {
    *out << where(row.line);
}

} // namespace vessmar::behaviour
