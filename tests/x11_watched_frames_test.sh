#!/usr/bin/env bash
# A run watched generation by generation never shows a black field: the window's own contents,
# read back from the X server one look after the other while a run of 17 squares (which never
# ends) is shown a generation a frame, hold the field's picture in every look.
#   tests/x11_watched_frames_test.sh PATH/TO/lurdan [LOOKS]
set -euo pipefail
program=$1
looks=${2:-150}
source "$(dirname "$0")/../scripts/x11_session.sh"

start_xvfb
start_program
eventually focused "$window" || fail "the window did not get the focus"
click 668 68  # the count's slider, from its start sixteen steps on: 17 squares
# shellcheck disable=SC2046
xdotool key --window "$window" Home $(printf 'Right %.0s' {1..16})
xdotool mousemove --window "$window" 300 200 click 3  # the picture's menu
eventually popup_open || fail "no menu on the picture"
xdotool key Down Return  # "Jede Generation zeigen"
popup_closed() { ! popup_open; }
eventually popup_closed || fail "the menu did not close"
start_a_run
black=0
for ((look = 1; look <= looks; look++)); do
  xwd -id "$window" -silent >"$work/look.xwd"
  colours=$(convert "xwd:$work/look.xwd" -crop 580x400+12+12 +repage -format %k info:)
  ((colours > 1)) || black=$((black + 1))
done
echo "black fields: $black of $looks looks"
((black == 0)) || fail "the watched run showed a black field in $black of $looks looks"
