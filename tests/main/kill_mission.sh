#!/usr/bin/env bash
# A mission won by its kills, built in the world editor and played from Local
# Game on a virtual X screen, as an author makes one: File > New (one region
# by one, the shipped fill set "tile sets/floors/slate.tse"); Level >
# Player... adds "Player 2" (a player without a controller); in Entity mode
# the palette's player set to 1 places the armed squad member "member1" (the human
# player's leader), set to 2 an unarmed "soldier_leather" right beside him;
# Level > Triggers... makes "Victory": the condition "Quantity - Player Kills"
# (Human has killed More than 0 of Player 2), the action End Mission to the
# Win Screen; File > Save As "missions/kills.mis". The editor started again
# opens it, File > Save writes it again, and File > Open shows the mission
# lit as it was before that save. kyvtool finds the
# trigger and a unit of each player in the file. From the title screen,
# Local Game, Mission, "kills", Load and Start Game: the mission with the
# leader's tab; the tab picks him, the right button sends him at the enemy
# (found by the red ring under it), again whenever a quick save (F6) read by
# kyvtool shows the enemy not hurt since, until the kill ends the mission on
# the victory screen. The game runs with no sound output, so the victory
# screen has no music to end it: it stays until a key, which leads to the
# title screen. Escape then ends the game with exit code 0.
#   kill_mission.sh <kyv> <data-folder> <kyvtool> <shot_probe>
# Exit 77 (skipped) when Xvfb or xdotool is not installed.
set -u
kyv="$1"
data="$2"
kyvtool="$3"
probe="$4"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
[ -x "$kyvtool" ] && [ -x "$probe" ] || { echo "kyvtool or the screenshot probe missing"; exit 1; }
# No sound output: the end screen's music never plays.
sound_output=none
source "$(dirname "${BASH_SOURCE[0]}")/game_on_xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/editors_on_xvfb.sh"
[ -n "$window" ] || fail "no game window"

# type_new_name <path>: in the open file dialog whose name box starts empty
# (a click shows only a caret), the click and the typed path until the box
# shows it; Return until the dialog goes.
type_new_name() {
  act_until "typed name $1" "click 390 510; xdotool type --delay 10 $1" "$name_box" 20
  xdotool key Return
  wait_gone "file dialog" 30 "${file_dialog[@]}"
}
# start_editor: from the title screen, Alt+T and "World Editor"; $empty is its first screenshot.
start_editor() {
  move_to 60 60
  wait_screen "main menu" 40 "xdotool click 1" "${main_menu[@]}"
  open_tool 1
  wait_screen "world editor" 20 "" "${editor_screen[@]}"
  empty="$last"
}
# open_mission: File > Open of "kills.mis" in a fresh editor until the map shows it; Select mode (F1) with
# the pointer in the map's corner, away from the units.
open_mission() {
  menu_command 35 61 "${file_dialog[@]}"
  type_new_name kills.mis
  wait_changed "reopened mission" 30 "$empty" 210,60,760,590 20000
  act_until "select mode" "xdotool key F1" 4,56,196,300 200
  move_to 700 560
}
start_editor

# File > New: the New Level dialog (200 x 400 at 300,100): World Name at y 145..163, the map's width and
# height in regions at y 190..208 and 235..253, the fill set's name at y 325..343.
new_level=(400,105=97350e 400,300=5a5047 tolerance=24)
menu_command 35 35 "${new_level[@]}"
act_until "typed world name" "click 400 154; xdotool type --delay 10 Kills" 306,146,494,162 10
for y in 199 244; do
  act_until "one region at y $y" "click 400 $y; xdotool key End BackSpace BackSpace BackSpace; xdotool type 1" \
    "306,$((y - 7)),494,$((y + 7))" 5
done
dialog_shot="$last"
act_until "fill set dialog" "click 400 360" 200,50,600,550 2000 "${file_dialog[@]}"
type_new_name slate.tse
changed_since "$dialog_shot" 306,326,494,342 10 || fail "the New Level dialog does not name the fill set"
act_until "filled level" "click 465 485" 210,60,760,590 20000

# Level mode, "Player..." (the panel's button at y 365..385): the Player Setup dialog (100,100)-(500,500)
# lists "Scenery" and "Human"; Add appends "Player 2" (no controller: its units stand and take what
# comes, so the fight's course is the squad's alone); Ok (at 390..490, 470..490).
act_until "level panel" "click 650 37" 4,56,196,300 200
act_until "player setup" "click 100 375" 100,100,500,500 2000
act_until "added player" "click 415 325" 110,130,330,200 20
act_until "player setup closed" "click 439 480" 100,100,500,500 2000

# Entity mode: the leader for player 1 and an enemy for player 2 (editors_on_xvfb.sh).
act_until "entity palette" "click 210 37" "$panel_area" 200
place_leader_and_enemy 460 230 500 200

