#!/usr/bin/env bash
# The mission new_mission_build.sh made from File > New, played from the
# game's menus on a virtual X screen: the mission copied into "missions/",
# from the title screen Alt+T and "Local Game", Mission, the "missions"
# folder, "new_road" and Load; the setup's summary changes to it; Start Game
# shows the mission with the HUD and the soldier; the soldier, picked by his
# tab, walks into the zone "Gate" in front of him, and the mission's trigger
# (the human player has more than 0 alive there: End Mission to the main
# menu) brings the title screen back. Escape then ends the game with exit
# code 0.
#   new_mission_play.sh <kyv> <data-folder> <shot_probe> <shared-folder>
# Exit 77 (skipped) when Xvfb or xdotool is not installed.
set -u
kyv="$1"
data="$2"
probe="$3"
shared="$4"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
[ -x "$probe" ] || { echo "the screenshot probe missing"; exit 1; }
[ -s "$shared/new_road.mis" ] || { echo "no mission from new_mission_build.sh in $shared"; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/game_on_xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/editors_on_xvfb.sh"
[ -n "$window" ] || fail "no game window"
cp "$shared/new_road.mis" core/missions/ || fail "could not copy the mission"

move_to 60 60
wait_screen "main menu" 40 "xdotool click 1" "${main_menu[@]}"
open_tool 0
# The game setup: its ground, the chat list, the lamp of Start Game; the
# summary at x 505..750, y 90..300.
game_setup=(60,30=4a5662 220,540=08130d 535,463=d8ae58 tolerance=24)
wait_screen "game setup" 30 "" "${game_setup[@]}"
setup_shot="$last"
# Mission: the mission chooser lists the last mission's folder under an up
# row (y 76..94); a double click on it lists "missions": its four folders,
# then "new_road" (the row at y 162). Load leads back to the setup.
chooser=(180,47=23262b 300,300=2f2b28 tolerance=24)
act_until "mission chooser" "click 540 351" 0,0,799,599 5000 "${chooser[@]}"
act_until "missions folder" "move_to 75 85; xdotool click --repeat 2 --delay 80 1" 64,70,372,200 50
act_until "picked new_road" "click 115 162" 64,152,372,172 20
act_until "game setup with new_road" "click 525 421" 0,0,799,599 5000 "${game_setup[@]}"
changed_since "$setup_shot" 505,90,750,300 50 || fail "the setup's summary did not change to the new mission"
# Start Game: the mission with its HUD, the soldier's tab (x 237..315, y 474..500)
# with his health bar, and the two roofs; the soldier stands at (398, 235), the
# zone's middle at (377, 323).
act_until "mission" "click 620 463" 0,0,799,599 5000
wait_screen "mission" 60 "" "${in_game[@]}" 275,494=0e6d11 316,357=ae3f2c 514,407=af3e2c tolerance=40
# The tab picks the soldier, a press on the floor in the zone sends him there;
# the trigger then ends the mission to the title screen.
act_and_check "title screen after the soldier entered the zone" 60 "press 275 487; press 377 323" "" \
  shows "${main_menu[@]}" || fail "the title screen did not come after the walk into the zone"
escape_out 5 || fail "Escape did not end the game"
[ "$rc" -eq 0 ] || fail "the game ended with $rc"
echo "new mission play: ok"
