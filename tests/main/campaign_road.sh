#!/usr/bin/env bash
# The campaign road on a virtual X screen, played as a player plays it, through
# the game's own controls only:
#   title -> Single player -> New campaign -> Modify the first ready-made
#   character: the tag moves from Outdoorsman to Doctor (the tag boxes on the
#   screen) -> Done -> world map: the campaign's quick save holds the leader
#   with Doctor tagged and Outdoorsman not;
#   travel 30 pixels east and back (inside the outpost's circle, so no
#   encounter is rolled): each leg moves the date by the calendar's rate for
#   the pixels travelled on this terrain;
#   a press on the party's marker enters the outpost (briefing, Start): the
#   mission goes on at the map's date (its start hour is forced to 9:00: the
#   next 9:00 from the map's date), and the convoy's timer, which the
#   outpost's start sets to 60 seconds, reads no more than that and is not
#   yet run out in the first quick save;
#   the leader (key 1) reloads (R), stands sentry (F11) and walks toward the
#   raiders until a raider lies dead in a quick save of the mission, then on
#   until both do; the mission's save then shows its objective complete (the
#   convoy came through);
#   a walk onto the exit strip brings the world map back, dated no earlier than
#   the mission's last save, with the bunker made known;
#   the world menu's Save writes a saved game: the party at the outpost, the
#   leader with the moved tag, the map's date;
#   the world menu's Quit to Menu leaves to the single-player menu, Escape to the
#   title; Single player -> Load shows the world map with the same party,
#   squad and date (the map's opening moves the clock one step of 20 minutes);
#   the bunker shows on it: a press on it sends the party there, a press on
#   the party's marker enters it (its briefing, Start); Ctrl+Q and Yes leave
#   the campaign, and Escape menu by menu ends the game with exit code 0.
# Every step is checked by what the screen or a save shows; each wait is
# bounded and named.
#   campaign_road.sh <kyv> <data-folder> <shot_probe> <build-folder> <kyvtool>
# Exit 77 (skipped) when Xvfb or xdotool is not installed.
set -u
kyv="$1"
data="$2"
probe="$3"
out="$4"
kyvtool="$5"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
[ -x "$probe" ] && [ -x "$kyvtool" ] || { echo "the screenshot probe or kyvtool is missing"; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/game_on_xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/campaign_on_xvfb.sh"
[ -n "$window" ] || fail "no game window"

# leader_line <info>: the squad's first member line.
leader_line() { grep -m1 '^member ' "$1"; }
# tagged <info> <skill>: the leader has the skill tagged.
tagged() { leader_line "$1" | grep -Eq "tags (.*,)?$2(,|$)"; }

# ---- Title to the character screen.
move_to 60 60
wait_screen "main menu" 40 "xdotool click 1" "${main_menu[@]}"
click_until "single-player menu" 680 119 main_menu single_menu
click_until "character selection" 680 119 single_menu selection
echo "character selection: ok"

# The character screen over the selection (points taken from a look at the
# screenshot): the statistics' amber lettering, the Done button's face, the
# description's glass and Small Guns' lit tag box. Skill k's tag box lies at
# 308,68+10k (Doctor the 8th skill, Outdoorsman the 18th); a tagged box shows
# an amber face, an untagged one the panel's dark green.
character=(60,50=d9b375 360,452=403311 450,380=d8d2bc 312,72=f49f32 tolerance=32)
tag_on=f0a030
tag_off=10201a
doctor_box=(312 142)
outdoorsman_box=(312 242)
click_until "character screen" 580 410 selection character
shows "${outdoorsman_box[0]},${outdoorsman_box[1]}=$tag_on" "${doctor_box[0]},${doctor_box[1]}=$tag_off" tolerance=40 ||
  { cat probe.txt; fail "the first ready-made character does not show Outdoorsman tagged and Doctor not"; }
wait_screen "Outdoorsman untagged" 10 "click ${outdoorsman_box[*]}" \
  "${outdoorsman_box[0]},${outdoorsman_box[1]}=$tag_off" tolerance=40
wait_screen "Doctor tagged" 10 "click ${doctor_box[*]}" \
  "${doctor_box[0]},${doctor_box[1]}=$tag_on" "${outdoorsman_box[0]},${outdoorsman_box[1]}=$tag_off" tolerance=40
cp "$last" "$out/campaign_road_modify.jpg"
echo "tag moved: ok"
# Done starts the campaign with the changed character.
click_until "world map" 360 452 character world_map
quick_info start.txt
tagged start.txt doctor && ! tagged start.txt outdoorsman ||
  { cat start.txt; fail "the campaign's leader does not have the tag moved to Doctor"; }
echo "world map with the changed leader: ok"

# ---- Travel. The party's speed is 52.5 pixels a second times the terrain's
# factor (the movement picture's red over 255: 200..239 here); the calendar
# counts 30 steps of 20 minutes a second of travel: 600 / (52.5 x factor)
# minutes a pixel, 12.19..14.57; a leg's date may lag or lead one step.
# leg <name> <from-info> <to-info> <dx>: a press dx pixels beside the party's
# marker; once the map stands still, the quick save in <to-info> shows the
# party moved and the date moved by the calendar's rate for the distance.
leg() {
  local mx my travelled gained
  read -r mx my < <(marker_of "$2")
  press $((mx + $4)) "$my"
  map_still "$1"
  quick_info "$3"
  travelled="$(awk -v a="$(party "$2")" -v b="$(party "$3")" 'BEGIN { split(substr(a, 7), p, ",");
    split(substr(b, 7), q, ","); printf "%.1f\n", sqrt((p[1] - q[1]) ^ 2 + (p[2] - q[2]) ^ 2) }')"
  gained=$(($(minutes "$3") - $(minutes "$2")))
  echo "$1: ${travelled} pixels in $gained minutes"
  awk -v d="$travelled" 'BEGIN { exit !(d >= 20 && d <= 40) }' || { cat "$2" "$3"; fail "the $1 did not go about 30 pixels"; }
  awk -v d="$travelled" -v m="$gained" 'BEGIN { exit !(m >= 12.19 * d - 20 && m <= 14.57 * d + 20) }' ||
    { cat "$2" "$3"; fail "the $1's date moved by $gained minutes for $travelled pixels"; }
}
leg "trip east" start.txt east.txt 30
leg "trip back" east.txt back.txt -30
near back.txt start.txt || { cat start.txt back.txt; fail "the party did not come back to the outpost"; }
echo "travel: ok"

