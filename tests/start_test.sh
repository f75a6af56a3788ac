#!/usr/bin/env bash
# How the program starts: Qt's own options on its command line change nothing (the window looks
# exactly as without them); started with standard error closed, its window still appears;
# --help and --version answer without a display; without a display, or with a platform that is
# not there, it says so in one line with Qt's reason, and exits with 1.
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

# With standard error closed, the display's connection must not take its number: Qt's first
# warning (no XDG_RUNTIME_DIR) would go into the X socket, and the window would never appear.
env -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=xcb "$program" 2>&- &
program_pid=$!
wait_for_window
echo "with standard error closed: window $window"
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=

for question in --help --version; do
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY "$program" -reverse "$question" >"$work/out" 2>"$work/err" ||
    status=$?
  echo "$question: status $status, first line: $(head -1 "$work/out")"
  ((status == 0)) && [[ ! -s $work/err ]] || fail "$question: status $status"
done
grep -qx "lurdan 1.01" "$work/out" || fail "--version does not say 'lurdan 1.01'"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help >/dev/full 2>"$work/err" || status=$?
((status == 1)) && [[ $(wc -l <"$work/err") == 1 ]] || fail "--help into a full device: $status"

status=0
QT_QPA_PLATFORM=bogus "$program" >"$work/out" 2>"$work/err" || status=$?
echo "with a platform that is not there: status $status, said: $(cat "$work/err")"
((status == 1)) && [[ $(wc -l <"$work/err") == 1 ]] || fail "not one line for a missing platform"
grep -q 'Anzeige.*"bogus".*xcb' "$work/err" || fail "the line does not carry Qt's reason"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" >"$work/out" 2>"$work/err" ||
  status=$?
echo "without a display: status $status, said: $(cat "$work/err")"
((status == 1)) || fail "status $status without a display, not 1"
[[ $(wc -l <"$work/err") == 1 && ! -s $work/out ]] || fail "not one line without a display"
grep -q "Anzeige" "$work/err" || fail "the line does not say that no display could be opened"
echo "passed"
