#!/usr/bin/env bash
# No name typed into the save dialog makes the program wait: /proc/kmsg (which blocks a reader
# until the kernel logs), /dev/, a folder of FIFOs and a FIFO itself, each typed a key at a
# time as a user types it, while the dialog lists what the name starts. Each time the dialog
# then closes with Escape, and the window has the focus again.
#   tests/x11_dialog_names_test.sh PATH/TO/lurdan
set -euo pipefail
program=$1
source "$(dirname "$0")/../scripts/x11_session.sh"

mkdir "$work/fifos"
for name in a.png b.png c; do mkfifo "$work/fifos/$name"; done
start_xvfb
start_program
eventually focused "$window" || fail "the window did not get the focus"
start_a_run
dialog_gone() { ! window_titled "Bild speichern unter"; }
for typed in /proc/km /dev/ "$work/fifos/" "$work/fifos/a.p"; do
  eventually focused "$window" || fail "the window did not get the focus back"
  xdotool key ctrl+s
  eventually window_titled "Bild speichern unter" || fail "Ctrl+S opened no dialog"
  dialog=$found
  wait_until_drawn "$dialog"
  eventually focused "$dialog" || fail "the dialog did not get the focus"
  xdotool key ctrl+a
  xdotool type --delay 40 "$typed"
  # The completer's list closes with the first Escape, the dialog with the second; a window
  # that waits on a read closes neither.
  closed=no
  for press in 1 2 3 4 5 6; do
    xdotool key Escape
    if patience=2 eventually dialog_gone; then closed=yes; break; fi
  done
  [[ $closed == yes ]] ||
    fail "with '$typed' typed the dialog did not close (the program waits in $(cat /proc/$program_pid/wchan))"
  echo "'$typed' typed: the dialog closed with Escape"
done
eventually focused "$window" || fail "the window did not get the focus back"
echo "dialog names: all checks passed"
