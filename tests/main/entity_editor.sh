#!/usr/bin/env bash
# The entity editor on a virtual X screen, driven by synthetic input: from the
# title screen Alt+T and "Entity Editor", Ctrl+O on
# "entities/actors/soldier_leather.ent", "Player Index" set to 1 in the
# property bar, File > Save As "entities/xvfb_soldier.ent"; Make and Cancel
# bring the editor back as it was, Make, a name and Done bring it back with
# the character changed, and Ctrl+S writes the name into the file; Ctrl+Q back
# to the title screen and Escape until the game ends with exit code 0. kyvtool reads
# player 1 in the saved file, and a mission played with it as the squad lists
# the soldier.
#   entity_editor.sh <kyv> <data-folder> <kyvtool> <shot_probe>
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

# The editor: its menu buttons' face and the empty property bar beside the preview.
open_asset_editor 5 "entity editor" 28,4=595049 130,300=5a514b 440,300=a08f7d tolerance=24
# The open dialog starts in "entities/".
open_in_dialog "xdotool key ctrl+o" actors/soldier_leather.ent
# The bar fills with the soldier's groups; the "Name" group's header (y 95..110) unfolds its rows,
# "Player Index" the fifth with its box at x 126..205, y 178..192.
wait_changed "soldier's property bar" 30 "$empty" 4,28,264,596 2000
act_until "name group" "click 133 102" 4,112,264,200 500
act_until "selected player index" "click 160 185" 126,178,205,192 5
focused="$last"
xdotool type 1
xdotool key Return
# The change marks the title with "*".
wait_changed "modified title" 10 "$focused" 300,4,796,20 5
# File > Save As (the fifth row of the menu under "File"): the dialog starts in the soldier's folder.
act_until "file menu" "click 28 11" 4,24,170,120 400
act_until "save dialog" "click 55 99" 0,0,799,599 2000 "${asset_dialog[@]}"
# The name box shows the soldier's name: a click selects it, the typed path replaces it.
act_until "selected name" "click 390 510" "$name_box" 20
selected="$last"
xdotool type --delay 10 "../xvfb_soldier.ent"
wait_changed "typed name" 10 "$selected" "$name_box" 20
xdotool key Return
wait_gone "save dialog" 30 "${asset_dialog[@]}"
saved=core/entities/xvfb_soldier.ent
wait_for "saved entity" 10 test -s "$saved"

# Make opens the character screen over the editor: 800 x 472, centred (y 64..536), its
# Done and Cancel buttons at (320, 506) and (450, 506), the name button at its top left.
move_to 440 580
shoot || fail "no screenshot of the saved soldier"
editor_shot="$last"
screen_area=0,64,799,535
act_until "character screen" "click 198 12" "$screen_area" 20000
# Cancel: the editor comes back drawn as it was, and takes its commands again.
act_until "editor after Cancel" "click 490 516" "$screen_area" 20000
settled "$editor_shot" 3000 || fail "the editor did not come back as it was after Cancel"
# Make again; the name ("Rook") typed into the name box, Done keeps it.
act_until "character screen again" "click 198 12" "$screen_area" 20000
char_shot="$last"
act_until "name box" "click 60 78" 200,200,600,400 500
# The name box's field (y 410..426) takes the typed name; Return is its OK.
name_shot="$last"
act_until "name field" "click 415 418; xdotool type --delay 20 Rook" 272,408,556,428 20
xdotool key Return
wait_changed "typed name" 10 "$char_shot" 0,64,300,100 20
act_until "editor after Done" "click 360 516" "$screen_area" 20000
settled "$editor_shot" 8000 || fail "the editor did not come back after Done"
# The character's changes are in the entity: Ctrl+S writes it, and the file holds the name.
before_save="$(stat -c %.9Y "$saved")"
xdotool key ctrl+s
wait_for "entity saved after Done" 10 modified_since "$saved" "$before_save"
(cd core && "$kyvtool" entity-dump entities/xvfb_soldier.ent 2>/dev/null) | grep -q Rook ||
  fail "the name given on the character screen is not in the saved entity"
move_to 440 300
act_until "title screen" "xdotool key ctrl+q" 0,0,799,599 5000 "${main_menu[@]}"
escape_out 5 || fail "Escape did not end the game"
[ "$rc" -eq 0 ] || fail "the game ended with $rc"

# The dump's first "Player Index" column (the entity's own) in the row of values.
player=$(cd core && "$kyvtool" entity-dump entities/xvfb_soldier.ent 2>/dev/null | awk -F, '
  NR == 2 { for (i = 1; i <= NF; ++i) { name = $i; gsub(/^ +| +$/, "", name); if (name == "Player Index") { column = i; break } } }
  NR > 3 && NF > 1 && column { value = $column; gsub(/ /, "", value); print value }')
echo "saved player index: ${player:-none}"
[ "$player" = "1" ] || fail "expected player 1 in the saved entity"
squad=$(cd core && "$kyvtool" play --mission missions/demo/demo.mis --squad entities/xvfb_soldier.ent --ticks 10 \
  --report --data . 2>/dev/null) || fail "kyvtool could not play the demo mission with the saved soldier"
grep '^unit .* Actor player 1 ' <<<"$squad" || fail "the saved soldier is not in the squad"
echo "entity editor: ok"
