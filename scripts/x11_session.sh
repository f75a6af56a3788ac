# Shell functions that run the program in a real X window under Xvfb and read its picture
# back, for scripts/screenshot.sh and the tests, which source this file after setting `program`.
# Sourcing it makes a private folder, `work`, and ends what it started and removes the folder on
# exit (a caller with more to clean up calls end_session from its own trap); `fail MESSAGE` says
# what failed, with the program's standard error, and exits with status 1 (a caller may define
# its own after sourcing).

xvfb=
window_manager=
program_pid=
window=
session_bus=
work=$(mktemp -d)

# A home, runtime, cache and temporary folder of the session's own, so that nothing it starts
# meets what a session beside it made: the accessibility bus keeps its socket in the runtime
# folder (in ~/.cache without one), Qt makes a runtime folder in the temporary one, openbox and
# fontconfig write under the home.
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime TMPDIR=$work/tmp
export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
export XDG_STATE_HOME=$HOME/.local/state
mkdir -p "$HOME" "$TMPDIR"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS

# Ends PID and every process below it, so that none is left to a new parent (a bus's services,
# say): each is held while its children are found, then all are asked to end, and what is still
# there after five seconds is killed. Asked first, Xvfb removes its lock and socket in /tmp.
end_tree() {  # end_tree PID...
  local tree=() pid state
  collect() {
    local pid=$1 child
    kill -STOP "$pid" 2>/dev/null || return 0
    tree+=("$pid")
    for child in $(pgrep -P "$pid"); do collect "$child"; done
  }
  for pid in "$@"; do [[ -z $pid ]] || collect "$pid"; done
  ((${#tree[@]})) || return 0
  kill -TERM "${tree[@]}" 2>/dev/null || true
  kill -CONT "${tree[@]}" 2>/dev/null || true
  local deadline=$((SECONDS + 5))
  while ((SECONDS < deadline)); do
    local living=
    for pid in "${tree[@]}"; do
      state=$(ps -o stat= -p "$pid" 2>/dev/null) && [[ $state != Z* ]] && living=$pid && break
    done
    [[ -n $living ]] || break
    sleep 0.05
  done
  kill -KILL "${tree[@]}" 2>/dev/null || true
}

end_session() {
  end_tree $program_pid $session_bus $window_manager $xvfb
  wait $program_pid $session_bus $window_manager $xvfb 2>/dev/null || true
  rm -rf "$work"
}
trap end_session EXIT

fail() {
  echo "FAILED: $*" >&2
  [[ -s $work/stderr ]] && { echo "The program's standard error:" >&2; cat "$work/stderr" >&2; }
  exit 1
}

# Polls until COMMAND succeeds, for up to $patience seconds (30 unless set), so that a loaded
# machine does not fail a test; a condition, never a fixed time.
eventually() {  # eventually COMMAND...
  local deadline=$((SECONDS + ${patience:-30}))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# Starts Xvfb on a display it picks itself, with a screen of $xvfb_screen (1024x768x24 unless
# set), points DISPLAY at it, and starts openbox on it, as a desktop has a window manager: it
# gives the focus back to the window when a dialog or menu closes, where without one the focus
# falls to the root window and the window's next shortcut is lost. Without openbox installed
# (scripts/setup.sh test installs it) the display stays without one.
start_xvfb() {
  # Xvfb writes the display's number, and a newline, once it accepts connections: into a file
  # of this start's own, so that an earlier Xvfb's number is never taken for it. Without
  # -noreset it resets whenever its last client leaves, and refuses connections while it does:
  # between two runs of the program, that is.
  local display_file
  display_file=$(mktemp -p "$work" display.XXXXXX)
  Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1024x768x24}" -nolisten tcp -noreset \
    3>"$display_file" 2>/dev/null &
  xvfb=$!
  local number=
  number_written() { read -r number <"$display_file"; }  # read succeeds on a whole line only
  eventually number_written || fail "Xvfb did not start"
  export DISPLAY=:$number
  window_manager=
  command -v openbox >/dev/null || return 0
  openbox --sm-disable >/dev/null 2>&1 &
  window_manager=$!
  # A window manager that has taken the display over says so on the root window.
  managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  eventually managed || fail "openbox did not take the display over"
}

# Starts a D-Bus session bus of the session's own and points DBUS_SESSION_BUS_ADDRESS at it; the
# services it starts (the accessibility bus among them) end with it.
start_session_bus() {
  local address_file
  address_file=$(mktemp -p "$work" bus.XXXXXX)
  # What the bus and the services it starts say goes into a log of the session's, not among a
  # test's findings.
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$XDG_RUNTIME_DIR/session-bus" \
    --print-address=3 3>"$address_file" 2>>"$work/bus.log" &
  session_bus=$!
  local address=
  address_written() { read -r address <"$address_file"; }
  eventually address_written || fail "the session bus did not start"
  export DBUS_SESSION_BUS_ADDRESS=$address
}

# Waits until the window with the given id is shown and drawn: two looks in a row see the same
# pixels, of more than two colours.
wait_until_drawn() {  # wait_until_drawn WINDOW
  drawn() {
    import -window "$1" "$work/look.png" 2>/dev/null || return 1
    local same=1
    [[ -f $work/look-before.png ]] &&
      [[ $(compare -metric AE "$work/look.png" "$work/look-before.png" null: 2>&1) == 0 ]] &&
      [[ $(convert "$work/look.png" -format %k info:) -gt 2 ]] && same=0
    mv "$work/look.png" "$work/look-before.png"
    return $same
  }
  rm -f "$work/look-before.png"
  eventually drawn "$1" || fail "the window $1 was never drawn"
}

# Waits for the window of the program started as $program_pid, titled "Lurdan 1.01", and sets
# window to its id once it is shown and drawn.
wait_for_window() {
  window=
  find_window() {
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended before its window appeared"
    window=$(xdotool search --all --onlyvisible --pid "$program_pid" --name '^Lurdan 1.01$' \
      2>/dev/null | head -1) || true
    [[ -n $window ]]
  }
  eventually find_window || fail "the window did not appear"
  wait_until_drawn "$window"
}

# Starts the program with the given arguments, its standard error going to $work/stderr, and
# waits for its window.
start_program() {
  QT_QPA_PLATFORM=xcb "$program" "$@" 2>>"$work/stderr" &
  program_pid=$!
  wait_for_window
}

# The CPU time the program has used so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$program_pid/stat"; }
# Whether the program used no CPU for a second.
sleeps() {
  local before
  before=$(cpu_ticks)
  sleep 1
  (($(cpu_ticks) == before))
}

# Whether the program started as $program_pid has ended.
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }

# Whether the program shows a window besides its main one (a menu, say); sets popup to its id.
popup_open() {
  popup=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | grep -vx "$window" |
    head -1) || true
  [[ -n $popup ]]
}

# Whether the window manager gave the focus to WINDOW.
focused() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }

