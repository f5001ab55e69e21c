#!/usr/bin/env bash
# The campaign from a new character to its ending screen on a virtual X
# screen, through the game's own controls only (kyvtool only reads the
# quick saves the game writes):
#   title -> Single player -> Campaign -> New: a name typed, Perception and
#   Agility raised until no point is left, Small Guns, Throwing and Locks
#   tagged, the Skilled trait -> Done -> world map: the quick save holds the
#   leader by that name with those tags;
#   the outpost (its briefing, Start): the leader reloads, stands sentry and
#   walks toward the raiders until a quick save shows both down; the objective
#   completes (the convoy, once its timer has run out); he walks near
#   the Supply Crate, a click on it (again when he was short of points) walks him over and its loot panel opens
#   with the scrip, the grenades and the mine; Take All moves them into his
#   grid, a grenade dragged onto his first hand and thrown at open ground (the hand's
#   count goes down); the exit strip brings
#   the world map back with the bunker made known;
#   the bunker: a press on it sends the party there, a press on the party's
#   marker enters it (briefing, Start); the leader walks near the trader, a
#   click on him walks him over and the trader's greeting shows with its
#   Gamble and Barter buttons; Barter opens the barter panels.
#   the quarter-master: a click on him opens his barter panels; a medkit and
#   the scrip dragged onto the table (the quantity boxes answered), Offer: the
#   scrip is his; the recruit master: a click on him opens the recruit panel,
#   the candidate taken into the squad, Done: a quick save shows two of it.
#   the store's door: the Skills panel's Locks and a click on the door, again
#   until a quick save shows it unlocked; a click on it opens it; a click on
#   the Store Locker inside opens its loot panel, Take All: the quick save
#   shows the bunker's objective (the route disk) complete.
#   out of the bunker: the whole squad onto the exit strip, the world map;
#   a press on the refinery sends the party there (an encounter on the way
#   left over its exit strip, the question answered No); a press on the
#   party's marker enters it.
#   the refinery's raiders fought down (grenades thrown from the leader's hand
#   from afar, the recruit at the near ones while the leader steps back);
#   the campaign's victory screen, then the single-player menu; Escape menu
#   by menu ends the game with exit code 0.
# Every step is checked by what the screen or a save shows; each wait is
# bounded and named.
#   campaign_whole.sh <kyv> <data-folder> <shot_probe> <build-folder> <kyvtool>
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

# ---- Title to the character selection; New opens the character screen
# (points taken from a look at the screenshots: the statistics' amber
# lettering, the Done button's face and the description's glass).
move_to 60 60
wait_screen "main menu" 40 "xdotool click 1" "${main_menu[@]}"
click_until "single-player menu" 680 119 main_menu single_menu
click_until "character selection" 680 119 single_menu selection
character=(60,50=d9b375 360,452=403311 450,380=d8d2bc tolerance=32)
click_until "character screen of a new character" 190 535 selection character

# The name: a click on the name plate asks it (the box's title plate and its
# name line's glass, the OK button's face); a click on the name line gives it
# the keys, then the name typed and Return.
name_box=(340,390=32373b 330,332=372f2c 500,355=0f1a12 tolerance=24)
wait_screen "name box" 20 "click 70 15" "${name_box[@]}"
click 420 355
shoot
xdotool type --delay 30 "Corvin Hale"
xdotool key Return
wait_screen "character screen after the name" 20 "" "${character[@]}"
# Five points to spend: three on Agility (its + at 141,205), two on Perception
# (141,77); the points' counter (its amber digits at 114..143,278..298) goes
# from 05 to 00, each press taken once the counter changed.
points_shot="$last"
for plus in "141 205" "141 205" "141 205" "141 77" "141 77"; do
  wait_screen "a point spent" 10 "click $plus" --changed "$points_shot" 112,276,146,300 20
  points_shot="$last"
done
# Skill k's tag box lies at 312,72+10k; a tagged one shows an amber face: Small
# Guns (the 1st), Throwing (the 6th), Locks (the 10th). A trait's box lights
# the same: Skilled at 283,430.
tag_on=f0a030
for box in "312 72" "312 122" "312 162" "283 430"; do
  wait_screen "box at $box lit" 10 "click $box" "${box/ /,}=$tag_on" tolerance=40
