# Sourced by the scripts that drive the game on a virtual X screen. Expects
# $kyv (the game) and $data (the build's data folder); makes a work folder
# with a copy of the built-in content, starts Xvfb and the game in a window,
# and sets $window to the game's window (empty when none came up; the game's
# errors are in debug.txt). Everything it started goes when the script ends.
work="$(mktemp -d)"
xvfb_pid=""
kyv_pid=""
kyv1_pid=""
kyv2_pid=""
cleanup() {
  local pid
  for pid in "$kyv_pid" "$kyv1_pid" "$kyv2_pid"; do [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$work"
cp -r "$data/core" "$work/" || { echo "no built-in content in $data"; exit 1; }
cd "$work"

# A screen of its own: Xvfb picks a free display number and writes it to fd 3.
# A script that runs two games sets $screen_size wide enough for both side by side;
# one that reads the screen without a key press sets $keep_screen_file: the
# screen then lies in the work folder as the file Xvfb_screen0 (X window dump format).
# -noreset: the game closes its first connection (the renderer probe) before it
# opens the one its window lives on; a server that resets when its last client
# leaves can refuse that one, and the game then runs on without a window.
Xvfb -displayfd 3 -screen 0 "${screen_size:-1024x768x24}" ${keep_screen_file:+-fbdir "$work"} \
  -noreset -nolisten tcp 3>display.txt >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s display.txt ] && break; sleep 0.1; done
[ -s display.txt ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 display.txt)"
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

# find_window <pid> [--onlyvisible]: prints the game's first window once it is
# there (nothing when the game ends first or none came in 60 seconds).
find_window() {
  local found=""
  for _ in $(seq 1 600); do
    found="$(xdotool search ${2:-} --pid "$1" 2>/dev/null | head -n1)"
    [ -n "$found" ] && break
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  echo "$found"
}
LD_PRELOAD="${KYV_PRELOAD:-}" "$kyv" -window 2>debug.txt &
kyv_pid=$!
window="$(find_window "$kyv_pid")"
# The game's window may be made again after the first one was found (a display
# mode change): move_to <x> <y> moves the pointer over the visible one. Without
# a window manager the windows lie where the game put them, and a game takes the
# keyboard when its window opens; with two games ($window_left set) move_to
# also moves the window to x $window_left, so that it lies beside the other,
# and gives it the keyboard (keys go to the focused window).
window_left=""
move_to() {
  local visible
  visible="$(xdotool search --onlyvisible --pid "$kyv_pid" 2>/dev/null | head -n1)"
  [ -n "$visible" ] && window="$visible"
  if [ -n "$window_left" ]; then
    [ "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null | sed -n 's/^X=//p')" != "$window_left" ] &&
      xdotool windowmove --sync "$window" "$window_left" 0 2>/dev/null
    [ "$(xdotool getwindowfocus 2>/dev/null)" != "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null
  fi
  xdotool mousemove --window "$window" "$1" "$2"
}
# Screenshots: Print Screen writes core/screenshots/fkyv0000.jpg, fkyv0001.jpg,
# ...; shoot takes the next one and sets $last to it once it is complete (it
# ends with the JPEG end-of-image marker); it answers 1 when none came.
complete() { [ -f "$1" ] && [ "$(tail -c 2 "$1" | od -An -tx1 | tr -d ' ')" = "ffd9" ]; }
taken=0
last=""
shoot() {
  local next
  next="$(printf 'core/screenshots/fkyv%04d.jpg' "$taken")"
  xdotool key Print
  for _ in $(seq 1 30); do complete "$next" && break; sleep 0.1; done
  complete "$next" || return 1
  taken=$((taken + 1))
  last="$next"
}
# The main menu as the built-in content draws it in 800 x 600: the title's
# lettering (the left stroke of the C, the dark inside of the C, the I), the
# striped icon and the face of the first button, the face of the last one,
# and the dark ground below the buttons.
main_menu=(24,110=f8ac58 48,110=2c1a0c 74,110=f5ae54 570,72=e9a237 700,70=303539 740,300=383a3c
           700,450=0a0a0c tolerance=24)
# escape_out <presses>: Escape, one screen at a time, until the game has ended
# (at most that many presses); then $rc is its exit code. Answers 1 while the
# game still runs.
escape_out() {
  for _ in $(seq 1 "$1"); do
    xdotool key Escape 2>/dev/null
    for _ in $(seq 1 20); do
      kill -0 "$kyv_pid" 2>/dev/null || break 2
      sleep 0.1
    done
  done
  kill -0 "$kyv_pid" 2>/dev/null && return 1
  wait "$kyv_pid"
  rc=$?
  kyv_pid=""
  return 0
}

# Helpers of the scripts that play the game: they expect $probe (the
# screenshot probe) beside $kyv.
fail() { echo "$1"; echo "--- debug.txt"; tail -n 30 debug.txt; exit 1; }
alive() { kill -0 "$kyv_pid" 2>/dev/null || fail "kyv ended early (at: $1)"; }
# Clicks and keys go to the window under the pointer (no window manager).
click() { move_to "$1" "$2" && xdotool click 1; }
# The world view takes a press and a release of the same frame for no click:
# its clicks hold the button a moment. press <x> <y> [<button>]
press() { move_to "$1" "$2"; sleep 0.1; xdotool mousedown "${3:-1}"; sleep 0.15; xdotool mouseup "${3:-1}"; }

# Screens are told apart by the colours at a few points of a screenshot. The
# title column's buttons stand at x 550..790, 48 pixels apart from y 50; each
# face is grey at x 700 and has a lit marker at x 577.
single_menu=(700,214=393a3c 577,214=e0bc64 700,262=0f0b08 tolerance=32)
tutorial_menu=(700,262=393a3c 577,262=e0bc64 700,310=130f0c tolerance=32)
# In the mission: the HUD bar's menu button.
in_game=(768,581=717479 tolerance=24)
# wait_screen <name> <seconds> <action> <points...>: repeat the action and a
# screenshot until the screenshot shows the points.
wait_screen() {
  local name="$1" seconds="$2" action="$3"
  shift 3
  local deadline=$((SECONDS + seconds))
  while [ "$SECONDS" -lt "$deadline" ]; do
    alive "$name"
    [ -n "$action" ] && eval "$action"
    shoot && "$probe" "$last" "$@" >probe.txt 2>&1 && return 0
    sleep 0.2
  done
  cat probe.txt 2>/dev/null
  fail "the $name did not show"
}

# click_until <name> <x> <y> <shown> <next>: clicks a button of the screen whose
# points are in the array named <shown> until the screen of the array <next>
# shows ($step_seconds, else 30 seconds at the most); a click that lands while the screen is still
# settling is given again, but only while that screen is still there.
click_until() {
  local name="$1" x="$2" y="$3"
  local -n shown="$4" next="$5"
  local deadline=$((SECONDS + ${step_seconds:-30})) clicks=0 again=$SECONDS
  while [ "$SECONDS" -lt "$deadline" ]; do
    alive "$name"
    if [ "$SECONDS" -ge "$again" ] && [ "$clicks" -lt 3 ]; then
      if [ "$clicks" -eq 0 ] || { shoot && "$probe" "$last" "${shown[@]}" >/dev/null 2>&1; }; then
        click "$x" "$y"
        clicks=$((clicks + 1))
      fi
      again=$((SECONDS + 8))
    fi
    shoot && "$probe" "$last" "${next[@]}" >probe.txt 2>&1 && return 0
    sleep 0.2
  done
  cat probe.txt 2>/dev/null
  fail "the $name did not show"
}

# enter_tutorial [<button y>]: clicks through the intro, Single player and
# Tutorials into the tutorial mission of the button (71: the first, 119: the
# second).
enter_tutorial() {
  move_to 60 60
  # Clicks skip the intro's movies until the main menu shows.
  wait_screen "main menu" 40 "xdotool click 1" "${main_menu[@]}"
  click_until "single-player menu" 680 119 main_menu single_menu
  click_until "tutorial menu" 680 71 single_menu tutorial_menu
  click_until "mission" 680 "${1:-71}" tutorial_menu in_game
}
enter_first_tutorial() { enter_tutorial 71; }
# The wrist computer (points taken from a look at the screenshots): its console
# glass, the amber ring, a letter of the briefing in console green, the page
# buttons' face.
kadlet=(500,300=0d1a10 110,87=64543a 281,78=a0d092 60,332=837e58 tolerance=40)
# enter_second_tutorial: the second tutorial, which opens on the wrist
# computer's briefing; its start button closes it for the map view.
enter_second_tutorial() {
  move_to 60 60
  wait_screen "main menu" 40 "xdotool click 1" "${main_menu[@]}"
  click_until "single-player menu" 680 119 main_menu single_menu
  click_until "tutorial menu" 680 71 single_menu tutorial_menu
  click_until "wrist computer" 680 119 tutorial_menu kadlet
  briefing_shot="$last"
  click_until "map view" 500 425 kadlet in_game
}

# Two games on one screen. start_second moves the first game's window to the
# screen's left edge and starts another game beside it (x 820), with its own copy of the content and its own runtime folder (the
# single-instance lock lives there), in $work/second. use_game 1|2 makes the
# helpers above (move_to, click, shoot, wait_screen, escape_out, ...) speak to
# that game: it swaps the game's process, window, screenshot count and folder,
# puts the pointer over its window and gives it the keyboard (a game takes the
# focus when its window opens: keys go to the focused window, not to the one
# under the pointer).
declare -A game_state
save_game() {
  game_state[$current_game]="$kyv_pid|$window|$taken|$last|$window_left|$PWD"
  [ "$current_game" = 2 ] && kyv2_pid="$kyv_pid"
  [ "$current_game" = 1 ] && kyv1_pid="$kyv_pid"
}
current_game=1
start_second() {
  window_left=0
  save_game
  mkdir -p "$work/second"
  cp -r "$data/core" "$work/second/" || fail "no built-in content in $data"
  (cd "$work/second" && XDG_RUNTIME_DIR="$work/second" LD_PRELOAD="${KYV_PRELOAD:-}" exec "$kyv" -window 2>debug.txt) &
  kyv2_pid=$!
  local found
  found="$(find_window "$kyv2_pid" --onlyvisible)"
  [ -n "$found" ] || { echo "the second game's window did not come up"; tail -n 30 "$work/second/debug.txt"; exit 1; }
  game_state[2]="$kyv2_pid|$found|0||820|$work/second"
  use_game 2
}
use_game() {
  save_game
  local pwd_
  IFS='|' read -r kyv_pid window taken last window_left pwd_ <<<"${game_state[$1]}"
  current_game="$1"
  cd "$pwd_" || exit 1
  move_to 400 300
}
