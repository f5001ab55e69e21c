#!/usr/bin/env bash
# The item screens on a virtual X screen, driven by synthetic input: title
# screen, Single player, Tutorials, the first tutorial; the first squad member
# is selected from the start and "I" opens the equipment screen, whose
# screenshot shows the panel's art, the member's rounds in the grid's first
# cell, the green weight line and the green figure; then the screen is closed
# and a click on the foot locker beside the squad opens the loot window, whose
# screenshot shows its art and the locker's rounds. Both screenshots are
# copied to the build folder. No fight: a termination signal with the loot
# window open then ends the game in order (exit code 0, "kyv.cfg" written).
#   equipment_run.sh <kyv> <data-folder> <shot_probe> <build-folder>
# Exit 77 (skipped) when Xvfb or xdotool is not installed.
set -u
kyv="$1"
data="$2"
probe="$3"
out="$4"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
[ -x "$probe" ] || { echo "the screenshot probe is missing"; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/game_on_xvfb.sh"
[ -n "$window" ] || fail "no game window"
enter_first_tutorial

# The equipment screen of the first member: its art (the grid's dark glass and
# the plate between the wells), a round in the first cell, the weight line and
# the head of the figure, which stands whole in its box, in the console green
# (points taken from a look at the screenshot).
equipment=(100,300=0d1a10 200,250=2f3438 40,62=89793b 50,58=a29851 118,448=acc3a7 110,444=a1c190 263,89=9bc24f
           tolerance=40)
wait_screen "equipment screen" 20 "xdotool key i" "${equipment[@]}"
cp "$last" "$out/equipment_run_equipment.jpg"
echo "equipment screen: ok"

# Escape closes the screen: the map's ground shows where the plate was. The
# foot locker stands beside the squad's entry; a click on it sends the member
# to open it (clicked again while the map still shows, at most every 5
# seconds), and the loot window opens beside the equipment screen: the
# equipment screen's plate, the loot window's plate and dark glass, the
# locker's two stacks of rounds in the first column of its grid and the
# locker's green figure (points taken from a look at the screenshot).
map_view=(200,250=9c9c98 tolerance=40)
loot=(200,250=2f3438 500,300=2a2d32 700,300=0d1a10 650,63=6d6235 650,101=665831 500,132=3e7420 tolerance=40)
xdotool key Escape
wait_screen "map view" 20 "" "${map_view[@]}"
again=0
press_locker() {
  if [ "$SECONDS" -ge "$again" ] && "$probe" "$last" "${map_view[@]}" >/dev/null 2>&1; then
    press 286 246
    again=$((SECONDS + 5))
  fi
}
wait_screen "loot window" 30 press_locker "${loot[@]}"
cp "$last" "$out/equipment_run_loot.jpg"
echo "loot window: ok"

# A termination signal with the loot window open ends the game in order: the
# settings file "kyv.cfg" is written again (removed just before the signal)
# and the exit code is 0.
rm -f kyv.cfg
kill -TERM "$kyv_pid"
until=$(until_after 10)
while [ "$SECONDS" -lt "$until" ] && kill -0 "$kyv_pid" 2>/dev/null; do nap 0.1; done
kill -0 "$kyv_pid" 2>/dev/null && fail "the game still runs after the termination signal"
wait "$kyv_pid"
rc=$?
kyv_pid=""
[ "$rc" -eq 0 ] || fail "exit code $rc"
[ -f kyv.cfg ] || fail "the settings file was not written on the way out"
echo "ended in order with the loot window open: ok"
exit 0
