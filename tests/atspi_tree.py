"""The window as a screen reader sees it through AT-SPI: prints what it checked, one line a
check, and exits 1 if any failed. Run inside the D-Bus session of the program under test."""

import sys
import time

import pyatspi
from gi.repository import GLib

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


app = find_application("lurdan")
check("the program is on the accessibility bus as 'lurdan'", app is not None)
if app is None:
    sys.exit(1)
window = app[0]
check("its window is announced as a frame", window.getRoleName() == "frame", window.getRoleName())
check("named by its caption", window.name == "Lurdan 1.01", window.name)

nodes = list(descendants(window))
by_name = {node.name: node for node in nodes}
sliders = {"Rechtecke per Click": 15, "Rechteckgröße": 61, "Variationsweite": 1,
           "Mutationsrate": 1}
for name, position in sliders.items():
    node = by_name.get(name)
    check(f"slider '{name}' is a scroll bar", node is not None and
          node.getRoleName() == "scroll bar", node.getRoleName() if node else "missing")
    if node is not None:
        value = node.queryValue()
        check(f"slider '{name}' tells its position", value.currentValue == position,
              f"{value.minimumValue} <= {value.currentValue} <= {value.maximumValue}")
unnamed = [node.getRoleName() for node in nodes
           if not node.name and node.getRoleName() not in ("label", "filler")]
check("every control has a name", not unnamed, ", ".join(unnamed))
picture = by_name.get("Feld")
check("the picture is an image named 'Feld'",
      picture is not None and picture.getRoleName() == "image",
      picture.getRoleName() if picture else "missing")
check("the picture has a description", picture is not None and "Quadrate" in picture.description,
      picture.description if picture else "")
for name in ("Rechtecke erstellen", "Rechtecke löschen"):
    node = by_name.get(name)
    check(f"'{name}' is a push button", node is not None and node.getRoleName() == "push button")
check("the status line reads 'Programm bereit'", "Programm bereit" in by_name)

# A changed status line is announced: its new name reaches the screen reader as an event. The
# listening ends when it comes, or after half a minute.
announced = []


def on_name_change(event):
    announced.append(event.source.name)
    if event.source.name == "Optimierung läuft ...":
        pyatspi.Registry.stop()


pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")
button = by_name["Rechtecke erstellen"].queryAction()
GLib.idle_add(lambda: button.doAction(0) and False)
GLib.timeout_add_seconds(30, lambda: pyatspi.Registry.stop() or False)
pyatspi.Registry.start()
check("pressing 'Rechtecke erstellen' announces 'Optimierung läuft ...'",
      "Optimierung läuft ..." in announced, ", ".join(sorted(set(announced))[:6]))

sys.exit(1 if failures else 0)