done
cp "$last" "$out/campaign_whole_new.jpg"
echo "a new character made: ok"
click_until "world map" 360 452 character world_map
quick_info start.txt
grep -q '^member "Corvin Hale" .* tags smallGuns,throwing,lockpick$' start.txt ||
  { cat start.txt; fail "the campaign's leader is not the new character"; }
echo "the campaign started with the new character: ok"

# enter_marked <mission> <map info> <map screen> [<report>]: a press on the
# party's marker (read from the map's quick save info) enters the mission: its
# briefing, Start, the mission's view, and its save (mission_report <report>,
# the mission's name by default) names the mission.
enter_marked() {
  local mx my
  read -r mx my < <(marker_of "$2")
  move_to "$mx" "$my"
  click_until "$1's briefing" "$mx" "$my" "$3" in_game
  briefing_shot="$last"
  wait_screen "$1's map view" 20 "click 500 425" --changed "$briefing_shot" 240,50,770,440 30000
  local report="${4:-$1}"
  mission_report "$report"
  grep -q "^pending mission \"user/\\\$\\\$current\\\$\\\$/$1.sav\" " "$report.txt" ||
    { cat "$report.txt"; fail "the $1 is not the mission"; }
  echo "the $1 entered: ok"
}
# ---- The outpost: a press on the party's marker enters it; the mission opens
# on the wrist computer's briefing, whose Start leaves it for the map view.
enter_marked outpost start.txt world_map entry
read -r lx lz < <(leader_at entry.units)
xdotool key 1
to_leader
vx="$lx" vz="$lz"

# ---- The fight (as the campaign road fights it): the leader reloads (R),
# stands sentry (F11) and walks toward the raiders (team 2), again after each
# stand-still, while they come to him; a raider who keeps standing within 6
# units of him once nobody moves gets a press of the right button (20 pixels
# above his feet, the view brought to the leader): the leader goes at him.
# Until a quick save shows both down.
raiders_down() { ! awk '$9 == 2 && $17 != "Death" && $15 !~ /^-?0\// { found = 1 } END { exit !found }' "$1"; }
leader_standing() { awk '$9 == 1 && $5 == 1 && $17 != "Death" && $15 !~ /^-?0\// { found = 1 } END { exit !found }' "$1"; }
grep -q ' team 2 ' entry.units || { cat entry.units; fail "the outpost has no raiders"; }
xdotool key r F11
cp entry.units during.units
deadline=$(until_after 150)
round=0
while [ "$SECONDS" -lt "$deadline" ] && ! raiders_down during.units; do
  read -r lx lz < <(leader_at during.units)
  read -r rx rz < <(awk -v a="$lx" -v b="$lz" '$9 == 2 && $17 != "Death" && $15 !~ /^-?0\// { d = ($11 - a) ^ 2 + ($13 - b) ^ 2
      if (d < 36 && (best == "" || d < best)) { best = d; x = $11; z = $13 } } END { print x, z }' during.units)
  if [ "$round" -gt 0 ] && [ -n "${rx:-}" ]; then
    xdotool key 1
    to_leader
    vx="$lx" vz="$lz"
    read -r sx sy < <(view_point "$rx" "$rz")
    press "$sx" $((sy - 20)) 3
  else
    press $(view_point 19 6)
  fi
  round=$((round + 1))
  map_still "fight" soft
  mission_report during
  leader_standing during.units || { cat during.units; fail "the leader fell in the fight"; }
done
raiders_down during.units || { cat during.units; fail "the outpost's raiders are not all down"; }
cp "$last" "$out/campaign_whole_fight.jpg"
echo "the outpost's raiders are down after $round rounds: ok"

# ---- The outpost's objective: the convoy comes through once its timer (60
# seconds from the mission's start) has run out with no raider standing; its
# movie plays over the map view before the squad goes on.
deadline=$(until_after 120)
until grep -q '^objective OUTPOST_HOLD complete$' during.report; do
  [ "$SECONDS" -lt "$deadline" ] || { cat during.report; fail "the outpost's objective was not completed"; }
  map_still "convoy" soft || true
  mission_report during
done
map_still "outpost after the convoy" soft || true
echo "the outpost's objective complete: ok"