# Level mode, "Triggers...": New... opens the trigger's dialog; named "Victory". New... among the
# conditions: the property dialog; its type menu's ninth row "Quantity - Player Kills" (y 244..262). Each
# field has a "change" button (x 93..163 at y 178, 235 and 292) opening a dialog at (100, 100) with its
# Ok at (295..395, 123..141).
open_trigger_list
act_until "trigger dialog" "click 690 90" 60,78,630,132 100
act_until "named trigger" "click 300 90; xdotool type --delay 10 Victory" 62,82,400,98 10
act_until "condition dialog" "click 690 90" 60,104,630,540 200
act_until "type menu" "click 620 90" 60,100,630,400 500
act_until "kills condition" "click 300 253" 60,100,630,400 500
field_dialog=100,100,400,300
# change_field <name> <button y> <steps...>: the field's dialog, each step an action that changes its
# area "<action>|<x0,y0,x1,y1>", then Ok.
change_field() {
  local name="$1" y="$2" step
  shift 2
  act_until "$name dialog" "click 128 $y" "$field_dialog" 2000
  for step in "$@"; do
    act_until "$name: ${step%%|*}" "${step%%|*}" "${step##*|}" 5
  done
  act_until "$name set" "click 344 132" "$field_dialog" 2000
}
# Player 1 (Human) has killed More than 0 of Player 2.
change_field killers 178 "click 310 197; xdotool key End BackSpace; xdotool type 1; xdotool key Return|280,190,340,204"
change_field kills 235 "click 151 175|115,168,245,182" \
  "click 324 207; xdotool key End BackSpace; xdotool type 0; xdotool key Return|300,200,350,214"
change_field victims 292 "click 310 197; xdotool key End BackSpace; xdotool type 2; xdotool key Return|280,190,340,204"
act_until "trigger dialog with the condition" "click 690 530" 60,104,630,540 50
# Actions, New...: "End Mission" (the type menu scrolled eight notches, its row at y 288); its "Exit to"
# list (the box at y 134..150, its rows from y 154) gives "Win Screen", the fifth.
act_until "action list" "click 210 120" 150,110,270,130 10
new_action_of_type 8 288
act_until "exit list" "click 612 142" 200,150,630,260 200
act_until "win screen exit" "click 260 235" 200,150,630,260 200
act_until "trigger dialog with the action" "click 690 530" 60,104,630,540 50
act_until "trigger list again" "click 690 530" 60,78,630,132 50
act_until "editor" "click 690 530" 60,60,740,540 2000 230,10=787878 tolerance=24

# File > Save As: the dialog starts in "missions".
menu_command 35 115 "${file_dialog[@]}"
type_new_name kills.mis
wait_for "saved mission" 10 test -s core/missions/kills.mis
menu_command 35 141 "${main_menu[@]}"

# The editor started again opens the mission; its map (below the details strip the hover shows) is
# kept, File > Save (the menu's fifth row) writes the mission again and File > Open opens it once more:
# the map shows lit as it was before the save.
start_editor
open_mission
shoot || fail "no screenshot of the reopened mission"
before_save="$last"
saved_at="$(stat -c %.9Y core/missions/kills.mis)"
menu_command 35 93
wait_for "mission saved with Save" 10 modified_since core/missions/kills.mis "$saved_at"
menu_command 35 61 "${file_dialog[@]}"
type_new_name kills.mis
move_to 700 560
lit() { shoot && ! "$probe" "$last" --changed "$before_save" 205,110,760,590 3000 >/dev/null 2>&1; }
wait_for "the map lit as before the save" 20 lit
menu_command 35 141 "${main_menu[@]}"

# The saved file: the leader of player 1 and the enemy of player 2, the trigger.
"$kyvtool" mission-dump core/missions/kills.mis --data core --contents >contents.txt 2>/dev/null ||
  fail "kyvtool could not read the saved mission"
tr '\n' '|' <contents.txt |
  grep -q 'trigger Victory|  condition Quantity - Player Kills: Human has killed More than 0 of Player 2|  action End Mission|' ||
  { cat contents.txt; fail "the trigger is not saved as made"; }
saved_mission_units kills

