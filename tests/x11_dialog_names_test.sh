#!/usr/bin/env bash
# No name typed into the save dialog makes the program wait: /proc/kmsg (which blocks a reader
# until the kernel logs), /proc/, /dev/, a folder of FIFOs and a FIFO itself, each typed a key
# at a time as a user types it, while the dialog lists what the name starts. Each time one
# Escape then closes the dialog, with the list of names open or not yet drawn, and the window
# has the focus again.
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
# Whether the program shows a window besides the main window and the dialog: the list of names.
list_open() {
  xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | grep -vxq -e "$window" -e "$dialog"
}
for typed in /proc/km /proc/ /dev/ "$work/fifos/" "$work/fifos/a.p"; do
  eventually focused "$window" || fail "the window did not get the focus back"
  xdotool key ctrl+s
  eventually window_titled "Bild speichern unter" || fail "Ctrl+S opened no dialog"
  dialog=$found
  wait_until_drawn "$dialog"
  eventually focused "$dialog" || fail "the dialog did not get the focus"
  xdotool key ctrl+a
  xdotool type --delay 40 "$typed"
  # The list of names the typed part starts, where it opens in time; one Escape closes the
  # dialog either way, and a window that waits on a read closes not at all.
  listed=no
  patience=5 eventually list_open && listed=yes
  xdotool key Escape
  patience=10 eventually dialog_gone ||
    fail "with '$typed' typed one Escape did not close the dialog (the list open: $listed; the program waits in $(cat /proc/$program_pid/wchan))"
  echo "'$typed' typed (the list open: $listed): one Escape closed the dialog"
done
eventually focused "$window" || fail "the window did not get the focus back"
echo "dialog names: all checks passed"
