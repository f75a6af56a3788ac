#!/usr/bin/env bash
# Starts the program in a real X window under Xvfb, clicks "Rechtecke erstellen" with a real
# pointer event, and takes a screenshot while the optimisation runs.
#   scripts/screenshot.sh [OUTPUT.png] [SECONDS_AFTER_CLICK]
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/screenshot.png}
wait_after_click=${2:-0.5}
program=${LURDAN:-build/lurdan}

# Xvfb picks a free display itself and writes its number once it accepts connections.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$display_file" 2>/dev/null &
xvfb=$!
program_pid=
trap 'kill $program_pid $xvfb 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do [[ -s $display_file ]] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$display_file")

QT_QPA_PLATFORM=xcb "$program" &
program_pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^Lurdan 1.01$' 2>/dev/null | head -1) && [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || { echo "the window did not appear" >&2; exit 1; }
sleep 0.5

# "Rechtecke erstellen" sits at 608, 12 with a size of 121 by 21.
xdotool mousemove --window "$window" 668 22 click 1
sleep "$wait_after_click"
import -window "$window" "$output"
echo "$output"
