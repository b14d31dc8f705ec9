#!/usr/bin/env python3
"""The real program on a private X server (Xvfb), driven with real X input (xdotool).

  realinput.py copy <vessmar>
      Copies the answer with the answer menu ("Kopiera", by a right-click on the answer
      and a click on the item) and with Ctrl+C on the button, and reads the X clipboard
      back with xclip.
  realinput.py screenreader <vessmar> [--log FILE]
      Runs the screen reader Orca on a private accessibility bus and checks what it says
      as the keyboard and the mouse go through the window: the fields' names when Tab
      reaches them, each new answer after a press by Enter, by Space and by a click, the
      answer menu, the order box and the error box. Orca's debug log (every utterance is
      a line "SPEECH OUTPUT: '...'") is read while it runs, through a pseudo-terminal so
      that it is written line by line; FILE keeps a copy. Exits with 77 (skipped) only
      when Orca cannot start at all.

Each waits for what it expects for up to 20 seconds and goes on as soon as it is there,
so that a busy machine makes it slower, not wrong.
"""
import datetime
import os
import pty
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import tty

SKIPPED = 77
WAIT = 20.0  # seconds for anything expected to happen
CAPTION = 'Beräkna "n över k"'
DESIGN_WIDTH = 319  # the window's width at 96 pixels per inch
# Points in the window at 96 pixels per inch: inside Button1 and inside Label5.
BUTTON1 = (65, 101)
LABEL5 = (80, 128)


class Failure(Exception):
    pass


def wait_for(what, predicate, timeout=WAIT):
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.05)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True,
                          timeout=WAIT).stdout


class Program:
    """The program under test, with its window found and given the keyboard focus."""

    def __init__(self, path, environment):
        self.process = subprocess.Popen([path], env=environment)
        ids = wait_for("the window", lambda: self._windows())
        self.window = ids[0]
        geometry = dict(line.split("=", 1) for line in
                        xdotool("getwindowgeometry", "--shell", self.window).split())
        self.scale = int(geometry["WIDTH"]) / DESIGN_WIDTH
        xdotool("windowfocus", "--sync", self.window)

    def _windows(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                "^" + re.escape(CAPTION) + "$"],
                               capture_output=True, text=True)
        return found.stdout.split()

    def click(self, point, button=1):
        x, y = (round(v * self.scale) for v in point)
        xdotool("mousemove", "--window", self.window, str(x), str(y), "click", str(button))

    def end(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        code = self.process.wait(timeout=WAIT)
        if code != 0:
            raise Failure("the program ended with exit code %d" % code)


def popup_open():
    """Whether a window without a caption (a menu) is mapped over the main one."""
    visible = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", "vessmar"],
                             capture_output=True, text=True).stdout.split()
    return len(visible) > 1


def clipboard():
    read = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True,
                          text=True, timeout=WAIT)
    return read.stdout if read.returncode == 0 else None


def set_clipboard(text):
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text, text=True,
                   check=True, timeout=WAIT)


def program_environment():
    environment = dict(os.environ, LC_ALL="C.UTF-8", QT_QPA_PLATFORM="xcb")
    environment.pop("QT_QPA_PLATFORMTHEME", None)
    return environment


def copy_test(path):
    program = Program(path, program_environment())
    try:
        # Tab, Tab, Enter: 35 över 7 on the button, which keeps the focus.
        xdotool("key", "Tab", "Tab", "Return")
        set_clipboard("(before)")
        program.click(LABEL5, button=3)
        wait_for("the answer menu", popup_open)
        # The menu opens at the pointer; its one item, "Kopiera", is right below it.
        xdotool("mousemove_relative", "--", "20", "10", "click", "1")
        wait_for("the menu to close", lambda: not popup_open())
        wait_for("the copied answer", lambda: clipboard() == "6724520")
        print("Kopiera copied '6724520'")

        set_clipboard("(before)")
        xdotool("key", "ctrl+c")
        wait_for("the answer copied by Ctrl+C", lambda: clipboard() == "6724520")
        print("Ctrl+C on the button copied '6724520'")
    finally:
        program.end()
    return 0