# ---- The outpost: a press on the party's marker enters it; the mission opens
# on the wrist computer's briefing, whose Start leaves it for the map view.
read -r mx my < <(marker_of back.txt)
move_to "$mx" "$my"
click_until "outpost's briefing" "$mx" "$my" world_map in_game
briefing_shot="$last"
wait_screen "outpost's map view" 20 "click 500 425" --changed "$briefing_shot" 240,50,770,440 30000
quick_info entry.txt F6
grep -q '^packed user/$$current$$/outpost.sav ' entry.txt || { cat entry.txt; fail "no outpost in the mission's save"; }
entered=$(header_minutes entry.txt) || { cat entry.txt; fail "the mission's save has no date"; }
map_date=$(minutes back.txt)
[ "$entered" -ge "$map_date" ] && [ "$entered" -le $((map_date + 24 * 60 + 60)) ] ||
  { cat back.txt entry.txt; fail "the mission does not go on at the map's date ($map_date, the mission $entered)"; }
echo "outpost entered at the map's date: ok"

# ---- The fight. report <info-name>: F6, the quick save unpacked and the
# outpost's units listed ("kyvtool play" report lines) in <name>.units.
report() {
  quick_info "$1.txt" F6
  rm -rf unpacked
  "$kyvtool" campaign unpack "$(quick_save)" unpacked >/dev/null || fail "the mission's save does not unpack"
  (cd core && "$kyvtool" play --load ../unpacked/outpost.sav --ticks 0 --report --data . 2>/dev/null) >"$1.report"
  grep '^unit ' "$1.report" >"$1.units"
  [ -s "$1.units" ] || fail "kyvtool reports no unit of the outpost"
}
# The view opens on the squad's entry with the map's corner (x 0, z 0) on the
# ground near 400,328 (taken from a look at the screenshot); a world unit along
# x moves 24 pixels right and 12 up, along z 24 left and 12 up. screen_of <x>
# <z> prints the point of a place on the ground.
screen_of() { awk -v x="$1" -v z="$2" 'BEGIN { printf "%d %d\n", 400 + 24 * (x - z), 328 - 12 * (x + z) }'; }
report before
# The convoy's timer counts its 60 seconds from the mission's start, not from the hours its start hour moved
# the clock on; the quick save comes a few seconds after the Start.
convoy=$(awk '$1 == "timer" && $2 == "convoy" && $4 == "down" { print int($3) }' before.report)
[ -n "$convoy" ] && [ "$convoy" -gt 0 ] && [ "$convoy" -le 60 ] ||
  { grep '^timer' before.report; fail "the convoy's timer reads ${convoy:-nothing} at the start, not up to 60 seconds"; }
