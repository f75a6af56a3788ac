#!/usr/bin/env bash
# Starts the program in a real X window under Xvfb at a scale of its own, makes five runs with
# real clicks and key presses (the defaults to their end; mutation 5 %; variation 3; mutation
# 0 %; 17 squares, whose size is moved from 61 to 55 while it runs), pauses the last with F5,
# opens the history window with Ctrl+H and takes a screenshot of it.
#   scripts/history-five-runs.sh [OUTPUT.png] [SCALE]
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/history-five-runs.png}
scale=${2:-1}
program=${LURDAN:-build/lurdan}
source scripts/x11_session.sh
xvfb_screen=$((1024 * scale))x$((768 * scale))x24
export QT_SCALE_FACTOR=$scale

at() { click $(($1 * scale)) $(($2 * scale)); }  # a place in the window's own pixels
slider() {                                        # slider Y STEPS: Home, then STEPS to the right
  at 668 "$1"
  xdotool key --window "$window" Home
  for ((k = 0; k < $2; ++k)); do xdotool key --window "$window" Right; done
}
# "Rechtecke erstellen", the run left to go on a while, then paused, so that the sliders moved
# for the next run are not moves of this one.
create() {
  at 668 22
  sleep "$1"
  xdotool key --window "$window" F5
}
count=68 size=126 variation=215 mutate=264

start_xvfb
start_program
create 3                                                 # the defaults, to their end
slider "$mutate" 5 && create 2                           # mutation 5 %
slider "$mutate" 1 && slider "$variation" 2 && create 2  # variation 3
slider "$variation" 0 && slider "$mutate" 0 && create 2  # mutation 0 %
slider "$mutate" 1 && slider "$count" 16 && create 0     # 17 squares, paused at once,
xdotool key --window "$window" F5                        # sent on,
at 668 "$size"                                           # their size moved from 61 to 55
for ((k = 0; k < 6; ++k)); do xdotool key --window "$window" Left; done
sleep 2
screenshot_of_the_history "$output"
