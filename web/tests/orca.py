#!/usr/bin/env python3
"""What the screen reader Orca says on the page, in Chromium and in Firefox ESR.

  orca.py <site folder> <layout.json> [--log FILE] [--browsers "chromium firefox"]

(by default the browsers of VESSMAR_BROWSERS, as the page's other tests).

Runs Orca on an accessibility bus of its own on a private X server (Xvfb), serves the
site on 127.0.0.1 with web/hosting/serve.py, opens it in each browser in turn (not
headless, accessibility on, a fresh profile each) and goes through the window with real X
input (xdotool): the fields and the button by Tab, each press by Enter, Space and a click
(the same answer again too), both boxes, the answer menu by a right-click and a typed
letter's refusal hint. Each step waits until Orca has said what it expects; Orca's debug
log (every utterance is a line "SPEECH OUTPUT: '...'") is read as it is written, through a
pseudo-terminal, and each utterance is matched to the step by its time. FILE keeps a copy.
Exits with 77 (skipped) only when Orca cannot start at all.

Each step waits for what it expects for up to 20 seconds and goes on as soon as it is there,
so that a busy machine makes it slower, not wrong.
"""
import argparse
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
HERE = os.path.dirname(os.path.abspath(__file__))
SERVE = os.path.join(HERE, "..", "hosting", "serve.py")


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

    def last_at(self):
        with self.lock:
            return self.utterances[-1][0] if self.utterances else None

    def close(self):
        time.sleep(0.3)
        self.running = False
        self.reader.join()
        if self.copy:
            self.copy.close()


def other_orca():
    return subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                          capture_output=True).returncode == 0


class Site:
    """The site served by web/hosting/serve.py on a free port of 127.0.0.1."""

    def __init__(self, folder):
        self.process = subprocess.Popen([sys.executable, SERVE, folder, "0"],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        text=True)
        line = self.process.stdout.readline()
        match = re.search(r"(http://127\.0\.0\.1:\d+/)", line)
        if not match:
            self.process.kill()
            raise Failure("serve.py did not start: %r" % line)
        self.url = match.group(1)

    def stop(self):
        self.process.terminate()
        self.process.wait()


class Browser:
    """One browser, not headless, with accessibility on and a fresh profile, showing the
    page full screen (kiosk mode: no toolbar, the page's CSS pixels are the screen's)."""

    def __init__(self, kind, url, home, environment):
        self.kind = kind
        self.profile = tempfile.mkdtemp(prefix="profile-%s-" % kind, dir=home)
        if kind == "chromium":
            command = ["chromium", "--no-sandbox", "--user-data-dir=" + self.profile,
                       "--force-renderer-accessibility", "--no-first-run",
                       "--no-default-browser-check", "--disable-background-networking",
                       "--disable-component-update", "--disable-sync", "--disable-quic",
                       "--password-store=basic", "--lang=sv-SE", "--kiosk", url]
            self.window_class = "chromium"
        else:
            with open(os.path.join(self.profile, "user.js"), "w", encoding="utf-8") as prefs:
                for name, value in FIREFOX_PREFERENCES.items():
                    prefs.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
            command = ["firefox-esr", "--no-remote", "--profile", self.profile, "--kiosk", url]
            self.window_class = "firefox"
        self.process = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)

    def end(self):
        if self.process.poll() is None:
            try:
                os.killpg(self.process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                self.process.wait(timeout=WAIT)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


# A fresh Firefox profile that asks nothing at the start, reaches no other site and keeps
# its accessibility on (-1: never switched off).
FIREFOX_PREFERENCES = {
    "accessibility.force_disabled": -1,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "browser.tabs.warnOnClose": False,
    "browser.sessionstore.resume_from_crash": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.auto": False,
    "app.normandy.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "extensions.update.enabled": False,
    "intl.accept_languages": "sv-SE",
    # Nothing else to load beside the page: no new-tab page, pocket or screenshots.
    "browser.newtab.preload": False,
    "browser.newtabpage.enabled": False,
    "browser.startup.homepage": "about:blank",
    "extensions.pocket.enabled": False,
    "extensions.screenshots.disabled": True,
    "browser.discovery.enabled": False,
    "browser.search.region": "SE",
    "browser.region.update.enabled": False,
}


class Page:
    """The page in a browser's window: points of its components from the layout table."""

    def __init__(self, browser, layout):
        self.browser = browser
        self.layout = layout
        ids = wait_for("the %s window" % browser.kind, lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--class", browser.window_class],
            capture_output=True, text=True).stdout.split(), 45)
        self.window = ids[-1]
        geometry = dict(line.split("=", 1) for line in
                        xdotool("getwindowgeometry", "--shell", self.window).split())
        self.width = int(geometry["WIDTH"])

    def point(self, name):
        """The centre of a component, in the window (the window's client area is centred)."""
        rows = {row["name"]: row for row in self.layout["components"]}
        rect = rows[name]["rect"]
        left = (self.width - self.layout["window"]["clientSize"]["width"]) / 2
        return round(left + rect["left"] + rect["width"] / 2), round(rect["top"] + rect["height"] / 2)

    def click(self, name, button=1):
        x, y = self.point(name)
        xdotool("mousemove", "--window", self.window, str(x), str(y), "click", str(button))


