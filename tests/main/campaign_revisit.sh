#!/usr/bin/env bash
# A marked spot of the campaign entered again on a virtual X screen, through
# the game's own controls only:
#   title -> Single player -> Campaign -> Select the first ready-made
#   character -> world map; a press 50 pixels east of the party's marker sends
#   it off the outpost (the cells about the start roll no encounter);
#   a press on the party's marker there enters an empty landscape: the squad
#   bar shows the leader's tab and portrait; the leader walks onto the exit
#   strip along the landscape's z = 0 edge, and the world map comes back with
#   the spot marked ("Marked Spot 1" in the map's quick save);
#   a trip 50 pixels east and back to the spot moves the map's date on;
#   a press on the party's marker enters the marked spot again: the squad bar
#   shows the leader as on the first visit, the mission goes on at the map's
#   date (its quick save's date), a move order walks him (read back from a
#   quick save, F6, which is written anew), and the mission's units hold only
#   the squad; the exit strip brings the map back, its date no earlier than
#   before the spot was entered again;
#   the world menu's Quit to Menu and Yes leave the campaign, Escape menu by
#   menu ends the game with exit code 0.
# Every step is checked by what the screen or a save shows; each wait is
# bounded and named.
#   campaign_revisit.sh <kyv> <data-folder> <shot_probe> <build-folder> <kyvtool>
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

# ---- A new campaign with the first ready-made character.
move_to 60 60
wait_screen "main menu" 40 "xdotool click 1" "${main_menu[@]}"
click_until "single-player menu" 680 119 main_menu single_menu
click_until "character selection" 680 119 single_menu selection
click_until "world map" 193 407 selection world_map
quick_info start.txt
echo "world map: ok"

# ---- Off the outpost: 50 pixels east of it, beyond its circle (radius 30).
read -r mx my < <(marker_of start.txt)
press $((mx + 50)) "$my"
map_still "trip off the outpost"
quick_info away.txt
awk -v a="$(party start.txt)" -v b="$(party away.txt)" 'BEGIN { split(substr(a, 7), p, ","); split(substr(b, 7), q, ",");
  exit !((p[1] - q[1]) ^ 2 + (p[2] - q[2]) ^ 2 >= 40 * 40) }' || { cat start.txt away.txt; fail "the party did not leave the outpost"; }
# The map's quick save off any location names the open land as where the party stands.
grep -q '^location "The Wastes"$' away.txt || { cat away.txt; fail "the map's quick save off the outpost does not name the open land"; }
echo "off the outpost: ok"

# The squad bar's tab of the leader (points taken from a look at the
# screenshot): his name's pale lettering in the tab and the green bar of his
# hit points under it.
squad_tab() {
  "$probe" "$last" --ink 240,476,312,490 c0c080 60 >/dev/null 2>&1 &&
    "$probe" "$last" --ink 244,491,310,496 159a1c 60 >/dev/null 2>&1
}
# The squad's units (team 1) and any other.
squad_only() { ! awk '$9 != 1 { found = 1 } END { exit !found }' "$1"; }


# ---- The empty landscape: the party's marker pressed off any location.
read -r mx my < <(marker_of away.txt)
move_to "$mx" "$my"
click_until "empty landscape" "$mx" "$my" world_map in_game
act_and_check "leader's tab in the squad bar" 20 "" "" squad_tab || fail "the squad bar shows no tab of the leader"
cp "$last" "$out/campaign_revisit_first.jpg"
mission_report first
squad_only first.units || { cat first.units; fail "the empty landscape holds more than the squad"; }
read -r lx lz < <(leader_at first.units)
[ -n "${lx:-}" ] || { cat first.units; fail "the leader is not in the landscape"; }
echo "the empty landscape, the leader at $lx,$lz: ok"

# ---- Over the exit strip along the z = 0 edge back to the world map: the
# view brought to the leader, a press on the strip before him, until the map shows.
xdotool key 1
to_leader
vx="$lx" vz="$lz"
wait_screen "world map after the exit strip" 60 "press $(view_point "$lx" 0.5)" "${world_map[@]}"
quick_info marked.txt
grep -q '^core Marked Spot 1 at [0-9]*,[0-9]* state Visited ' marked.txt || { cat marked.txt; fail "no marked spot on the map"; }
near marked.txt away.txt || { cat away.txt marked.txt; fail "the party is not where it left the map"; }
cp "$last" "$out/campaign_revisit_marked.jpg"
echo "back on the world map, Marked Spot 1 on it: ok"

