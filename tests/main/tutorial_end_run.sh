#!/usr/bin/env bash
# The end of the first tutorial on a virtual X screen, played through the
# game's own controls: title screen, Single player, Tutorials, the first
# tutorial. The first part of the fight is played headless: kyvtool plays
# the tutorial with the squad's orders (five members take posts west of the
# house and fire at the Raider Boss) in short stretches, each one read back
# with its report, until a raider lies dead, then fire at the other until it
# is hurt, and turn-based combat starts;
# the game is written as the quick save, which F9 loads in the game (its turn
# box shows: the squad's turn).
# The loot walk: the squad member nearest to the body but out of its reach
# (as the report gives it) is selected by its key and told to loot the body
# by a click on it: it walks over and the loot panel opens with the raider's
# pistol and rounds. Done closes it, Return goes back to real time.
# The win: in rounds, a quick save (F6) read by kyvtool tells where the last
# raider lies and who stands; the standing members but the leader are
# selected by their keys and sent at it with the right button, until the
# mission's end text shows. The raider falls, and the debriefing shows the
# tutorial's end text (its title "Tutorial Won" and the text under it); its
# Done button leads through the victory picture back to the tutorial menu.
# A fight that goes wrong (the squad loses, or the raider outlasts it) is
# played again from the quick save, three times at the most. The
# screenshots of the loot panel and the debriefing go to the build folder.
#   tutorial_end_run.sh <kyv> <data-folder> <shot_probe> <build-folder> <kyvtool>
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
[ -n "$window" ] || fail "no game window"
enter_first_tutorial

# ---- The first raider falls, headless. kyvtool plays the tutorial in
# stretches of 25 ticks, each saved and read back (--report), until the report
# lists a raider dead; a squad member then starts turn-based combat, and the
# game is saved as the quick save. Units of the report: "unit <index> <class>
# player <p> control <c> team <t> at <x> <y> <z> hp <hp>/<max> posture <p> ...";
# the raiders are team 2, the squad team 1 in the order of its keys.
raider_down() { awk '$1 == "unit" && $9 == 2 && $17 == "Death" { found = 1 } END { exit !found }' "$1"; }
raider_standing() { awk '$1 == "unit" && $9 == 2 && $17 != "Death" { found = 1 } END { exit !found }' "$1"; }
leader_standing() { awk '$1 == "unit" && $9 == 1 { if ($17 != "Death") found = 1; exit } END { exit !found }' "$1"; }
world_tick() { awk '/^tick [0-9]+ rng [0-9a-f]+ checksums/ { t = $2 } END { print t }' "$1"; }
posts=("2.5,0,6.5" "3.5,0,7.5" "2.5,0,8.5" "3.5,0,5.5" "2.0,0,4.5")
{
  for i in 0 1 2 3 4; do echo "0 member$((i + 2)) move point=${posts[$i]}"; done
  for tick in $(seq 100 25 3000); do for m in 2 3 4 5 6; do echo "$tick member$m attack target=foe1"; done; done
} >"$work/fight.txt"
play() { (cd core && "$kyvtool" play "$@" --report --data . >"$work/fight.report" 2>&1) ||
  { cat "$work/fight.report"; fail "kyvtool did not play the tutorial"; }; }
play --mission campaigns/missions/tutorials/tut1.mis --commands "$work/fight.txt" --ticks 25 --save "$work/fight.sav"
for stretch in $(seq 1 120); do
  raider_down "$work/fight.report" && break
  play --load "$work/fight.sav" --commands "$work/fight.txt" --ticks 25 --save "$work/fight.sav"
done
raider_down "$work/fight.report" && raider_standing "$work/fight.report" && leader_standing "$work/fight.report" ||
  { cat "$work/fight.report"; fail "the headless fight did not leave a raider dead, one standing and the leader standing"; }
# Then the members fire at the raider still standing (its tag: the one whose
# place the report's tagged lines give to the standing raider) in the same
# stretches until it is hurt to 20 hit points or fewer; a stretch in which it
# falls is taken back (the one before it is kept): the last shots are the
# game's.
standing_tag="$(awk '$1 == "unit" && $9 == 2 && $17 != "Death" { x = $11; z = $13 }
  $1 == "tick" && $3 ~ /^foe/ && $4 == "at" { at[$3] = $5 " " $7 }
  END { for (tag in at) if (at[tag] == sprintf("%s %s", x, z)) print tag }' "$work/fight.report")"