# Clicks "Rechtecke erstellen" and waits until the picture shows red squares.
start_a_run() {
  click 668 22
  eventually shows_red || fail "no red squares after a click on 'Rechtecke erstellen'"
}

# Clicks at a point of the window's client area.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

# Sets the count and size sliders by real keys: a click on each, Home (1 and 0), then Right to
# the value.
set_count_and_size() {  # set_count_and_size COUNT SIZE
  click 668 68
  xdotool key --window "$window" Home
  for _ in $(seq 2 "$1"); do xdotool key --window "$window" Right; done
  click 668 126
  xdotool key --window "$window" Home
  for _ in $(seq 1 "$2"); do xdotool key --window "$window" Right; done
}

# Colour counts of the field picture, which sits at 12, 12 with a size of 580 by 400.
field_colours() {
  import -window "$window" "$work/shot.png"
  convert "$work/shot.png" -crop 580x400+12+12 +repage -format %c histogram:info:-
}
count_of() {  # count_of HEX: pixels of that colour in the last field_colours output
  awk -v hex="#$1" '$0 ~ hex { sub(":", "", $1); total += $1 } END { print total + 0 }' "$work/colours"
}

# Whether the picture shows red squares; sets red to the count of red pixels.
shows_red() {
  field_colours >"$work/colours"
  red=$(count_of FF0000)
  ((red > 10000))
}

# Whether the program shows a visible window titled TITLE; sets found to its id.
window_titled() {  # window_titled TITLE
  found=$(xdotool search --all --onlyvisible --pid "$program_pid" --name "^$1\$" 2>/dev/null |
    head -1) || true
  [[ -n $found ]]
}

# Waits for the file dialog titled TITLE, pastes PATH into its name field and presses Return.
# Pasted, not typed: the dialog's completer opens its list of names as soon as the typed part
# matches one, and keys typed while the list opens can be lost. The clipboard holds PATH then.
fill_file_dialog() {  # fill_file_dialog TITLE PATH
  eventually window_titled "$1" || fail "no dialog '$1' opened"
  local dialog=$found
  wait_until_drawn "$dialog"
  printf %s "$2" | xclip -selection clipboard -i
  holds_path() { [[ $(xclip -selection clipboard -o 2>/dev/null) == "$1" ]]; }
  eventually holds_path "$2" || fail "the clipboard did not take the path"
  # Into the window with the focus, once the window manager gave it.
  eventually focused "$dialog" || fail "the dialog '$1' never got the focus"
  xdotool key ctrl+a ctrl+v Return
}

# Waits until the window titled TITLE is gone.
window_gone() {  # window_gone TITLE
  no_such_window() { ! window_titled "$1"; }
  eventually no_such_window "$1"
}

# Pauses the run with F5, opens the history window with Ctrl+H and takes its screenshot into
# OUTPUT, which it names.
screenshot_of_the_history() {  # screenshot_of_the_history OUTPUT
  xdotool key --window "$window" F5 ctrl+h
  eventually window_titled "Lurdan 1.01 – Verlauf" || fail "no history window opened"
  local history=$found
  wait_until_drawn "$history"
  sleep 0.3
  import -window "$history" "$1"
  echo "$1"
}
