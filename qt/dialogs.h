// The order box: a modal message with one OK button over the main window.
#pragma once

#include <QString>

class QWidget;

namespace vessmar::qt {

// Shows `Msg` in a modal box captioned with the application's Title, without an icon,
// with one "OK" that Enter, Esc, the close box and Alt+F4 also close, and returns when
// it is closed. X and Y place the box's frame; -1 centres it along that axis on the work
// area of the monitor that holds the main window, measured after the box has its final
// size: start + (extent - box extent) / 2, truncating.
void ShowMessagePos(const QString &Msg, int X, int Y);

} // namespace vessmar::qt

namespace vessmar::qt {

// The window a box stands over: the active window (the press came from it); while an
// activation is still on its way, the main window, or else the first visible window.
QWidget *boxOwner();

// After a modal box has closed: activates the window it stood over again, which gives
// the focus back to the control that had it.
void reactivate(QWidget *owner);

} // namespace vessmar::qt
