// What the window does differently for the pointer that the user has: a mouse (or a pen,
// or a touchpad) points at a pixel, a finger covers a dozen. A front end tells which kind
// a click came from, or which kind the device's primary pointer is for what no pointer
// makes (a key on a phone's on-screen keyboard), and asks these rules; the desktop front
// ends have a fine pointer only.
#pragma once

#include <array>
#include <string_view>

namespace vessmar {

// Fine: a mouse, a pen or a touchpad. Coarse: a finger on a touch screen.
enum class Pointer { Fine, Coarse };
// Both kinds, in the order above.
inline constexpr std::array<Pointer, 2> pointers{Pointer::Fine, Pointer::Coarse};

// The name of a kind, as the page's data and the tests write it: "fine" or "coarse".
// Example: pointerName(Pointer::Coarse) == "coarse".
constexpr std::string_view pointerName(Pointer pointer) {
    return pointer == Pointer::Coarse ? "coarse" : "fine";
}

// Whether a click by `pointer` into a field that did not have the focus selects the
// field's whole text, as entering it by Tab does. A mouse puts the caret where it points,
// as on every desktop; a finger cannot aim between two digits, so a tap selects the whole
// number and what the user types replaces it. A click into the field that already has the
// focus is left to the system with either: the caret where it lands (so that a second tap
// can edit inside the number), or a phone's menu for the selection it lands on.
// Example: clickSelectsText(Pointer::Coarse) is true, clickSelectsText(Pointer::Fine) false.
constexpr bool clickSelectsText(Pointer pointer) {
    return pointer == Pointer::Coarse;
}

// Whether the answer's own context menu ("Kopiera") opens for a context click by
// `pointer`: a right-click with a mouse, a long press with a finger. A finger gets the
// system's own selection and Copy instead, which a phone already draws at a finger's size
// and which is the only one iOS offers (Safari sends a page no context menu event); the
// whole answer is selectable there at once (answerSelectsWhole).
// Example: answerMenuOpens(Pointer::Fine) is true, answerMenuOpens(Pointer::Coarse) false.
constexpr bool answerMenuOpens(Pointer pointer) {
    return pointer == Pointer::Fine;
}

// Whether the answer is selected whole by a press on it with `pointer` once there is an
// answer to copy (copyCommandEnabled), so that the system's Copy takes exactly the answer;
// with a mouse the answer stays a label that a click does not select, as on the desktop.
// Example: answerSelectsWhole(Pointer::Coarse) is true.
constexpr bool answerSelectsWhole(Pointer pointer) {
    return pointer == Pointer::Coarse;
}

} // namespace vessmar
