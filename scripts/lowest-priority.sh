#!/bin/sh
# Runs COMMAND at the lowest priority, in a session of its own: it takes only the
# processor time that the caller's other work leaves idle, and `kill -TERM -PID` ends it with
# everything it started (PID being $! of the call below: a background command is not a
# process group leader, so setsid starts the session without a new process).
# Where the kernel gives each session a scheduling group of its own (autogroup), the new
# group's nice value is set too: the groups share the processors equally whatever their
# processes' nice values, and a build in one would take half of them.
#   scripts/lowest-priority.sh COMMAND [ARGUMENT...] >LOG 2>&1 &
set -eu
if [ "${1:-}" != --in-session ]; then
    exec setsid "$0" --in-session "$@"
fi
shift
if [ -w /proc/self/autogroup ]; then
    echo 19 >/proc/self/autogroup
fi
exec nice -n 19 "$@"
