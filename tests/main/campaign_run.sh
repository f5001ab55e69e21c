#!/usr/bin/env bash
# A campaign from the title screen on a virtual X screen, driven by synthetic
# input: Options, the difficulty knob turned, Done; Single player, New
# campaign, character selection (the screenshot is copied to the build
# folder), Select opens the world map (copied too). A click on the map sends
# the party off; Alt+S quick-saves, and kyvtool shows the party moved and the
# date later than in the quick save taken on opening. The start's row of the
# visited list brings the party back; a press on its marker (placed from the
# saved party and view) enters the location, whose mission starts on its
# briefing (copied) with the chosen leader. F6 writes a campaign save holding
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
[ -n "$window" ] || fail "no game window"

# Character selection (points taken from a look at the screenshot): the
# story's screen glass, the Select button's icon, the arrows' plate and the
# Modify button's face.
selection=(640,300=101a11 128,407=caa86b 400,430=282d29 570,407=3e3816 tolerance=32)
# The world map: the list's glass, the dark pane beyond the explored cells,
# the hazard strip and the Menu button's icon.
world_map=(720,250=2e2a27 330,400=000000 720,448=bf9d53 690,410=54494f tolerance=32)

# The options screen's game page (its tab lit; as the options run tells it).
game_page=(85,9=4b3817 191,9=24272c 291,9=26292e tolerance=16)

move_to 60 60
wait_screen "main menu" 40 "xdotool click 1" "${main_menu[@]}"
# Options: the difficulty knob's fourth label (at 270,184) turns it to "insane"; Done keeps it.
click_until "options screen" 680 215 main_menu game_page
wait_screen "difficulty knob turned" 20 "click 270 184; sleep 0.3" --changed "$last" 160,140,240,195 50
click_until "main menu after Done" 405 565 game_page main_menu
echo "difficulty: ok"
click_until "single-player menu" 680 119 main_menu single_menu
click_until "character selection" 680 119 single_menu selection
cp "$last" "$out/campaign_run_select.jpg"
echo "character selection: ok"
click_until "world map" 193 407 selection world_map
cp "$last" "$out/campaign_run_map.jpg"
echo "world map: ok"

# quick_info <file>: Alt+S until the quick save is written anew, then its
# campaign info in the file.
quick_save() { find . -ipath '*user/save/quick*.sav' | head -n1; }
quick_info() {
  local before="" saved="" deadline=$((SECONDS + 20))
  saved="$(quick_save)"
  [ -n "$saved" ] && before="$(stat -c %Y.%s "$saved")"
  while [ "$SECONDS" -lt "$deadline" ]; do
    alive "quick save"
    xdotool key alt+s
    for _ in $(seq 1 20); do
      saved="$(quick_save)"
      [ -n "$saved" ] && [ "$(stat -c %Y.%s "$saved")" != "$before" ] && break 2
      sleep 0.1
    done
    sleep 1
  done
  [ -n "$saved" ] || fail "no quick save was written"
  sleep 0.5
  "$kyvtool" campaign info "$saved" >"$1" 2>&1 || { cat "$1"; fail "kyvtool cannot read the quick save"; }
}
party() { grep -o '^party [0-9.,]*' "$1"; }
# near <info> <info>: the two parties stand within 8 pixels of each other (travel stops short of its goal).
near() {
  awk -v a="$(party "$1")" -v b="$(party "$2")" 'BEGIN {
    split(substr(a, 7), p, ","); split(substr(b, 7), q, ",");
    dx = p[1] - q[1]; dy = p[2] - q[2]; exit !(dx * dx + dy * dy <= 64) }'
}
date_of() { grep '^date ' "$1" | head -n1; }

