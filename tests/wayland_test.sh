#!/usr/bin/env bash
# The program runs natively on Wayland: under a headless weston it titles its window, names
# itself after its desktop entry, and says nothing on standard error; the history window opens
# as a window of its own beside it.
#   tests/wayland_test.sh PATH/TO/lurdan PATH/TO/lurdan-window-tests
set -euo pipefail
program=$1
window_tests=$2
work=$(mktemp -d)
compositor=
trap 'kill $compositor 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --socket=wayland-lurdan --idle-time=0 \
  >"$work/weston.log" 2>&1 &
compositor=$!
socket_there() { [[ -S $XDG_RUNTIME_DIR/wayland-lurdan ]]; }
deadline=$((SECONDS + 30))
until socket_there || ((SECONDS >= deadline)); do sleep 0.1; done
socket_there || { cat "$work/weston.log"; echo "FAILED: no weston"; exit 1; }

# WAYLAND_DEBUG shows the requests the program sends the compositor; they start with '['. The
# window is up once its surface is committed with a title and an app id.
env -u DISPLAY WAYLAND_DISPLAY=wayland-lurdan QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
  "$program" 2>"$work/err" &
program_pid=$!
trap 'kill $program_pid $compositor 2>/dev/null || true; rm -rf "$work"' EXIT
window_up() {
  grep -qs 'set_title(' "$work/err" && grep -qs 'set_app_id(' "$work/err" &&
    grep -qs 'wl_surface@[0-9]*\.commit()' "$work/err"
}
deadline=$((SECONDS + 30))
until window_up || ((SECONDS >= deadline)); do
  kill -0 $program_pid 2>/dev/null || { cat "$work/err"; echo "FAILED: the program ended"; exit 1; }
  sleep 0.1
done
window_up || { echo "FAILED: no window within 30 s"; exit 1; }
kill -0 $program_pid 2>/dev/null || { cat "$work/err"; echo "FAILED: the program ended"; exit 1; }
kill $program_pid
wait $program_pid 2>/dev/null || true
title=$(grep -o 'set_title("[^"]*")' "$work/err" | tail -1)
app_id=$(grep -o 'set_app_id("[^"]*")' "$work/err" | tail -1)
said=$(grep -v '^\[' "$work/err" || true)
echo "title: $title; app id: $app_id; said: ${said:-nothing}"
[[ $title == 'set_title("Lurdan 1.01")' ]] || { echo "FAILED: window title"; exit 1; }
[[ $app_id == 'set_app_id("lurdan")' ]] || { echo "FAILED: app id"; exit 1; }
[[ -z $said ]] || { echo "FAILED: the program said something"; exit 1; }

# The history window, opened by the window's own test on the same compositor.
env -u DISPLAY WAYLAND_DISPLAY=wayland-lurdan QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
  "$window_tests" --gtest_filter=HistoryWindowPlatform.OpensBesideTheMainWindow \
  >"$work/history.out" 2>"$work/history.err" ||
  {
    cat "$work/history.out"
    grep -v '^\[' "$work/history.err" | tail -20
    echo "FAILED: the history window on Wayland"
    exit 1
  }
grep -q 'set_title("Lurdan 1.01 – Verlauf")' "$work/history.err" ||
  { echo "FAILED: no window titled 'Lurdan 1.01 – Verlauf'"; exit 1; }
echo "the history window: a window of its own, titled 'Lurdan 1.01 – Verlauf'"
echo "passed"