# ---- The Supply Crate at 8,12: the leader walks near, the view brought to
# him; a click on the crate walks him over and opens its loot panel (points
# taken from a look at the screenshot: the grids' glass, the plate between
# the panels, the crate's picture and the Take All button's face). When the
# fight left him short of the points a use costs, he is told so as he gets
# there and nothing opens: the click is given again once the screen has
# settled, as the player clicks again.
in_view 8 12
loot=(700,300=0d1a10 500,300=2a2d32 100,300=0d1a10 500,130=3e7323 540,442=332e28 tolerance=32)
read -r cx cy < <(view_point 8 12)
act_and_check "crate's loot panel" 40 "press $cx $((cy - 8))" "" shows "${loot[@]}" ||
  { cat probe.txt; fail "clicks on the crate did not open its loot panel"; }
cp "$last" "$out/campaign_whole_crate.jpg"
# The crate's grid holds its things (the scrip's pale green bundle at its head);
# Take All empties it: the scrip shows in the leader's grid instead.
"$probe" "$last" --ink 620,40,780,160 5fb06d 30 >/dev/null 2>&1 || fail "the crate's loot panel shows nothing in the crate"
emptied() { shows "${loot[@]}" && ! "$probe" "$last" --ink 620,40,780,160 5fb06d 30 >/dev/null 2>&1 &&
  "$probe" "$last" --ink 20,40,180,420 5fb06d 30 >/dev/null 2>&1; }
act_and_check "crate emptied" 20 "click 505 442" "" emptied || { cat probe.txt; fail "Take All did not empty the crate"; }
cp "$last" "$out/campaign_whole_taken.jpg"
# drag <x> <y> <to x> <to y>: the button held from one point to the other,
# each step given once the game has answered screenshots since the one before
# (it took the step and drew it: the drag picks up what the frame showed
# under the pointer, and its image lies over the drop point at the release).
drag() {
  move_to "$1" "$2"
  answered 2
  xdotool mousedown 1
  answered 1
  move_to $((($1 + $3) / 2)) $((($2 + $4) / 2))
  answered 1
  move_to "$3" "$4"
  answered 2
  xdotool mouseup 1
}
# A grenade (its stack the fourth row's first in the leader's grid) dragged
# onto the first hand of the squad bar: the hand's box changes (a throw).
hand_shot="$last"
hand_changed() { "$probe" "$last" --changed "$hand_shot" 345,520,487,590 300 >/dev/null 2>&1; }
act_and_check "grenade in the hand" 20 "drag 35 172 415 555" "" hand_changed || fail "the grenade did not come into the hand"
cp "$last" "$out/campaign_whole_hand.jpg"
echo "the crate opened and emptied: ok"
click_until "outpost after the loot panel" 283 442 loot in_game

# ---- The grenade thrown: the view brought to the leader (where a quick save
# shows him), a press of the right button on open ground 5 to 7 units off,
# one way along x and the other way along z, throws the grenade in his active
# hand there; the hand's count (its digits at the box's top left) goes down,
# and a quick save shows him standing. A throw that misses lands off its mark
# toward larger x and z or toward smaller x and z, never one larger and the
# other smaller: aimed so, a miss bursts at least 5 units from him, beyond its
# 4-unit blast (aimed toward larger x and z, a miss came back onto him and
# killed him). The mark is the first of a few such whose point the press
# finds bare: on the yard (24 units square, the exit strip along z = 0 left
# out), no unit standing or lying there drawn over it (a press on a fallen
# raider throws nothing), no armed trap within 5 units.
throw_mark() {
  awk -v a="$vx" -v b="$vz" 'BEGIN { n = 0; m = 0 }
    $1 == "unit" { ux[n] = $11; uz[n] = $13; n++ }
    $1 == "trap" && / armed 1 / { tx[m] = $(NF - 2); tz[m] = $NF; m++ }
    END {
      split("6 -6 -6 6 7 -7 -7 7 5 -7 -7 5 7 -5 -5 7", o, " ")
      for (k = 1; k < 16; k += 2) {
        x = a + o[k]; z = b + o[k + 1]
        if (x < 1 || x > 23 || z < 2.5 || z > 23) continue
        bare = 1
        # The mark on screen seen from the feet of each unit: a standing unit is
        # drawn up to 90 pixels above them, a fallen one about 40 to each side.
        for (i = 0; i < n; i++) {
          sx = 24 * ((x - ux[i]) - (z - uz[i])); sy = -12 * ((x - ux[i]) + (z - uz[i]))
          if (sx > -40 && sx < 40 && sy > -90 && sy < 24) bare = 0
        }
        for (i = 0; i < m; i++) if ((x - tx[i]) ^ 2 + (z - tz[i]) ^ 2 < 25) bare = 0
        if (bare) { print x, z; exit }
      }
      exit 1
    }' "$1"
}
mission_report throw
read -r vx vz < <(leader_at throw.units)
read -r mx mz < <(throw_mark throw.report) || { cat throw.report; fail "no bare ground to throw the grenade at"; }
xdotool key 1
to_leader
throw_shot="$last"
thrown() { "$probe" "$last" --changed "$throw_shot" 346,524,380,548 20 >/dev/null 2>&1; }
act_and_check "grenade thrown" 30 "press $(view_point "$mx" "$mz") 3" "" thrown ||
  fail "the grenade was not thrown"
