#!/usr/bin/env bash
# A quit on the campaign's world map, on a virtual X screen: title -> Single
# player -> Campaign -> Select opens the world map; a termination signal
# then ends the game within the bound, as it does on every other screen, and
# the game shuts down in order: it writes its settings file "kyv.cfg" again
# (removed just before the signal) and exits with code 0.
#   campaign_quit.sh <kyv> <data-folder> <shot_probe> <build-folder> <kyvtool>
# Exit 77 (skipped) when Xvfb or xdotool is not installed.
set -u
kyv="$1"
data="$2"
probe="$3"
out="$4"
kyvtool="$5"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
[ -x "$probe" ] || { echo "the screenshot probe is missing"; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/game_on_xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/campaign_on_xvfb.sh"
[ -n "$window" ] || fail "no game window"

move_to 60 60
wait_screen "main menu" 40 "xdotool click 1" "${main_menu[@]}"
click_until "single-player menu" 680 119 main_menu single_menu
click_until "character selection" 680 119 single_menu selection
click_until "world map" 193 407 selection world_map
echo "world map: ok"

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
echo "ended in order: ok"
exit 0
