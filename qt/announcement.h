// Short messages read out by the screen reader at once, without moving the focus and
// without changing what a window shows.
#pragma once

#include <QString>

class QWidget;

namespace vessmar::qt {

// Has the screen reader read `message` out on behalf of `source`, a widget of a shown
// window; the focus stays where it is and nothing in the window changes that can be
// seen. `source`'s window gets a status area with one notification, both without size and
// painting nothing; the notification is hidden and shown again with `message` as its
// accessible name, and screen readers read a notification that appears (Orca 43 reads one
// inside a status area as its name alone: "Svar: 286."). Qt's own announcement events
// (Qt 6.8) are not used: Debian 12's Qt 6.4 lacks them, and no build here could test them.
// Does nothing while `source`'s window is hidden. Throws nothing but std::bad_alloc.
// Example: announce(form.Label5, "Svar: 286").
void announce(QWidget *source, const QString &message);

} // namespace vessmar::qt
