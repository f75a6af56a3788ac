#!/usr/bin/env bash
# A run kept and taken up again in a real X window under Xvfb, by keys as a user presses them:
# the defaults' run, watched a generation a frame and paused on its way, saved with Ctrl+Shift+S
# through the file dialog; the program closed and started again with the file on its command
# line, paused where it stood; F5 sends it on, unwatched, to the end picture of the trace's run
# of the defaults, pixel for pixel.
#   tests/x11_run_file_test.sh PATH/TO/lurdan PATH/TO/x11-close PATH/TO/lurdan-trace
set -euo pipefail
program=$1
close_window=$2
trace=$3
source "$(dirname "$0")/../scripts/x11_session.sh"

start_xvfb
close_and_wait() {
  "$close_window" "$window"
  eventually program_ended || fail "closing the window did not end the program"
  wait "$program_pid" || fail "the program ended with status $?"
  program_pid=
}

start_program
eventually focused "$window" || fail "the window did not get the focus"
# Ctrl+Minus four times from full speed: "Jede Generation", so that the run is paused long
# before its end.
xdotool key ctrl+minus ctrl+minus ctrl+minus ctrl+minus
start_a_run
sleep 0.3
xdotool key --window "$window" F5
eventually sleeps || fail "the paused run still uses CPU"
eventually focused "$window" || fail "the window lost the focus"
xdotool key ctrl+shift+s
fill_file_dialog "Lauf speichern unter" "$work/run.lurdan"
eventually test -s "$work/run.lurdan" || fail "the dialog saved no run"
window_gone "Lauf speichern unter" || fail "the dialog stayed open"
head -1 "$work/run.lurdan" | grep -qx "lurdan-run 2" || fail "the file is no run file"
read -r _ generation _ best < <(grep '^generation ' "$work/run.lurdan")
echo "saved at generation $generation, best score $best"
((best > 100)) || fail "the run had ended before it was paused"
close_and_wait

start_program "$work/run.lurdan"
eventually shows_red || fail "the run file's picture is not shown"
eventually sleeps || fail "the opened run does not rest, paused"
import -window "$window" "$work/opened.png"
xdotool key --window "$window" F5
"$trace" --generations 1000000 --picture "$work/trace.png" >/dev/null
at_the_traces_end() {
  import -window "$window" "$work/shot.png" &&
    convert "$work/shot.png" -crop 580x400+12+12 +repage "$work/field.png" &&
    differing=$(compare -metric AE "$work/field.png" "$work/trace.png" null: 2>&1)
}
eventually sleeps || fail "the run taken up never came to rest"
eventually at_the_traces_end ||
  fail "the end picture is not the trace's ($differing pixels differ)"
echo "gone on from generation $generation: $differing pixels differ from the trace's end"
close_and_wait
echo "passed"
