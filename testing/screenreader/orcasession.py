"""The screen reader Orca on a private desktop, driven with real X input: the harness of
the desktop program's and the page's screen reader tests (qt/tests/xprobe/realinput.py,
web/tests/orca.py). Each test adds only how to start its window and what its toolkit makes
Orca say; the walk through the window is the same for both.

  private_session(argv, with_bus)  re-runs the test on a private X server (Xvfb) and, with
                                   with_bus, on a private session bus; None once inside
  run_test(test, *arguments)       runs the test, giving its exit code: 1 on a Failure,
                                   SKIPPED (77) when Orca cannot start at all
  with Session(log_path)           a home of its own, an accessibility bus and Orca, whose
                                   debug log is read as it is written (SpeechLog)
  Layout(path)                     the layout table (layout.json or page.json)
  Window(id, layout, fit)          the window on the screen: points of its components
  walk(session, window, speech,    the keyboard and the mouse through the window, each step
       opened)                     matched to what Orca says after it (Steps); `speech`
                                   says what the toolkit makes Orca say (Speech)

Every wait lasts up to WAIT seconds and ends as soon as what it waits for is there, so that
a busy machine makes a test slower, not wrong.
"""
import datetime
import json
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
SCREEN = (1280, 1024)


class Failure(Exception):
    pass


class Skipped(Exception):
    """Orca cannot start here at all: the test is skipped, saying why."""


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
    return subprocess.run(
        ["xdotool", *args], check=True, capture_output=True, text=True, timeout=WAIT
    ).stdout


def visible_windows(*search):
    """The ids of the mapped windows that `xdotool search --onlyvisible *search` finds."""
    return subprocess.run(
        ["xdotool", "search", "--onlyvisible", *search], capture_output=True, text=True
    ).stdout.split()


def private_session(argv, with_bus=True):
    """Outside the private session: runs `argv` (the test's own command line) again on a
    private X server (and with `with_bus`, a private session bus) and returns its exit code.
    Inside it: returns None."""
    if os.environ.get("VESSMAR_PRIVATE_SESSION") == "1":
        return None
    inner = [sys.executable, os.path.abspath(argv[0]), *argv[1:]]
    if with_bus:
        inner = ["dbus-run-session", "--"] + inner
    environment = dict(os.environ, VESSMAR_PRIVATE_SESSION="1")
    return subprocess.run(
        ["xvfb-run", "-a", "-s", "-screen 0 %dx%dx24" % SCREEN, *inner], env=environment
    ).returncode


def run_test(test, *arguments):
    """Runs `test(*arguments)` and gives the exit code: its own, SKIPPED when it was
    skipped, or 1 on a failure."""
    try:
        return test(*arguments)
    except Skipped as reason:
        print("SKIPPED: %s" % reason)
        return SKIPPED
    except (Failure, subprocess.SubprocessError) as error:
        print("FAILED: %s" % error, file=sys.stderr)
        return 1


class SpeechLog:
    """Orca's debug log as it is written: what it says and what it puts on a braille
    display, each line with its time. Orca writes its log to a pseudo-terminal, line by
    line; a file would be written in blocks."""

    # "<time> - SPEECH OUTPUT: '<text>'", then the voice: " voice=<name>" and "{...}".
    SPEECH = re.compile(
        r"^(\d\d):(\d\d):(\d\d)\.(\d{6}) - SPEECH OUTPUT: '(.*?)'" r"(?: voice=\w+)? ?(?:\{.*\})?$",
        re.DOTALL,
    )
    # An utterance with a line break goes on over the log's next lines, up to its quote.
    SPEECH_BEGINS = re.compile(r"^\d\d:\d\d:\d\d\.\d{6} - SPEECH OUTPUT: '")
    # "<time> - BRAILLE LINE:  '<text>'": the whole line of the display, even with none.
    BRAILLE = re.compile(r"^(\d\d):(\d\d):(\d\d)\.(\d{6}) - BRAILLE LINE:\s+'(.*)'$")

    def __init__(self, copy_path):
        self.master, self.slave = pty.openpty()
        tty.setraw(self.slave)  # no line-ending translation
        self.path = os.ttyname(self.slave)
        self.copy = open(copy_path, "w", encoding="utf-8") if copy_path else None
        self.lines = {"speech": [], "braille": []}  # (time, text) each
        self.lock = threading.Lock()
        self.running = True
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        pending = b""
        self.utterance = None  # the lines of an utterance that goes on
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
                self._take(raw.decode("utf-8", "replace"))

    def _take(self, line):
        if self.copy:
            self.copy.write(line + "\n")
        if self.utterance is not None:
            line = self.utterance + "\n" + line
            self.utterance = None
        if self.SPEECH_BEGINS.match(line) and not self.SPEECH.match(line) and line.count("\n") < 10:
            self.utterance = line
            return
        for kind, pattern in (("speech", self.SPEECH), ("braille", self.BRAILLE)):
            match = pattern.match(line)
            if match:
                h, m, s, us = (int(g) for g in match.groups()[:4])
                at = datetime.datetime.combine(datetime.date.today(), datetime.time(h, m, s, us))
                with self.lock:
                    self.lines[kind].append((at, match.group(5)))

    def since(self, start, kind="speech"):
        with self.lock:
            return [text for at, text in self.lines[kind] if at >= start]

    def last_at(self):
        with self.lock:
            spoken = self.lines["speech"]
            return spoken[-1][0] if spoken else None

    def close(self):
        time.sleep(0.3)
        self.running = False
        self.reader.join()
        if self.copy:
            self.copy.close()


