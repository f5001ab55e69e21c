#!/usr/bin/env bash
# An author's mission made through the world editor's own controls on a
# virtual X screen and played from Local Game: File > New (one region by one,
# the shipped fill set "tile sets/floors/slate.tse"); Level > Speech File...
# takes the mission's speech file; Player... makes "Player 2" a computer
# player on team 2 and puts the Human on team 1; Team... makes team 2 hostile
# to team 1 (a left click on each of the two cells: a negative feeling); in
# Entity mode the armed squad member "member1" of player 1 and an unarmed
# "soldier_leather" of player 2 are placed far apart; Page Up and a click on
# the height slider change the working height while the view stays where it
# is (the floor stays where it was drawn); Triggers... makes "Intro" (the
# condition "Always", a "Display World Text" action left at the key its list
# shows, and an "Add Objective" with its pop-up box); File > Save As
# "missions/author.mis". The editor started again opens it. kyvtool reads the
# trigger with the shown key. From the title screen, Local Game, Mission,
# "author", Load and Start Game: the text window shows the key's text; Done,
# the leader's tab picks him and the "New Objective" box shows its whole word
# inside its frame while the hostile enemy comes for him. The game menu's exit
# leaves the mission and Escape ends the game with exit code 0.
#   author_window.sh <kyv> <data-folder> <kyvtool> <shot_probe>
# Exit 77 (skipped) when Xvfb or xdotool is not installed.
set -u
kyv="$1"
data="$2"
kyvtool="$3"
probe="$4"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
[ -x "$kyvtool" ] && [ -x "$probe" ] || { echo "kyvtool or the screenshot probe missing"; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/game_on_xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/editors_on_xvfb.sh"
[ -n "$window" ] || fail "no game window"

# The mission's speech file, in the work folder's own copy of the content.
cat >core/missions/author_speech.txt <<'TEXT'
// The author's mission.
AUTHOR_HELLO = {Welcome to the outpost. Hold it until help comes.}
AUTHOR_OBJ = {Hold the outpost}
TEXT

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
start_editor

# File > New: the New Level dialog (200 x 400 at 300,100): World Name at y 145..163, the map's width and
# height in regions at y 190..208 and 235..253, the fill set's name at y 325..343.
new_level=(400,105=97350e 400,300=5a5047 tolerance=24)
menu_command 35 35 "${new_level[@]}"
act_until "typed world name" "click 400 154; xdotool type --delay 10 Author" 306,146,494,162 10
for y in 199 244; do
  act_until "one region at y $y" "click 400 $y; xdotool key End BackSpace BackSpace BackSpace; xdotool type 1" \
    "306,$((y - 7)),494,$((y + 7))" 5
done
dialog_shot="$last"
act_until "fill set dialog" "click 400 360" 200,50,600,550 2000 "${file_dialog[@]}"
type_new_name slate.tse
changed_since "$dialog_shot" 306,326,494,342 10 || fail "the New Level dialog does not name the fill set"
act_until "filled level" "click 465 485" 210,60,760,590 20000

# Level mode: its buttons Team... (y 341..361), Player... (365..385), Speech File... (389..409).
act_until "level panel" "click 650 37" 4,56,196,300 200
# Speech File...: the file dialog; the typed path of the speech file; the panel names it below its buttons.
level_shot="$last"
act_until "speech file dialog" "click 100 399" 100,60,700,540 2000 "${file_dialog[@]}"
type_new_name missions/author_speech.txt
wait_changed "speech file named" 10 "$level_shot" 4,480,196,520 10

# Player...: the Player Setup dialog (100,100)-(500,500), its list at x 110..330 from y 130, the
# player's fields at x 340..490: Type list y 190..210, Team box y 234..252, Add y 315..335.
act_until "player setup" "click 100 375" 100,100,500,500 2000
# team_of_selected <n>: the Team box given n; the team's name below it changes.
team_of_selected() {
  act_until "team $1" "click 415 243; xdotool key End BackSpace BackSpace; xdotool type $1; xdotool key Return" \
    340,234,490,272 10
}
# The Human (the list's second row, y 148..166) on team 1.
act_until "human picked" "click 200 157" 340,148,490,166 10
team_of_selected 1
# Add: "Player 2", picked; a computer player (the Type list's second entry) on team 2.
act_until "added player" "click 415 325" 110,130,330,200 20
act_until "player 2 picked" "click 200 175" 340,148,490,166 10
# The Type list opens its three entries below it (18-pixel rows from y 214): "Computer" the second.
act_until "type list" "click 415 200" 340,210,490,280 50
act_until "computer player" "click 380 241" 340,190,490,280 50
team_of_selected 2
act_until "player setup closed" "click 439 480" 100,100,500,500 2000

# Team...: the Team Setup dialog (100,100)-(600,500).
act_until "team setup" "click 100 351" 100,100,600,500 2000
# The grid's cells (30 pixels apart from x 354, rows from y 159): a left click lowers a feeling below 0,
# red. Team 1 toward team 2 (row 1, column 2) and team 2 toward team 1.
act_until "team 1 hostile to team 2" "click 384 159" 370,146,398,172 20
act_until "team 2 hostile to team 1" "click 354 189" 340,176,368,202 20
act_until "team setup closed" "click 539 480" 100,100,600,500 2000

# Entity mode: the leader for player 1 and an enemy for player 2 (editors_on_xvfb.sh).
act_until "entity palette" "click 210 37" "$panel_area" 200
place_leader_and_enemy 400 260 640 200
# Select mode (F1), the pointer away from the map.
act_until "select mode" "xdotool key F1" 4,56,196,300 200
move_to 100 560
shoot || fail "no screenshot of the placed units"

# The working height: Page Up raises it by one, a click on the height slider (x 768..798) a row sets it;
# the slider marks the new row. The view stays where it is: the yellow camera boundary stays in the view
# with its left corner in its column (the height moves the drawing only up or down), where a view thrown
# to the map's corner shows none of it.
# boundary: the count of the boundary's pixels in the map view and its leftmost column ("0 -1" for none).
# The screenshot's compression keeps the one-pixel line's brightness but shares its colour with the blue
# floor beside it: the line comes out a pale yellow, near white where the floor is light. That pale ink is
# what is looked for, so that the whole line counts, its corners too (the floor stays far from it); a
# deeper yellow finds only a scattered part of the line, whose first column lies up to some 80 columns
# right of the corner as the floor's random tiles and the line's place in the picture have it.
# The rows from y 106 down: a pointer resting on the map for a moment shows the hovered tile's details
# in a strip over the view's top 52 rows (the pointer stays in the view's lower half), light lettering that
# is no part of the map.
boundary() {
  local line box
  line="$("$probe" "$last" --ink 205,106,760,595 dce4a8 64 2>/dev/null | tail -n1)"
  box=(${line#ink })
  [ "${line%% *}" = ink ] && echo "${box[0]} ${box[1]}" || echo "0 -1"
}
before=($(boundary))
[ "${before[0]}" -ge 400 ] || fail "no camera boundary drawn on the new mission's map (${before[*]})"
echo "camera boundary: ${before[0]} pixels from x ${before[1]}"
# view_kept <name>: the boundary still drawn, its left corner within 6 columns of where it was.
view_kept() {
  local now=($(boundary))
  echo "camera boundary after $1: ${now[0]} pixels from x ${now[1]}"
  [ "${now[0]}" -ge 400 ] || fail "the camera boundary went from the view after $1"
  [ $((now[1] - before[1])) -le 6 ] && [ $((before[1] - now[1])) -le 6 ] ||
    fail "the view moved sideways after $1: from x ${before[1]} to ${now[1]}"
}
move_to 480 560
act_until "height raised with Page Up" "xdotool key Prior" 768,2,798,598 5
view_kept "Page Up"
act_until "height set on the slider" "click 783 420" 768,2,798,598 5
move_to 480 560
shoot || fail "no screenshot after the slider"
view_kept "the slider"

# Level mode, "Triggers...": New... opens the trigger's dialog; named "Intro". New... among the
# conditions: the property dialog with the first condition type, "Always"; Ok.
open_trigger_list
act_until "trigger dialog" "click 690 90" 60,78,630,132 100
act_until "named trigger" "click 300 90; xdotool type --delay 10 Intro" 62,82,400,98 10
act_until "condition dialog" "click 690 90" 60,104,630,540 200
act_until "trigger dialog with the condition" "click 690 530" 60,104,630,540 50
# Actions, New...: the type list scrolled thirteen notches shows "Display World Text" at y 300. Its
# "Text Label" list shows the speech file's first key; it is left as it shows.
act_until "action list" "click 210 120" 150,110,270,130 10
new_action_of_type 13 300
act_until "trigger dialog with the world text" "click 690 530" 60,104,630,540 50
# New... again: "Add Objective" (the 21st type: eight notches, its row at y 234), its key left as shown.
new_action_of_type 8 234
# "with popup box:": its check box beside the label, at the control column (x 212..242, y 452..466).
act_until "popup box checked" "click 227 459" 208,447,246,470 5
act_until "trigger dialog with the objective" "click 690 530" 60,104,630,540 50
act_until "trigger list again" "click 690 530" 60,78,630,132 50
act_until "editor" "click 690 530" 60,60,740,540 2000 230,10=787878 tolerance=24

# File > Save As: the dialog starts in "missions".
menu_command 35 115 "${file_dialog[@]}"
type_new_name author.mis
wait_for "saved mission" 10 test -s core/missions/author.mis
menu_command 35 141 "${main_menu[@]}"

# The editor started again opens the mission: its map shows.
start_editor
menu_command 35 61 "${file_dialog[@]}"
type_new_name author.mis
wait_changed "reopened mission" 30 "$empty" 210,60,760,590 20000
menu_command 35 141 "${main_menu[@]}"

# The saved file: the trigger with the key its lists showed, the two players' units and teams.
"$kyvtool" mission-dump core/missions/author.mis --data core --contents >contents.txt 2>/dev/null ||
  fail "kyvtool could not read the saved mission"
tr '\n' '|' <contents.txt |
  grep -q 'trigger Intro|  condition Always: Always|  action Display World Text|  action Add Objective|' ||
  { cat contents.txt; fail "the trigger is not saved as made"; }
saved_mission_units author

# Local Game: the mission chosen in the game setup (editors_on_xvfb.sh).
local_game_mission author
# Start Game: the mission, and over it the trigger's text window (its dark green page at 235..565,
# 30..313, its Done button at 420..540, 430..450): the page shows the key's text in green lines.
text_window=(300,100=0d1a10 400,400=282a27 tolerance=24)
act_until "mission" "click 620 463" 0,0,799,599 5000
move_to 700 300
wait_screen "text window" 60 "" "${text_window[@]}"
text_ink() { "$probe" "$last" --ink 236,32,563,311 80c080 60 2>/dev/null | tail -n1; }
has_text() { local line; line="$(text_ink)"; set -- ${line#ink }; [ "${1:-0}" -ge 200 ]; }
wait_for "key's text in the text window" 20 eval 'shoot && has_text'
echo "text window: $(text_ink)"
# Done closes it.
act_until "text window closed" "click 480 440" 236,32,563,311 2000
# The leader's tab (x 237..315, y 474..500) picks him: the status boxes are those of the picked unit.
act_until "leader picked" "press 275 487; move_to 700 300" 0,0,799,470 20
# The objective's notice above the HUD bar, at its left: the box's frame (orange, its outer columns) and
# its yellow word "New Objective" wholly inside it, clear of both sides.
ink_box() { local line; line="$("$probe" "$last" --ink 0,430,400,472 "$1" "$2" 2>/dev/null | tail -n1)"; echo "${line#ink }"; }
objective_whole() {
  local box word
  box=($(ink_box c08020 70))
  word=($(ink_box ffff00 80))
  [ "${box[0]:-0}" -ge 100 ] && [ "${word[0]:-0}" -ge 40 ] || return 1
  echo "objective box at x ${box[1]}..${box[3]}, its word at x ${word[1]}..${word[3]}"
  [ $((word[1] - box[1])) -ge 2 ] && [ $((box[3] - word[3])) -ge 2 ] && [ $((word[3] - word[1])) -ge 110 ]
}
wait_for "objective box with its whole word" 20 eval 'shoot && objective_whole'
objective_whole
# The hostile enemy comes for the leader. The game menu (MNU), its exit and Yes on the question leave the
# mission; Escape then closes one screen at a time until the game ends.
game_menu=(335,65=0b110d 400,96=ae874e 308,137=ddb256 tolerance=32)
question=(283,301=e5ad62 tolerance=32)
click_until "game menu" 768 581 in_game game_menu
click_until "exit question" 400 337 game_menu question
act_until "mission left" "click 316 301" 0,0,799,599 5000
escape_out 8 || fail "Escape did not end the game"
[ "$rc" -eq 0 ] || fail "the game ended with $rc"
echo "author window: ok"
