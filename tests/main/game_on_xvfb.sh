# Sourced by the scripts that drive the game on a virtual X screen. Expects
# $kyv (the game) and $data (the build's data folder); makes a work folder
# with a copy of the built-in content, starts Xvfb and the game in a window,
# and sets $window to the game's window (empty when none came up; the game's
# errors are in debug.txt). Everything it started goes when the script ends.
work="$(mktemp -d)"
xvfb_pid=""
kyv_pid=""
cleanup() {
  [ -n "$kyv_pid" ] && kill -KILL "$kyv_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$work"
cp -r "$data/core" "$work/" || { echo "no built-in content in $data"; exit 1; }
cd "$work"

# A screen of its own: Xvfb picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>display.txt >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s display.txt ] && break; sleep 0.1; done
[ -s display.txt ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 display.txt)"
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

LD_PRELOAD="${KYV_PRELOAD:-}" "$kyv" -window 2>debug.txt &
kyv_pid=$!
window=""
for _ in $(seq 1 600); do
  window="$(xdotool search --pid "$kyv_pid" 2>/dev/null | head -n1)"
  [ -n "$window" ] && break
  kill -0 "$kyv_pid" 2>/dev/null || break
  sleep 0.1
done
# The game's window may be made again after the first one was found (a display
# mode change): move_to <x> <y> moves the pointer over the visible one.
move_to() {
  local visible
  visible="$(xdotool search --onlyvisible --pid "$kyv_pid" 2>/dev/null | head -n1)"
  [ -n "$visible" ] && window="$visible"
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
