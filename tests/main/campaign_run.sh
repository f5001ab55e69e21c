#!/usr/bin/env bash
# A campaign from the title screen on a virtual X screen, driven by synthetic
# input: Options, the difficulty knob turned, Done; Single player, New
# campaign, character selection (the screenshot is copied to the build
# folder), Select opens the world map (copied too). A click on the map sends
# the party off; once the map stands still, Alt+S quick-saves, and kyvtool
# shows the party moved and the date later than in the quick save taken on
# opening. The start's row of the visited list brings the party back (the
# map standing still, a quick save shows it at the start); a press on its
# marker (placed from the saved party and view) enters the location, whose
# mission starts on its briefing (copied) with the chosen leader. F6 writes a campaign save holding
# the mission's state; F9 loads it and the mission runs again. Leaving the
# mission with Ctrl+Q ends the campaign on the single-player menu; Escape
# menu by menu ends the game with exit code 0, and "kyv.cfg" holds the new
# difficulty.
#   campaign_run.sh <kyv> <data-folder> <shot_probe> <build-folder> <kyvtool>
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

# The options screen's game page (its tab lit; as the options run tells it).
game_page=(85,9=4b3817 191,9=24272c 291,9=26292e tolerance=16)

move_to 60 60
wait_screen "main menu" 40 "xdotool click 1" "${main_menu[@]}"
# Options: the difficulty knob's fourth label (at 270,184) turns it to "insane"; Done keeps it.
click_until "options screen" 680 215 main_menu game_page
wait_screen "difficulty knob turned" 20 "click 270 184" --changed "$last" 160,140,240,195 50
click_until "main menu after Done" 405 565 game_page main_menu
echo "difficulty: ok"
click_until "single-player menu" 680 119 main_menu single_menu
click_until "character selection" 680 119 single_menu selection
cp "$last" "$out/campaign_run_select.jpg"
echo "character selection: ok"
click_until "world map" 193 407 selection world_map
cp "$last" "$out/campaign_run_map.jpg"
echo "world map: ok"

quick_info start.txt
start_party="$(party start.txt)"
[ -n "$start_party" ] || { cat start.txt; fail "no party in the quick save"; }
# A click a little below and right of the party's marker sends it there.
read -r mx my < <(marker_of start.txt)
press $((mx + 90)) $((my + 60))
map_still "trip"
quick_info moved.txt
near moved.txt start.txt && { cat moved.txt; fail "the party did not move"; }
[[ "$(date_of moved.txt)" > "$(date_of start.txt)" ]] || { cat start.txt moved.txt; fail "the date did not move on"; }
echo "travel: ok"

# The visited list's first row (the start) sends the party back.
press 700 135
map_still "trip back"
quick_info back.txt
near back.txt start.txt || { cat start.txt back.txt; fail "the party did not come back to the start"; }
echo "back at the start: ok"

# A press on the party's marker enters the location: its mission starts.
read -r mx my < <(marker_of back.txt)
move_to "$mx" "$my"
click_until "mission" "$mx" "$my" world_map in_game
cp "$last" "$out/campaign_run_mission.jpg"
# It opens on the wrist computer's briefing; its Start button leaves it for the map view.
briefing_shot="$last"
wait_screen "map view" 20 "click 500 425" --changed "$briefing_shot" 240,50,770,440 30000
echo "mission: ok"

# F6 writes the quick save: a campaign save holding the mission's state.
quick_info mission.txt F6
grep -q "^save header flags 1 (campaign)" mission.txt || { cat mission.txt; fail "not a campaign save"; }
grep -q '^packed user/$$current$$/outpost.sav ' mission.txt || { cat mission.txt; fail "no mission state in the save"; }
grep -q '^leader "..*"' mission.txt || { cat mission.txt; fail "no leader in the save"; }
echo "mission saved: ok"

# F9 loads it: the current-game folder is unpacked afresh from the save and the mission runs again.
unpacked() { stat -c %y core/user/\$\$current\$\$/save.cam 2>/dev/null; }
before="$(unpacked)"
# F9 given again only when nothing changed on the screen since and nothing was unpacked.
act_and_check "F9's load" 30 "xdotool key F9" '[ "$(unpacked)" = "$before" ]' eval '[ "$(unpacked)" != "$before" ]' ||
  fail "F9 loaded nothing"
wait_screen "mission loaded" 60 "" "${in_game[@]}"
echo "loaded: ok"

# Ctrl+Q and Yes (at 316,301) leave the mission without returning to the map: the campaign ends on
# the single-player menu; Escape then goes back menu by menu.
quit_mission "single-player menu"
escape_out 6 || fail "the game did not end on Escape"
[ "$rc" -eq 0 ] || fail "exit code $rc"
echo "exit: ok"
# The settings file (lines end with CR LF) keeps the difficulty.
tr -d '\r' <kyv.cfg >cfg.txt
grep -qxF "{game.difficulty} = {3}" cfg.txt || { grep "^{game" cfg.txt; fail "the difficulty was not kept"; }
echo "settings: ok"
exit 0