hurt() { awk '$1 == "unit" && $9 == 2 && $17 != "Death" { split($15, h, "/"); if (h[1] + 0 <= 20) found = 1 } END { exit !found }' "$1"; }
if [ -n "$standing_tag" ]; then
  for tick in $(seq "$(world_tick "$work/fight.report")" 25 6000); do
    for m in 2 3 4 5 6; do echo "$tick member$m attack target=$standing_tag"; done
  done >"$work/fight.txt"
  for stretch in $(seq 1 60); do
    hurt "$work/fight.report" && break
    cp "$work/fight.sav" "$work/kept.sav"
    play --load "$work/fight.sav" --commands "$work/fight.txt" --ticks 25 --save "$work/fight.sav"
    raider_standing "$work/fight.report" && leader_standing "$work/fight.report" && continue
    cp "$work/kept.sav" "$work/fight.sav"
    play --load "$work/fight.sav" --ticks 0
    break
  done
fi
# The members stop firing (the last shots are the game's), and the leader starts turn-based combat.
{
  for m in 2 3 4 5 6; do echo "$(world_tick "$work/fight.report") member$m stop"; done
  echo "$(world_tick "$work/fight.report") member1 startcombat"
} >"$work/combat.txt"
mkdir -p core/user/save
play --load "$work/fight.sav" --commands "$work/combat.txt" --ticks 1 --save "$work/won.sav"
cp "$work/fight.report" before.txt
echo "headless fight: a raider down, the other at $(awk '$1 == "unit" && $9 == 2 && $17 != "Death" { print $15 }' before.txt) hit points at tick $(world_tick before.txt)"

# The view stays on the squad's entry (6, 0, 14.75), which the map projects
# near (400, 233); a world unit along x moves 24 pixels right and 12 up, along
# z 24 left and 12 up, a unit of height 30 up; a lying body is drawn 16 lower.
# screen_of <x> <y> <z> [<lower>] prints the point of a place.
screen_of() { awk -v x="$1" -v y="$2" -v z="$3" -v low="${4:-0}" 'BEGIN { dx = x - 6.0; dz = z - 14.75
  printf "%d %d\n", 400 + 24 * (dx - dz), 233 - 12 * (dx + dz) - 30 * y + low }'; }
body=($(awk '$1 == "unit" && $9 == 2 && $17 == "Death" { print $11, $12, $13; exit }' before.txt))
# The looter: the standing member but the leader nearest to the body and out
# of its reach (more than 2 units off); its key is its place in the squad.
read -r looter looter_away < <(awk -v bx="${body[0]}" -v bz="${body[2]}" '$1 == "unit" && $9 == 1 { ++n
    d = sqrt(($11 - bx) ^ 2 + ($13 - bz) ^ 2)
    if (n > 1 && $17 != "Death" && d > 2 && (best == "" || d < far)) { best = n; far = d } }
  END { if (best != "") printf "%d %.1f\n", best, far }' before.txt)
[ -n "${looter:-}" ] || { cat before.txt; fail "no squad member stands out of the body's reach"; }
echo "looter: member $looter, $looter_away units from the body"

# The squad's turn (the turn box: its glass, the turn and fight buttons'
# faces); the loot panel (points taken from a look at the screenshot: the
# loot grid's glass, the plate between the panels, the raider's pistol and
# rounds in the grid's first row); the text window of the mission's end (its
# console glass, the panel below it, the Done button's arrow); the victory
# picture (its flag and the dark hill).
turn_box=(700,460=09130a 725,460=564017 765,460=524a1b tolerance=32)
loot=(700,300=0d1a10 500,300=2a2d32 655,55=3a3f43 712,66=695a39 tolerance=32)
end_text=(300,100=0c1a10 400,380=26292d 430,440=aa7426 tolerance=32)
victory=(440,322=d85a20 400,360=170a04 tolerance=40)
# won_text: the end text is the debriefing: the title line "Tutorial Won" (its
# ink ends before the middle of the console) over the lines of the text (the
# text when the leader falls has no title: its first line runs across).
won_text() {
  local title
  title="$("$probe" "$last" --ink 236,130,562,148 a0d092 60 | sed -n 's/^ink //p')" || return 1
  read -r count x0 y0 x1 y1 <<<"$title"
  [ "$count" -gt 40 ] && [ "$x1" -lt 345 ] && "$probe" "$last" --ink 236,160,562,200 a0d092 60 >/dev/null 2>&1
}

