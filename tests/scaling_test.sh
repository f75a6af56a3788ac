#!/usr/bin/env bash
# The window on scaled screens under Xvfb: at Xft.dpi 96 and 120 it keeps scale 1 and looks the
# same to the pixel; at 144 and 192 it grows by 2, controls and texts with it, every pixel of the
# picture shown as a 2 by 2 block, unless the screen is too small for that, where it stays at 1.
# At every scale the status line is bold, drawn as at scale 1 in whole blocks, and the buttons
# show a grey edge all round at their declared size.
#   tests/scaling_test.sh PATH/TO/lurdan [DPI SCREEN SCALE [FACTORS]]
set -euo pipefail
program=$1
source "$(dirname "$0")/../scripts/x11_session.sh"

# Ink of white text on black in a region of the last shot, per column of the text's box: the
# summed brightness over the box's width, in whole pixels.
ink_per_width() {  # ink_per_width WxH+X+Y
  convert "$work/shot.png" -crop "$1" +repage -fuzz 20% -trim +repage -colorspace gray \
    -format '%[fx:mean*h]' info:
}

# A case: the dpi, the screen, the scale wanted, and QT_SCREEN_SCALE_FACTORS where set: a value
# Qt cannot use counts as unset. At 192 dpi a 1600 x 870 screen holds the window at scale 2 but
# not the window manager's frame around it. Each case is a test of its own (tests/CMakeLists.txt
# passes it as the arguments after the program), with its own deadline; without one, all run.
all_cases=("96 2048x1024 1" "120 2048x1024 1" "144 2048x1024 2" "192 2048x1024 2"
  "144 1280x1024 1" "144 2000x1200 2" "192 800x600 1 abc" "192 800x600 1 0" "192 800x600 1 -1"
  "192 1600x870 1")
if (($# > 1)); then
  shift
  cases=("$*")
  # Each case is compared with the window at 96 dpi, taken first on the same screen.
  read -r dpi screen k factors <<<"$*"
  if ((dpi != 96)); then cases=("96 $screen 1" "${cases[@]}"); fi
else
  cases=("${all_cases[@]}")
fi
for case in "${cases[@]}"; do
  read -r dpi screen k factors <<<"$case"
  xvfb_screen=${screen}x24
  start_xvfb
  echo "Xft.dpi: $dpi" | xrdb -merge
  if [[ -n $factors ]]; then export QT_SCREEN_SCALE_FACTORS=$factors; fi
  start_program
  unset QT_SCREEN_SCALE_FACTORS
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "Xft.dpi $dpi on $screen${factors:+, factors $factors}: window $WIDTH x $HEIGHT"
  ((WIDTH == 784 * k && HEIGHT == 420 * k)) ||
    fail "at $dpi dpi on $screen the window is not $k times 784 x 420"
  import -window "$window" "$work/shot.png"

  # As it opens, at scale 1 the window is the same whatever the dpi.
  if ((k == 1)); then
    if [[ -f $work/start-96.png ]]; then
      differing=$(compare -metric AE "$work/shot.png" "$work/start-96.png" null: 2>&1) || true
      echo "  pixels that differ from 96 dpi: $differing"
      [[ $differing == 0 ]] || fail "at $dpi dpi on $screen the window differs from 96 dpi"
    else
      cp "$work/shot.png" "$work/start-96.png"
    fi
  fi
  # The status line, "Programm bereit", is drawn as at scale 1, grown in k x k blocks.
  convert "$work/shot.png" -crop $((130 * k))x$((13 * k))+$((610 * k))+$((352 * k)) +repage \
    "$work/status.png"
  convert "$work/start-96.png" -crop 130x13+610+352 +repage -sample $((100 * k))% \
    "$work/status-grown.png"
  differing=$(compare -metric AE "$work/status.png" "$work/status-grown.png" null: 2>&1) || true
  echo "  status line pixels off the scale-1 line grown $k times: $differing"
  [[ $differing == 0 ]] || fail "at $dpi dpi the status line is not its scale-1 look grown"
  # Bold: the status line's ink per width is well above a plain label's.
  bold=$(ink_per_width $((130 * k))x$((13 * k))+$((610 * k))+$((352 * k)))
  plain=$(ink_per_width $((130 * k))x$((13 * k))+$((608 * k))+$((308 * k)))
  echo "  ink per width: status line $bold, plain label $plain"
  (($(echo "$bold >= 1.3 * $plain" | bc))) || fail "at $dpi dpi the status line is not bold"
  # The buttons: a grey edge all round, at 121 x 21 and 121 x 25 (times k) on the black window.
  for button in "608 12 121 21" "608 384 121 25"; do
    read -r left top width height <<<"$button"
    box=$(convert "$work/shot.png" \
      -crop $((width * k + 20))x$((height * k + 20))+$((left * k - 10))+$((top * k - 10)) \
      +repage -fuzz 3% -trim -format '%wx%h%X%Y' info:)
    edge=$(convert "$work/shot.png" -format "%[pixel:p{$((left * k)),$((top * k + height * k / 2))}]" info:)
    echo "  button at $left, $top: $box, edge $edge"
    [[ $box == "$((width * k))x$((height * k))+10+10" ]] || fail "a button is not $width x $height"
    [[ $edge =~ ^srgb\(([0-9]+),([0-9]+),([0-9]+)\)$ ]] &&
      ((BASH_REMATCH[1] == BASH_REMATCH[2] && BASH_REMATCH[2] == BASH_REMATCH[3])) &&
      ((BASH_REMATCH[1] > 100 && BASH_REMATCH[1] < 220)) || fail "a button's edge is not grey: $edge"
  done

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
  kill $program_pid $xvfb
  wait $program_pid $xvfb 2>/dev/null || true
  program_pid=
done
echo "passed"
