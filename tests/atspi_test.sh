#!/usr/bin/env bash
# The window as a screen reader sees it: the program under Xvfb, in a D-Bus session of its own
# whose accessibility bus keeps its socket in the session's own runtime folder, its tree read
# through AT-SPI by tests/atspi_tree.py, or by another AT-SPI script with its arguments.
#   tests/atspi_test.sh PATH/TO/lurdan [SCRIPT.py [ARGUMENT...]]
set -euo pipefail
program=$1
script=${2:-atspi_tree.py}
shift $(($# < 2 ? $# : 2))
source "$(dirname "$0")/../scripts/x11_session.sh"
start_xvfb
start_session_bus
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
start_program
/usr/bin/python3 "$(dirname "$0")/$script" "$@" || fail "the screen reader's view"
