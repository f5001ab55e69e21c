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