cp "$last" "$out/campaign_whole_throw.jpg"
map_still "grenade's throw" soft || true
mission_report thrown
leader_standing thrown.units || { cat thrown.units; fail "the leader fell to his own grenade"; }
echo "a grenade thrown: ok"

# ---- The exit strip along the map's z = 0 edge, walked onto, brings the
# world map back.
in_view 8 0.5
wait_screen "world map after the outpost" 90 "press $(view_point "$vx" 0.5)" "${world_map[@]}"
quick_info after.txt
grep -q '^core core_bunker at 412,262 state Visited ' after.txt || { cat after.txt; fail "the bunker is not made known"; }
echo "back on the world map, the bunker made known: ok"

# ---- The bunker: a press on it sends the party there, a press on the
# party's marker enters it (its briefing, Start).
read -r ox oy < <(marker_of after.txt)
press $((ox + 412 - 112)) $((oy + 262 - 112))
map_still "trip to the bunker"
quick_info bunker_map.txt
awk '$1 == "party" { split($2, p, ","); exit !((p[1] - 412) ^ 2 + (p[2] - 262) ^ 2 < 900) }' bunker_map.txt ||
  { cat bunker_map.txt; fail "the party did not reach the bunker"; }
enter_marked bunker bunker_map.txt world_map
# person_failed <what>: a press on a person did not bring his screen: the
# probe's answer, where the view rests and where every unit stands (a quick
# save's report, where one can still be written), then the failure.
person_failed() {
  cat probe.txt
  echo "the view rests on the leader at $vx,$vz"
  (mission_report failed >/dev/null 2>&1) && cat failed.units
  fail "$1"
}
# ---- The trader at 19,5: a click on him (20 pixels above his feet) walks
# the leader over, and he greets: the dialogue's console and the Gamble and
# Barter buttons at the screen's right edge (as the trade run takes them);
# Barter opens the barter panels (the table's glass and arrow).
dialogue=(432,500=0d1a10 707,505=3e2d40 707,533=64492c tolerance=40)
barter=(250,300=0d1a10 400,305=ae8545 tolerance=40)
in_view 19 5
read -r tx ty < <(view_point 19 5)
act_and_check "trader's greeting" 60 "press $tx $((ty - 20))" "" shows "${dialogue[@]}" ||
  person_failed "the trader's greeting did not show"
cp "$last" "$out/campaign_whole_trader.jpg"
click_until "trader's barter" 702 533 dialogue barter
cp "$last" "$out/campaign_whole_barter.jpg"
echo "the trader's greeting and barter: ok"
click_until "bunker after the barter" 503 445 barter in_game

# ---- The quarter-master at 17,5: a click on him walks the leader over and
# opens his barter panels; one of his medkits (his grid's second row) dragged
# onto his side of the table asks how many in a quantity box (C, 1, Done),
# the scrip (its pale green bundle in the leader's grid) onto the leader's
# side asks too (All, Done); Offer: the deal is made, the scrip shows in the
# quarter-master's grid (he had none).
in_view 17 5
read -r tx ty < <(view_point 17 5)
act_and_check "quarter-master's barter" 60 "press $tx $((ty - 20))" "" shows "${barter[@]}" ||
  person_failed "the quarter-master's barter did not show"