class Session:
    """Orca on an accessibility bus of its own, with its debug log read as it is written."""

    def __init__(self, home, log_path):
        runtime = os.path.join(home, "run")
        os.mkdir(runtime, 0o700)
        self.environment = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime,
                                XDG_CONFIG_HOME=os.path.join(home, "config"),
                                XDG_DATA_HOME=os.path.join(home, "data"),
                                XDG_CACHE_HOME=os.path.join(home, "cache"),
                                GTK_USE_PORTAL="0", LC_ALL="C.UTF-8")
        self.home = home
        self.bus = self.orca = self.log = None
        self.log_path = log_path

    def start(self):
        """Starts the bus and Orca; returns None, or why Orca cannot start."""
        launcher = next((p for p in ("/usr/libexec/at-spi-bus-launcher",
                                     "/usr/lib/at-spi2-core/at-spi-bus-launcher")
                         if os.path.exists(p)), None)
        if launcher is None:
            raise Failure("at-spi-bus-launcher not found (package at-spi2-core)")
        self.bus = subprocess.Popen([launcher, "--launch-immediately"], env=self.environment)
        wait_for("the accessibility bus", lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], capture_output=True,
            env=self.environment).returncode == 0)
        # Orca runs once per user: it will not start beside another (and --replace would
        # end the other, which may be another test's), so wait for that one to end.
        try:
            wait_for("another Orca of this user to end", lambda: not other_orca(), 120)
        except Failure:
            return "another Orca of this user runs for over 120 s"
        self.log = SpeechLog(self.log_path)
        self.output = tempfile.TemporaryFile(dir=self.home)
        started = datetime.datetime.now()
        self.orca = subprocess.Popen(["orca", "--debug-file", self.log.path],
                                     env=self.environment, stdout=self.output,
                                     stderr=subprocess.STDOUT)

        def ready():
            return any("Screen reader on" in text for text in self.log.since(started))
        try:
            wait_for("Orca", lambda: self.orca.poll() is not None or ready(), 45)
        except Failure:
            pass
        if self.orca.poll() is not None or not ready():
            self.output.seek(0)
            said = self.output.read().decode(errors="replace")[-2000:]
            return "%s: %s" % ("exit code %d" % self.orca.returncode
                               if self.orca.returncode is not None
                               else "not ready within 45 s", said)
        return None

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


def keys(*names):
    return lambda page: xdotool("key", *names)


def typed(text, *then):
    """Types `text`, then presses the keys `then`."""
    def action(page):
        xdotool("type", text)
        if then:
            xdotool("key", *then)
    return action


def click(name, button=1):
    return lambda page: page.click(name, button)


class Steps:
    """Actions on the page, each followed by what Orca must say."""

    QUIET = 0.6  # seconds without speech after which an utterance counts as said once

    def __init__(self, session, page):
        self.log = session.log
        self.page = page

    def __call__(self, name, action, expect, once=(), forbid=None):
        """Does `action`, then waits until Orca has said each of `expect` in turn (regular
        expressions, each matching one whole utterance). Then, with `once` or `forbid`,
        waits until Orca has been quiet for a moment: each of `once` must have matched
        exactly one utterance since the action, and `forbid` none."""
        start = datetime.datetime.now()
        if action is not None:
            action(self.page)

        def found():
            spoken = self.log.since(start)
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
                          (name, expect, self.log.since(start)))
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


# The n field with its label and value, as Orca says it when it takes the focus.
FIELD_N = r"n entry 35( selected)?\.?"