class SpeechLog:
    """Orca's debug log as it is written, and the utterances in it with their times."""

    # "<time> - SPEECH OUTPUT: '<text>'", then the voice: " voice=<name>" and "{...}".
    LINE = re.compile(r"^(\d\d):(\d\d):(\d\d)\.(\d{6}) - SPEECH OUTPUT: '(.*?)'"
                      r"(?: voice=\w+)? ?(?:\{.*\})?$")

    def __init__(self, copy_path):
        self.master, self.slave = pty.openpty()
        tty.setraw(self.slave)  # no line-ending translation
        self.path = os.ttyname(self.slave)
        self.copy = open(copy_path, "w", encoding="utf-8") if copy_path else None
        self.utterances = []  # (time, text)
        self.lock = threading.Lock()
        self.running = True
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        pending = b""
        while self.running:
            ready, _, _ = select.select([self.master], [], [], 0.1)
            if not ready:
                continue
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                break
            pending += chunk
            *lines, pending = pending.split(b"\n")
            for raw in lines:
                line = raw.decode("utf-8", "replace")
                if self.copy:
                    self.copy.write(line + "\n")
                match = self.LINE.match(line)
                if match:
                    h, m, s, us = (int(g) for g in match.groups()[:4])
                    at = datetime.datetime.combine(datetime.date.today(),
                                                   datetime.time(h, m, s, us))
                    with self.lock:
                        self.utterances.append((at, match.group(5)))

    def since(self, start, end=None):
        with self.lock:
            return [text for at, text in self.utterances
                    if at >= start and (end is None or at < end)]

    def close(self):
        time.sleep(0.3)
        self.running = False
        self.reader.join()
        if self.copy:
            self.copy.close()