# quick_save: F6 until a quick save newer than the press is written (pressed
# again when none came in 5 seconds, stretched; three presses at the most);
# report: its units.
quick_save() {
  local press until mark="$work/before_quick_save"
  touch "$mark"
  for press in 1 2 3; do
    alive "quick save"
    xdotool key F6
    until=$(until_after 5)
    until [ "$SECONDS" -ge "$until" ]; do
      [ -s core/user/save/quicksave.sav ] && [ core/user/save/quicksave.sav -nt "$mark" ] && return 0
      nap 0.1
    done
  done
  return 1
}
report() { (cd core && "$kyvtool" play --load user/save/quicksave.sav --ticks 0 --report --data . 2>/dev/null) | grep '^unit '; }

# attempt: the quick save loaded, the loot walk and the win; answers 1 when the
# fight went wrong (the game is then back in the mission, or in the tutorial
# menu when the squad lost).
attempt() {
  cp "$work/won.sav" core/user/save/quicksave.sav
  wait_screen "squad's turn after the quick load" 30 "xdotool key F9" "${turn_box[@]}"
  # The looter walks over; the click is given again only while the turn box still shows.
  local at
  at="$(screen_of "${body[@]}" 16)"
  xdotool key "$looter"
  act_and_check "loot panel" 40 "press $at" '"$probe" "$last" "${turn_box[@]}" >/dev/null 2>&1' shows "${loot[@]}" ||
    { cat probe.txt; fail "the loot panel did not show"; }
  cp "$last" "$out/tutorial_end_loot.jpg"
  echo "loot panel: ok"
  click_until "map view after the loot panel" 283 442 loot turn_box
  # Return leaves turn-based combat: the turn box goes.
  act_and_check "real time" 20 "xdotool key Return" "" \
    eval '"$probe" "$last" "${in_game[@]}" >/dev/null 2>&1 && ! "$probe" "$last" "${turn_box[@]}" >/dev/null 2>&1' ||
    fail "turn-based combat did not end"
  # Rounds: a quick save (F6) tells where the last raider lies and who of the
  # squad still stands; those but the leader are selected by their keys and
  # sent at the raider with the right button; the round ends when the
  # mission's end text shows, or after 10 seconds (stretched) without it.
  # Five rounds, or fewer than two members standing beside the leader, end
  # the fight as one that went wrong.
  local round ended=""
  for round in 1 2 3 4 5; do
    shoot && shows "${end_text[@]}" && { ended=1; break; }
    if ! quick_save; then
      shoot && shows "${end_text[@]}" && { ended=1; break; }
      fail "no quick save in the fight"
    fi
    report >during.txt
    raider_standing during.txt || { act_and_check "debriefing" 30 "" "" shows "${end_text[@]}" && ended=1; break; }
    leader_standing during.txt || break
    raider=($(awk '$1 == "unit" && $9 == 2 && $17 != "Death" { print $11, $12, $13, ($17 == "Prone" ? 16 : ($17 == "Crouch" ? 8 : 0)); exit }' during.txt))
    fighters=($(awk '$1 == "unit" && $9 == 1 { ++n; if (n > 1 && $17 != "Death") print n }' during.txt))
    [ "${#fighters[@]}" -ge 2 ] || break
    local keys="${fighters[0]}" key
    for key in "${fighters[@]:1}"; do keys="$keys shift+$key"; done
    at="$(screen_of "${raider[@]}")"
    echo "round $round: members ${fighters[*]} at the raider ($at)"
    xdotool key $keys
    press $at 3
    act_and_check "debriefing" 10 "" "" shows "${end_text[@]}" && { ended=1; break; }
  done
  if [ -z "$ended" ]; then
    # The squad cannot win this fight: the mission goes on, or its end text shows.
    shoot && shows "${end_text[@]}" || return 1
  fi
  won_text && return 0
  cp "$last" "$out/tutorial_end_lost.jpg"
  echo "the squad lost the tutorial"
  click_until "tutorial menu after the lost tutorial" 478 440 end_text tutorial_menu
  click_until "mission" 680 71 tutorial_menu in_game
  return 1
}
tries=1
until attempt; do
  [ "$tries" -lt 3 ] || fail "the tutorial was not won in $tries fights"
  tries=$((tries + 1))
  echo "the fight is played again from the quick save"
done
cp "$last" "$out/tutorial_end_debrief.jpg"
echo "debriefing: ok"

# Done: the victory picture, then the tutorial menu (the picture goes by
# itself or at a click).
click_until "victory picture" 478 440 end_text victory
wait_screen "tutorial menu after the won tutorial" 40 "click 400 300" "${tutorial_menu[@]}"
echo "tutorial menu after the won tutorial: ok"
exit 0
