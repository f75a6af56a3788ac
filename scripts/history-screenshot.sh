#!/usr/bin/env bash
# Starts the program in a real X window under Xvfb, runs it twice with real clicks and key
# presses (the defaults to their end, then 40 squares of size 40, which can never end, for a few
# seconds, then paused with F5), opens the history window with Ctrl+H and takes a screenshot of
# it.
#   scripts/history-screenshot.sh [OUTPUT.png] [SECONDS_OF_THE_SECOND_RUN]
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-history.png}
second_run=${2:-3}
program=${LURDAN:-build/lurdan}
source scripts/x11_session.sh

start_xvfb
start_program
click 668 22  # "Rechtecke erstellen": the defaults run to their end within a second or two
sleep 3
set_count_and_size 40 40
click 668 22
sleep "$second_run"
screenshot_of_the_history "$output"