def other_orca():
    return (
        subprocess.run(
            ["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True
        ).returncode
        == 0
    )


def check_tools():
    """Raises Skipped when Orca is not installed, Failure when a tool to drive it is
    missing."""
    missing = [tool for tool in ("orca", "xdotool", "dbus-send") if shutil.which(tool) is None]
    if "orca" in missing:
        raise Skipped("Orca is not installed (apt-get install orca), so it cannot start")
    if missing:
        raise Failure("missing: " + " ".join(missing))


class Session:
    """A home of its own (removed at the end), an accessibility bus and Orca, with Orca's
    debug log read as it is written (copied to `log_path` too, when given), from the start
    of a `with` block to its end; Skipped when Orca cannot start. `environment` is for the
    programs Orca is to read."""

    def __init__(self, log_path):
        self.home = tempfile.mkdtemp(prefix="vessmar-orca-")
        runtime = os.path.join(self.home, "run")
        os.mkdir(runtime, 0o700)
        self.environment = dict(
            os.environ,
            HOME=self.home,
            XDG_RUNTIME_DIR=runtime,
            XDG_CONFIG_HOME=os.path.join(self.home, "config"),
            XDG_DATA_HOME=os.path.join(self.home, "data"),
            XDG_CACHE_HOME=os.path.join(self.home, "cache"),
            GTK_USE_PORTAL="0",
            LC_ALL="C.UTF-8",
        )
        self.bus = self.orca = self.log = None
        self.log_path = log_path

    def __enter__(self):
        try:
            check_tools()
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *error):
        self.stop()

    def start(self):
        """Starts the bus and Orca; raises Skipped when Orca cannot start."""
        launcher = next(
            (
                p
                for p in (
                    "/usr/libexec/at-spi-bus-launcher",
                    "/usr/lib/at-spi2-core/at-spi-bus-launcher",
                )
                if os.path.exists(p)
            ),
            None,
        )
        if launcher is None:
            raise Failure("at-spi-bus-launcher not found (package at-spi2-core)")
        # The accessibility bus of this session; its registry starts with it.
        self.bus = subprocess.Popen([launcher, "--launch-immediately"], env=self.environment)
        wait_for(
            "the accessibility bus",
            lambda: subprocess.run(
                [
                    "dbus-send",
                    "--session",
                    "--print-reply",
                    "--dest=org.a11y.Bus",
                    "/org/a11y/bus",
                    "org.a11y.Bus.GetAddress",
                ],
                capture_output=True,
                env=self.environment,
            ).returncode
            == 0,
        )
        # Orca runs once per user: it will not start beside another (and --replace would
        # end the other, which may be another test's), so wait for that one to end.
        try:
            wait_for("another Orca of this user to end", lambda: not other_orca(), 120)
        except Failure:
            raise Skipped("Orca cannot start: another Orca of this user runs for over 120 s")
        self.log = SpeechLog(self.log_path)
        output = tempfile.TemporaryFile(dir=self.home)
        started = datetime.datetime.now()
        self.orca = subprocess.Popen(
            ["orca", "--debug-file", self.log.path],
            env=self.environment,
            stdout=output,
            stderr=subprocess.STDOUT,
        )

        def ready():
            return any("Screen reader on" in text for text in self.log.since(started))

        try:
            wait_for("Orca", lambda: self.orca.poll() is not None or ready(), 45)
        except Failure:
            pass
        if self.orca.poll() is not None or not ready():
            output.seek(0)
            said = output.read().decode(errors="replace")[-2000:]
            raise Skipped(
                "Orca could not start (%s): %s"
                % (
                    "exit code %d" % self.orca.returncode
                    if self.orca.returncode is not None
                    else "not ready within 45 s",
                    said,
                )
            )

    def stop(self):
        if self.orca is not None and self.orca.poll() is None:
            self.orca.send_signal(signal.SIGTERM)
            try:
                self.orca.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.orca.kill()
                self.orca.wait()
        if self.log is not None:
            self.log.close()
        if self.bus is not None:
            self.bus.terminate()
            self.bus.wait()
        shutil.rmtree(self.home, ignore_errors=True)


