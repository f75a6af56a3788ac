#!/usr/bin/env bash
# After a dialog the focus is back on the widget that had it, in the window that opened it,
# whichever way the dialog ended: the picture saved with Return, the dialog cancelled with
# Escape or closed by the window manager, an existing name replaced ("Ja") or not ("Nein",
# then Escape), a save that failed and said so. The mutation rate's slider has the focus
# before; afterwards Right must move it, as the number beside it shows.
#   tests/x11_dialog_focus_test.sh PATH/TO/lurdan CASE
set -euo pipefail
program=$1
case_name=$2
where=${3:-main}  # the main window, or the history window
source "$(dirname "$0")/../scripts/x11_session.sh"

start_xvfb
start_program
eventually focused "$window" || fail "the window did not get the focus"
start_a_run
if [[ $where == main ]]; then
  click 719 264  # the mutation rate's right arrow: one step up, and the focus
  title="Bild speichern unter"
  failure_title="Bild speichern"
  owner=$window
  # The mutation rate as it shows, beside its label; Right moves it.
  shown() { import -window "$owner" -crop 40x18+700+274 +repage "$work/shown.png" && md5sum <"$work/shown.png"; }
  key=Right
else
  xdotool key --window "$window" F5  # paused, so that the history window holds still
  xdotool key --window "$window" ctrl+h
  eventually window_titled "Lurdan 1.01 – Verlauf" || fail "Ctrl+H opened no history window"
  owner=$found
  wait_until_drawn "$owner"
  eventually focused "$owner" || fail "the history window did not get the focus"
  title="Verlauf speichern unter"
  failure_title="Verlauf speichern"
  # The chosen improvement's words, right of its layout (at three quarters of its size); Home
  # chooses the first.
  shown() { import -window "$owner" -crop 313x40+459+324 +repage "$work/shown.png" && md5sum <"$work/shown.png"; }
  key=Home
fi
before=$(shown)

dialog_open() {
  xdotool key --window "$owner" ctrl+s
  eventually window_titled "$title" || fail "Ctrl+S opened no dialog"
  dialog=$found
  wait_until_drawn "$dialog"
  eventually focused "$dialog" || fail "the dialog did not get the focus"
}
# The question over the file dialog, another window of the same title.
question_open() {
  asks() {
    found=$(xdotool search --all --onlyvisible --pid "$program_pid" --name "^$title\$" |
      grep -vx "$dialog" | head -1) || true
    [[ -n $found ]] && focused "$found"
  }
  eventually asks || fail "no question came over the dialog"
  wait_until_drawn "$found"
}
# Answers the question with its buttons' mnemonics, whichever of them has the focus. The first
# key must reach it: on a busy machine the list of names that the file dialog offers once it has
# read the folder used to pop up over the question and take the key ("schon-da.pngj").
answer() {  # answer Ja|Nein
  if [[ $1 == Ja ]]; then xdotool key alt+j; else xdotool key alt+n; fi
}
existing="$work/schon-da.png"
convert -size 8x8 xc:black "$existing"

case $case_name in
  saved)
    dialog_open
    fill_file_dialog "$title" "$work/neu.png"
    eventually test -s "$work/neu.png" || fail "nothing was saved"
    ;;
  escape)
    dialog_open
    xdotool key Escape
    ;;
  closed)
    dialog_open
    xdotool key alt+F4  # openbox closes the window with the focus
    ;;
  replaced)
    dialog_open
    fill_file_dialog "$title" "$existing"
    question_open
    answer Ja
    replaced() { [[ $(identify -format %w "$existing" 2>/dev/null) != 8 ]]; }
    eventually replaced || fail "the file was not replaced"
    ;;
  kept)
    dialog_open
    fill_file_dialog "$title" "$existing"
    question_open
    answer Nein  # back to the file dialog
    eventually focused "$dialog" || fail "the file dialog did not get the focus back"
    xdotool key Escape
    ;;
  failed)
    mkfifo "$work/rohr.png"
    dialog_open
    fill_file_dialog "$title" "$work/rohr.png"
    question_open
    answer Ja  # replace it: saving then refuses a FIFO and says so
    eventually window_titled "$failure_title" || fail "no message said why the save failed"
    message=$found
    wait_until_drawn "$message"
    eventually focused "$message" || fail "the message did not get the focus"
    xdotool key Return
    window_gone "$failure_title" || fail "the message did not close"
    ;;
  *) fail "no case '$case_name'" ;;
esac
window_gone "$title" || fail "the dialog did not close"
eventually focused "$owner" || fail "after '$case_name' the $where window did not get the focus back"
xdotool key $key
changed() { [[ $(shown) != "$before" ]]; }
eventually changed || fail "after '$case_name' $key did nothing in the $where window: the focus is elsewhere"
echo "dialog focus, $case_name in the $where window: the focus is back where it was"
