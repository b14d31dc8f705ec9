// The table of the window's behaviour (behaviour.tsv beside this file), read into plain
// cases that each front end's tests replay through its real window. The table's text is
// compiled into this library, so that tests find it under any emulator.
#pragma once

#include "form/keys.h"

#include <optional>
#include <string>
#include <vector>

namespace vessmar::behaviour {

// Each case keeps the line it stands on, for the messages of a failed replay.
struct Press {
    int line;
    std::u16string separator, n, k;
    std::optional<std::u16string> label5; // empty: unchanged
    enum class Box { None, Order, Error } box;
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

struct Table {
    std::vector<Press> presses;
    std::vector<KeyStroke> keys;
    std::vector<Typing> typing;
    std::vector<Paste> pastes;
    std::vector<Copy> copies;
};

// The table, read once. Throws std::runtime_error naming the line of a malformed row.
const Table &table();

// The table read from `text` in its format. Throws std::runtime_error for a malformed row.
// Example: parse("key\tButton1\tEnter\tButton1\tyes\n").keys[0].key == Key::Enter.
Table parse(std::string_view text);

// UTF-16 as UTF-8, for comparing and for the messages of failed replays.
std::string narrow(std::u16string_view text);

} // namespace vessmar::behaviour
