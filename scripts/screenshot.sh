#!/usr/bin/env bash
# Starts the program in a real X window under Xvfb, clicks "Rechtecke erstellen" with a real
# pointer event, and takes a screenshot while the optimisation runs.
#   scripts/screenshot.sh [OUTPUT.png] [SECONDS_AFTER_CLICK]
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/screenshot.png}
wait_after_click=${2:-0.5}
program=${LURDAN:-build/lurdan}
work=$(mktemp -d)
source scripts/x11_session.sh
trap 'kill $program_pid $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
fail() {
  echo "screenshot: $*" >&2
  exit 1
}

start_xvfb
start_program
click 668 22  # "Rechtecke erstellen" sits at 608, 12 with a size of 121 by 21
sleep "$wait_after_click"
import -window "$window" "$output"
echo "$output"
