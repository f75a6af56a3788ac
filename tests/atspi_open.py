"""A run opened by typing its file's name into "Lauf öffnen" and pressing Return, by keys only,
as a screen reader user does: afterwards the main window is active again, its focus on the
control that had it, and the run's notice is heard; a file that is no run is refused in words
that are heard whole, and the focus comes back after the message too.
    atspi_open.py PATH/TO/lurdan-trace ROUNDS"""

import pathlib
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

import atspi_common
from atspi_common import check, descendants, find_application, find_window

TRACE = sys.argv[1]
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 3

# A run saved by the trace, and the same file cut short, in the session's own temporary folder.
folder = pathlib.Path(tempfile.mkdtemp())
RUN_FILE, BROKEN_FILE = str(folder / "lauf.lurdan"), str(folder / "kaputt.lurdan")
subprocess.run([TRACE, "--generations", "500", "--save-run", RUN_FILE], check=True,
               stdout=subprocess.DEVNULL)
pathlib.Path(BROKEN_FILE).write_bytes(pathlib.Path(RUN_FILE).read_bytes()[:300])

app = find_application("lurdan")
check("the program is on the accessibility bus", app is not None)
if app is None:
    sys.exit(1)
frame = app[0]

heard = []
alerts = []
order = []  # the window's activations and the notices, as they came


def on_showing(event):
    if not event.detail1:
        return
    role = event.source.getRoleName()
    if role == "notification":
        event.source.clear_cache()
        heard.append(event.source.name)
        order.append(("notice", event.source.name))
    elif role == "alert":
        alerts.append(event.source)


def on_activate(event):
    order.append(("active", event.source.name))


pyatspi.Registry.registerEventListener(on_activate, "window:activate")


pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")


def listen_until(done, seconds=30):
    deadline = time.monotonic() + seconds

    def poll():
        if done() or time.monotonic() > deadline:
            pyatspi.Registry.stop()
            return False
        return True

    GLib.timeout_add(50, poll)
    pyatspi.Registry.start()
    return done()


def focused_in(window):
    """The name of the focused control within window, or None."""
    for node in descendants(window):
        node.clear_cache()
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node.name or node.getRoleName()
    return None


def active_with_focus():
    frame.clear_cache()
    return frame.getState().contains(pyatspi.STATE_ACTIVE) and focused_in(frame) is not None


def type_into_dialog(path):
    subprocess.run(["xdotool", "key", "ctrl+o"], check=True)
    dialog = find_window(app, "Lauf öffnen")
    if dialog is None:
        return False
    # Typed, as a user types it, into the name field, which has the focus as the dialog opens.
    deadline = time.monotonic() + 20
    while focused_in(dialog) is None and time.monotonic() < deadline:
        time.sleep(0.1)
    subprocess.run(["xdotool", "type", "--delay", "20", path], check=True)
    subprocess.run(["xdotool", "key", "Return"], check=True)
    return True


listen_until(active_with_focus)
check("the window is active with a focused control", active_with_focus())
opened = 0
told_after = 0  # rounds whose notice came once the window was active again
for round in range(ROUNDS):
    start = len(heard)
    since = len(order)
    check(f"round {round + 1}: the dialog opened", type_into_dialog(RUN_FILE))
    listen_until(lambda: any(w.startswith("Lauf geöffnet: ") for w in heard[start:]))
    ok = listen_until(active_with_focus, 10)
    opened += ok
    events = order[since:]
    active = [k for k, e in enumerate(events) if e == ("active", "Lurdan 1.01")]
    notice = [k for k, e in enumerate(events) if e[0] == "notice" and e[1].startswith("Lauf ge")]
    told_after += bool(active and notice and active[0] < notice[0])
    print(f"round {round + 1}: heard {heard[start:]}, active again: {ok}", flush=True)
check(f"after each of {ROUNDS} runs opened by a typed name the window is active again, its "
      "control focused", opened == ROUNDS, f"{opened} of {ROUNDS}")
check("each run's notice comes once the window is active again, where a screen reader speaks "
      "it after the window's name", told_after == ROUNDS, f"{told_after} of {ROUNDS}")

# A refusal is a message a screen reader speaks as it becomes active: its text and its button.
type_into_dialog(BROKEN_FILE)


def refusal_active():
    if not alerts:
        return False
    alerts[-1].clear_cache()
    return alerts[-1].getState().contains(pyatspi.STATE_ACTIVE) and any(
        node.name == "OK" and node.getState().contains(pyatspi.STATE_FOCUSED)
        for node in descendants(alerts[-1]))


listen_until(refusal_active)
words = [n.name for n in descendants(alerts[-1])] if alerts else []
check("a file that is no run is refused in a message that is active, its OK focused",
      refusal_active(), " | ".join(words))
check("the message says why the run could not be opened",
      any("konnte nicht geöffnet werden" in w for w in words), " | ".join(words))
subprocess.run(["xdotool", "key", "Return"], check=True)  # the message's OK
check("after the refusal the window is active again, its control focused",
      listen_until(active_with_focus, 10))
sys.exit(1 if atspi_common.failures else 0)
