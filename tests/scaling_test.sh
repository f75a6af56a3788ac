#!/usr/bin/env bash
# The window on scaled screens (Xft.dpi 96, 144 and 192) under Xvfb: it grows by a whole number
# k, controls and texts with it, and every pixel of the picture is shown as a k by k block.
#   tests/scaling_test.sh PATH/TO/lurdan
set -euo pipefail
program=$1
source "$(dirname "$0")/../scripts/x11_session.sh"
xvfb_screen=2048x1024x24

for case in "96 1" "144 2" "192 2"; do
  read -r dpi k <<<"$case"
  start_xvfb
  echo "Xft.dpi: $dpi" | xrdb -merge
  start_program
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "Xft.dpi $dpi: window $WIDTH x $HEIGHT"
  ((WIDTH == 784 * k && HEIGHT == 420 * k)) || fail "at $dpi dpi the window is not $k times 784 x 420"
  click $((668 * k)) $((22 * k))  # "Rechtecke erstellen"
  # Measured once the picture shows a layout: squares in red.
  drawn_squares() {
    import -window "$window" "$work/shot.png" &&
      convert "$work/shot.png" -crop $((580 * k))x$((400 * k))+$((12 * k))+$((12 * k)) +repage \
        -format %c histogram:info:- | grep -q '#FF0000'
  }
  eventually drawn_squares || fail "at $dpi dpi no squares after the click"
  # The picture, shrunk by k taking one pixel of each block and grown again, is unchanged
  # exactly when each block is one colour.
  convert "$work/shot.png" -crop $((580 * k))x$((400 * k))+$((12 * k))+$((12 * k)) +repage \
    "$work/picture.png"
  convert "$work/picture.png" -sample $((100 / k))% -sample $((100 * k))% "$work/blocks.png"
  differing=$(compare -metric AE "$work/picture.png" "$work/blocks.png" null: 2>&1) || true
  echo "  pixels off the $k x $k grid: $differing"
  [[ $differing == 0 ]] || fail "at $dpi dpi the picture is not drawn in $k x $k blocks"
  # The frame is k pixels wide: green from the picture's edge, black right inside it.
  frame=$(convert "$work/picture.png" -format "%[pixel:p{$((k - 1)),200}] %[pixel:p{$k,$((k * 2))}]" info:)
  echo "  frame edge and inside: $frame"
  [[ $frame == "srgb(0,128,0) "* ]] || fail "at $dpi dpi the frame is not $k pixels wide"
  # Texts grow with the window: the status line's ink is k times as high, give or take a row
  # of how the font is drawn at that size.
  ink=$(convert "$work/shot.png" -crop $((130 * k))x$((13 * k))+$((610 * k))+$((352 * k)) +repage \
    -fuzz 20% -trim -format '%h' info:)
  echo "  status line ink: $ink rows"
  [[ $k == 1 ]] && ink_at_1=$ink
  ((ink >= k * ink_at_1 - 1 && ink <= k * ink_at_1 + 1)) ||
    fail "at $dpi dpi the status line is not $k times as high"
  kill $program_pid $xvfb
  wait $program_pid $xvfb 2>/dev/null || true
  program_pid=
done
echo "passed"
