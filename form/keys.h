// The keyboard rules of the main window: what a key does on the component that has the
// focus. A front end turns its own key events into a `Key` and `Modifiers`, asks
// `keyAction`, and carries the answer out with its own means; the rules themselves are
// the table `keyRules`, which the browser page also receives as data.
#pragma once

#include "form/layout.h"
#include "form/pointer.h"

#include <array>
#include <string_view>

namespace vessmar {

// The keys that the window gives a meaning of its own; every other key is Key::Other.
// Enter is the main keyboard's and the keypad's alike.
enum class Key { Enter, Space, Tab, Escape, Left, Right, Up, Down, C, Other };
// Every key that the window gives a meaning, in the order above.
inline constexpr std::array<Key, 9> namedKeys{Key::Enter,  Key::Space, Key::Tab,
                                              Key::Escape, Key::Left,  Key::Right,
                                              Key::Up,     Key::Down,  Key::C};

// Which named key a letter key is, the same on every keyboard layout: the key is the
// letter that the layout in use writes with it (`written`, in either case, as the layout
// gives it with the modifiers held), so Ctrl+C copies where the user's layout has its C,
// on QWERTY, AZERTY and Dvorak alike, as in every desktop program. Where the layout
// writes no Latin letter with it (a Cyrillic or Greek layout, or a modifier that makes
// it write another character, as Option does on a Mac), the key is the letter at its
// place on a US keyboard (`usPlace`, in either case; 0 when unknown), as Windows names
// such keys. Only C has a meaning of its own; every other letter key is Key::Other.
// Example: letterKey(U'c', U'i') == Key::C (Dvorak's C), letterKey(U'с', U'c') == Key::C
// (the Cyrillic es of a Russian layout), letterKey(U'j', U'c') == Key::Other.
constexpr Key letterKey(char32_t written, char32_t usPlace) {
    const auto latinLower = [](char32_t c) -> char32_t {
        if (c >= U'A' && c <= U'Z')
            return c - U'A' + U'a';
        return c >= U'a' && c <= U'z' ? c : 0;
    };
    const char32_t letter = latinLower(written) != 0 ? latinLower(written) : latinLower(usPlace);
    return letter == U'c' ? Key::C : Key::Other;
}

// The modifier keys held with a key. `meta` is the Command key of a Mac keyboard, the
// Windows or Super key elsewhere.
struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;

    friend constexpr bool operator==(const Modifiers &, const Modifiers &) = default;
};

// What a key does.
enum class KeyAction {
    Default,       // what the component and the system do with it themselves: typing and
                   // the caret in a field, Alt's menus, ...
    Nothing,       // the key is taken and nothing happens
    Press,         // Button1 is pressed, as by a click: Button1Click
    FocusNext,     // the focus moves to the next tab stop (`focusTarget`), cycling
    FocusPrevious, // the focus moves to the previous tab stop, cycling
    CopyAnswer,    // the answer is copied (`answerToCopy`)
};

// How a rule treats one modifier key: it must be up, it must be held, or either.
enum class Held { No, Yes, Either };

// One rule: a key on a component (an empty name: on any component that takes the focus)
// with its modifiers does `action`.
struct KeyRule {
    std::string_view component;
    Key key;
    Held shift, ctrl, alt, meta;
    KeyAction action;
};

