#!/usr/bin/env bash
# The world editor's level setup on a virtual X screen, driven by synthetic
# input: the demo mission opened in the editor, F7 for Level mode,
# "Player..." with "Add" and "Ok", "Team..." with team 1 renamed and "Ok",
# File > Save As "missions/xvfb_setup.mis", Ctrl+Q back to the title screen
# and Escape until the game ends with exit code 0. The saved mission holds one
# player more than the demo mission and plays for ten ticks.
#   world_editor_setup.sh <kyv> <data-folder> <kyvtool> <shot_probe>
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
open_demo_in_editor

# The level panel (x 0..200 from y 52): its setup buttons stand 24 pixels
# apart, "Team..." at y 341..361 and "Player..." at 365..385. Both dialogs
# open at (100, 100); their "Ok" is 100 x 20 at their bottom right corner.
panel_area="0,56,200,596"
dialog_area="100,100,500,500"
move_to 470 300
act_until "level panel" "xdotool key F7" "$panel_area" 200
# Player Setup (400 x 400): "Add" at y 315..335 in the right column; the list
# on the left gains a row.
act_until "player setup" "click 100 375" "$dialog_area" 2000
act_until "added player" "click 415 325" "110,130,330,490" 20
act_until "player setup closed" "click 440 480" "$dialog_area" 2000
# Team Setup (500 x 400): team 1's name box at x 110..220, y 149..169.
act_until "team setup" "click 100 351" "100,100,600,500" 2000
act_until "focused team name" "click 165 159" "110,149,220,169" 10
xdotool type --delay 10 "Xvfb"
xdotool key Return
before="$last"
wait_changed "renamed team" 10 "$before" "110,149,220,169" 10
act_until "team setup closed" "click 540 480" "100,100,600,500" 2000
# File > Save As one folder up from the demo's.
menu_command 35 115 "${file_dialog[@]}"
type_into_file_dialog "../xvfb_setup.mis"
wait_for "saved mission" 10 test -s core/missions/xvfb_setup.mis
# Ctrl+Q: the saved document closes without a question.
move_to 470 300
act_until "title screen" "xdotool key ctrl+q" 0,0,799,599 5000 "${main_menu[@]}"
escape_out 5 || fail "Escape did not end the game"
[ "$rc" -eq 0 ] || fail "the game ended with $rc"

players() { "$kyvtool" mission-dump "$1" --data core | awk '$1 == "players" { print $3 }'; }
demo=$(players core/missions/demo/demo.mis)
saved=$(players core/missions/xvfb_setup.mis)
echo "players: demo $demo, saved $saved"
[ -n "$demo" ] && [ -n "$saved" ] && [ "$saved" -eq $((demo + 1)) ] ||
  fail "expected one player more than the demo's ${demo:-?}, found ${saved:-?}"
(cd core && "$kyvtool" play --mission missions/xvfb_setup.mis --ticks 10 --data . >/dev/null) ||
  fail "kyvtool could not play the saved mission"
echo "world editor setup: ok"
