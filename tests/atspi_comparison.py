"""The comparison as a user drives it by keys and reads it through AT-SPI: opened with Ctrl+E,
a rate out of range refused beside its field, "0, 1" for the mutation rate, 8 runs and a budget
of 20.000, started with Return; once it is heard to end, its table is lurdan-experiment's
summary.csv of the same plan, read cell by cell under the column headers, and the sentence
names the better rate. Saved through the dialog into a folder, it is the tool's folder; that
folder opened in a fresh program shows the same table.
    atspi_comparison.py PATH/TO/lurdan PATH/TO/lurdan-experiment"""

import csv
import math
import os
import pathlib
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

import atspi_common
from atspi_common import check, descendants, find_application, find_window

PROGRAM, EXPERIMENT = sys.argv[1], sys.argv[2]
TITLE = "Lurdan 1.01 – Vergleich"
work = pathlib.Path(tempfile.mkdtemp())
tool = work / "tool"
subprocess.run([EXPERIMENT, "--mutate", "0,1", "--runs", "8", "--budget", "20000", "--quiet",
                "--out", str(tool)], check=True, stdout=subprocess.DEVNULL)
with open(tool / "summary.csv", newline="") as file:
    summary = list(csv.DictReader(file))

app = find_application("lurdan")
check("the program is on the accessibility bus", app is not None)
if app is None:
    sys.exit(1)


def wait_for(condition, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.1)
    return False


def active(window):
    window.clear_cache()
    return window.getState().contains(pyatspi.STATE_ACTIVE)


def press_in(window, *keys):
    """Presses keys once window is active, where the focus is."""
    wait_for(lambda: window is not None and active(window))
    subprocess.run(["xdotool", "key", "--delay", "30", *keys], check=True)


def type_in(window, text):
    wait_for(lambda: window is not None and active(window))
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)


def paste_in(dialog, path):
    """Pastes path into the dialog's name field and presses Return: typed, keys can be lost
    while the name's list of completions opens."""
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=path.encode(), check=True)
    wait_for(lambda: subprocess.run(["xclip", "-selection", "clipboard", "-o"],
                                    capture_output=True).stdout.decode() == path)
    press_in(dialog, "ctrl+a", "ctrl+v", "Return")


def by_name(window, name, role):
    return next((n for n in descendants(window) if n.name == name and n.getRoleName() == role),
                None)


def focused_name(window):
    return next((n.name for n in descendants(window)
                 if n.getState().contains(pyatspi.STATE_FOCUSED)), "")


def table_rows(window):
    table = next((n for n in descendants(window) if n.getRoleName() == "table"), None)
    if table is None:
        return [], []
    cells = table.queryTable()
    headers = [cells.getColumnHeader(c).name for c in range(cells.nColumns)]
    rows = [[cells.getAccessibleAt(r, c).name for c in range(cells.nColumns)]
            for r in range(cells.nRows)]
    return headers, rows


def german(number):
    """A number as the window writes it: rounded half away from zero (as C++'s llround, not
    Python's round), thousands grouped by points."""
    return f"{math.floor(float(number) + 0.5):,}".replace(",", ".")


def expected_row(row):
    """A row of summary.csv as the window's table shows it."""
    def generations(value):
        return german(value) if value else "> 20.000"
    ended = row["expected_running_time"] != ""
    return [f"Mutationsrate {row['mutate']} %", row["runs"], row["ended"],
            f"{100 * float(row['success_rate']):.1f} %".replace(".", ","),
            f"{german(100 * float(row['success_low']))}–{german(100 * float(row['success_high']))} %",
            generations(row["generations_q1"]), generations(row["generations_median"]),
            generations(row["generations_q3"]),
            german(row["expected_running_time"]) if ended else "kein Lauf beendet",
            (german(row["ert_low"]) + "–" + (german(row["ert_high"]) if row["ert_high"] else "∞"))
            if ended else "–"]


heard = []


def on_showing(event):
    if event.detail1 and event.source.getRoleName() == "notification":
        event.source.clear_cache()
        heard.append(event.source.name)
        if event.source.name.startswith("Vergleich beendet."):
            pyatspi.Registry.stop()


frame = app[0]
press_in(frame, "ctrl+e")
window = find_window(app, TITLE)
check("Ctrl+E opens the comparison", window is not None)
if window is None:
    sys.exit(1)
# Every field named by its label, its range told.
fields = {n.name: n for n in descendants(window) if n.getRoleName() == "text"}
for name, range_ in [("Rechtecke per Click", "von 1 bis 100"), ("Mutationsrate", "von 0 bis 50"),
                     ("Läufe je Einstellung", "von 1 bis 1.000.000"),
                     ("Höchstens Generationen je Lauf", "von 1 bis 1.000.000.000")]:
    field = fields.get(name)
    check(f"the field '{name}' is named and tells its range",
          field is not None and field.description.startswith(range_),
          field.description if field else ", ".join(fields))
