#!/usr/bin/env python3
"""Watches every process's environment and command line while a release is made.

  watch-environ.py MARKER REPORT [CERTIFICATE] <SECRET-FILE

SECRET is read from standard input (its first line), so that the watcher's own command
line does not hold it. Until it is sent SIGTERM, reads /proc/*/environ and
/proc/*/cmdline every 0.1 s (as root it reads every user's) and, at the end, writes REPORT
as JSON:
  "secret":  [{pid, name, where, cmdline}] for every process whose environment or command
             line held SECRET;
  "marked":  the names of the processes whose environment held MARKER (a variable only the
             build's environment has, e.g. SOURCE_DATE_EPOCH=<value>): what the watcher saw
             of the build tools, so that an empty "secret" means something;
  "scans":   how many times /proc was read;
  "exposed": [{phase, path, holds}] for every file that a build phase of release.sh
             (`release.sh --build|--package|--describe WORK ...`, while it runs) could
             find in WORK, outside the source and the build folders, and that held
             SECRET or named CERTIFICATE (the PKCS#12 file's path): the build must run
             with no secret present;
  "phases":  the build phases seen.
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
certificate = sys.argv[3].encode() if len(sys.argv) > 3 else None
exposed = {}
phases = set()
seenSecret = {}
marked = set()
scans = 0
running = True


def stop(_signal, _frame):
    global running
    running = False


signal.signal(signal.SIGTERM, stop)
self = os.getpid()


def lookForSecrets(pid, cmdline, phase, work):
    """Records the files of WORK of up to 64 KiB (two levels down, but the export and the
    build folders) that hold the secret or name the certificate, if process PID still ran
    CMDLINE after the search (so that release.sh had not gone on to a signing phase)."""
    found = {}
    for root, folders, files in os.walk(work):
        depth = root[len(work) :].count(os.sep)
        folders[:] = (
            [] if depth >= 1 else [f for f in folders if f != "src" and not f.startswith("build-")]
        )
        for name in files:
            path = os.path.join(root, name)
            try:
                # A password file or a script naming the certificate is small; the
                # downloads are not, and are not read ten times a second.
                if os.path.getsize(path) > 65536:
                    continue
                with open(path, "rb") as file:
                    data = file.read()
            except OSError:
                continue
            for what, needle in (("password", secret), ("certificate", certificate)):
                if needle and needle in data:
                    found[(phase, path, what)] = {"phase": phase, "path": path, "holds": what}
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as file:
            if file.read() != cmdline:
                return
    except OSError:
        return
    exposed.update(found)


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
            arguments = cmdline.split(b"\0")
            for i, argument in enumerate(arguments[:-2]):
                if argument.endswith(b"release.sh") and arguments[i + 1] in (
                    b"--build",
                    b"--package",
                    b"--describe",
                ):
                    phase = arguments[i + 1].decode()
                    phases.add(phase)
                    lookForSecrets(entry, cmdline, phase, arguments[i + 2].decode(errors="replace"))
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
        {
            "secret": list(seenSecret.values()),
            "marked": sorted(marked),
            "scans": scans,
            "exposed": list(exposed.values()),
            "phases": sorted(phases),
        },
        out,
        indent=1,
    )
