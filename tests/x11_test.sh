#!/usr/bin/env bash
# The program in a real X window under Xvfb, driven with real pointer and key events:
# "Rechtecke erstellen" paints red squares, "Rechtecke löschen" blanks the picture, once a run
# has ended the process uses no CPU, and closing the window ends the process at once with
# status 0: right after start, during a run, and after one.
#   tests/x11_test.sh PATH/TO/lurdan PATH/TO/x11-close
set -euo pipefail
program=$1
close_window=$2
source "$(dirname "$0")/../scripts/x11_session.sh"

start_xvfb

close_and_expect_exit() {  # close_and_expect_exit WHEN
  "$close_window" "$window"
  eventually program_ended || fail "closing the window $1 did not end the program"
  local status=0
  wait "$program_pid" || status=$?
  program_pid=
  echo "closed $1: exit status $status"
  ((status == 0)) || fail "exit status $status after closing $1"
}

start_program

program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$program_pid/stat"; }

shows_blank() {
  field_colours >"$work/colours"
  red=$(count_of FF0000)
  blue=$(count_of 0000FF)
  ((red == 0 && blue == 0))
}
sleeps() {  # no CPU used for a second
  local before
  before=$(cpu_ticks)
  sleep 1
  (($(cpu_ticks) == before))
}

click 668 22  # "Rechtecke erstellen"
eventually shows_red || fail "no red squares after a click on 'Rechtecke erstellen'"
echo "after create: $red red pixels"

# While the run goes on and the left button is held down over the picture, the count slider's
# context menu, opened from the keyboard, still paints itself.
click 668 68
xdotool mousemove --window "$window" 300 200 mousedown 1
xdotool key --window "$window" Menu
menu=
menu_open() {
  menu=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | grep -vx "$window" |
    head -1) || true
  [[ -n $menu ]]
}
eventually menu_open || fail "no context menu opened"
menu_painted() {
  import -window "$menu" "$work/menu.png" 2>/dev/null &&
    menu_colours=$(convert "$work/menu.png" -format %k info:) && ((menu_colours > 2))
}
eventually menu_painted || fail "the context menu did not paint itself"
echo "context menu with the button held: $menu_colours colours"
xdotool key Escape
xdotool mouseup 1

click 668 396  # "Rechtecke löschen"
eventually shows_blank || fail "the picture was not blanked by 'Rechtecke löschen'"
echo "after delete: $red red, $blue blue pixels"

# Two squares per layout end a run within a few generations: focus the count slider, jump to
# its start with Home and step once to the right.
click 668 68
xdotool key --window "$window" Home Right
click 668 22
eventually shows_red || fail "no squares after the second run"
eventually sleeps || fail "the program never came to rest after a short run"
before=$(cpu_ticks)
sleep 3
after=$(cpu_ticks)
echo "CPU while idle after the run: $((after - before)) ticks in 3 s"
((after - before <= 3)) || fail "the finished program still uses CPU"

kill -0 "$program_pid" || fail "the program died"
close_and_expect_exit "after a finished run"

start_program
close_and_expect_exit "right after start"

start_program
click 668 22
sleep 0.5
close_and_expect_exit "during a run"
echo "passed"