echo "the convoy's timer at $convoy seconds at the start: ok"
# Raiders are the units of team 2; the squad's of team 1.
fallen_raider() { awk '$9 == 2 && ($17 == "Death" || $15 ~ /^-?0\//) { found = 1 } END { exit !found }' "$1"; }
leader_standing() { awk '$9 == 1 && $17 != "Death" { found = 1 } END { exit !found }' "$1"; }
grep -q ' team 2 ' before.units || { cat before.units; fail "the outpost has no raiders"; }
fallen_raider before.units && { cat before.units; fail "a raider lies dead before the fight"; }
xdotool key 1 r F11
target="$(screen_of 19 6)"
# The walk toward the raiders is given again after each stand-still (or a
# stretch of fighting that did not stand still), when a quick save shows no
# raider fallen yet.
deadline=$(until_after 90)
fought=""
round=0
while [ "$SECONDS" -lt "$deadline" ]; do
  press $target
  round=$((round + 1))
  map_still "fight" soft
  report during
  fallen_raider during.units && { fought=1; break; }
  leader_standing during.units || { cat during.units; fail "the leader fell in the fight"; }
done
[ -n "$fought" ] || { cat during.units; fail "no raider fell in the fight"; }
cp "$last" "$out/campaign_road_fight.jpg"
echo "a raider fell after $round walks: ok"

# ---- The outpost's objective: the convoy comes through once its timer has
# run out with no raider standing. The walk toward the raiders goes on until
# both lie dead, then the game runs until the mission's save shows the
# objective complete (the convoy's movie may play over the map view first).
raiders_down() { ! awk '$9 == 2 && $17 != "Death" && $15 !~ /^-?0\// { found = 1 } END { exit !found }' "$1"; }
deadline=$(until_after 150)
while [ "$SECONDS" -lt "$deadline" ] && ! raiders_down during.units; do
  press $target
  map_still "fight" soft
  report during
  leader_standing during.units || { cat during.units; fail "the leader fell in the fight"; }
done
raiders_down during.units || { cat during.units; fail "the outpost's raiders are not all down"; }
echo "the outpost's raiders are down: ok"
deadline=$(until_after 120)
until grep -q '^objective OUTPOST_HOLD complete$' during.report; do
  [ "$SECONDS" -lt "$deadline" ] || { cat during.report; fail "the outpost's objective was not completed"; }
  # The next save once the screen has stood still (the convoy's movie over, nobody moving), or has gone on
  # moving for the still's whole bound.
  map_still "outpost after the fight" soft
  report during
done
cp "$last" "$out/campaign_road_objective.jpg"
last_save=$(header_minutes during.txt)
echo "the outpost's objective complete: ok"

# ---- The exit strip along the map's z = 0 edge: a walk onto it ends the
# mission for the world map.
wait_screen "world map after the exit strip" 90 "press $(screen_of 12 0.5)" "${world_map[@]}"
quick_info after.txt
[ "$(minutes after.txt)" -ge "$last_save" ] ||
  { cat during.txt after.txt; fail "the map is dated before the mission's last save"; }