// The rules, the first that matches deciding; a key that none matches does Default.
inline constexpr std::array<KeyRule, 14> keyRules{{
    // Enter presses the focused button only without Shift, Ctrl, Alt (or Command).
    {"Button1", Key::Enter, Held::No, Held::No, Held::No, Held::No, KeyAction::Press},
    {"Button1", Key::Enter, Held::Either, Held::Either, Held::Either, Held::Either,
     KeyAction::Nothing},
    // Space presses it too, with Shift as well; with Ctrl or Command it does nothing, and
    // Alt+Space stays the system's (the window menu on Windows).
    {"Button1", Key::Space, Held::Either, Held::No, Held::No, Held::No, KeyAction::Press},
    {"Button1", Key::Space, Held::Either, Held::Either, Held::No, Held::Either, KeyAction::Nothing},
    // The button has no text of its own: Ctrl+C (Command+C on a Mac) copies the answer.
    {"Button1", Key::C, Held::No, Held::Yes, Held::No, Held::No, KeyAction::CopyAnswer},
    {"Button1", Key::C, Held::No, Held::No, Held::No, Held::Yes, KeyAction::CopyAnswer},
    // On the button the arrows move the focus round the tab stops.
    {"Button1", Key::Right, Held::Either, Held::No, Held::No, Held::No, KeyAction::FocusNext},
    {"Button1", Key::Down, Held::Either, Held::No, Held::No, Held::No, KeyAction::FocusNext},
    {"Button1", Key::Left, Held::Either, Held::No, Held::No, Held::No, KeyAction::FocusPrevious},
    {"Button1", Key::Up, Held::Either, Held::No, Held::No, Held::No, KeyAction::FocusPrevious},
    // Tab and Shift+Tab everywhere.
    {"", Key::Tab, Held::No, Held::No, Held::No, Held::No, KeyAction::FocusNext},
    {"", Key::Tab, Held::Yes, Held::No, Held::No, Held::No, KeyAction::FocusPrevious},
    // The window has no default and no cancel button: Enter in a field and Esc anywhere
    // do nothing.
    {"", Key::Enter, Held::Either, Held::Either, Held::Either, Held::Either, KeyAction::Nothing},
    {"", Key::Escape, Held::Either, Held::Either, Held::Either, Held::Either, KeyAction::Nothing},
}};

// The rules that come first where the primary pointer is coarse (a phone or a tablet),
// whose on-screen keyboard has an action key in place of Enter: it leads through the form
// as a paper form is filled in, n then k, and in k it calculates, so that the user need
// not close the keyboard to reach "Beräkna". Its press is a tap's on the button, which then
// has the focus, as after any click on it: the keyboard closes and the answer is in view.
// With a modifier held (a tablet's own keyboard) Enter in a field does nothing, as on the
// desktop.
inline constexpr std::array<KeyRule, 2> coarsePointerKeyRules{{
    {"Edit1", Key::Enter, Held::No, Held::No, Held::No, Held::No, KeyAction::FocusNext},
    {"Edit2", Key::Enter, Held::No, Held::No, Held::No, Held::No, KeyAction::Press},
}};

// Whether one modifier's state satisfies a rule's `Held`.
constexpr bool matches(Held rule, bool held) {
    return rule == Held::Either || (rule == Held::Yes) == held;
}

// Whether `rule` applies to `key` with `held` on the component called `component`.
constexpr bool applies(const KeyRule &rule, std::string_view component, Key key, Modifiers held) {
    return (rule.component.empty() || rule.component == component) && rule.key == key &&
           matches(rule.shift, held.shift) && matches(rule.ctrl, held.ctrl) &&
           matches(rule.alt, held.alt) && matches(rule.meta, held.meta);
}

// What `key` with `held` does on the component called `component` (Edit1, Edit2 or
// Button1) on a device whose primary pointer is `pointer`: the action of the first rule
// that matches, coarsePointerKeyRules first where the pointer is coarse, then `keyRules`;
// Default where none matches.
// Example: keyAction("Button1", Key::Enter, {}) == KeyAction::Press,
// keyAction("Edit2", Key::Enter, {}) == KeyAction::Nothing, and
// keyAction("Edit2", Key::Enter, {}, Pointer::Coarse) == KeyAction::Press.
constexpr KeyAction keyAction(std::string_view component, Key key, Modifiers held,
                              Pointer pointer = Pointer::Fine) {
    if (pointer == Pointer::Coarse)
        for (const KeyRule &rule : coarsePointerKeyRules)
            if (applies(rule, component, key, held))
                return rule.action;
    for (const KeyRule &rule : keyRules)
        if (applies(rule, component, key, held))
            return rule.action;
    return KeyAction::Default;
}

