#!/usr/bin/env bash
# The window as a screen reader sees it: the program under Xvfb, in a D-Bus session of its own
# with the accessibility bus, its tree read through AT-SPI by tests/atspi_tree.py.
#   tests/atspi_test.sh PATH/TO/lurdan
set -euo pipefail
program=$1
work=$(mktemp -d)
source "$(dirname "$0")/../scripts/x11_session.sh"
trap 'kill $program_pid $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*" >&2
  [[ -s $work/stderr ]] && { echo "The program's standard error:" >&2; cat "$work/stderr" >&2; }
  exit 1
}
start_xvfb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
start_program
/usr/bin/python3 "$(dirname "$0")/atspi_tree.py" || fail "the screen reader's view"