"$probe" "$last" --ink 620,40,780,160 5fb06d 30 >/dev/null 2>&1 && fail "the quarter-master holds scrip before the sale"
# The quantity box (points taken from a look at the screenshot: the All
# button's dark face, the counter's amber digits).
move_box() { shows 290,330=1e2c37 tolerance=16 && "$probe" "$last" --ink 420,215,545,245 e09030 60 >/dev/null 2>&1; }
box_gone() { shows "${barter[@]}" && ! move_box; }
act_and_check "quantity box for the medkit" 20 "drag 655 100 540 300" "" move_box || fail "no quantity box for the medkit"
click 483 390
click 433 349
act_and_check "medkit on the table" 20 "click 318 375" "" box_gone || fail "the medkit's quantity box did not close"
read -r sx0 sy0 sx1 sy1 < <("$probe" "$last" --ink 20,40,180,420 5fb06d 30 | awk '$1 == "ink" { print $3, $4, $5, $6 }')
[ "${sx0:--1}" -ge 0 ] || fail "no scrip in the leader's grid"
act_and_check "quantity box for the scrip" 20 "drag $(((sx0 + sx1) / 2)) $(((sy0 + sy1) / 2)) 260 300" "" move_box ||
  fail "no quantity box for the scrip"
click 290 330
act_and_check "scrip on the table" 20 "click 318 375" "" box_gone || fail "the scrip's quantity box did not close"
bought() { shows "${barter[@]}" && "$probe" "$last" --ink 620,40,780,160 5fb06d 30 >/dev/null 2>&1; }
act_and_check "quarter-master's sale" 20 "click 285 445" "" bought || fail "the quarter-master did not sell"
cp "$last" "$out/campaign_whole_bought.jpg"
click_until "bunker after the quarter-master" 503 445 barter in_game
echo "a medkit bought from the quarter-master with the crate's scrip: ok"

# ---- The recruit master at 21,7: a click on him walks the leader over and
# opens the recruit panel (points taken from a look at the screenshot: the
# leader's portrait lit at the squad's head and the large one, the panel's face,
# a candidate's portrait heading the list); the candidate chosen and the
# arrow toward the squad take him: the list is empty, a second portrait
# stands in the squad; Done, and a quick save shows two of the squad.
recruits=(664,137=7b8838 500,137=738436 56,168=061101 300,400=26292e tolerance=40)
in_view 21 7
read -r tx ty < <(view_point 21 7)
act_and_check "recruit panel" 60 "press $tx $((ty - 20))" "" shows "${recruits[@]}" ||
  person_failed "the recruit panel did not show"
cp "$last" "$out/campaign_whole_recruits.jpg"
recruit_shot="$last"
taken() { shows 56,168=373c40 tolerance=32 && "$probe" "$last" --changed "$recruit_shot" 720,90,799,200 500 >/dev/null 2>&1; }
act_and_check "recruit taken" 20 "click 56 150; click 427 111" "" taken || { cat probe.txt; fail "the recruit was not taken"; }
cp "$last" "$out/campaign_whole_recruited.jpg"
recruited_shot="$last"
wait_screen "bunker after the recruit panel" 20 "click 712 565" "${in_game[@]}"
mission_report recruited
[ "$(awk '$9 == 1' recruited.units | wc -l)" -eq 2 ] || { cat recruited.units; fail "the squad is not two after the recruit"; }
echo "a recruit taken: ok"

# ---- The store's door at 11.25,9.125: the Skills panel (SKL) and its Locks
# button (the panel's title plate, the Locks button's amber lettering) set the
# cursor on the lock; a click on the door walks the leader over and he tries
# the lock. Again once nobody moves, until a quick save shows the door
# unlocked ("kyvtool play" report: "fixture <i> <class> tag storeDoor ...
# locked 0"); a click on the door then opens it.
skills=(700,63=120e00 tolerance=32)
skills_panel() { shows "${skills[@]}" && "$probe" "$last" --ink 630,150,710,166 e0a040 60 >/dev/null 2>&1; }
door_state() { grep -m1 ' tag storeDoor ' "$1.report"; }
in_view 11.25 9.125
read -r dx dy < <(view_point 11.25 9.125)
tries=0
deadline=$(until_after 180)
mission_report door
until door_state door | grep -q ' locked 0 '; do
  [ "$SECONDS" -lt "$deadline" ] || { door_state door; fail "the store's lock was not picked"; }
  act_and_check "skills panel" 20 "click 768 490" "" skills_panel || { cat probe.txt; fail "the skills panel did not show"; }
  wait_screen "lock cursor" 20 "click 670 157" --changed "$last" 600,40,799,460 2000
  press "$dx" $((dy - 20))
  tries=$((tries + 1))
  map_still "lock picking" soft || true
  mission_report door