# ---- The map's date moves on: a trip 50 pixels east of the spot and back
# (the cells about the start roll no encounter).
read -r mx my < <(marker_of marked.txt)
press $((mx + 50)) "$my"
map_still "trip east of the spot"
quick_info east.txt
read -r mx my < <(marker_of east.txt)
press $((mx - 50)) "$my"
map_still "trip back to the spot"
quick_info travelled.txt
near travelled.txt marked.txt || { cat marked.txt travelled.txt; fail "the party did not come back to the spot"; }
map_date=$(minutes travelled.txt)
[ "$map_date" -gt "$(minutes marked.txt)" ] || { cat marked.txt travelled.txt; fail "the trip did not move the map's date"; }
echo "the map's date moved on to $(date_of travelled.txt): ok"

# ---- The marked spot entered again: the landscape read back from its save,
# the squad seated as the player's own, at the map's date.
read -r mx my < <(marker_of travelled.txt)
move_to "$mx" "$my"
click_until "marked spot entered again" "$mx" "$my" world_map in_game
act_and_check "leader's tab in the squad bar again" 20 "" "" squad_tab || fail "the squad bar shows no tab of the leader on the second visit"
cp "$last" "$out/campaign_revisit_again.jpg"
mission_report again
grep -q '^pending mission "user/$$current$$/vehicle00.sav" ' again.txt || { cat again.txt; fail "the quick save is not of the marked spot"; }
squad_only again.units || { cat again.units; fail "the marked spot holds more than the squad"; }
[ "$(awk '$9 == 1' again.units | wc -l)" -eq 1 ] || { cat again.units; fail "the squad is not its one leader"; }
read -r lx lz < <(leader_at again.units)
[ -n "${lx:-}" ] || { cat again.units; fail "the leader is not in the marked spot"; }
echo "the marked spot entered again, the leader at $lx,$lz, the quick save written: ok"
entered=$(header_minutes again.txt) || { cat again.txt; fail "the mission's save has no date"; }
[ "$entered" -ge "$map_date" ] ||
  { cat travelled.txt again.txt; fail "the marked spot goes on at its own earlier date ($entered, the map $map_date)"; }
echo "the marked spot goes on at the map's date: ok"

# ---- A move order: the view on the leader, a press 3 units further along x
# and z (up the screen); once nobody moves, a quick save shows him there.
xdotool key 1
to_leader
vx="$lx" vz="$lz"
gx=$(awk -v a="$lx" 'BEGIN { print a + 3 }') gz=$(awk -v b="$lz" 'BEGIN { print b + 3 }')
press $(view_point "$gx" "$gz")
map_still "leader's walk"
mission_report moved
read -r nx nz < <(leader_at moved.units)
# He walked more than 2.5 units and stopped within 1.5 of the point (the
# ground's walk cells, the view's rest about him).
awk -v x="$nx" -v z="$nz" -v a="$gx" -v b="$gz" -v p="$lx" -v q="$lz" 'BEGIN {
  exit !((x - a) ^ 2 + (z - b) ^ 2 <= 2.25 && (x - p) ^ 2 + (z - q) ^ 2 >= 6.25) }' ||
  { cat again.units moved.units; fail "the leader did not walk to $gx,$gz"; }
cp "$last" "$out/campaign_revisit_moved.jpg"
echo "the leader walked from $lx,$lz to $nx,$nz: ok"

# ---- Over the exit strip again: the map's date has gone on from where it was.
xdotool key 1
to_leader
vx="$nx" vz="$nz"
wait_screen "world map after the second visit" 60 "press $(view_point "$nx" 0.5)" "${world_map[@]}"
quick_info left_again.txt
[ "$(minutes left_again.txt)" -ge "$map_date" ] ||
  { cat travelled.txt left_again.txt; fail "the map's date went back to $(date_of left_again.txt) after the second visit"; }
echo "back on the world map at $(date_of left_again.txt): ok"

# ---- The world menu's Quit to Menu and Yes leave the campaign (the map has
# no Ctrl+Q: a press there lands on the map); Escape menu by menu ends the
# game.
click_until "world menu" 690 410 world_map world_menu
leave_from_world_menu
escape_out 4 || fail "the game did not end on Escape"
[ "$rc" -eq 0 ] || fail "exit code $rc"
echo "exit: ok"
exit 0