quick_info start.txt
start_party="$(party start.txt)"
[ -n "$start_party" ] || { cat start.txt; fail "no party in the quick save"; }
sleep 1.1
# A click a little below and right of the party's marker sends it there.
read -r px py vx vy < <(sed -n 's/^party \([0-9.]*\),\([0-9.]*\) view \([0-9.]*\),\([0-9.]*\).*/\1 \2 \3 \4/p' start.txt)
mx=$((27 + ${px%.*} - ${vx%.*}))
my=$((23 + ${py%.*} - ${vy%.*}))
press $((mx + 90)) $((my + 60))
sleep 3
quick_info moved.txt
near moved.txt start.txt && { cat moved.txt; fail "the party did not move"; }
[[ "$(date_of moved.txt)" > "$(date_of start.txt)" ]] || { cat start.txt moved.txt; fail "the date did not move on"; }
echo "travel: ok"

# The visited list's first row (the start) sends the party back.
press 700 135
deadline=$((SECONDS + 40))
back=""
while [ "$SECONDS" -lt "$deadline" ]; do
  sleep 2
  quick_info back.txt
  near back.txt start.txt && { back=1; break; }
done
[ -n "$back" ] || { cat back.txt; fail "the party did not come back to the start"; }
echo "back at the start: ok"

# A press on the party's marker enters the location: its mission starts.
read -r px py vx vy < <(sed -n 's/^party \([0-9.]*\),\([0-9.]*\) view \([0-9.]*\),\([0-9.]*\).*/\1 \2 \3 \4/p' back.txt)
mx=$((27 + ${px%.*} - ${vx%.*}))
my=$((23 + ${py%.*} - ${vy%.*}))
move_to "$mx" "$my"
sleep 0.3
click_until "mission" "$mx" "$my" world_map in_game
cp "$last" "$out/campaign_run_mission.jpg"
# It opens on the wrist computer's briefing; its Start button leaves it for the map view.
briefing_shot="$last"
wait_screen "map view" 20 "click 500 425; sleep 0.5" --changed "$briefing_shot" 240,50,770,440 30000
echo "mission: ok"

# F6 writes the quick save: a campaign save holding the mission's state.
rm -f "$(quick_save)"
deadline=$((SECONDS + 30))
saved=""
while [ "$SECONDS" -lt "$deadline" ] && [ -z "$saved" ]; do
  alive "F6"
  xdotool key F6
  sleep 1
  saved="$(quick_save)"
done
[ -n "$saved" ] || fail "F6 wrote no quick save"
sleep 0.5
"$kyvtool" campaign info "$saved" >mission.txt 2>&1 || { cat mission.txt; fail "kyvtool cannot read the mission's save"; }
grep -q "^save header flags 1 (campaign)" mission.txt || { cat mission.txt; fail "not a campaign save"; }
grep -q '^packed user/$$current$$/outpost.sav ' mission.txt || { cat mission.txt; fail "no mission state in the save"; }
grep -q '^leader "..*"' mission.txt || { cat mission.txt; fail "no leader in the save"; }
echo "mission saved: ok"

# F9 loads it: the current-game folder is unpacked afresh from the save and the mission runs again.
unpacked() { stat -c %y core/user/\$\$current\$\$/save.cam 2>/dev/null; }
before="$(unpacked)"
deadline=$((SECONDS + 30))
while [ "$SECONDS" -lt "$deadline" ] && [ "$(unpacked)" = "$before" ]; do
  alive "F9"
  xdotool key F9
  sleep 1
done
[ "$(unpacked)" != "$before" ] || fail "F9 loaded nothing"
wait_screen "mission loaded" 60 "sleep 0.5" "${in_game[@]}"
echo "loaded: ok"

# Ctrl+Q and Yes (at 316,301) leave the mission without returning to the map: the campaign ends on
# the single-player menu; Escape then goes back menu by menu.
wait_screen "single-player menu" 30 "xdotool key ctrl+q; sleep 0.5; click 316 301; sleep 1" "${single_menu[@]}"
escape_out 6 || fail "the game did not end on Escape"
[ "$rc" -eq 0 ] || fail "exit code $rc"
echo "exit: ok"
# The settings file (lines end with CR LF) keeps the difficulty.
tr -d '\r' <kyv.cfg >cfg.txt
grep -qxF "{game.difficulty} = {3}" cfg.txt || { grep "^{game" cfg.txt; fail "the difficulty was not kept"; }
echo "settings: ok"
exit 0
