#!/usr/bin/env bash
# The program in a real X window under Xvfb, driven with real pointer and key events:
# "Rechtecke erstellen" paints red squares, "Rechtecke löschen" blanks the picture, once a run
# has ended the process uses no CPU, and closing the window ends the process at once with
# status 0: right after start, during a run, and after one. The picture's menu opens on a
# right-click; Ctrl+C copies the picture and Ctrl+S saves it through the file dialog, both the
# trace's picture of the same run pixel for pixel, though the run was paused and stepped with
# F5 and F6 on its way; Ctrl+G shows the trace's picture of the whole last generation.
#   tests/x11_test.sh PATH/TO/lurdan PATH/TO/x11-close PATH/TO/lurdan-trace
set -euo pipefail
program=$1
close_window=$2
trace=$3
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


shows_blank() {
  field_colours >"$work/colours"
  red=$(count_of FF0000)
  blue=$(count_of 0000FF)
  ((red == 0 && blue == 0))
}

click 668 22  # "Rechtecke erstellen"
# Paused at once, stepped, and sent on: the same generations, so the same end.
xdotool key --window "$window" F5
eventually shows_red || fail "no red squares after a click on 'Rechtecke erstellen'"
echo "after create: $red red pixels"
eventually sleeps || fail "the paused run still uses CPU"
xdotool key --window "$window" F6 F6 F6 F5

# The run at the start-up settings ends by itself. Its picture, copied with Ctrl+C, and saved
# as SVG with Ctrl+S through the file dialog driven by keys, is the trace's of the same run.
eventually sleeps || fail "the first run never came to rest"
"$trace" --generations 1000000 --picture "$work/trace.png" \
  --generation-picture "$work/trace-generation.png" >/dev/null
same_as_trace() {  # same_as_trace PNG WHAT
  local differing
  differing=$(compare -metric AE "$1" "$work/trace.png" null: 2>&1) || true
  echo "$2: $differing pixels differ from the trace's picture"
  [[ $differing == 0 ]]
}
xdotool key --window "$window" ctrl+c
copied() {
  xclip -selection clipboard -t image/png -o >"$work/copied.png" 2>/dev/null &&
    [[ -s $work/copied.png ]]
}
eventually copied || fail "nothing on the clipboard after Ctrl+C"
same_as_trace "$work/copied.png" "copied with Ctrl+C" || fail "the copied picture is not the run's"
# A right-click on the picture opens its menu, once the pointer is over the picture.
xdotool mousemove --window "$window" 300 200
pointer_on_picture() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local left=$X top=$Y
  eval "$(xdotool getmouselocation --shell)"
  ((X >= left + 12 && X < left + 592 && Y >= top + 12 && Y < top + 412))
}
eventually pointer_on_picture || fail "the pointer did not reach the picture"
xdotool click 3
eventually popup_open || {
  xwininfo -root -tree | grep -i lurdan >&2
  fail "a right-click on the picture opened no menu"
}
eval "$(xdotool getwindowgeometry --shell "$popup")"
echo "the picture's menu: $WIDTH x $HEIGHT at $X, $Y"
((HEIGHT > 100)) || fail "the picture's menu is too small for its six items"
xdotool key Escape
popup_closed() { ! popup_open; }
eventually popup_closed || fail "Escape did not close the picture's menu"
xdotool key --window "$window" ctrl+s
fill_file_dialog "Bild speichern unter" "$work/saved.svg"
eventually test -s "$work/saved.svg" || fail "the dialog saved nothing"
window_gone "Bild speichern unter" || fail "the dialog stayed open"
rsvg-convert -w 580 -h 400 "$work/saved.svg" -o "$work/saved.png"
same_as_trace "$work/saved.png" "saved as SVG with Ctrl+S" || fail "the saved SVG is not the run's"
[[ -z $(find "$work" -name '.lurdan-*') ]] || fail "a temporary file was left beside the picture"
# A pipe, chosen in the dialog, is refused with a message, after the
# dialog's own question whether to replace it; the window does not wait for a reader.
mkfifo "$work/pipe.png"
xdotool key --window "$window" ctrl+s
fill_file_dialog "Bild speichern unter" "$work/pipe.png"
asked() {  # the dialog and, over it, its question
  (($(xdotool search --all --onlyvisible --pid "$program_pid" --name '^Bild speichern unter$' |
    wc -l) == 2))
}
# The name is an existing file's: where the dialog's completer has found it by then, its list
# shows and takes the Return, which the name field needs once more.
asked_or_confirmed() {
  asked && return 0
  xdotool key Return
  patience=1 eventually asked
}
eventually asked_or_confirmed || fail "no question whether to replace the pipe"
xdotool key alt+j  # "Ja", to the question, which has the focus
eventually window_titled "Bild speichern" || fail "saving to a pipe gave no message"
wait_until_drawn "$found"
xdotool key Return
window_gone "Bild speichern" || fail "the message stayed open"
echo "a pipe in the save dialog: refused with a message"
# The whole last generation, as the trace draws it.
xdotool key --window "$window" ctrl+g
shows_generation() {
  import -window "$window" "$work/shot.png" &&
    convert "$work/shot.png" -crop 580x400+12+12 +repage "$work/field.png" &&
    differing=$(compare -metric AE "$work/field.png" "$work/trace-generation.png" null: 2>&1)
}
eventually shows_generation ||
  fail "Ctrl+G did not show the trace's whole generation ($differing pixels differ)"
