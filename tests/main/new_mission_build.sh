#!/usr/bin/env bash
# A mission built from File > New in the world editor on a virtual X screen,
# as an author builds one: a level of one region by one filled from the
# shipped fill tile set "tile sets/floors/slate.tse", two roof tiles placed
# from a palette pick, a leather soldier placed and its "Player Index" set to
# 1 (the human player), a zone drawn on the map and named "Gate", a trigger
# "RoadEnd" (when the human player has more than 0 alive in the zone: End
# Mission), saved as "missions/new_road.mis" and File > Quit. The editor is
# started again and opens the saved mission: the roofs, the soldier and, in
# Zone mode, the zone with its name show; saved with Save and opened again, the
# map shows lit as before. kyvtool then finds in the file the
# fill tiles, the roofs, every placed tile naming an entry of the tile list,
# the soldier of player 1, the zone and the trigger. The mission is copied
# into the shared folder for new_mission_play.sh.
#   new_mission_build.sh <kyv> <data-folder> <kyvtool> <shot_probe> <shared-folder>
# Exit 77 (skipped) when Xvfb or xdotool is not installed.
set -u
kyv="$1"
data="$2"
kyvtool="$3"
probe="$4"
shared="$5"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
[ -x "$kyvtool" ] && [ -x "$probe" ] || { echo "kyvtool or the screenshot probe missing"; exit 1; }
rm -f "$shared/new_road.mis"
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
# start_editor: from the title screen, Alt+T and "World Editor".
start_editor() {
  move_to 60 60
  wait_screen "main menu" 40 "xdotool click 1" "${main_menu[@]}"
  open_tool 1
  wait_screen "world editor" 20 "" "${editor_screen[@]}"
}
start_editor

# File > New: the New Level dialog (200 x 400 at 300,100): its title strip
# and face. Its boxes: World Name at y 145..163, the map's width and height
# in regions at y 190..208 and 235..253; the fill set's name at y 325..343.
new_level=(400,105=97350e 400,300=5a5047 tolerance=24)
menu_command 35 35 "${new_level[@]}"
act_until "typed world name" "click 400 154; xdotool type --delay 10 Road" 306,146,494,162 10
for y in 199 244; do
  act_until "one region at y $y" "click 400 $y; xdotool key End BackSpace BackSpace BackSpace; xdotool type 1" \
    "306,$((y - 7)),494,$((y + 7))" 5
done
dialog_shot="$last"
# Change Fill Tile Set: the open dialog starts in "tile sets/floors".
act_until "fill set dialog" "click 400 360" 200,50,600,550 2000 "${file_dialog[@]}"
type_new_name slate.tse
changed_since "$dialog_shot" 306,326,494,342 10 || fail "the New Level dialog does not name the fill set"
# OK: the level is covered with the set's floor; the palette's status counts
# its four tiles as the picks.
act_until "filled level" "click 465 485" 210,60,760,590 20000

# The tile palette (x 0..200 from y 52) lists the tiles folder: the roof
# tile is the row at y 428. Picked, the status line counts one; two clicks in
# the map place it.
act_until "picked roof" "click 20 428" 0,52,199,70 5
place_tiles "placed roof" 200 "400 400" "600 450"

# Entity mode: the "soldier_leather" template placed on the floor and
# selected; Entity Edit shows its properties, "Player Index" set to 1 makes
# the owner line name the human player.
place_soldier 480 250
act_until "entity edit panel" "click 350 37" "$panel_area" 200
set_player_index_1

# A zone in front of the soldier; the name box (x 65..195, y 482..500) takes
# "Gate".
add_zone 440 290 480 400
act_until "named zone" "click 130 491; xdotool type --delay 10 Gate" 66,483,194,499 10
xdotool key Return
# Height (box at x 65..125, y 458..476) 20: the zone stands above the floor.
act_until "zone height" "click 95 467; xdotool key End BackSpace; xdotool type 20; xdotool key Return" 66,459,124,475 5

# Level mode, "Triggers...": New... opens the trigger's dialog (its name box
# at y 80..100, Conditions and Actions boxes at y 110..130).
open_trigger_list
act_until "trigger dialog" "click 690 90" 60,78,630,132 100
act_until "named trigger" "click 300 90; xdotool type --delay 10 RoadEnd" 62,82,400,98 10
# New... among the conditions: the property dialog; its type menu's eighth
# row "Quantity - Player". Each field of its sheet has a "change" button
# (x 93..163) opening a dialog at (100, 100) with its Ok at (295..395, 123..141).
act_until "condition dialog" "click 690 90" 60,104,630,540 200
act_until "type menu" "click 620 90" 60,100,630,400 500
act_until "quantity condition" "click 300 235" 60,100,630,400 500
field_dialog=100,100,400,300
# change_field <name> <button y> <steps...>: the field's dialog, each step an
# action that changes its area "<action>|<x0,y0,x1,y1>", then Ok.
change_field() {
  local name="$1" y="$2" step
  shift 2
  act_until "$name dialog" "click 128 $y" "$field_dialog" 2000
  for step in "$@"; do
    act_until "$name: ${step%%|*}" "${step%%|*}" "${step##*|}" 5
  done
  act_until "$name set" "click 344 132" "$field_dialog" 2000
}
# Player 1 (the human player); More than 0; Alive; at Gate.
change_field player 178 "click 310 197; xdotool key End BackSpace; xdotool type 1; xdotool key Return|280,190,340,204"
change_field number 235 "click 151 175|115,168,245,182" \
  "click 324 207; xdotool key End BackSpace; xdotool type 0; xdotool key Return|300,200,350,214"