done
cp "$last" "$out/campaign_whole_picked.jpg"
echo "the store's lock picked after $tries tries: ok"
# A click on the door (10 pixels above its foot) opens it; again once nobody
# moves, until a quick save shows it open.
deadline=$(until_after 60)
until door_state door | grep -q ' open 1 '; do
  [ "$SECONDS" -lt "$deadline" ] || { door_state door; fail "the store's door did not open"; }
  press "$dx" $((dy - 10))
  map_still "door" soft || true
  mission_report door
done
echo "the store's door open: ok"

# ---- The Store Locker at 13.5,11.5 in the store: a click on it walks the
# leader in and opens its loot panel (the loot panel's points but the
# crate's picture); Take All; the quick save shows the bunker's objective
# complete (the route disk is the squad's).
store_loot=(700,300=0d1a10 500,300=2a2d32 100,300=0d1a10 540,442=332e28 tolerance=32)
read -r kx ky < <(view_point 13.5 11.5)
act_and_check "store locker's loot panel" 60 "press $kx $((ky - 8))" "" shows "${store_loot[@]}" ||
  { cat probe.txt; fail "the store locker's loot panel did not show"; }
cp "$last" "$out/campaign_whole_store.jpg"
locker_shot="$last"
locker_emptied() { shows "${store_loot[@]}" && "$probe" "$last" --changed "$locker_shot" 612,12,788,460 200 >/dev/null 2>&1; }
act_and_check "store locker emptied" 20 "click 505 442" "" locker_emptied || fail "Take All did not empty the store locker"
click_until "bunker after the store locker" 283 442 store_loot in_game
# The mission's triggers look at the squad's things a moment later: quick
# saves until one shows the objective complete.
deadline=$(until_after 60)
mission_report route
until grep -q '^objective BUNKER_ROUTE complete$' route.report; do
  [ "$SECONDS" -lt "$deadline" ] || { grep '^objective' route.report; fail "the route disk did not complete the bunker"; }
  map_still "route's trigger" soft || true
  mission_report route
done
echo "the route disk taken, the bunker complete: ok"

# The world map from the bunker on: the cells about the refinery are known (its dark pane
# is no longer dark where the other screens' check looks): the list's glass,
# the hazard strip and the Menu button's icon.
map_screen=(720,250=2e2a27 720,448=bf9d53 690,410=54494f tolerance=32)

# ---- Out of the bunker: the leader stands in the store (its roof cut away,
# its floor and he drawn): key 1 brings the view to him (once the screen stands
# still the view rests there); the whole squad (Ctrl+A) is sent onto the exit
# strip along the z = 0 edge, again when nothing moves, until the world map
# comes back.
mission_report store
read -r vx vz < <(leader_at store.units)
xdotool key 1
map_still "view on the leader"
exit_strip() { xdotool key ctrl+a; press $(view_point 12 0.5); }
wait_screen "world map after the bunker" 90 "exit_strip" "${map_screen[@]}"
quick_info left.txt
cp "$last" "$out/campaign_whole_left.jpg"
echo "back on the world map from the bunker: ok"

