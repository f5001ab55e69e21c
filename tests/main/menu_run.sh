#!/usr/bin/env bash
# The game on a virtual X screen, driven by synthetic input: the first start
# plays the intro (clicks skip the movies), the main menu appears, Print
# Screen writes a screenshot of it, Escape ends the game with exit code 0 and
# the settings file records that the intro was played. The screenshot is
# copied to the path given as the third argument.
# Exit 77 (skipped) when Xvfb or xdotool is not installed.
set -u
kyv="$1"
data="$2"
shot="$3"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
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
[ -n "$window" ] || { echo "no game window:"; cat debug.txt; exit 1; }

# Keys go to the window under the pointer (there is no window manager).
xdotool mousemove --window "$window" 60 60
# The intro: a click skips a movie; on the title screen's background a click does nothing.
for _ in $(seq 1 30); do
  sleep 0.5
  xdotool click 1
done
sleep 2
xdotool key Print
# The file is complete once it ends with the JPEG end-of-image marker.
complete() { [ -f "$1" ] && [ "$(tail -c 2 "$1" | od -An -tx1 | tr -d ' ')" = "ffd9" ]; }
for _ in $(seq 1 200); do
  complete core/screenshots/fkyv0000.jpg && break
  sleep 0.1
done
complete core/screenshots/fkyv0000.jpg || { echo "no complete screenshot written:"; cat debug.txt; exit 1; }
cp core/screenshots/fkyv0000.jpg "$shot"

# Escape on the title screen ends the game; on a movie still playing (a slow
# machine) it skips that movie, so it is pressed until the game has ended.
for _ in $(seq 1 30); do
  xdotool key Escape 2>/dev/null
  for _ in $(seq 1 20); do
    kill -0 "$kyv_pid" 2>/dev/null || break 2
    sleep 0.1
  done
done
if kill -0 "$kyv_pid" 2>/dev/null; then echo "Escape did not end the game:"; cat debug.txt; exit 1; fi
wait "$kyv_pid"
rc=$?
kyv_pid=""
[ "$rc" -eq 0 ] || { echo "kyv exited with $rc:"; cat debug.txt; exit 1; }
grep -Eq '\{?misc\.playedIntro\}? *= *\{?(1|true)\}?' kyv.cfg || { echo "kyv.cfg does not record the intro:"; cat kyv.cfg; exit 1; }
echo "menu run: ok, screenshot $shot"
