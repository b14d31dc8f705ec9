#!/usr/bin/env python3
"""The real program on a private X server (Xvfb), driven with real X input (xdotool).

  realinput.py copy <vessmar> <layout.json>
      Copies the answer with the answer menu ("Kopiera", by a right-click on the answer
      and a click on the item) and with Ctrl+C on the button, and reads the X clipboard
      back with xclip.
  realinput.py screenreader <vessmar> <layout.json> [--log FILE]
      Runs the screen reader Orca on a private accessibility bus and goes through the
      window with the keyboard and the mouse as the page's screen reader test goes through
      the page (testing/screenreader/orcasession.py, the harness both share): the fields by
      name and value, each answer once and again, the answer menu, a typed letter's hint
      and both boxes. FILE keeps a copy of Orca's debug log. Exits with 77 (skipped) only
      when Orca cannot start at all.

The window and its components are found by the layout table (layout.json, written by
form/tools/layoutjson): the caption, the design width the window is scaled from, the
components' rectangles. Each waits for what it expects for up to 20 seconds and goes on as
soon as it is there, so that a busy machine makes it slower, not wrong.
"""
import argparse
import datetime
import os
import re
import signal
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "testing", "screenreader"))
# orcasession is found only through the path above.
from orcasession import (  # noqa: E402
    WAIT,
    Failure,
    Layout,
    Session,
    Speech,
    Window,
    private_session,
    run_test,
    shown,
    visible_windows,
    wait_for,
    walk,
    xdotool,
)


class Program:
    """The program under test, with its window found by its caption and given the keyboard
    focus."""

    def __init__(self, path, layout, environment):
        self.process = subprocess.Popen([path], env=environment)
        caption = "^" + re.escape(layout.window["caption"]) + "$"
        ids = wait_for("the window", lambda: visible_windows("--name", caption))
        self.window = Window(ids[0], layout, "scaled")
        xdotool("windowfocus", "--sync", ids[0])

    def end(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        code = self.process.wait(timeout=WAIT)
        if code != 0:
            raise Failure("the program ended with exit code %d" % code)


def popup_open():
    """Whether a window without a caption (a menu) is mapped over the main one."""
    return len(visible_windows("--classname", "vessmar")) > 1


def clipboard():
    read = subprocess.run(
        ["xclip", "-selection", "clipboard", "-o"], capture_output=True, text=True, timeout=WAIT
    )
    return read.stdout if read.returncode == 0 else None


def set_clipboard(text):
    subprocess.run(
        ["xclip", "-selection", "clipboard", "-i"], input=text, text=True, check=True, timeout=WAIT
    )


def program_environment(base):
    environment = dict(base, LC_ALL="C.UTF-8", QT_QPA_PLATFORM="xcb")
    environment.pop("QT_QPA_PLATFORMTHEME", None)
    return environment


def copy_test(arguments):
    program = Program(arguments.program, Layout(arguments.layout), program_environment(os.environ))
    try:
        # Tab, Tab, Enter: 35 över 7 on the button, which keeps the focus.
        xdotool("key", "Tab", "Tab", "Return")
        set_clipboard("(before)")
        program.window.click("Label5", button=3)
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


class QtSpeech(Speech):
    """What Orca 43 says on Qt 6's widgets."""

    def window(self, caption):
        return [re.escape(caption) + ".*"]

    def field(self, name, value):
        # Orca speaks a Qt field's name and role, then its line; Qt 6.4 reports the line's
        # text attributes as empty runs, and Orca, joining them, cuts the last character
        # off the line it speaks ("3 selected" for 35). The whole value is on its braille
        # line, beside the name.
        return [
            r"%s text\.?" % re.escape(name),
            shown(r".* %s %s \$l" % (re.escape(name), re.escape(value))),
        ]

    def open_menu(self, step, answer_label, answer):
        # Qt's menu says nothing as it opens; its item as the arrow key reaches it.
        step(
            "right-click on the answer: its menu",
            lambda window: (window.click(answer_label, 3), wait_for("the menu", popup_open)),
            [],
            forbid=answer,
        )
        step(
            "Down to its item",
            lambda window: xdotool("key", "Down"),
            [r"Kopiera.*"],
            once=[r".*Kopiera.*"],
            forbid=answer,
        )

    def back_from_box(self, button):
        return [r".*" + button]


def screenreader_test(arguments):
    layout = Layout(arguments.layout)
    with Session(arguments.log) as session:
        environment = dict(
            program_environment(session.environment), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"
        )
        opened = datetime.datetime.now()
        program = Program(arguments.program, layout, environment)
        try:
            walk(session, program.window, QtSpeech(), opened)
        finally:
            program.end()
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("mode", choices=("copy", "screenreader"))
    parser.add_argument("program", type=os.path.abspath)
    parser.add_argument("layout", type=os.path.abspath)
    parser.add_argument("--log")
    arguments = parser.parse_args()
    # A private X server and, for the screen reader, a private session bus.
    code = private_session(sys.argv, with_bus=arguments.mode == "screenreader")
    if code is not None:
        return code
    return run_test(copy_test if arguments.mode == "copy" else screenreader_test, arguments)


if __name__ == "__main__":
    sys.exit(main())