near after.txt back.txt || { cat back.txt after.txt; fail "the party is not at the outpost after the mission"; }
grep -q '^core core_bunker at 412,262 state Visited ' after.txt || { cat after.txt; fail "the bunker is not made known"; }
echo "back on the world map, the bunker made known: ok"


# ---- The world menu (its Menu button): Save writes a saved game.
click_until "world menu" 690 410 world_map world_menu
menu_shot="$last"
wait_screen "world map's save screen" 20 "click 400 221" --changed "$menu_shot" 64,72,372,552 20000
write_save Road
"$kyvtool" campaign info "$saved" >road.txt 2>&1 || { cat road.txt; fail "kyvtool cannot read the saved game"; }
near road.txt back.txt && tagged road.txt doctor && ! tagged road.txt outdoorsman &&
  [ "$(minutes road.txt)" -eq "$(minutes after.txt)" ] || { cat after.txt road.txt; fail "the saved game is not the map's game"; }
echo "saved from the world menu: ok"

# ---- Leave to the title and load it again: the saved game is the only file
# the load can take the party from.
rm -f "$(quick_save)"
wait_screen "world menu after saving" 20 "" "${world_menu[@]}"
leave_from_world_menu
wait_screen "main menu after leaving" 20 "xdotool key Escape" "${main_menu[@]}"
click_until "single-player menu for loading" 680 119 main_menu single_menu
menu_shot="$last"
wait_screen "load screen" 20 "click 680 167" --changed "$menu_shot" 64,72,372,552 30000
wait_screen "world map loaded" 60 "click 526 421" "${world_map[@]}"
quick_info loaded.txt
near loaded.txt road.txt || { cat road.txt loaded.txt; fail "the loaded party is not where it was saved"; }
diff <(grep '^member ' road.txt) <(grep '^member ' loaded.txt) || fail "the loaded squad is not the saved one"
[ "$(minutes loaded.txt)" -eq $(($(minutes road.txt) + 20)) ] ||
  { cat road.txt loaded.txt; fail "the loaded date is not the saved one and the map's opening step"; }
echo "loaded: ok"

# ---- The bunker, made known by the outpost's triggers, shows on the map; a
# press on it sends the party there (the road from the outpost is quiet), and
# a press on the party's marker enters it. Its exit strip stays shut until
# its objective is done: Ctrl+Q and Yes (at 316,301) leave the campaign.
grep -q '^core core_bunker at 412,262 state Visited ' loaded.txt || { cat loaded.txt; fail "the bunker is not made known"; }
read -r ox oy < <(marker_of loaded.txt)
bx=$((ox + 412 - 112)) by=$((oy + 262 - 112))
[ "$bx" -ge 30 ] && [ "$bx" -lt 625 ] && [ "$by" -ge 30 ] && [ "$by" -lt 575 ] || fail "the bunker lies off the map's view"
shoot && cp "$last" "$out/campaign_road_bunker_shown.jpg"
press "$bx" "$by"
map_still "trip to the bunker"
quick_info bunker_map.txt
awk '$1 == "party" { split($2, p, ","); exit !((p[1] - 412) ^ 2 + (p[2] - 262) ^ 2 < 900) }' bunker_map.txt ||
  { cat bunker_map.txt; fail "the party did not reach the bunker"; }
read -r mx my < <(marker_of bunker_map.txt)
move_to "$mx" "$my"
click_until "bunker's briefing" "$mx" "$my" world_map in_game
briefing_shot="$last"
wait_screen "bunker's map view" 20 "click 500 425" --changed "$briefing_shot" 240,50,770,440 30000
cp "$last" "$out/campaign_road_bunker.jpg"
quick_info bunker.txt F6
grep -q '^packed user/$$current$$/bunker.sav ' bunker.txt || { cat bunker.txt; fail "no bunker in the mission's save"; }
grep -q '^core core_bunker at 412,262 state Visited ' bunker.txt || { cat bunker.txt; fail "the bunker is not visited"; }
echo "the bunker entered: ok"
quit_mission "single-player menu at the end"
escape_out 4 || fail "the game did not end on Escape"
[ "$rc" -eq 0 ] || fail "exit code $rc"
echo "exit: ok"
exit 0