# ---- The refinery: a press on it sends the party there; an encounter met on
# the way (its landscape opened) is left over its exit strip at once, the
# question whether to meet one answered No; on until the party stands at the
# refinery, then a press on its marker enters it (briefing, Start).
question=(283,365=e5ad62 448,365=f9ba75 232,330=101a11 tolerance=32)
at_refinery() { awk '$1 == "party" { split($2, p, ","); exit !((p[1] - 637) ^ 2 + (p[2] - 487) ^ 2 < 900) }' "$1"; }
info=left.txt
encounters=0
deadline=$(until_after 240)
until at_refinery "$info"; do
  [ "$SECONDS" -lt "$deadline" ] || { cat "$info"; fail "the party did not reach the refinery"; }
  read -r ox oy < <(marker_of "$info")
  read -r px py < <(awk '$1 == "party" { split($2, p, ","); print int(p[1]), int(p[2]) }' "$info")
  press $((ox + 637 - px)) $((oy + 487 - py))
  # The trip: screenshots until the map stands still, an encounter's
  # question answered No, an encounter's landscape left.
  reference="" since=$SECONDS
  leg_end=$(until_after 60)
  while [ "$SECONDS" -lt "$leg_end" ]; do
    alive "trip to the refinery"
    shoot || continue
    if shows "${in_game[@]}"; then
      encounters=$((encounters + 1))
      echo "an encounter on the way: its landscape left"
      mission_report encounter
      read -r vx vz < <(leader_at encounter.units)
      xdotool key 1
      map_still "view on the leader"
      exit_strip() { xdotool key ctrl+a; press $(view_point "$vx" 0.5); }
      wait_screen "world map after the encounter" 90 "exit_strip" "${map_screen[@]}"
      break
    fi
    if "$probe" "$last" "${question[@]}" >/dev/null 2>&1; then
      echo "the question whether to meet an encounter: No"
      click 448 365
      reference="" since=$SECONDS
      continue
    fi
    if [ -z "$reference" ] || ! settled "$reference" || ! shows "${map_screen[@]}"; then
      reference="$last" since=$SECONDS
    fi
    [ $((SECONDS - since)) -ge "$quiet_seconds" ] && break
    nap 0.1
  done
  quick_info trip.txt
  info=trip.txt
done
echo "the party at the refinery after $encounters encounters: ok"
enter_marked refinery "$info" map_screen

