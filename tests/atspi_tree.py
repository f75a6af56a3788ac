"""The window as a screen reader sees it through AT-SPI: prints what it checked, one line a
check, and exits 1 if any failed. Run inside the D-Bus session of the program under test."""

import subprocess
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
    check(f"slider '{name}' is a slider", node is not None and
          node.getRoleName() == "slider", node.getRoleName() if node else "missing")
    if node is not None:
        value = node.queryValue()
        check(f"slider '{name}' tells its position", value.currentValue == position,
              f"{value.minimumValue} <= {value.currentValue} <= {value.maximumValue}")
# The status bar is what holds the status labels; the notification is named when it shows.
unnamed = [node.getRoleName() for node in nodes if not node.name and
           node.getRoleName() not in ("label", "filler", "status bar", "notification")]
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


# The picture's menu, opened by a right-click on the picture: a screen reader hears each item as
# the arrow keys move to it. Each key waits for what the last one did.
items = {}


def keys(*names):
    subprocess.run(["xdotool", "key", *names], check=True)


def right_click_picture():
    subprocess.run(["xdotool", "mousemove", "300", "200", "click", "3"], check=True)
    return False


def on_event(event):
    role = event.source.getRoleName()
    if event.type.startswith("object:state-changed:showing") and event.detail1 and \
            role in ("menu", "popup menu"):
        keys("Down")
    elif event.type.startswith("object:state-changed:focused") and event.detail1 and \
            role in ("menu item", "check menu item"):
        if len(items) < 3:
            items[event.source.name] = event.source
            if len(items) < 3:
                keys("Down")
            else:
                keys("Escape")
                pyatspi.Registry.stop()


pyatspi.Registry.registerEventListener(on_event, "object:state-changed")
GLib.idle_add(right_click_picture)
GLib.timeout_add_seconds(30, lambda: pyatspi.Registry.stop() or False)
pyatspi.Registry.start()
for name in ("Jede Generation zeigen", "Bild kopieren", "Bild speichern unter …"):
    check(f"the picture's menu offers '{name}', heard as the arrow keys reach it", name in items,
          ", ".join(items))

sys.exit(1 if failures else 0)