echo "Ctrl+G: $differing pixels differ from the trace's whole generation"
xdotool key --window "$window" ctrl+g
eventually shows_red || fail "Ctrl+G again did not bring the best layout back"

# The history window, opened with Ctrl+H on the finished run: Home chooses the first
# improvement, whose layout, copied with Ctrl+C, is the trace's picture after one generation;
# Ctrl+S saves the course as CSV: the generations where the trace's score fell, and the last.
# Sent as a user presses them, to the window with the focus: sent to a window by name, the
# key's release would go to the window that had the focus when Ctrl+H was pressed, and the
# display would hold Ctrl down in the history window.
eventually focused "$window" || fail "the window did not have the focus"
xdotool key ctrl+h
eventually window_titled "Lurdan 1.01 – Verlauf" || fail "Ctrl+H opened no history window"
history=$found
wait_until_drawn "$history"
eventually focused "$history" || fail "the history window did not get the focus"
"$trace" --generations 1 --picture "$work/first.png" >/dev/null
"$trace" --generations 1000000 --course "$work/trace-course.csv" |
  awk 'BEGIN { print "generation,score" }
  NR == 1 || $1 < best { best = $1; print NR "," $1; listed = NR }
  END { if (listed != NR) print NR "," best }' >"$work/trace-scores.csv"
xdotool key Home ctrl+c
first_copied() {
  copied && differing=$(compare -metric AE "$work/copied.png" "$work/first.png" null: 2>&1)
}
eventually first_copied ||
  fail "Home, Ctrl+C in the history window did not copy the first layout ($differing differ)"
echo "the first improvement copied: $differing pixels differ from the trace's first generation"
# On a loaded machine the display now and then passes on the Ctrl of Ctrl+S but not the S (the
# window gets the one and never the other); the user then presses it again, and so does this.
dialog_opened() {
  patience=3 eventually window_titled "Verlauf speichern unter" && return 0
  xdotool key ctrl+s
  return 1
}
xdotool key ctrl+s
eventually dialog_opened || fail "Ctrl+S opened no dialog in the history window"
fill_file_dialog "Verlauf speichern unter" "$work/course.csv"
eventually test -s "$work/course.csv" || fail "the history window saved no course"
cmp "$work/course.csv" "$work/trace-course.csv" || fail "the saved course is not the trace's"
cut -d, -f1,2 "$work/course.csv" |
  cmp - "$work/trace-scores.csv" || fail "the saved course's scores are not where the trace's fell"
echo "the course saved as CSV: $(($(wc -l <"$work/course.csv") - 1)) rows, as the trace's"
"$close_window" "$history"
window_gone "Lurdan 1.01 – Verlauf" || fail "the history window did not close"
kill -0 "$program_pid" || fail "closing the history window ended the program"

# While the run goes on and the left button is held down over the picture, the count slider's
# context menu, opened from the keyboard, still paints itself.
click 668 68
xdotool mousemove --window "$window" 300 200 mousedown 1
# As with Ctrl+S above, a loaded display now and then loses the key: pressed again, as a user
# would.
menu_opened() {
  patience=3 eventually popup_open && return 0
  xdotool key --window "$window" Menu
  return 1
}
xdotool key --window "$window" Menu
eventually menu_opened || fail "no context menu opened"
menu=$popup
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
