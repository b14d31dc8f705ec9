// The table of the window's behaviour (behaviour.tsv beside this file), read into plain
// cases that each front end's tests replay through its real window. The table's text is
// compiled into this library, so that tests find it under any emulator.
#pragma once

#include "form/keys.h"

#include <array>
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

struct Table {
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
