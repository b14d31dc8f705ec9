/*
 * Turns a key event into at most one call on the front end's target: handleKey looks up the action
 * with keyAction and dispatches it, and its result tells the caller whether the key is used up.
 */
#include "form/keys.h"

namespace vessmar {

bool handleKey(std::string_view component, Key key, Modifiers held, KeyTarget &target,
               Pointer pointer) {
    const KeyAction action = keyAction(component, key, held, pointer);
    switch (action) {
    case KeyAction::Default:
        return false;
    case KeyAction::Nothing:
        return true;
    case KeyAction::Press:
        // Space returns false without calling press(), since the button presses itself; doing both
        // would press twice.
        if (pressIsTheButtonsOwn(key))
            return false;
        target.press();
        return true;
    case KeyAction::FocusNext:
    case KeyAction::FocusPrevious:
        target.focus(focusTarget(component, action));
        return true;
    case KeyAction::CopyAnswer:
        target.copyAnswer();
        return true;
    }
    // Reached only by a value outside the enumeration, as each named action returns above.
    return false;
}

std::string_view keyName(Key key) {
    switch (key) {
    case Key::Enter:
        return "Enter";
    case Key::Space:
        return "Space";
    case Key::Tab:
        return "Tab";
    case Key::Escape:
        return "Escape";
    case Key::Left:
        return "Left";
    case Key::Right:
        return "Right";
    case Key::Up:
        return "Up";
    case Key::Down:
        return "Down";
    case Key::C:
        return "C";
    case Key::Other:
        break;
    }
    return "Other";
}

} // namespace vessmar
