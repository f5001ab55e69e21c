# Sourced after game_on_xvfb.sh by the scripts that drive the content tools
# on the virtual X screen (the game runs in an 800 x 600 window). Every step
# waits for what the screen shows, and gives a click again only while the
# screen still shows it did not land; bounds are stretched as game_on_xvfb.sh
# says.
#   wait_changed <name> <s> <shot> <area> <pixels>  until the area changed
#   act_until <name> <action> <area> <pixels> [<points...>]
#                                                  the action until the area changed
#   wait_gone <name> <s> <points...>               until the points are gone
#   open_tool, menu_command, type_into_file_dialog, open_demo_in_editor,
#   save_as_and_quit, open_asset_editor, open_in_dialog, place_soldier,
#   set_player_index_1, add_zone, open_trigger_list, new_action_of_type

# wait_changed <name> <seconds> <earlier-shot> <x0,y0,x1,y1> <pixels>: takes
# screenshots until one differs from the earlier one in at least that many
# pixels of the rectangle.
changed_since() { "$probe" "$last" --changed "$1" "$2" "$3" >/dev/null 2>&1; }
wait_changed() {
  local name="$1" seconds="$2" earlier="$3" area="$4" pixels="$5"
  local deadline=$(until_after "$seconds")
  while [ "$SECONDS" -lt "$deadline" ]; do
    alive "$name"
    shoot && changed_since "$earlier" "$area" "$pixels" && return 0
    nap 0.1
  done
  fail "the $name did not show"
}

