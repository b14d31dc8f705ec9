#!/usr/bin/env python3
"""Watches every process's environment and command line while a release is made.

  watch-environ.py MARKER REPORT <SECRET-FILE

SECRET is read from standard input (its first line), so that the watcher's own command
line does not hold it. Until it is sent SIGTERM, reads /proc/*/environ and /proc/*/cmdline
every 0.1 s (as root it reads every user's) and, at the end, writes REPORT as JSON:
  "secret":  [{pid, name, where, cmdline}] for every process whose environment or command
             line held SECRET;
  "marked":  the names of the processes whose environment held MARKER (a variable only the
             build's environment has, e.g. SOURCE_DATE_EPOCH=<value>): what the watcher saw
             of the build tools, so that an empty "secret" means something;
  "scans":   how many times /proc was read.
A process that ends between two reads is not seen: tools that run for less than 0.1 s
may be missed, the compilers, cmake, ninja and makensis are not."""

import json
import os
import signal
import sys
import time

secret = sys.stdin.buffer.readline().rstrip(b"\n")
marker = sys.argv[1].encode()
report = sys.argv[2]
seenSecret = {}
marked = set()
scans = 0
running = True


def stop(_signal, _frame):
    global running
    running = False


signal.signal(signal.SIGTERM, stop)
self = os.getpid()
while running:
    scans += 1
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == self:
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as file:
                environ = file.read()
            with open(f"/proc/{entry}/cmdline", "rb") as file:
                cmdline = file.read()
            with open(f"/proc/{entry}/comm", "rb") as file:
                name = file.read().strip().decode(errors="replace")
        except OSError:
            continue
        if marker in environ.split(b"\0"):
            marked.add(name)
        for where, data in (("environ", environ), ("cmdline", cmdline)):
            if secret in data:
                seenSecret[(entry, where)] = {
                    "pid": int(entry),
                    "name": name,
                    "where": where,
                    "cmdline": cmdline.replace(b"\0", b" ").decode(errors="replace").strip(),
                }
    time.sleep(0.1)

with open(report, "w", encoding="utf-8") as out:
    json.dump(
        {"secret": list(seenSecret.values()), "marked": sorted(marked), "scans": scans},
        out,
        indent=1,
    )
