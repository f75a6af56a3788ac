#!/usr/bin/env bash
# How the program starts: Qt's own options on its command line change nothing (the window looks
# exactly as without them), and without any display it says so in one line and exits with 1.
#   tests/start_test.sh PATH/TO/lurdan
set -euo pipefail
program=$1
source "$(dirname "$0")/../scripts/x11_session.sh"

start_xvfb
shot_after_start() {  # shot_after_start OUT ARGUMENTS...: the window as it first shows
  start_program "${@:2}"  # waits for a window titled "Lurdan 1.01"
  import -window "$window" "$1"
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=
}
shot_after_start "$work/plain.png"
shot_after_start "$work/options.png" -reverse -qwindowtitle Fremd -style Windows -fn courier
differing=$(compare -metric AE "$work/plain.png" "$work/options.png" null: 2>&1) || true
echo "pixels changed by Qt's options: $differing"
[[ $differing == 0 ]] || fail "Qt's options changed the window"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" >"$work/out" 2>"$work/err" ||
  status=$?
echo "without a display: status $status, said: $(cat "$work/err")"
((status == 1)) || fail "status $status without a display, not 1"
[[ $(wc -l <"$work/err") == 1 && ! -s $work/out ]] || fail "not one line without a display"
grep -q "Anzeige" "$work/err" || fail "the line does not say that no display could be opened"
echo "passed"