# act_until <name> <action> <area> <pixels> [<points...>]: runs the action and
# takes screenshots until the area differs from the screen before the action
# in at least that many pixels (and the points, when given, match); the action
# is run again only when the game has answered two screenshots since and the
# area has not changed for $quiet_seconds (30 seconds at the most, stretched).
# Once the area changed without the points showing, no second action.
act_until() {
  local name="$1" action="$2" area="$3" pixels="$4"
  shift 4
  shoot || fail "no screenshot before the $name"
  local au_before="$last" au_deadline=$(until_after 30) au_acted=0 au_answered=0 au_given=0
  while [ "$SECONDS" -lt "$au_deadline" ]; do
    alive "$name"
    if [ "$au_given" -eq 0 ] || { [ "$au_answered" -ge 2 ] && [ $((SECONDS - au_acted)) -ge "$quiet_seconds" ]; }; then
      eval "$action"
      au_given=$((au_given + 1)) au_acted=$SECONDS au_answered=0
    fi
    if shoot; then
      au_answered=$((au_answered + 1))
      if changed_since "$au_before" "$area" "$pixels"; then
        [ $# -eq 0 ] && return 0
        "$probe" "$last" "$@" >probe.txt 2>&1 && return 0
        # Changed, but not yet into the wanted screen: no second action.
        au_acted=$au_deadline
      fi
    fi
    nap 0.1
  done
  cat probe.txt 2>/dev/null
  fail "the $name did not show"
}

# wait_gone <name> <seconds> <points...>: screenshots until the points no
# longer match.
wait_gone() {
  local name="$1" seconds="$2"
  shift 2
  local deadline=$(until_after "$seconds")
  while [ "$SECONDS" -lt "$deadline" ]; do
    alive "$name"
    shoot && ! "$probe" "$last" "$@" >/dev/null 2>&1 && return 0
    nap 0.1
  done
  fail "the $name stayed on the screen"
}

# open_tool <n>: Alt+T on the title screen opens the content tools dialog
# (260 x 300, centred; its starters are rows 22 pixels apart from y 26);
# clicks the button of starter n (0 is the first) until the dialog goes.
tools_top=$(( (600 - 300) / 2 ))
tools_area="272,$((tools_top + 2)),528,$((tools_top + 298))"
open_tool() {
  act_until "content tools dialog" "xdotool key alt+t" "$tools_area" 2000
  act_until "content tool $1" "click 400 $((tools_top + 26 + 22 * $1 + 10))" "$tools_area" 2000
}

# The file dialog (400 x 500, centred in 800 x 600): its title bar and the
# listing's dark ground; the name box at x 290..495, y 500..520.
file_dialog=(400,60=995a39 400,300=2f2b28 tolerance=24)
name_box="292,502,493,518"

# menu_command <menu-x> <entry-y> <points...>: opens the menu of the button at
# x (y 11) until its pull-down shows below, clicks its entry at y until the
# points of the next screen show.
menu_command() {
  local x="$1" y="$2"
  shift 2
  act_until "menu" "click $x 11" "$((x - 20)),24,$((x + 150)),$((y + 8))" 400
  act_until "menu entry at $y" "click $((x + 25)) $y" "$((x - 20)),24,$((x + 150)),$((y + 8))" 400 "$@"
}

# type_into_file_dialog <path>: in the open file dialog, clicks the name box
# until it shows focused (its text selected), types the path until the box
# shows it, and presses Return until the dialog goes.
type_into_file_dialog() {
  act_until "focused name box" "click 390 510" "$name_box" 20
  local focused="$last"
  xdotool type --delay 10 "$1"
  wait_changed "typed name" 10 "$focused" "$name_box" 20
  xdotool key Return
  wait_gone "file dialog" 30 "${file_dialog[@]}"
}

# wait_for_title_screen <seconds>: the title screen's colours show again.
wait_for_title_screen() { wait_screen "title screen" "$1" "" "${main_menu[@]}"; }

# The world editor in 800 x 600: the grey box behind the title text and the
# map's light background beside the tile palette.
editor_screen=(230,10=787878 700,560=e5e5e5 tolerance=24)

# open_demo_in_editor: with "user/def_mission.txt" naming the demo mission,
# from the title screen Alt+T and "World Editor", then File > Open on the demo
# mission (the dialog starts in its folder) until the map view moves to it:
# the view opens at the mission's ground, where its lowest tiles stand.
open_demo_in_editor() {
  mkdir -p core/user
  printf 'def_mission = {missions/demo/demo.mis}\n' >core/user/def_mission.txt
  move_to 60 60
  wait_screen "main menu" 40 "xdotool click 1" "${main_menu[@]}"
  open_tool 1
  wait_screen "world editor" 20 "" "${editor_screen[@]}"
  # File > Open: the dialog starts in the demo mission's folder.
  local opened="$last"
  menu_command 35 61 "${file_dialog[@]}"
  type_into_file_dialog "demo.mis"
  wait_changed "demo mission" 30 "$opened" 210,60,765,590 2000
}

# save_as_and_quit <name>: File > Save As "<name>" one folder up from the
# demo's (in "missions/") until the file is written; File > Quit back to the
# title screen (the saved document closes without a question) and Escape
# until the game ends with exit code 0.
save_as_and_quit() {
  menu_command 35 115 "${file_dialog[@]}"
  type_into_file_dialog "../$1"
  wait_for "saved mission $1" 10 test -s "core/missions/$1"
  menu_command 35 141 "${main_menu[@]}"
  escape_out 5 || fail "Escape did not end the game"
  [ "$rc" -eq 0 ] || fail "the game ended with $rc"
}

# open_asset_editor <starter> <name> <points...>: from the title screen, the
# content tool of the starter until the editor's points show; $empty is then
# its first screenshot.
open_asset_editor() {
  local starter="$1" name="$2"
  shift 2
  move_to 60 60
  wait_screen "main menu" 40 "xdotool click 1" "${main_menu[@]}"
  open_tool "$starter"
  wait_screen "$name" 20 "" "$@"
  empty="$last"
}
# The sprite and entity editors' file dialog: its title bar left of the
# caption, the listing's dark ground.
asset_dialog=(250,60=9b3819 400,300=2f2b28 tolerance=24)
# open_in_dialog <action> <path>: runs the action until the open dialog shows,
# types the path into its empty name box until the box shows it, and presses
# Return until the dialog goes.
open_in_dialog() {
  act_until "open dialog" "$1" 0,0,799,599 2000 "${asset_dialog[@]}"
  act_until "typed name" "click 390 510; xdotool type --delay 10 $2" "$name_box" 20
  xdotool key Return
  wait_gone "open dialog" 30 "${asset_dialog[@]}"
}

# The world editor's panel column (x 0..200 from y 52).
panel_area="0,56,200,596"
# place_soldier <x> <y>: Entity mode; the palette lists the folders of
# "entities/" in 18-pixel rows from y 96, "actors" first; in "actors" the
# folders "armed" and "traders", then the templates in name order,
# "soldier_leather" the seventh row (after gun_turret, recruit_master,
# robot_security and soldier_environmental). A click on the floor at x, y
# places the soldier and selects it: the status line names its file.
# place_tiles <what> <least changed pixels> <x y>...: with a tile picked, a
# click at each point places it; each waits until the map changed.
place_tiles() {
  local what="$1" least="$2" point before
  shift 2
  for point in "$@"; do
    before="$last"
    click $point
    wait_changed "$what" 10 "$before" 210,60,760,590 "$least"
  done
}
place_soldier() {
  act_until "entity palette" "click 210 37" "$panel_area" 200
  act_until "actors folder" "move_to 50 105; xdotool click --repeat 2 --delay 80 1" 5,96,195,250 50
  act_until "picked soldier" "click 70 213" 5,204,195,222 20
  act_until "placed soldier" "click $1 $2" 265,2,520,18 20
}
# set_player_index_1: in Entity Edit with the soldier selected, the property
# bar scrolls 60 pixels a wheel notch: eight notches down bring the "Player
# Index" row's box to y 194..208. A click selects its text; typed 1 and
# Return change the owner line to player 1's name.
set_player_index_1() {
  move_to 100 400
  for _ in $(seq 1 8); do
    act_until "scrolled property bar" "xdotool click 5" 8,98,194,594 200
  done
  act_until "selected player index" "click 115 200" 78,193,100,208 5
  local focused="$last"
  xdotool type 1
  xdotool key Return
  wait_changed "owner line of player 1" 10 "$focused" 5,58,195,74 20
}
# add_zone <top-x> <top-y> <bottom-x> <bottom-y>: Zone mode (F9) and Add;
# the zone panel's list lies below its two buttons, the corner text 200
# pixels above the panel's bottom edge, the Top/Bottom boxes below it. A
# click at the Top corner, then with "Bottom" checked one at the other: each
# click shows new corners.
add_zone() {
  local corner_text="5,390,195,426" before # the two corners, a line each
  move_to 470 300
  act_until "zone panel" "xdotool key F9" "$panel_area" 200
  act_until "added zone" "click 50 67" "$panel_area" 20
  before="$last"
  click "$1" "$2"
  wait_changed "top corner" 10 "$before" "$corner_text" 5
  act_until "bottom box" "click 110 442" "5,430,195,452" 5
  before="$last"
  click "$3" "$4"
  wait_changed "bottom corner" 10 "$before" "$corner_text" 5
}
# open_trigger_list: the Level mode's panel with its "Triggers..." button, the
# last of its setup buttons, at (5, 437)-(195, 457), until the trigger list
# (50, 50)-(750, 550) shows: its title strip and its list's dark ground (the
# map beside the panel redraws too); its buttons at x 640..740.
trigger_list=(400,60=995a39 345,300=2f2b28 tolerance=24)
open_trigger_list() {
  act_until "level panel" "click 650 37" 4,56,196,300 200
  act_until "trigger list" "click 100 447" 60,60,630,540 2000 "${trigger_list[@]}"
}
# new_action_of_type <notches> <row y>: in a trigger's dialog showing its
# actions, New...: the property dialog; its type list's menu (18-pixel rows
# below the box) scrolled so many notches of 30 pixels, the row at y chosen.
new_action_of_type() {
  act_until "property dialog" "click 690 90" 60,104,630,540 200
  act_until "type menu" "click 620 90" 60,100,630,400 500
  move_to 300 250
  shoot || fail "no screenshot of the type menu"
  local menu="$last"
  xdotool click --repeat "$1" --delay 50 5
  wait_changed "scrolled type menu" 10 "$menu" 60,100,630,400 500
  act_until "chosen type" "click 300 $2" 60,100,630,400 500
}

# Entity mode: the palette's player box (x 62..88, y 56..68) gives the placed units' player. The palette
# lists "actors/" after a double click on its first row: "armed", "traders", then the templates; "armed"
# lists foe1, foe2, member1... from y 96 in 18-pixel rows. Up (at 155..195, 55..70) goes back to
# "actors", whose eighth row is "soldier_leather".
palette_player() {
  act_until "palette player $1" "click 75 62; xdotool key End BackSpace; xdotool type $1; xdotool key Return" \
    60,55,196,70 5
}
# place_at <what> <x> <y>: one click on the floor at x, y places the picked template; the unit shows
# there with the pointer away (the preview box follows the pointer).
place_at() {
  move_to 700 560
  shoot || fail "no screenshot before placing the $1"
  act_until "placed $1" "click $2 $3; move_to 700 560" "$(($2 - 30)),$(($3 - 50)),$(($2 + 30)),$(($3 + 50))" 100
}
# place_leader_and_enemy <x> <y> <enemy x> <enemy y>: in the entity palette, the armed member1 for player 1
# and a leather soldier for player 2, each placed where its floor is clicked.
place_leader_and_enemy() {
  palette_player 1
  act_until "actors folder" "move_to 50 105; xdotool click --repeat 2 --delay 80 1" 5,96,195,250 50
  act_until "armed folder" "move_to 50 105; xdotool click --repeat 2 --delay 80 1" 5,96,195,250 50
  act_until "picked member1" "click 60 141" 5,132,195,150 20
  place_at "squad leader" "$1" "$2"
  palette_player 2
  act_until "actors folder again" "click 174 62" 5,96,195,250 50
  act_until "picked soldier_leather" "click 60 231" 5,222,195,240 20
  place_at enemy "$3" "$4"
}

# saved_mission_units <name>: kyvtool plays missions/<name>.mis for ten ticks and finds a unit of player 1
# and one of player 2 in it; its report stays in $report.
saved_mission_units() {
  report=$(cd core && "$kyvtool" play --mission "missions/$1.mis" --ticks 10 --report --data . 2>/dev/null) ||
    fail "kyvtool could not play the saved mission"
  echo "$report" | grep '^unit '
  grep -q '^unit .* Actor player 1 ' <<<"$report" || fail "no unit of player 1 in the saved mission"
  grep -q '^unit .* Actor player 2 ' <<<"$report" || fail "no unit of player 2 in the saved mission"
}
# local_game_mission <name>: Local Game: the game setup; Mission lists the last mission's folder under an
# up row (y 76..94); a double click on it lists "missions": its four folders, then <name> (the row at
# y 162); Load leads back to the setup, whose summary (x 505..750, y 90..300) changes to it. Sets
# $game_setup to the setup's points.
local_game_mission() {
  local setup_shot chooser
  open_tool 0
  game_setup=(60,30=4a5662 220,540=08130d 535,463=d8ae58 tolerance=24)
  wait_screen "game setup" 30 "" "${game_setup[@]}"
  setup_shot="$last"
  chooser=(180,47=23262b 300,300=2f2b28 tolerance=24)
  act_until "mission chooser" "click 540 351" 0,0,799,599 5000 "${chooser[@]}"
  act_until "missions folder" "move_to 75 85; xdotool click --repeat 2 --delay 80 1" 64,70,372,200 50
  act_until "picked $1" "click 115 162" 64,152,372,172 20
  act_until "game setup with $1" "click 525 421" 0,0,799,599 5000 "${game_setup[@]}"
  changed_since "$setup_shot" 505,90,750,300 50 || fail "the setup's summary did not change to the mission"
}
