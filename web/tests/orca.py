#!/usr/bin/env python3
"""What the screen reader Orca says on the page, in Chromium and in Firefox ESR.

  orca.py <site folder> <page.json> [--log FILE] [--browsers "chromium firefox"]

(by default the browsers of VESSMAR_BROWSERS, as the page's other tests).

Serves the site on 127.0.0.1 with web/hosting/serve.py and opens it in each browser in
turn (not headless, accessibility on, a fresh profile each, full screen); the screen
reader's harness (testing/screenreader/orcasession.py) runs Orca on a private desktop and
goes through the page with real X input, each step matched to what Orca says. Here is only
what is the browsers' own: starting them and how Orca speaks their page. FILE keeps a copy
of Orca's debug log. Exits with 77 (skipped) only when Orca cannot start at all.
"""
import argparse
import datetime
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "testing", "screenreader"))
# orcasession is found only through the path above.
from orcasession import (  # noqa: E402
    WAIT,
    Failure,
    Layout,
    Session,
    Speech,
    Steps,
    Window,
    keys,
    private_session,
    run_test,
    visible_windows,
    wait_for,
    walk,
    xdotool,
)

SERVE = os.path.join(HERE, "..", "hosting", "serve.py")


class Site:
    """The site served by web/hosting/serve.py on a free port of 127.0.0.1."""

    def __init__(self, folder):
        self.process = subprocess.Popen(
            [sys.executable, SERVE, folder, "0"],
            stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL,
            text=True,
        )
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
            command = [
                "chromium",
                "--no-sandbox",
                "--user-data-dir=" + self.profile,
                "--force-renderer-accessibility",
                "--no-first-run",
                "--no-default-browser-check",
                "--disable-background-networking",
                "--disable-component-update",
                "--disable-sync",
                "--disable-quic",
                "--password-store=basic",
                "--lang=sv-SE",
                "--kiosk",
                url,
            ]
            self.window_class = "chromium"
        else:
            with open(os.path.join(self.profile, "user.js"), "w", encoding="utf-8") as prefs:
                for name, value in FIREFOX_PREFERENCES.items():
                    prefs.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
            command = ["firefox-esr", "--no-remote", "--profile", self.profile, "--kiosk", url]
            self.window_class = "firefox"
        self.process = subprocess.Popen(
            command,
            env=environment,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            start_new_session=True,
        )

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


class BrowserSpeech(Speech):
    """What Orca says on the page in Chromium and Firefox."""

    def __init__(self, kind):
        self.kind = kind

    def window(self, caption):
        # Firefox's window is named by the page's title, the caption; Chromium's in kiosk
        # mode is "Chromium" alone. Firefox may show its window, and Orca read it, before
        # the page's title has arrived ("Mozilla Firefox frame"): the title itself is
        # checked on the window's name (check_browser).
        if self.kind != "firefox":
            return []
        return ["(%s|Mozilla Firefox).*" % re.escape(caption)]

    def field(self, name, value):
        return [r"%s entry %s( selected)?\.?" % (re.escape(name), re.escape(value))]

    def open_menu(self, step, answer_label, answer):
        # Mostly after "menu", which Firefox at times leaves out as the menu takes its role.
        step(
            "right-click on the answer: its menu",
            lambda window: window.click(answer_label, 3),
            [r"Kopiera\.?"],
            once=[r".*Kopiera.*"],
            forbid=answer,
        )

    def left_field(self):
        """Said after the new field as Tab moves the focus from a field whose text was
        selected to the other. Orca 43 handles the new field's selection by reading again
        the field the last selection was in, and Firefox reports a field without the focus
        as having no selection: Orca says "Text unselected." for the field left behind.
        Chromium keeps reporting that field's selection, and Orca says nothing more."""
        return [UNSELECTED] if self.kind == "firefox" else []

    def back_from_box(self, button):
        # Chromium drops the box's OK button from its accessibility tree as the box closes,
        # and Orca 43, finding the focus's old object gone, takes the focus on the button
        # without a word, whatever the page does; Firefox's return is said.
        return [r".*" + button] if self.kind == "firefox" else []


# Said when a field's selected text is no longer selected.
UNSELECTED = r"Text unselected\.?"


def walk_fields(session, window, speech):
    """After the walk (the focus on the button, 13 and 3 in the fields): Tab into k with
    n's text selected says k (and in Firefox more, see left_field); Esc on the answer's
    menu gives the focus back to the field it was opened from, or from the page beside the
    window to the button, and Orca says where it is."""
    layout = window.layout
    step = Steps(session, window)
    field_n, field_k, button_name = layout.tab_stops()
    answer = re.escape(layout.text("Label4").strip()) + r" .+"

    def field(name, value):
        return speech.field(layout.field_name(name), value)

    step("Shift+Tab twice to n", keys("shift+Tab", "shift+Tab"), field(field_n, "13"))
    left = speech.left_field()
    step("Tab to k", keys("Tab"), field(field_k, "3") + left, forbid=None if left else UNSELECTED)
    speech.open_menu(step, "Label5", answer)
    step("Esc: back in k", keys("Escape"), field(field_k, "3"), forbid=UNSELECTED)
    # A click on the page beside the window leaves no component with the focus; the menu
    # then gives it to the button. Opened so, in Orca's browse mode, the menu's item is at
    # times said twice in Chromium: here only once or more.
    step(
        "a click beside the window",
        lambda window: xdotool("mousemove", "--window", window.window, "2", "2", "click", "1"),
        [],
    )
    step(
        "right-click on the answer: its menu",
        lambda window: window.click("Label5", 3),
        [r"Kopiera\.?"],
        forbid=answer,
    )
    step("Esc: on the button", keys("Escape"), [speech.button(layout.text(button_name))])


def run(arguments):
    kinds = [kind for kind in arguments.browsers.split() if kind in ("chromium", "firefox")]
    if not kinds:
        print("No browser with Orca support among %r: nothing to do" % arguments.browsers)
        return 0
    layout = Layout(arguments.layout)
    with Session(arguments.log) as session:
        site = Site(arguments.site)
        try:
            for kind in kinds:
                check_browser(session, site, kind, layout)
        finally:
            site.stop()
    return 0


def check_browser(session, site, kind, layout):
    print(kind, flush=True)
    started = time.monotonic()
    start = datetime.datetime.now()  # what Orca says from here on is about the page
    browser = Browser(kind, site.url, session.home, session.environment)
    try:
        ids = wait_for(
            "the %s window" % kind, lambda: visible_windows("--class", browser.window_class), 45
        )
        window = Window(ids[-1], layout, "centred")
        if kind == "firefox":
            caption = layout.window["caption"]
            wait_for(
                "the window named %r" % caption,
                lambda: xdotool("getwindowname", ids[-1]).startswith(caption),
                WAIT,
            )
        speech = BrowserSpeech(kind)
        walk(session, window, speech, start)
        walk_fields(session, window, speech)
    finally:
        browser.end()
    print("  %s: %.1f s" % (kind, time.monotonic() - started), flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("site")
    parser.add_argument("layout")
    parser.add_argument("--log")
    # The browsers of VESSMAR_BROWSERS (as the page's other tests), those with Orca support.
    parser.add_argument(
        "--browsers", default=os.environ.get("VESSMAR_BROWSERS", "chromium firefox")
    )
    arguments = parser.parse_args()
    code = private_session(sys.argv)
    return code if code is not None else run_test(run, arguments)


if __name__ == "__main__":
    sys.exit(main())
