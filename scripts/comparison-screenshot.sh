#!/usr/bin/env bash
# Starts the program in a real X window under Xvfb, opens the comparison with Ctrl+E, enters the
# mutation rates 0, 1, 2, 5 and 10 with real key presses (the other fields at their defaults: 30
# runs each of at most 100.000 generations), starts it with Return, waits until it has ended
# (the program then uses no CPU) and takes a screenshot of the comparison's window.
#   scripts/comparison-screenshot.sh [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/comparison.png}
program=${LURDAN:-build/lurdan}
xvfb_screen=1280x1024x24
source scripts/x11_session.sh

start_xvfb
start_program
xdotool key --window "$window" ctrl+e
eventually window_titled "Lurdan 1.01 – Vergleich" || fail "no comparison window opened"
comparison=$found
wait_until_drawn "$comparison"
eventually focused "$comparison" || fail "the comparison window never got the focus"
# The focus starts in the first field; the mutation rate is the third.
xdotool key --delay 30 Tab Tab ctrl+a
xdotool type --delay 30 "0, 1, 2, 5, 10"
xdotool key Return
patience=900 eventually sleeps || fail "the comparison did not end within 15 minutes"
wait_until_drawn "$comparison"
import -window "$comparison" "$output"
echo "$output"
