// Short messages read out by the screen reader at once, without moving the focus and
// without changing what a window shows.
#pragma once

#include <QString>

class QWidget;

namespace vessmar::qt {

// Has the screen reader read `message` out, politely (after what it is saying now), on
// behalf of `source`, a widget of a shown window; the focus stays where it is and
// nothing in the window changes that can be seen. Where the Qt in use has announcement
// events (6.8 and later), it sends one from `source`; before that, `source`'s window
// gets a child of the accessible role Notification, with no size and nothing to paint,
// which is hidden and shown again with `message` as its name: screen readers read a
// notification that appears (Orca: "notification Svar: 286"). Does nothing while
// `source`'s window is hidden. Throws nothing but std::bad_alloc.
// Example: announce(form.Label5, "Svar: 286").
void announce(QWidget *source, const QString &message);

} // namespace vessmar::qt