def screenreader_test(path, log_path):
    missing = [tool for tool in ("orca", "xdotool", "dbus-send") if shutil.which(tool) is None]
    if "orca" in missing:
        print("SKIPPED: Orca is not installed (apt-get install orca), so it cannot start")
        return SKIPPED
    if missing:
        raise Failure("missing: " + " ".join(missing))

    home = tempfile.mkdtemp(prefix="vessmar-orca-")
    runtime = os.path.join(home, "run")
    os.mkdir(runtime, 0o700)
    environment = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime,
                       XDG_CONFIG_HOME=os.path.join(home, "config"),
                       XDG_DATA_HOME=os.path.join(home, "data"),
                       XDG_CACHE_HOME=os.path.join(home, "cache"),
                       GTK_USE_PORTAL="0", LC_ALL="C.UTF-8")

    # The accessibility bus of this session; its registry starts with it.
    launcher = next((p for p in ("/usr/libexec/at-spi-bus-launcher",
                                 "/usr/lib/at-spi2-core/at-spi-bus-launcher") if os.path.exists(p)),
                    None)
    if launcher is None:
        raise Failure("at-spi-bus-launcher not found (package at-spi2-core)")
    bus = subprocess.Popen([launcher, "--launch-immediately"], env=environment)
    wait_for("the accessibility bus", lambda: subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"], capture_output=True, env=environment).returncode == 0)

    # Orca runs once per user: it will not start beside another (and --replace would
    # end the other, which may be someone else's test), so wait for that one to end.
    def other_orca():
        return subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                              capture_output=True).returncode == 0
    try:
        wait_for("another Orca of this user to end", lambda: not other_orca(), 60)
    except Failure:
        print("SKIPPED: Orca cannot start: another Orca of this user runs for over 60 s")
        return SKIPPED

    log = SpeechLog(log_path)
    output = tempfile.TemporaryFile(dir=home)
    orca = subprocess.Popen(["orca", "--debug-file", log.path], env=environment,
                            stdout=output, stderr=subprocess.STDOUT)
    program = None
    try:
        started = datetime.datetime.now()

        def ready():
            return any("Screen reader on" in text for text in log.since(started))
        try:
            wait_for("Orca", lambda: orca.poll() is not None or ready(), 45)
        except Failure:
            pass
        if orca.poll() is not None or not ready():
            output.seek(0)
            said = output.read().decode(errors="replace")[-2000:]
            print("SKIPPED: Orca could not start (%s): %s" %
                  ("exit code %d" % orca.returncode if orca.returncode is not None
                   else "not ready within 45 s", said))
            return SKIPPED

        environment_program = dict(program_environment(), HOME=home, XDG_RUNTIME_DIR=runtime,
                                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        last = [datetime.datetime.now()]
        heard_in_steps = []

        def step(name, action, expect, forbid=None):
            """Does `action`, then waits until Orca has said each of `expect` in turn
            (regular expressions, each matching one whole utterance); `forbid` must match
            no utterance from then until the next step."""
            start = datetime.datetime.now()
            if heard_in_steps and heard_in_steps[-1][2]:
                previous, begun, forbidden = heard_in_steps[-1]
                bad = [t for t in log.since(begun, start) if re.fullmatch(forbidden, t)]
                if bad:
                    raise Failure("%s: Orca said %r" % (previous, bad))
            action()

            def found():
                spoken = log.since(start)
                at = 0
                for pattern in expect:
                    while at < len(spoken) and not re.fullmatch(pattern, spoken[at]):
                        at += 1
                    if at == len(spoken):
                        return False
                    at += 1
                return True
            try:
                wait_for(name, found)
            except Failure:
                raise Failure("%s: expected %r in turn, Orca said %r" %
                              (name, expect, log.since(start)))
            print("%-44s %s" % (name, " | ".join(log.since(start))))
            heard_in_steps.append((name, start, forbid))

        def keys(*names):
            return lambda: xdotool("key", *names)

        def typed(text):
            return lambda: xdotool("type", text)

        answer = r"Svar: .*"
        program = Program(path, environment_program)
        step("window shown, focus in n", lambda: None, [r"Beräkna \"n över k\".*", r"n text\.?"])
        step("Tab to k", keys("Tab"), [r"k text\.?"])
        step("Tab to the button", keys("Tab"), [r"Beräkna push button\.?"])
        step("Enter: 35 över 7", keys("Return"), [r"Svar: 6724520\.?"])
        step("right-click on the answer",
             lambda: (program.click(LABEL5, button=3), wait_for("the menu", popup_open)), [],
             forbid=answer)
        step("Down to its item", keys("Down"), [r"Kopiera.*"], forbid=answer)
        step("Esc closes the menu", keys("Escape"), [r"Beräkna push button\.?"],
             forbid=answer)
        step("Tab to n", keys("Tab"), [r"n text\.?"])
        step("13, Tab to k", lambda: (typed("13")(), xdotool("key", "Tab")), [r"k text\.?"])
        step("3, Tab to the button", lambda: (typed("3")(), xdotool("key", "Tab")),
             [r"Beräkna push button\.?"])
        step("Space: 13 över 3", keys("space"), [r"Svar: 286\.?"])
        step("Tab to n", keys("Tab"), [r"n text\.?"])
        step("10, Tab to k", lambda: (typed("10")(), xdotool("key", "Tab")), [r"k text\.?"])
        # Typed keys may pass through an input method, which a click can overtake: the
        # click comes once the button has the focus, after the typed "2" has arrived.
        step("2, Tab to the button", lambda: (typed("2")(), xdotool("key", "Tab")),
             [r"Beräkna push button\.?"])
        step("click on the button", lambda: program.click(BUTTON1), [r"Svar: 45\.?"])
        step("Shift+Tab to k", keys("shift+Tab"), [r"k text\.?"])
        step("20, Tab, Enter: the order box",
             lambda: (typed("20")(), xdotool("key", "Tab"), xdotool("key", "Return")),
             [r".*k får inte var större än n.*"], forbid=answer)
        step("Enter closes the box", keys("Return"), [r".*Beräkna push button\.?"],
             forbid=answer)
        step("Shift+Tab twice to n", keys("shift+Tab", "shift+Tab"), [r"n text\.?"])
        step("171, Tab, Tab, Enter: the error box",
             lambda: (typed("171")(), xdotool("key", "Tab", "Tab"), xdotool("key", "Return")),
             [r".*Floating point overflow\..*"], forbid=answer)
        step("Enter closes the box", keys("Return"), [r".*Beräkna push button\.?"],
             forbid=answer)
        step("end", lambda: None, [])
    finally:
        if program is not None:
            program.end()
        if orca.poll() is None:
            orca.send_signal(signal.SIGTERM)
            try:
                orca.wait(timeout=10)
            except subprocess.TimeoutExpired:
                orca.kill()
                orca.wait()
        log.close()
        bus.terminate()
        bus.wait()
        shutil.rmtree(home, ignore_errors=True)
    return 0


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("copy", "screenreader"):
        print(__doc__, file=sys.stderr)
        return 2
    mode, program = sys.argv[1], os.path.abspath(sys.argv[2])
    log_path = sys.argv[4] if len(sys.argv) > 4 and sys.argv[3] == "--log" else None
    if os.environ.get("VESSMAR_PRIVATE_SESSION") != "1":
        # A private X server and, for the screen reader, a private session bus.
        inner = [sys.executable, os.path.abspath(__file__), *sys.argv[1:]]
        if mode == "screenreader":
            inner = ["dbus-run-session", "--"] + inner
        environment = dict(os.environ, VESSMAR_PRIVATE_SESSION="1")
        return subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", *inner],
                              env=environment).returncode
    try:
        return copy_test(program) if mode == "copy" else screenreader_test(program, log_path)
    except (Failure, subprocess.SubprocessError) as error:
        print("FAILED: %s" % error, file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
