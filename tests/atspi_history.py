"""The history window's earlier runs as a screen reader meets them, by keys only: an earlier run
chosen is walked from its first improvement to its newest, the chart's words tell the run chosen,
and after "Rechtecke löschen" the dropped run is the newest, listed once. Numbers are heard by
the locale's rule: GROUPING is the locale's thousands separator, none without a locale.
    atspi_history.py [GROUPING]"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

import atspi_common
from atspi_common import check, descendants, find_application, find_window

GROUPING = sys.argv[1] if len(sys.argv) > 1 else ""

app = find_application("lurdan")
check("the program is on the accessibility bus", app is not None)
if app is None:
    sys.exit(1)
by_name = {node.name: node for node in descendants(app[0])}
count = by_name["Rechtecke per Click"].queryValue()
create = by_name["Rechtecke erstellen"].queryAction()
delete = by_name["Rechtecke löschen"].queryAction()

heard = []  # every notification's words, in order


def on_showing(event):
    if event.detail1 and event.source.getRoleName() == "notification":
        event.source.clear_cache()
        heard.append(event.source.name)


pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")


def hear(action, done, seconds=60):
    """Does action, then listens until done(what was heard since) or the deadline; what was
    heard."""
    start = len(heard)
    deadline = time.monotonic() + seconds

    def poll():
        if done(heard[start:]) or time.monotonic() > deadline:
            pyatspi.Registry.stop()
            return False
        return True

    GLib.idle_add(lambda: action() and False)
    GLib.timeout_add(50, poll)
    pyatspi.Registry.start()
    return heard[start:]


def keys(*names):
    return lambda: subprocess.run(["xdotool", "key", *names], check=True) and None


def starting(prefix):
    return lambda words: any(w.startswith(prefix) for w in words)


def generation_of(words):
    """The generation of the last "Generation G, Fläche S" heard, or 0."""
    chosen = [w for w in words if w.startswith("Generation ")]
    number = chosen[-1].split()[1].rstrip(",") if chosen else "0"
    return int(number.replace(GROUPING, "") if GROUPING else number)


# A run at the defaults, which makes a few hundred improvements, then one of a single square,
# which ends with its first generation: the newest run has one improvement.
ended = starting("Programm bereit, ")
hear(lambda: create.doAction(0), ended)
count.currentValue = 1
hear(lambda: create.doAction(0), ended)
subprocess.run(["xdotool", "key", "ctrl+h"], check=True)
history = find_window(app, "Lurdan 1.01 – Verlauf")
plot = next((n for n in descendants(history) if n.name == "Verlauf"), None) if history else None
check("Ctrl+H opens the history with its chart", plot is not None)
if plot is None:
    sys.exit(1)
# Keys go where the focus is: to the chart, once its window is active.
deadline = time.monotonic() + 20
while not plot.getState().contains(pyatspi.STATE_FOCUSED) and time.monotonic() < deadline:
    time.sleep(0.1)
    plot.clear_cache()
check("the chart has the focus", plot.getState().contains(pyatspi.STATE_FOCUSED))

said = hear(keys("Down"), starting("Generation "))
check("Down chooses the earlier run of 15 squares, the oldest of two",
      starting("Lauf 2 von 2, der älteste: 15 Rechtecke")(said),
      " | ".join(said))
plot.clear_cache()
check("the chart's words tell the run chosen, not the newest, its numbers by the locale's rule",
      plot.description.startswith(f"Fläche von 107{GROUPING}460 auf 79 in 15{GROUPING}376 "
                                  "Generationen, 276 Verbesserungen, ")
      and "; 15 Rechtecke, Größe 61, " in plot.description, plot.description)
first = generation_of(hear(keys("Home"), starting("Generation ")))
second = generation_of(hear(keys("Right"), starting("Generation ")))
newest = generation_of(hear(keys("End"), starting("Generation ")))
check("Home, Right and End walk the chosen run's improvements",
      first == 1 and 1 < second < newest, f"{first}, {second}, {newest}")
plot.clear_cache()
shown = f"{newest:,}".replace(",", GROUPING)
check("the chart's words say the improvement shown", f"gezeigt Generation {shown}," in
      plot.description, plot.description)

# A run of 17 squares, which cannot end, is dropped with an earlier run chosen: the dropped run
# becomes the newest, the choice stays on its run, and Up and Down list every run once.
count.currentValue = 17
hear(lambda: create.doAction(0), starting("Optimierung läuft"))
hear(keys("Down"), starting("Generation "))
said = hear(keys("Down"), starting("Generation "))
check("Down twice during the run chooses the run of 15 squares",
      starting("Lauf 3 von 3, der älteste: 15 Rechtecke")(said), " | ".join(said))
hear(lambda: delete.doAction(0), lambda words: "Programm bereit" in words)
plot.clear_cache()
check("after the drop the chart still tells the run chosen",
      "; 15 Rechtecke, Größe 61, " in plot.description, plot.description)
walk = [hear(keys(key), starting("Generation ")) for key in ("Up", "Up", "Down")]
runs = [next((w for w in words if "Lauf" in w), "") for words in walk]
check("Up, Up and Down after the drop: the run of one square, the newest, that run again",
      runs[0].startswith("Lauf 2 von 3: 1 Rechteck,") and
      runs[1].startswith("Lauf 1 von 3, der neueste: 17 Rechtecke")
      and runs[2].startswith("Lauf 2 von 3: 1 Rechteck,"), " | ".join(runs))
# The ends say so, and an ended run says what Return does with it: a key each, what it waits
# for, and what is to be heard (none for a key that only moves on).
chosen, anything = starting("Generation "), bool
steps = [
    ("Up", chosen, "the newest run, dropped, offers nothing for Return",
     lambda said: starting("Lauf 1 von 3, der neueste: 17 Rechtecke")(said)
     and any(w.endswith("; nicht beendet") for w in said)),
    ("Up", anything, "Up from the newest: no newer run",
     lambda said: said == ["Kein neuerer Lauf"]),
    ("Down", chosen, None, None),
    ("Down", chosen, "the oldest, ended, says what Return does",
     lambda said: starting("Lauf 3 von 3, der älteste: 15 Rechtecke")(said)
     and any(w.endswith("; beendet, Eingabe holt ihn zurück") for w in said)),
    ("Down", anything, "Down from the oldest: no older run",
     lambda said: said == ["Kein älterer Lauf"]),
]
for key, done, what, heard_right in steps:
    said = hear(keys(key), done)
    if what:
        check(what, heard_right(said), " | ".join(said))
plot.clear_cache()
legend = [item.name for item in next(iter(plot))] if plot.childCount else []
check("the legend's words mark the run chosen", any(line.endswith("; gewählt") and
      line.startswith("15 Rechtecke") for line in legend), " | ".join(legend))

sys.exit(1 if atspi_common.failures else 0)
