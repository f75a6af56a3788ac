#!/usr/bin/env bash
# The history window under openbox opens wholly on the screen, frame included, on screens of
# 1024 x 768 and 800 x 600, where its content (800 x 656) is as large as or larger than the room.
#   tests/x11_history_fit_test.sh PATH/TO/lurdan
set -euo pipefail
program=$1
source "$(dirname "$0")/../scripts/x11_session.sh"

for screen in 1024x768 800x600; do
  xvfb_screen=${screen}x24
  start_xvfb
  start_program
  eventually focused "$window" || fail "on $screen the window did not get the focus"
  xdotool key ctrl+h
  eventually window_titled "Lurdan 1.01 – Verlauf" || fail "on $screen Ctrl+H opened no history window"
  wait_until_drawn "$found"
  # The window's place on the root window (xwininfo's: xdotool counts the frame twice) and the
  # frame openbox puts round it.
  info=$(xwininfo -id "$found")
  X=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
  Y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
  WIDTH=$(awk '/^ *Width:/ { print $NF }' <<<"$info")
  HEIGHT=$(awk '/^ *Height:/ { print $NF }' <<<"$info")
  extents() {
    read -r frame_left frame_right frame_top frame_bottom < <(xprop -id "$found" _NET_FRAME_EXTENTS |
      sed -n 's/.* = //p' | tr -d ,)
    [[ -n ${frame_bottom:-} ]]
  }
  eventually extents || fail "on $screen openbox gave the history window no frame"
  left=$((X - frame_left))
  top=$((Y - frame_top))
  width=$((WIDTH + frame_left + frame_right))
  height=$((HEIGHT + frame_top + frame_bottom))
  echo "on $screen the history window's frame is ${width}x$height at $left,$top"
  ((left >= 0 && top >= 0 && left + width <= ${screen%x*} && top + height <= ${screen#*x})) ||
    fail "on $screen the history window's frame, ${width}x$height at $left,$top, is off the screen"
  kill "$program_pid" "$window_manager" "$xvfb" 2>/dev/null || true
  wait "$program_pid" "$window_manager" "$xvfb" 2>/dev/null || true
  program_pid=
done
echo "history window fits: all checks passed"
