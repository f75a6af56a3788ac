#!/usr/bin/env bash
# The window as a screen reader sees it: the program under Xvfb, in a D-Bus session of its own
# with the accessibility bus, its tree read through AT-SPI by tests/atspi_tree.py.
#   tests/atspi_test.sh PATH/TO/lurdan
set -euo pipefail
program=$1
source "$(dirname "$0")/../scripts/x11_session.sh"
start_xvfb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
start_program
/usr/bin/python3 "$(dirname "$0")/atspi_tree.py" || fail "the screen reader's view"
