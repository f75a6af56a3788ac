#!/usr/bin/env bash
# What the program writes, seen by strace, in a home of its own that starts empty and without a
# session bus: a picture saved with Ctrl+S and the run with Ctrl+Shift+S through the file
# dialogs, then the window closed. It writes those two files and nothing else: no settings of
# Qt's file dialog, no D-Bus session started, nothing in the home folder.
#   tests/x11_files_test.sh PATH/TO/lurdan PATH/TO/x11-close
set -euo pipefail
program=$1
close_window=$2
source "$(dirname "$0")/../scripts/x11_session.sh"

start_xvfb  # openbox keeps a log in its user's home: it starts before the home is the test's
export HOME=$work/program-home
mkdir -p "$HOME" "$work/saved"
unset DBUS_SESSION_BUS_ADDRESS XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME
# LeakSanitizer (in the sanitizer build) cannot work under strace, and would end the program.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
start_program
strace -f -qq -e trace=openat,open,creat,mkdir,mkdirat,rename,renameat,renameat2,link,symlink,execve \
  -o "$work/strace.log" -p "$program_pid" &
tracer=$!
traced() { [[ -s $work/strace.log ]] || grep -q TracerPid:.*[1-9] "/proc/$program_pid/status"; }
eventually traced || fail "strace did not attach"

eventually focused "$window" || fail "the window did not get the focus"
start_a_run
xdotool key ctrl+s
fill_file_dialog "Bild speichern unter" "$work/saved/picture.png"
eventually test -s "$work/saved/picture.png" || fail "the dialog saved no picture"
window_gone "Bild speichern unter" || fail "the save dialog stayed"
eventually focused "$window" || fail "the window did not get the focus back"
xdotool key ctrl+shift+s
fill_file_dialog "Lauf speichern unter" "$work/saved/run.lurdan"
eventually test -s "$work/saved/run.lurdan" || fail "the dialog saved no run"
window_gone "Lauf speichern unter" || fail "the run's save dialog stayed"
"$close_window" "$window"
eventually program_ended || fail "closing the window did not end the program"
wait "$program_pid" || fail "the program ended with status $?"
program_pid=
wait "$tracer" 2>/dev/null || true

left=$(find "$HOME" -mindepth 1)
[[ -z $left ]] || fail "the program wrote into the home folder: $left"
[[ $(ls -A "$work/saved" | tr '\n' ' ') == "picture.png run.lurdan " ]] ||
  fail "the save folder holds $(ls -A "$work/saved")"
# Every file opened for writing or made, but the devices, Qt's runtime folder and the saves'
# temporary files beside them (renamed over the saves, or removed).
written=$(grep -E 'O_WRONLY|O_RDWR|O_CREAT|creat\(|mkdir|rename|link\(|symlink\(|execve' \
  "$work/strace.log" | grep -v ' = -1 ' |
  grep -vE '"/dev/|"/proc/|"/tmp/runtime-|'"\"$work/saved/" || true)
[[ -z $written ]] || fail "the program wrote or started what it should not: $written"
echo "files: the program wrote the two files it was asked to save, and nothing else"
