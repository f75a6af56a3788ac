#!/usr/bin/env bash
# While a screen reader listens, a run waits under a dialog and goes on after it: the program
# rests while "Bild speichern unter" is open over a run of 17 squares, which never ends, and
# works again once Escape has closed it. Without a screen reader the run goes on under the
# dialog.
#   tests/x11_dialog_yield_test.sh PATH/TO/lurdan listening|alone
set -euo pipefail
program=$1
case_name=$2
source "$(dirname "$0")/../scripts/x11_session.sh"

start_xvfb
if [[ $case_name == listening ]]; then
  start_session_bus
  # What a screen reader says of itself as it starts, on the session's accessibility bus.
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled \
    variant:boolean:true >/dev/null || fail "no accessibility bus to tell of a screen reader"
fi
start_program
eventually focused "$window" || fail "the window did not get the focus"
click 668 68  # the count's slider, from its start sixteen steps on: 17 squares
# shellcheck disable=SC2046
xdotool key --window "$window" Home $(printf 'Right %.0s' {1..16})
start_a_run
works() { ! sleeps; }
eventually works || fail "the run of 17 squares does not use the CPU"
xdotool key --window "$window" ctrl+s
eventually window_titled "Bild speichern unter" || fail "Ctrl+S opened no dialog"
dialog=$found
if [[ $case_name == listening ]]; then
  eventually sleeps || fail "the run went on under the dialog a screen reader reads"
else
  works || fail "without a screen reader the run waited under the dialog"
fi
eventually focused "$dialog" || fail "the dialog never got the focus"
xdotool key Escape
window_gone "Bild speichern unter" || fail "Escape did not close the dialog"
eventually works || fail "the run did not go on after the dialog"
echo "ok: $case_name"