# Local Game: the mission chosen in the game setup (editors_on_xvfb.sh).
local_game_mission kills
# Start Game: the mission with its HUD and the leader's tab (x 237..315, y 474..500) with his health bar.
act_until "mission" "click 620 463" 0,0,799,599 5000
wait_screen "mission" 60 "" "${in_game[@]}" 275,494=0e6d11 tolerance=40
# The enemy stands on a red ring (its box found in the first screenshot, before any blood is shed).
line="$("$probe" "$last" --ink 0,0,799,470 e00000 60 2>/dev/null | tail -n1)"
ring=(${line#ink })
[ "${line%% *}" = ink ] && [ "${ring[0]}" -gt 0 ] || fail "no enemy on a red ring in the mission: $line"
enemy="$(((ring[1] + ring[3]) / 2)) $(((ring[2] + ring[4]) / 2 - 4))"
# The victory screen: the end screen's picture over the whole window (its sky's blue at the top left,
# its gold at both sides, the hill's brown), shown until a key or a press (its music, which would end it,
# does not play without sound output), so input is given only on a screenshot taken just before that
# still shows the mission's HUD.
victory=(60,60=363a46 100,300=9e855c 740,300=978057 60,470=583d2a tolerance=40)
# The fight, in rounds, read through the quick save: F6 writes core/user/save/quicksave.sav, and kyvtool
# reports its units ("unit <index> <class> player <p> control <c> team <t> at <x> <y> <z> hp <hp>/<max>
# posture <p> ..."); the enemy is player 2's. A round gives the attack (the tab picks the leader, the
# right button on the enemy's feet sends him at it, below) when the enemy has not lost hit points since the
# round before (the first round, or an attack the busy game let pass), waits a while for the victory
# screen, and reads the enemy's hit points. Once the enemy lies dead the victory screen is only waited for.
save=core/user/save/quicksave.sav
# quick_save: F6, on the mission's HUD only, until a quick save newer than the press is written (pressed
# again when none came in 5 seconds, stretched; three presses at the most); answers 1 when none came.
quick_save() {
  local press until mark="$work/before_quick_save"
  touch "$mark"
  for press in 1 2 3; do
    alive "quick save"
    shoot && shows "${in_game[@]}" || return 1
    xdotool key F6
    until=$(until_after 5)
    until [ "$SECONDS" -ge "$until" ]; do
      [ -s "$save" ] && [ "$save" -nt "$mark" ] && return 0
      nap 0.1
    done
  done
  return 1
}
# enemy_state: "<hit points> <posture>" of the enemy in the quick save.
enemy_state() {
  (cd core && "$kyvtool" play --load user/save/quicksave.sav --ticks 0 --report --data . 2>/dev/null) |
    awk '$1 == "unit" && $5 == 2 { split($15, h, "/"); print h[1] + 0, $17; exit }'
}
won() { shows "${victory[@]}"; }
# aimed: the leader picked and the pointer over the enemy, as the game has seen them: the leader's white
# selection ring round his feet, and the enemy's name in green below the pointer (the hover's readout;
# points taken from a look at the screenshot). The leader's feet lie where the report's places put them
# from the enemy's: a world unit along x moves 24 pixels right and 12 up, along z 24 left and 12 up.
# Only then does the right button attack: a press the game takes before it has seen the pointer there
# sends the leader to that place, and a press and its release taken in one frame give nothing, so the
# button is held until the game has answered a screenshot.
read -r ex ey <<<"$enemy"
read -r lx ly < <(awk -v ex="$ex" -v ey="$ey" '$1 == "unit" && $5 == 1 { x = $11; z = $13 } $1 == "unit" && $5 == 2 { a = $11; b = $13 }
  END { printf "%d %d\n", ex + 4 + 24 * ((x - a) - (z - b)), ey + 4 - 12 * ((x - a) + (z - b)) }' <<<"$report")
aimed() {
  "$probe" "$last" --ink "$((lx - 30)),$((ly - 12)),$((lx + 30)),$((ly + 12))" ffffff 40 >/dev/null 2>&1 &&
    [ "$("$probe" "$last" --ink "$ex,$ey,$((ex + 100)),$((ey + 40))" 96b070 28 2>/dev/null | awk '$1 == "ink" { print $2 }')" -ge 80 ]
}
hp=$(awk '$1 == "unit" && $5 == 2 { split($15, h, "/"); print h[1] + 0; exit }' <<<"$report")
posture=Stand attacks=0 round=0 order=1 deadline=$(until_after 120)
while :; do
  [ "$SECONDS" -lt "$deadline" ] ||
    fail "the victory screen did not come after $attacks attacks in $round rounds (the enemy at $hp hit points, $posture)"
  round=$((round + 1))
  if [ "$order" = 1 ]; then
    shoot || fail "no screenshot in the fight"
    won && break
    if shows "${in_game[@]}"; then
      act_and_check "hit chance over the enemy" 20 "press 275 487; move_to $enemy" 'shows "${in_game[@]}"' aimed || {
        won && break
        fail "the hit chance did not show over the enemy"
      }
      xdotool mousedown 3
      shoot
      xdotool mouseup 3
      attacks=$((attacks + 1))
    fi
  fi
  act_and_check "victory screen after the kill" 10 "" "" won && break
  # Dead: nothing more to give; the victory screen comes by itself.
  [ "$posture" = Death ] || [ "$hp" -le 0 ] && continue
  quick_save || continue
  read -r now now_posture < <(enemy_state)
  [ -n "${now:-}" ] || fail "kyvtool reports no enemy in the quick save"
  echo "round $round: the enemy at $now hit points, $now_posture ($attacks attacks)"
  # The attack is given again only when it did not hurt the enemy.
  if [ "$now" -lt "$hp" ] || [ "$now_posture" = Death ]; then order=0; else order=1; fi
  hp="$now" posture="$now_posture"
done
echo "victory after $attacks attacks in $round rounds: ok"
# A key on the victory screen: the title screen.
act_and_check "title screen after a key on the victory screen" 20 "xdotool key space" "" shows "${main_menu[@]}" ||
  { cat probe.txt; fail "the title screen did not come after a key on the victory screen"; }
echo "victory screen until a key: ok"
escape_out 6 || fail "Escape did not end the game"
[ "$rc" -eq 0 ] || fail "the game ended with $rc"
echo "kill mission: ok"