// Where FocusNext or FocusPrevious from the component called `from` takes the focus: the
// next or previous tab stop by `tabOrder`, cycling. A field entered this way, by the
// keyboard, has its whole text selected; one entered by a click has it only where the
// click's pointer is coarse (clickSelectsText). Any other
// action, or a component that is no tab stop, gives "".
// Example: focusTarget("Button1", KeyAction::FocusNext) == "Edit1".
constexpr std::string_view focusTarget(std::string_view from, KeyAction action) {
    if (action != KeyAction::FocusNext && action != KeyAction::FocusPrevious)
        return {};
    const auto stops = tabStops();
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (stops[i]->name != from)
            continue;
        const std::size_t step = action == KeyAction::FocusNext ? 1 : stops.size() - 1;
        return stops[(i + step) % stops.size()]->name;
    }
    return {};
}

// The component with the focus when the window first shows: the first tab stop, Edit1,
// entered as by the keyboard, so with its whole text selected. Example: startFocus() ==
// "Edit1".
constexpr std::string_view startFocus() {
    return tabStops()[0]->name;
}

// Whether Button1 is drawn as the default button (the look Enter presses) while the
// component called `focused` has the focus ("" for none of the window's): exactly while
// the button itself has it, since Enter presses it only then. The look is the desktop's;
// where the pointer is coarse, the keyboard's action key says instead what Enter does
// (enterKeyHint). Example:
// showsDefaultLook("Button1") is true, showsDefaultLook("Edit2") false.
constexpr bool showsDefaultLook(std::string_view focused) {
    return keyAction(focused, Key::Enter, {}) == KeyAction::Press;
}

// Whether a Press by `key` is the push button's own: every push button presses itself on
// Space, when the key comes up, with the pressed look while it is held; Enter presses at
// once. Example: pressIsTheButtonsOwn(Key::Space) is true.
constexpr bool pressIsTheButtonsOwn(Key key) {
    return key == Key::Space;
}

// What the action key of an on-screen keyboard is labelled in the field called `field`
// where the primary pointer is coarse, by what Enter does there: "next" where it moves
// the focus on, "go" where it presses Button1, "" where it does neither (the keyboard's
// own label). Example: enterKeyHint("Edit1") == "next", enterKeyHint("Edit2") == "go".
constexpr std::string_view enterKeyHint(std::string_view field) {
    switch (keyAction(field, Key::Enter, {}, Pointer::Coarse)) {
    case KeyAction::FocusNext:
        return "next";
    case KeyAction::Press:
        return "go";
    default:
        return {};
    }
}

// What a front end does for the actions of the keys, with its own means.
class KeyTarget {
public:
    virtual ~KeyTarget() = default;
    // Button1 is pressed, as by a click.
    virtual void press() = 0;
    // The focus moves, by the keyboard, to the tab stop called `component`; a field that
    // it enters has its whole text selected.
    virtual void focus(std::string_view component) = 0;
    // The answer is copied (answerToCopy, form/answerlabel.h).
    virtual void copyAnswer() = 0;
};

// Carries out what `key` with `held` does on `component` where the primary pointer is
// `pointer` (keyAction) on `target`, and
// returns whether the key is taken: true when the component's and the system's own
// handling must not see it, false when it is theirs (Default, and a press that is the
// button's own: pressIsTheButtonsOwn).
// Example: handleKey("Button1", Key::Right, {}, target) calls target.focus("Edit1") and
// returns true; handleKey("Edit1", Key::Other, {}, target) does nothing and returns false.
bool handleKey(std::string_view component, Key key, Modifiers held, KeyTarget &target,
               Pointer pointer = Pointer::Fine);

// The names of the `Key` values, as the page's data and the tests write them. Example:
// keyName(Key::Enter) == "Enter".
std::string_view keyName(Key key);

// The name of a `KeyAction`, as the page's data and the tests write it; "" for a value that
// is none of its. No default: an action without its name here fails every build that
// treats warnings as errors (-Wswitch), and the page's data lists the actions by their
// names. Example: actionName(KeyAction::Press) == "Press".
constexpr std::string_view actionName(KeyAction action) {
    switch (action) {
    case KeyAction::Default:
        return "Default";
    case KeyAction::Nothing:
        return "Nothing";
    case KeyAction::Press:
        return "Press";
    case KeyAction::FocusNext:
        return "FocusNext";
    case KeyAction::FocusPrevious:
        return "FocusPrevious";
    case KeyAction::CopyAnswer:
        return "CopyAnswer";
    }
    return {};
}

} // namespace vessmar
