"""The picture told as a table, walked cell by cell through AT-SPI under each column's header:
the field's overlaps after a run at the defaults, whose areas add up to the score, the largest
first and named in the sentence above; then the whole generation, a row a place.
    atspi_table.py"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

import atspi_common
from atspi_common import check, descendants, find_application, find_window

app = find_application("lurdan")
check("the program is on the accessibility bus", app is not None)
if app is None:
    sys.exit(1)
frame = app[0]
by_name = {node.name: node for node in descendants(frame)}
ended = []


def on_showing(event):
    if event.detail1 and event.source.getRoleName() == "notification":
        event.source.clear_cache()
        if event.source.name.startswith("Programm bereit, "):
            ended.append(event.source.name)
            pyatspi.Registry.stop()


pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
GLib.idle_add(lambda: by_name["Rechtecke erstellen"].queryAction().doAction(0) and False)
GLib.timeout_add_seconds(60, lambda: pyatspi.Registry.stop() or False)
pyatspi.Registry.start()
check("a run at the defaults ends", bool(ended))
score = int(ended[0].split()[-1]) if ended else -1


def find_titled(start, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        for child in app:
            if child is not None and child.name.startswith(start):
                return child
        time.sleep(0.2)
    return None


def press_in(window, *keys, seconds=20):
    """Presses keys once window is active: keys go where the focus is, and a window just closed
    hands the focus back only a moment later."""
    deadline = time.monotonic() + seconds
    while window is not None and time.monotonic() < deadline:
        window.clear_cache()
        if window.getState().contains(pyatspi.STATE_ACTIVE):
            break
        time.sleep(0.1)
    subprocess.run(["xdotool", "key", *keys], check=True)


def walk(into, title, prefix=False):
    """Opens a table with Ctrl+T in the window into; the table's window (titled title, or
    beginning so), its sentence, headers and rows of cells."""
    press_in(into, "ctrl+t")
    window = find_titled(title) if prefix else find_window(app, title)
    if window is None:
        return None, "", [], []
    table = next((n for n in descendants(window) if n.getRoleName() == "table"), None)
    sentence = next((n.name for n in descendants(window) if n.getRoleName() == "label"), "")
    if table is None:
        return window, sentence, [], []
    cells = table.queryTable()
    headers = [cells.getColumnHeader(c).name for c in range(cells.nColumns)]
    rows = [[cells.getAccessibleAt(r, c).name for c in range(cells.nColumns)]
            for r in range(cells.nRows)]
    return window, sentence, headers, rows


def focused_cell(window, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for node in descendants(window):
            node.clear_cache()
            if node.getRoleName() == "table cell" and node.getState().contains(pyatspi.STATE_FOCUSED):
                return node.name
        time.sleep(0.1)
    return None


window, sentence, headers, rows = walk(frame, "Lurdan 1.01 – Feld als Tabelle")
check("Ctrl+T opens the field as a table", window is not None)
check("its columns are headed square, other square, area, place",
      headers == ["Quadrat", "mit Quadrat", "Fläche", "Lage"], " | ".join(headers))
areas = [int(row[2]) for row in rows]
check("its areas add up to the score, the largest first",
      sum(areas) == score and areas == sorted(areas, reverse=True), f"{areas} against {score}")
check("the sentence above names the largest and its squares",
      bool(rows) and f"größte Überlagerung {rows[0][2]} zwischen {rows[0][0]} und {rows[0][1]}, "
      f"{rows[0][3]}" in sentence, sentence)
check("the first cell has the focus", window is not None and focused_cell(window) == rows[0][0]
      if rows else False)
press_in(window, "Escape")

press_in(frame, "ctrl+g")  # the whole generation
window, sentence, headers, rows = walk(frame, "Lurdan 1.01 – Ganze Generation ", prefix=True)
check("Ctrl+T on the whole generation opens it as a table", window is not None)
check("its columns are headed place, area, origin, thrown, nudged",
      headers == ["Platz", "Fläche", "Herkunft", "geworfen", "geschoben"], " | ".join(headers))
check("a row a place, the best first, at the score",
      [row[0] for row in rows] == [str(k) for k in range(1, 17)] and int(rows[0][1]) == score,
      " | ".join(" ".join(row) for row in rows))
check("the sentence above sums it up", sentence.startswith("16 Anordnungen, die beste mit Fläche "
                                                           f"{score}, "), sentence)
press_in(window, "Escape")

# The history's courses: a row a decade and the last generation, a column a run.
press_in(frame, "ctrl+h")
history = find_window(app, "Lurdan 1.01 – Verlauf")
check("Ctrl+H opens the history", history is not None)
window, sentence, headers, rows = walk(history, "Lurdan 1.01 – Verlauf als Tabelle")
check("Ctrl+T there opens the courses as a table", window is not None)
check("its columns: the generation and the run", headers == ["Generation", "Lauf 1"],
      " | ".join(headers))
check("a row a decade and the last, from the first score to the best",
      [row[0] for row in rows] == ["1", "10", "100", "1000", "10000", "15376"]
      and rows[0][1] == "107460" and rows[-1][1] == str(score),
      " | ".join(" ".join(row) for row in rows))
check("the sentence tells the course's shape",
      sentence.startswith("Lauf 1: 90 % der Verbesserung bis Generation ")
      and "; längste Zeit ohne Verbesserung " in sentence, sentence)
sys.exit(1 if atspi_common.failures else 0)
