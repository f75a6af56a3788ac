"""What the AT-SPI tests share: checks that print one line each and are counted, and finding
the program and its parts on the accessibility bus."""

import time

import pyatspi

failures = 0


def check(what, ok, seen=""):
    global failures
    print(("ok: " if ok else "FAILED: ") + what + (f" ({seen})" if seen else ""), flush=True)
    failures += not ok


def find_application(name, seconds=20):
    desktop = pyatspi.Registry.getDesktop(0)
    deadline = time.time() + seconds
    while time.time() < deadline:
        for app in desktop:
            if app is not None and app.name == name and app.childCount > 0:
                return app
        time.sleep(0.2)
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find_window(app, title, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        for child in app:
            if child is not None and child.name == title:
                return child
        time.sleep(0.2)
    return None