change_field type 292 "click 123 172|115,165,280,180"
change_field location 349 "click 123 152|115,145,280,160"
act_until "trigger dialog with the condition" "click 690 530" 60,104,630,540 50
# Actions, New...: the type list's menu scrolled eight notches shows "End
# Mission" (the 24th type) at y 288; to the main menu as it starts.
act_until "action list" "click 210 120" 150,110,270,130 10
new_action_of_type 8 288
act_until "trigger dialog with the action" "click 690 530" 60,104,630,540 50
act_until "trigger list again" "click 690 530" 60,78,630,132 50
# Ok closes the list: the level's map shows again (its title box at y 4..20).
act_until "editor" "click 690 530" 60,60,740,540 2000 230,10=787878 tolerance=24

# File > Save As: the dialog starts in "missions".
menu_command 35 115 "${file_dialog[@]}"
type_new_name new_road.mis
wait_for "saved mission" 10 test -s core/missions/new_road.mis
menu_command 35 141 "${main_menu[@]}"

# The editor again, empty; File > Open of the saved mission shows its map:
# the two roofs and the soldier's head where they were placed.
start_editor
empty="$last"
menu_command 35 61 "${file_dialog[@]}"
type_new_name new_road.mis
wait_changed "reopened mission" 30 "$empty" 210,60,760,590 20000
reopened=(398,370=b13e2c 597,420=af3e2c 482,232=906133 tolerance=40)
wait_screen "roofs and soldier of the reopened mission" 20 "" "${reopened[@]}"
# Zone mode draws the zone in front of the soldier and its name below its
# front corner (x 476..514, y 397..410).
move_to 700 560
shoot || fail "no screenshot of the reopened mission"
level_mode="$last"
act_until "zone" "xdotool key F9" 330,270,590,410 40
changed_since "$level_mode" 476,397,514,410 10 || fail "the zone's name is not drawn"
# File > Save (the menu's fifth row, y 84..102) marks the tiles beyond the camera bounds for play (a
# new level's bounds are 10 x 10 world units); the mission opened again shows the map lit as before.
act_until "select mode" "xdotool key F1" 330,270,590,410 40
move_to 700 560
shoot || fail "no screenshot before Save"
before_save="$last"
# The play run gets the mission as Save As wrote it: the tiles marked by Save fade beyond the camera
# bounds in play, where new_mission_play.sh looks at the roofs.
cp core/missions/new_road.mis saved_as.mis || fail "could not keep the saved mission"
saved_at="$(stat -c %.9Y core/missions/new_road.mis)"
menu_command 35 93
wait_for "mission saved with Save" 10 modified_since core/missions/new_road.mis "$saved_at"
menu_command 35 61 "${file_dialog[@]}"
type_new_name new_road.mis
wait_screen "roofs and soldier of the mission opened again" 30 "" "${reopened[@]}"
move_to 700 560
wait_for "the map lit as before the save" 20 eval 'shoot && settled "$before_save" 3000'
menu_command 35 141 "${main_menu[@]}"
escape_out 5 || fail "Escape did not end the game"
[ "$rc" -eq 0 ] || fail "the game ended with $rc"

# The saved file: the fill floors and the roofs, no placed tile naming no
# entry of the tile list, the zone, the trigger, the soldier of player 1.
"$kyvtool" mission-dump core/missions/new_road.mis --data core --contents >contents.txt 2>/dev/null ||
  fail "kyvtool could not read the saved mission"
cat contents.txt
floors=$(awk '$1 == "tile" && $3 ~ /^tiles\/floor_slate_/ { n += $2 } END { print n + 0 }' contents.txt)
[ "$floors" -ge $((42 * 42)) ] || fail "expected the level covered with slate floor, found $floors tiles"
grep -q '^tile 2 tiles/roof\.til$' contents.txt || fail "the two roofs are not in the saved mission"
! grep -q '^tile [0-9]* -$' contents.txt || fail "a placed tile names no entry of the tile list"
grep -q '^zone Gate$' contents.txt || fail "no zone named Gate"
tr '\n' '|' <contents.txt |
  grep -q 'trigger RoadEnd|  condition Quantity - Player: Human has More than 0 Alive at Gate|  action End Mission|' ||
  fail "the trigger is not saved as made"
report=$(cd core && "$kyvtool" play --mission missions/new_road.mis --ticks 10 --report --data . 2>/dev/null) ||
  fail "kyvtool could not play the saved mission"
echo "$report" | grep '^unit '
grep -q '^unit .* Actor player 1 ' <<<"$report" || fail "no soldier of player 1 in the saved mission"
mkdir -p "$shared" && cp saved_as.mis "$shared/new_road.mis" || fail "could not share the mission"
echo "new mission build: ok"