def go_through(session, page):
    """The window by keyboard and mouse, as the desktop programs' Orca test goes through
    theirs: the fields and the button, the answers, the menu, the hint and the boxes."""
    step = Steps(session, page)
    answer = r"Svar: .*"
    field_k = r"k entry 7( selected)?\.?"
    button = r"Beräkna push button\.?"
    step("the page, the focus in n", None, [], forbid=answer)
    step("Tab to k", keys("Tab"), [field_k])
    step("Tab to the button", keys("Tab"), [button])
    # Each press is said once, the same answer again too.
    lotto = r"Svar: 6724520\.?"
    step("Enter: 35 över 7", keys("Return"), [lotto], once=[lotto])
    step("Enter again: the same answer", keys("Return"), [lotto], once=[lotto])
    step("Space: the same answer", keys("space"), [lotto], once=[lotto])
    step("click: the same answer", click("Button1"), [lotto], once=[lotto])
    # Mostly after "menu", which Firefox at times leaves out as the menu takes its role.
    step("right-click on the answer: its menu", click("Label5", 3), [r"Kopiera\.?"],
         once=[r".*Kopiera.*"], forbid=answer)
    step("Esc closes the menu", keys("Escape"), [button], forbid=answer)
    step("Shift+Tab to k", keys("shift+Tab"), [field_k])
    hint = r"Unacceptable Character\s+You can only type a number here\.?"
    step("a letter in k: the hint", typed("a"), [hint], once=[hint], forbid=answer)
    step("40, Tab to the button", typed("40", "Tab"), [button])
    order = r".*k får inte var större än n.*"
    step("Enter: the order box", keys("Return"), [order], once=[order], forbid=answer)
    # Chromium drops the box's OK button from its accessibility tree as the box closes, and
    # Orca 43, finding the focus's old object gone, takes the focus on the button without
    # a word, whatever the page does; Firefox's return is said.
    back = [r".*" + button] if page.browser.kind == "firefox" else []
    step("Enter closes it, back on the button", keys("Return"), back, forbid=answer)
    step("Shift+Tab twice to n", keys("shift+Tab", "shift+Tab"), [FIELD_N])
    step("171, Tab twice to the button", typed("171", "Tab", "Tab"), [button])
    overflow = r".*Floating point overflow\..*"
    step("Space: the error box", keys("space"), [overflow], once=[overflow], forbid=answer)
    step("Space closes it, back on the button", keys("space"), back, forbid=answer)


def run(arguments):
    for tool in ("orca", "xdotool", "dbus-send"):
        if shutil.which(tool) is None:
            if tool == "orca":
                print("SKIPPED: Orca is not installed (apt-get install orca), so it cannot start")
                return SKIPPED
            raise Failure("missing: " + tool)
    kinds = [kind for kind in arguments.browsers.split() if kind in ("chromium", "firefox")]
    if not kinds:
        print("No browser with Orca support among %r: nothing to do" % arguments.browsers)
        return 0
    with open(arguments.layout, encoding="utf-8") as layout_file:
        layout = json.load(layout_file)
    home = tempfile.mkdtemp(prefix="vessmar-orca-web-")
    session = Session(home, arguments.log)
    site = None
    try:
        reason = session.start()
        if reason is not None:
            print("SKIPPED: Orca could not start (%s)" % reason)
            return SKIPPED
        site = Site(arguments.site)
        for kind in kinds:
            print(kind, flush=True)
            started = time.monotonic()
            start = datetime.datetime.now()
            browser = Browser(kind, site.url, home, session.environment)
            try:
                page = Page(browser, layout)
                # The page is there when Orca has said the field that has the focus.
                wait_for("Orca to say the n field", lambda: any(
                    re.fullmatch(FIELD_N, text) for text in session.log.since(start)), 45)
                print("  the page read after %.1f s" % (time.monotonic() - started), flush=True)
                go_through(session, page)
            finally:
                browser.end()
            print("  %s: %.1f s" % (kind, time.monotonic() - started), flush=True)
    finally:
        if site is not None:
            site.stop()
        session.stop()
        shutil.rmtree(home, ignore_errors=True)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("site")
    parser.add_argument("layout")
    parser.add_argument("--log")
    # The browsers of VESSMAR_BROWSERS (as the page's other tests), those with Orca support.
    parser.add_argument("--browsers", default=os.environ.get("VESSMAR_BROWSERS",
                                                             "chromium firefox"))
    arguments = parser.parse_args()
    if os.environ.get("VESSMAR_PRIVATE_SESSION") != "1":
        # A private X server and a private session bus.
        inner = ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                 *sys.argv[1:]]
        environment = dict(os.environ, VESSMAR_PRIVATE_SESSION="1")
        return subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 %dx%dx24" % SCREEN, *inner],
                              env=environment).returncode
    try:
        return run(arguments)
    except (Failure, subprocess.SubprocessError) as error:
        print("FAILED: %s" % error, file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