class Layout:
    """The layout table as form/tools writes it (layout.json) and the page's build (page.json,
    which holds more): the window row, one row per component and the program's texts."""

    def __init__(self, path):
        with open(path, encoding="utf-8") as layout_file:
            table = json.load(layout_file)
        self.window = table["window"]
        self.rows = {row["name"]: row for row in table["components"]}
        # The program's texts outside the table (form/texts.h) that the tests check.
        self.texts = table["texts"]

    def text(self, name):
        return self.rows[name]["text"]

    def field_name(self, name):
        """What names a field: its label's caption up to " =" ("n" for "n = ")."""
        return self.text(self.rows[name]["label"]).split(" =")[0]

    def tab_stops(self):
        stops = [row for row in self.rows.values() if row["tabOrder"] >= 0]
        return [row["name"] for row in sorted(stops, key=lambda row: row["tabOrder"])]


class Window:
    """A window showing the layout. `fit` says where the client area lies in it:
    "scaled", the whole window at the window's own scale (a desktop window); "centred",
    at 1:1 in the middle of its width (the page in a full-screen browser)."""

    def __init__(self, window, layout, fit):
        self.window = window
        self.layout = layout
        geometry = dict(
            line.split("=", 1) for line in xdotool("getwindowgeometry", "--shell", window).split()
        )
        width = int(geometry["WIDTH"])
        design = layout.window["clientSize"]["width"]
        self.scale = width / design if fit == "scaled" else 1
        self.left = (width - design) / 2 if fit == "centred" else 0

    def point(self, name):
        """The centre of a component, in the window."""
        rect = self.layout.rows[name]["rect"]
        return (
            round(self.left + (rect["left"] + rect["width"] / 2) * self.scale),
            round((rect["top"] + rect["height"] / 2) * self.scale),
        )

    def click(self, name, button=1):
        x, y = self.point(name)
        xdotool("mousemove", "--window", self.window, str(x), str(y), "click", str(button))


def keys(*names):
    return lambda window: xdotool("key", *names)


def typed(text, *then):
    """Types `text`, then presses the keys `then`."""

    def action(window):
        xdotool("type", text)
        if then:
            xdotool("key", *then)

    return action


def click(name, button=1):
    return lambda window: window.click(name, button)


def shown(pattern):
    """An expectation of a whole braille line, where speech alone leaves something out."""
    return ("braille", pattern)


class Steps:
    """Actions on a window, each followed by what Orca must say."""

    QUIET = 0.6  # seconds without speech after which an utterance counts as said once

    def __init__(self, session, window):
        self.log = session.log
        self.window = window

    def __call__(self, name, action, expect, once=(), forbid=None, since=None, timeout=WAIT):
        """Does `action`, then waits until Orca has said each of `expect` in turn (regular
        expressions, each matching one whole utterance; shown(...) ones a braille line, in
        turn with the other braille lines). Then, with `once` or `forbid`, waits until Orca
        has been quiet for a moment: each of `once` must have matched exactly one utterance
        since the action (or `since`, a time before it), and `forbid` none."""
        start = since or datetime.datetime.now()
        if action is not None:
            action(self.window)

        def found():
            for kind in ("speech", "braille"):
                lines = self.log.since(start, kind)
                at = 0
                for pattern in (
                    p[1] if isinstance(p, tuple) else p
                    for p in expect
                    if isinstance(p, tuple) == (kind == "braille")
                ):
                    while at < len(lines) and not re.fullmatch(pattern, lines[at]):
                        at += 1
                    if at == len(lines):
                        return False
                    at += 1
            return True

        try:
            wait_for(name, found, timeout)
        except Failure:
            raise Failure(
                "%s: expected %r in turn, Orca said %r and showed %r"
                % (name, expect, self.log.since(start), self.log.since(start, "braille"))
            )
        if once or forbid:
            self._wait_quiet()
            spoken = self.log.since(start)
            for pattern in once:
                times = sum(1 for text in spoken if re.fullmatch(pattern, text))
                if times != 1:
                    raise Failure("%s: Orca said %r %d times: %r" % (name, pattern, times, spoken))
            bad = [text for text in spoken if forbid and re.fullmatch(forbid, text)]
            if bad:
                raise Failure("%s: Orca said %r" % (name, bad))
        took = (datetime.datetime.now() - start).total_seconds()
        print("  %-36s %4.1f s  %s" % (name, took, " | ".join(self.log.since(start))), flush=True)

    def _wait_quiet(self):
        def quiet():
            last = self.log.last_at()
            return last is None or (datetime.datetime.now() - last).total_seconds() > self.QUIET

        wait_for("Orca to be quiet", quiet)


