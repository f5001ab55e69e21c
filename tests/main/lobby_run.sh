#!/usr/bin/env bash
# Two games on one virtual X screen meet over 127.0.0.1: the first hosts a game
# with a password; the second types the address, lists the session (with its
# lock) and joins with the password; both lobbies show both
# players (screenshots); the guest gets ready and the host starts; both take the
# stock character in the squad selection and show the same mission's in-game
# window with his own squad (screenshots); the host leaves the mission and ends, the guest is told
# the session was lost, goes back to the title screen and ends; both with exit code 0. Each step
# waits 20 seconds at the most (stretched). The screenshots go to the build folder.
#   lobby_run.sh <kyv> <data-folder> <shot_probe> <build-folder>
# Exit 77 (skipped) when Xvfb or xdotool is not installed.
set -u
kyv="$1"
data="$2"
probe="$3"
out="$4"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
[ -x "$probe" ] || { echo "the screenshot probe is missing"; exit 1; }
screen_size=1700x700x24
# Watchers read the X server's own copy of the screen (lobby_on_xvfb.sh).
keep_screen_file=1
source "$(dirname "${BASH_SOURCE[0]}")/game_on_xvfb.sh"
[ -n "$window" ] || fail "no game window"
step_seconds=20

source "$(dirname "${BASH_SOURCE[0]}")/lobby_on_xvfb.sh"

# The host.
host_session Anna ab

# The guest, beside it.
start_second
join_session Bert ab
cp "$last" "$out/lobby_run_guest_lobby.jpg"

use_game 1
wait_screen "guest in the host's lobby" 20 "" "${host_lobby_both[@]}"
cp "$last" "$out/lobby_run_host_lobby.jpg"

# Ready, start, the squad selection with the stock character.
ready_and_start
cp "$host_mission" "$out/lobby_run_host_mission.jpg"
cp "$guest_mission" "$out/lobby_run_guest_mission.jpg"

# The host leaves first and ends. The guest is then told that the session
# was lost (a box over his mission), dismisses it, reaches the title screen
# and ends. Were the guest to leave first, the host's side would be the last
# one standing, and a busy machine could let the host's world decide the game
# before the host left: an end screen, and after a decided game the host's
# lobby, instead of the title screen.
use_game 1
leave_mission
escape_out 5 || fail "the host did not end"
[ "$rc" = 0 ] || fail "the host ended with exit code $rc"
use_game 2
wait_screen "guest's session-lost box" 30 "" "${lost_box[@]}"
click_until "guest's title screen after the lost session" 415 365 lost_box main_menu
escape_out 5 || fail "the guest did not end"
[ "$rc" = 0 ] || fail "the guest ended with exit code $rc"
echo "lobby run passed"