start = by_name(window, "Starten", "push button")
check("the focus starts in the first field", wait_for(
    lambda: focused_name(window) == "Rechtecke per Click"), focused_name(window))
press_in(window, "Tab", "Tab", "ctrl+a")
type_in(window, "0, 51")
mutate = fields["Mutationsrate"]
refused = wait_for(lambda: (mutate.clear_cache() or True) and
                   mutate.description == "51 liegt nicht im Bereich von 0 bis 50.")
start.clear_cache()
check("a rate out of range is refused beside its field, and Starten cannot be pressed",
      refused and not start.getState().contains(pyatspi.STATE_SENSITIVE), mutate.description)
press_in(window, "ctrl+a")
type_in(window, "0, 1")
press_in(window, "Tab", "Tab", "ctrl+a")
type_in(window, "8")
press_in(window, "Tab", "ctrl+a")
type_in(window, "20.000")
GLib.idle_add(lambda: press_in(window, "Return") and False)
GLib.timeout_add_seconds(600, lambda: pyatspi.Registry.stop() or False)
pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
pyatspi.Registry.start()
check("the comparison is heard to start, and to end with its answer",
      any(h.startswith("Vergleich gestartet: 2 Einstellungen, je 8 Läufe") for h in heard)
      and any(h.startswith("Vergleich beendet. ") for h in heard), " | ".join(heard))
ending = next((h for h in heard if h.startswith("Vergleich beendet. ")), "")
check("the answer names the better rate and what the test supports",
      ending.startswith("Vergleich beendet. Mutationsrate 1 % endet am häufigsten und am "
                        "schnellsten: 4 von 8 Läufen") and "sicher besser als 0 %" in ending, ending)
headers, rows = table_rows(window)
check("the table's columns are headed", headers[:4] == ["Einstellung", "Läufe", "beendet",
                                                         "Anteil beendet"], " | ".join(headers))
expected = [expected_row(row) for row in summary]
# The intervals' bootstraps come in a pass of the event loop each, just after the end.
check("the table is the tool's summary.csv, cell by cell",
      wait_for(lambda: [r[:10] for r in table_rows(window)[1]] == expected, 30),
      f"{table_rows(window)[1]} against {expected}")

# Saved through the dialog into an empty folder: the tool's folder, runs.csv without seconds.
saved = work / "saved"
saved.mkdir()
by_name(window, "Vergleich speichern unter …", "push button").queryAction().doAction(0)
dialog = find_window(app, "Vergleich speichern unter")
check("the save dialog opens", dialog is not None)
paste_in(dialog, str(saved))


def files(folder):
    """Each file by its name, but for the temporaries a save writes beside its files, which
    may be gone by the time they are read."""
    found = {}
    for path in sorted(folder.rglob("*")):
        if path.is_file() and not path.name.startswith(".lurdan-"):
            try:
                data = path.read_bytes()
            except FileNotFoundError:
                continue
            if path.name == "runs.csv":
                data = b"\n".join(line.rsplit(b",", 1)[0] for line in data.splitlines())
            found[str(path.relative_to(folder))] = data
    return found


check("saved, the comparison is the tool's folder", wait_for(
    lambda: files(saved) == files(tool), 60),
      " ".join(k for k in files(tool) if files(saved).get(k) != files(tool)[k]))

# The tool's folder opened in a fresh program shows the same table.
fresh = subprocess.Popen([PROGRAM], env=dict(os.environ, QT_QPA_PLATFORM="xcb"),
                         stderr=subprocess.DEVNULL)
try:
    desktop = pyatspi.Registry.getDesktop(0)
    other = None
    for _ in range(200):
        other = next((a for a in desktop if a is not None and a.name == "lurdan"
                      and a.get_process_id() == fresh.pid and a.childCount > 0), None)
        if other is not None:
            break
        time.sleep(0.1)
    check("a fresh program starts", other is not None)
    press_in(other[0], "ctrl+e")
    again = find_window(other, TITLE)
    by_name(again, "Vergleich öffnen …", "push button").queryAction().doAction(0)
    dialog = find_window(other, "Vergleich öffnen")
    paste_in(dialog, str(tool))
    shown = wait_for(lambda: [r[:10] for r in table_rows(again)[1]] == expected, 30)
    check("the tool's folder, opened in a fresh program, shows the same table", shown,
          str(table_rows(again)[1]))
finally:
    fresh.kill()
    fresh.wait()
sys.exit(1 if atspi_common.failures else 0)
