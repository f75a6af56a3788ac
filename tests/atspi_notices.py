"""Every notice a run gives is heard in words, in order, by a screen reader that comes to each
notification late, as Orca does on a busy machine (2 to 3 seconds after it showed): the count
set to 17 squares of size 61, which can never end, a run is started again and again, and each
start must be heard as "Optimierung läuft" and then the notice that it cannot end, both read
2.5 seconds after they showed (the run's progress, told every ten seconds, may come between).
    atspi_notices.py STARTS"""

import sys

import pyatspi
from gi.repository import GLib

import atspi_common
from atspi_common import check, descendants, find_application

STARTS = int(sys.argv[1]) if len(sys.argv) > 1 else 5
LATE_MS = 2500
CANNOT_END = ("Die Quadrate sind zusammen größer als das Feld: die Suche kann nicht von selbst "
              "enden")

app = find_application("lurdan")
check("the program is on the accessibility bus", app is not None)
if app is None:
    sys.exit(1)
by_name = {node.name: node for node in descendants(app[0])}
by_name["Rechtecke per Click"].queryValue().currentValue = 17
create = by_name["Rechtecke erstellen"].queryAction()

heard = []  # what each notification said when it was read, late, but the run's progress
starts = 0


def read_late(notification):
    notification.clear_cache()
    # Every ten seconds a long run tells its generation and score, in between.
    if notification.name.startswith("Generation "):
        return False
    heard.append(notification.name)
    # A start is over when both its notices were heard; then the next.
    if len(heard) == 2 * starts:
        if starts == STARTS:
            pyatspi.Registry.stop()
        else:
            start()
    return False


def on_showing(event):
    if event.detail1 and event.source.getRoleName() == "notification":
        GLib.timeout_add(LATE_MS, read_late, event.source)


def start():
    global starts
    starts += 1
    create.doAction(0)


pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
GLib.idle_add(lambda: start() and False)
GLib.timeout_add_seconds(30 + 10 * STARTS, lambda: pyatspi.Registry.stop() or False)
pyatspi.Registry.start()

whole = sum(1 for k in range(STARTS) if heard[2 * k:2 * k + 2] == ["Optimierung läuft", CANNOT_END])
check(f"{STARTS} starts of a run that cannot end are each heard whole, read late",
      whole == STARTS, f"{whole} of {STARTS}: " + " | ".join(heard))
sys.exit(1 if atspi_common.failures else 0)
