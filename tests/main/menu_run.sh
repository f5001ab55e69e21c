#!/usr/bin/env bash
# The game on a virtual X screen, driven by synthetic input: the first start
# plays the intro (clicks skip the movies) until a screenshot (Print Screen)
# shows the main menu, Escape ends the game with exit code 0 and the settings
# file records that the intro was played. The screenshot of the menu is
# copied to the path given as the third argument; the fourth is shot_probe,
# which checks its colours.
# Exit 77 (skipped) when Xvfb or xdotool is not installed.
set -u
kyv="$1"
data="$2"
shot="$3"
probe="${4:-}"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
[ -x "$probe" ] || { echo "no screenshot probe given"; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/game_on_xvfb.sh"
[ -n "$window" ] || { echo "no game window:"; cat debug.txt; exit 1; }

# The main menu as the built-in content draws it in 800 x 600: the title's
# lettering (the left stroke of the C, the dark inside of the C, the I), the
# striped icon and the face of the first button, the face of the last one,
# and the dark ground below the buttons.
menu_points=(24,110=f8ac58 48,110=2c1a0c 74,110=f5ae54 570,72=e9a237 700,70=303539 740,300=383a3c
             700,450=0a0a0c tolerance=24)
# A screenshot is complete once it ends with the JPEG end-of-image marker.
complete() { [ -f "$1" ] && [ "$(tail -c 2 "$1" | od -An -tx1 | tr -d ' ')" = "ffd9" ]; }

# Keys go to the window under the pointer (there is no window manager).
xdotool mousemove --window "$window" 60 60
# A click skips a movie of the intro; on the title screen's background it does
# nothing. After each click Print Screen writes the next screenshot
# (fkyv0000.jpg, fkyv0001.jpg, ...), until one shows the main menu.
taken=0
menu=""
deadline=$((SECONDS + 120))
while [ -z "$menu" ] && [ "$SECONDS" -lt "$deadline" ]; do
  kill -0 "$kyv_pid" 2>/dev/null || { echo "kyv ended before the main menu showed:"; cat debug.txt; exit 1; }
  xdotool click 1
  xdotool key Print
  next="$(printf 'core/screenshots/fkyv%04d.jpg' "$taken")"
  for _ in $(seq 1 30); do
    complete "$next" && break
    sleep 0.1
  done
  complete "$next" || continue
  taken=$((taken + 1))
  "$probe" "$next" "${menu_points[@]}" >probe.txt 2>&1 && menu="$next"
done
if [ -z "$menu" ]; then
  echo "no screenshot of the main menu in $taken taken; the last one:"
  cat probe.txt 2>/dev/null
  [ "$taken" -gt 0 ] && cp "$(printf 'core/screenshots/fkyv%04d.jpg' $((taken - 1)))" "$shot"
  cat debug.txt
  exit 1
fi
cp "$menu" "$shot"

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
echo "menu run: ok, the main menu in screenshot $taken, copied to $shot"
