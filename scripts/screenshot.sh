#!/usr/bin/env bash
# Starts the program in a real X window under Xvfb, sets the number of squares on its slider
# with real key presses, clicks "Rechtecke erstellen" with a real pointer event, and takes a
# screenshot while the optimisation runs, after pressing KEYS (xdotool's names, "F5 ctrl+g" say)
# if given.
#   scripts/screenshot.sh [OUTPUT.png] [SECONDS_AFTER_CLICK] [SQUARES] [KEYS]
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/screenshot.png}
wait_after_click=${2:-0.5}
squares=${3:-15}
keys=${4:-}
program=${LURDAN:-build/lurdan}
source scripts/x11_session.sh
fail() {
  echo "screenshot: $*" >&2
  exit 1
}

start_xvfb
start_program
click 668 68  # the count slider at 608, 60: Home goes to 1, each Right adds one
xdotool key --window "$window" Home
for _ in $(seq 2 "$squares"); do xdotool key --window "$window" Right; done
click 668 22  # "Rechtecke erstellen" sits at 608, 12 with a size of 121 by 21
sleep "$wait_after_click"
# shellcheck disable=SC2086  # the keys are words of their own
[[ -z $keys ]] || xdotool key --window "$window" $keys
sleep 0.2
import -window "$window" "$output"
echo "$output"