# ---- The refinery's fight, by quick saves until they show its raiders down:
# the recruit stands sentry (his tab in the squad bar, F11); each round the
# view is brought to the leader (key 1) and his nearest raider read from the
# last quick save. While the leader's hand holds a grenade (its olive in the
# hand's box), a raider 7 to 15 units off gets a press of the right button
# from him alone (the grenade thrown well clear of him); a nearer one gets it
# from the recruit alone (his tab), and the leader steps 4 units back from
# that raider, out of his own blast; his grenades gone, a near raider gets
# the press from the whole squad (Ctrl+A: the leader's fists, the recruit's
# gun). No raider near: the squad walks up to 4 units toward them. Then, once
# nobody moves, a quick save. The leader falling fails the run.
# The victory picture over the whole window (its sky's blue at the top left,
# its gold at both sides, the hill's brown, as the kills mission's run takes it).
victory=(60,60=363a46 100,300=9e855c 740,300=978057 60,470=583d2a tolerance=40)
# A key closes the victory screen: the fight's helpers give no key once it
# shows (kept in $victory_shot); each answers 1 then. The raiders' last fall
# ends the mission on its own, and the game writes no quick save while it ends.
victory_shot=""
ended() { "$probe" "$last" "${victory[@]}" >/dev/null 2>&1 && victory_shot="$last"; }
leader_or_end() { ended || on_leader; }
# fight_still: screenshots until nobody moves ($quiet_seconds without a change).
fight_still() {
  local reference="" since=$SECONDS until=$(until_after 30)
  while [ "$SECONDS" -lt "$until" ]; do
    alive "refinery's fight"
    if shoot; then
      ended && return 1
      settled "$reference" || { reference="$last" since=$SECONDS; }
      [ $((SECONDS - since)) -ge "$quiet_seconds" ] && return 0
    fi
    nap 0.1
  done
  return 0
}
# fight_report: mission_report refinery_fight, F6 given on the mission's HUD
# only; 1 once the mission has ended.
fight_ready() {
  shoot || return 1
  ended && return 2
  shows "${in_game[@]}" || return 1
  return 0
}
fight_report() { mission_report refinery_fight fight_ready; }
# hud_shown: the last screenshot shows the mission's HUD and no victory
# screen has shown; on_hud: so does a fresh one. The raiders' last fall (the
# recruit on sentry fights on his own) brings the victory screen at any
# moment, and a key or a press closes it: every input of the fight is given
# right after a screenshot shows the HUD, none once the victory has shown.
hud_shown() { [ -z "$victory_shot" ] && ! ended && shows "${in_game[@]}"; }
on_hud() { shoot && hud_shown; }
recruit_tab() { click 357 483; }
grenade_in_hand() { "$probe" "$last" 365,560=4f5b35 tolerance=24 >/dev/null 2>&1; }
mission_report refinery_fight
recruit_tab
xdotool key F11
press_while=hud_shown
round=0
deadline=$(until_after 240)
while [ "$SECONDS" -lt "$deadline" ] && [ -z "$victory_shot" ] && ! raiders_down refinery_fight.units; do
  read -r lx lz < <(leader_at refinery_fight.units)
  read -r rx rz d < <(awk -v a="$lx" -v b="$lz" '$9 == 2 && $17 != "Death" && $15 !~ /^-?0\// { d = ($11 - a) ^ 2 + ($13 - b) ^ 2
      if (best == "" || d < best) { best = d; x = $11; z = $13 } } END { print x, z, int(best) }' refinery_fight.units)
  ring_seen="" ring_shift=""
  act_and_check "view on the leader" 20 "on_hud && xdotool key 1" "" leader_or_end || fail "the view did not come to the leader"
  [ -n "$victory_shot" ] && break
  vx="$lx" vz="$lz"
  read -r sx sy < <(view_point "$rx" "$rz")
  if grenade_in_hand && [ "$d" -ge 49 ] && [ "$d" -le 225 ] && [ "$sy" -gt 40 ]; then
    press "$sx" $((sy - 20)) 3
  elif [ "$d" -lt 49 ] && grenade_in_hand; then
    on_hud && recruit_tab
    press "$sx" $((sy - 20)) 3
    on_hud && xdotool key 1
    read -r bx bz < <(awk -v x="$rx" -v z="$rz" -v a="$lx" -v b="$lz" 'BEGIN { d = sqrt((x - a) ^ 2 + (z - b) ^ 2); if (d < 0.1) d = 0.1
      p = a - (x - a) / d * 4; q = b - (z - b) / d * 4
      p = p < 1.5 ? 1.5 : (p > 22.5 ? 22.5 : p); q = q < 2.5 ? 2.5 : (q > 22.5 ? 22.5 : q); printf "%f %f\n", p, q }')
    press $(view_point "$bx" "$bz")
  elif [ "$d" -lt 49 ]; then
    on_hud && xdotool key ctrl+a
    press "$sx" $((sy - 20)) 3
  else
    on_hud && xdotool key ctrl+a
    read -r wx wz < <(awk -v x=16 -v z=15 -v a="$lx" -v b="$lz" 'BEGIN { d = sqrt((x - a) ^ 2 + (z - b) ^ 2)
      s = d > 4 ? 4 : d; printf "%f %f\n", a + (x - a) / d * s, b + (z - b) / d * s }')
    press $(view_point "$wx" "$wz")
  fi
  round=$((round + 1))
  [ -z "$victory_shot" ] || break
  fight_still || break
  fight_report || break
  leader_standing refinery_fight.units || { cat refinery_fight.units; fail "the leader fell in the refinery"; }
done
press_while=""
[ -n "$victory_shot" ] || raiders_down refinery_fight.units ||
  { cat refinery_fight.units; fail "the refinery's raiders are not all down"; }
cp "$last" "$out/campaign_whole_refinery.jpg"
echo "the refinery's raiders are down after $round rounds: ok"

# ---- The campaign's end: the refinery's objective done, the victory
# picture; it closes on its own (a press at its foot when it stands still),
# and the single-player menu comes back; Escape menu by menu ends the game
# with exit code 0.
# The fight's last screenshot may show it already.
if [ -z "$victory_shot" ]; then
  act_and_check "campaign's victory screen" 90 "" "" ended || { cat probe.txt; fail "the campaign's victory screen did not show"; }
fi
cp "$victory_shot" "$out/campaign_whole_victory.jpg"
echo "the campaign's victory screen: ok"
act_and_check "single-player menu after the victory screen" 60 "click 100 540" '"$probe" "$last" "${victory[@]}" >/dev/null 2>&1' \
  shows "${single_menu[@]}" || { cat probe.txt; fail "the single-player menu did not come after the victory screen"; }
cp "$last" "$out/campaign_whole_menu.jpg"
echo "the single-player menu after the campaign's end: ok"
escape_out 4 || fail "the game did not end on Escape"
[ "$rc" -eq 0 ] || fail "exit code $rc"
echo "exit: ok"
exit 0
