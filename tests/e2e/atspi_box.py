"""Answers a program's message box through the accessibility bus (AT-SPI), as a screen reader
would: for desktops where no input can be injected (a headless Wayland compositor).

    atspi_box.py <program name> <box caption> <box text> <button> [seconds]

Waits until the program shows a box with that caption and text, then presses the button (its
accelerator mark '&' left out). Exits 1 when no such box or button comes before the deadline.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def descendants(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find_box(program, caption, text):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_name() != program:
            continue
        for node in descendants(app):
            if node.get_role() == Atspi.Role.ALERT and node.get_name() == caption and any(
                    n.get_role() == Atspi.Role.LABEL and n.get_name() == text for n in descendants(node)):
                return node
    return None


def main():
    program, caption, text, button = sys.argv[1:5]
    deadline = time.monotonic() + (float(sys.argv[5]) if len(sys.argv) > 5 else 15)
    while True:
        try:
            box = find_box(program, caption, text)
            if box is not None:
                for node in descendants(box):
                    if node.get_role() == Atspi.Role.PUSH_BUTTON and node.get_name() == button.replace("&", ""):
                        actions = node.get_action_iface()
                        if actions is not None and actions.do_action(0):
                            print(f"answered '{caption}: {text}' with {button}")
                            return 0
        except gi.repository.GLib.Error:
            pass  # the tree changed while it was read; read it again
        if time.monotonic() > deadline:
            print(f"no box '{caption}: {text}' with a button {button} from {program}", file=sys.stderr)
            return 1
        time.sleep(0.05)


if __name__ == "__main__":
    sys.exit(main())
