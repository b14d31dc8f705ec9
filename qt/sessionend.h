// Ending the program when the session ends: SIGTERM, SIGHUP and SIGINT close the window
// and end the event loop normally, so that the program exits with code 0 and shows
// nothing.
#pragma once

class QObject;

namespace vessmar::qt {

// Installs the signal handlers (POSIX systems; elsewhere it does nothing). The handler
// only writes to a pipe; the event loop reads it and closes every window, then exits the
// loop with 0. Lives as long as `owner`.
void endOnSessionSignals(QObject *owner);

} // namespace vessmar::qt