class Speech:
    """What one toolkit makes Orca say where toolkits differ; each test has its own.
    Patterns are regular expressions matching one whole utterance."""

    def window(self, caption):
        """Said as the window is read, before its focus."""
        raise NotImplementedError

    def field(self, name, value):
        """Said (or shown) as a field takes the focus: its name and its value."""
        raise NotImplementedError

    def button(self, caption):
        """Said as the button takes the focus: its caption and role, in Qt and in browsers
        alike."""
        return re.escape(caption) + r" push button\.?"

    def open_menu(self, step, answer_label, answer):
        """Opens the answer's menu by a right-click on `answer_label` (and what else the
        toolkit needs to reach its item), checking that Orca says its item and no
        `answer`."""
        raise NotImplementedError

    def back_from_box(self, button):
        """Said as a message box closes and the focus returns to the button."""
        raise NotImplementedError


# The texts the walk checks beside the layout's: the answers and the boxes.
LOTTO = "6724520"  # 35 över 7
ERROR_BOX = r".*Floating point overflow\..*"


def walk(session, window, speech, opened):
    """The window by keyboard and mouse, from the time it was `opened` with the focus in
    the first field, which Orca says once it has read the window: the fields and
    the button by Tab, each press by Enter, Space and a click (the same answer again said
    once each time), the answer's menu, a typed letter's hint, both boxes and a new answer
    after them."""
    layout = window.layout
    step = Steps(session, window)
    field_n, field_k, button_name = layout.tab_stops()
    # The order box: its text among what is said.
    order_box = ".*" + re.escape(layout.texts["orderMessage"]) + ".*"
    # The answer: the caption "Svar: " before it, the label that shows it.
    answer_caption = layout.text("Label4").strip()
    answer_label = "Label5"
    # An answer read out: the caption with something after it (a browser reading the page
    # as it loads may say the caption alone).
    answer = re.escape(answer_caption) + r" .+"

    # The refusal hint: its title, then its line.
    hint = (
        re.escape(layout.texts["refusalHintTitle"])
        + r"\s+"
        + re.escape(layout.texts["refusalHintBody"].rstrip("."))
        + r"\.?"
    )

    def said_answer(value):
        return re.escape(answer_caption) + " " + value + r"\.?"

    def field(name, value):
        return speech.field(layout.field_name(name), value)

    button = speech.button(layout.text(button_name))
    step(
        "the window read, the focus in n",
        None,
        speech.window(layout.window["caption"]) + field(field_n, layout.text(field_n)),
        forbid=answer,
        since=opened,
        timeout=45,
    )
    step("Tab to k", keys("Tab"), field(field_k, layout.text(field_k)))
    step("Tab to the button", keys("Tab"), [button])
    lotto = said_answer(LOTTO)
    step("Enter: 35 över 7", keys("Return"), [lotto], once=[lotto])
    step("Enter again: the same answer", keys("Return"), [lotto], once=[lotto])
    step("Space: the same answer", keys("space"), [lotto], once=[lotto])
    step("click: the same answer", click(button_name), [lotto], once=[lotto])
    speech.open_menu(step, answer_label, answer)
    step("Esc closes the menu", keys("Escape"), [button], forbid=answer)
    step("Shift+Tab to k", keys("shift+Tab"), field(field_k, layout.text(field_k)))
    step("a letter in k: the hint", typed("a"), [hint], once=[hint], forbid=answer)
    step("40, Tab to the button", typed("40", "Tab"), [button])
    step("Enter: the order box", keys("Return"), [order_box], once=[order_box], forbid=answer)
    step(
        "Enter closes it, back on the button",
        keys("Return"),
        speech.back_from_box(button),
        forbid=answer,
    )
    step(
        "Shift+Tab twice to n", keys("shift+Tab", "shift+Tab"), field(field_n, layout.text(field_n))
    )
    step("171, Tab twice to the button", typed("171", "Tab", "Tab"), [button])
    step("Space: the error box", keys("space"), [ERROR_BOX], once=[ERROR_BOX], forbid=answer)
    step(
        "Space closes it, back on the button",
        keys("space"),
        speech.back_from_box(button),
        forbid=answer,
    )
    # A new answer after the boxes, from values typed over the selected ones.
    step("Shift+Tab twice to n", keys("shift+Tab", "shift+Tab"), field(field_n, "171"))
    step("13, Tab to k", typed("13", "Tab"), field(field_k, "40"))
    step("3, Tab to the button", typed("3", "Tab"), [button])
    new = said_answer("286")
    step("Enter: 13 över 3", keys("Return"), [new], once=[new])
