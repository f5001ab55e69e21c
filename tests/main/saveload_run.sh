#!/usr/bin/env bash
# Saving and loading in the first tutorial on a virtual X screen, driven by
# synthetic input: title screen, Single player, Tutorials, the first tutorial;
# the game menu's Save opens the save screen over the mission, its Save button
# asks the name, a click on the name's line, the typed name and Return write
# the save: the file starts with "<saveh>" and kyvtool shows a 280 x 165
# preview and the leader. The game menu's Load and Ok on its question open the
# load screen with that save as its first row, selected (the screenshot is
# copied to the build folder); its Load button loads the mission again. Leaving the mission, the single-player menu's Load
# lists the same save first; Escape loads nothing, and Escape menu by menu
# ends the game with exit code 0.
#   saveload_run.sh <kyv> <data-folder> <shot_probe> <build-folder> <kyvtool>
# Exit 77 (skipped) when Xvfb or xdotool is not installed.
set -u
kyv="$1"
data="$2"
probe="$3"
out="$4"
kyvtool="$5"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
[ -x "$probe" ] || { echo "the screenshot probe is missing"; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/game_on_xvfb.sh"
[ -n "$window" ] || fail "no game window"
enter_first_tutorial
mission="$last"

# The game menu (its MNU button) with its buttons 50 pixels apart from Keys at y 137: Save at 187, Load
# at 237, Done at 387. The save screen covers the map: the list's area changes from the menu's picture.
game_menu=(335,65=0b110d 400,96=ae874e 308,137=ddb256 tolerance=32)
click_until "game menu" 768 581 in_game game_menu
menu_shot="$last"
wait_screen "save screen" 20 "click 400 187" --changed "$menu_shot" 64,72,372,552 30000
cp "$last" "$out/saveload_run_save.jpg"
echo "save screen: ok"

# Its Save button writes the save under the name typed (see write_save).
write_save Checkpoint
[ "$(head -c 7 "$saved")" = "<saveh>" ] || fail "the save does not start with its header"
"$kyvtool" campaign info "$saved" >info.txt 2>&1 || { cat info.txt; fail "kyvtool cannot read the save"; }
grep -q "^preview 280x165 thumbnail 128x76" info.txt || { cat info.txt; fail "no 280 x 165 preview"; }
grep -q '^leader "..*"' info.txt || { cat info.txt; fail "no leader in the header"; }
echo "saved game: ok"

# The game menu shows again; Done closes it. Its Load asks first, over the menu (Ok at 316,301); Ok
# opens the load screen with the save first and selected.
click_until "mission after saving" 400 387 game_menu in_game
click_until "game menu for loading" 768 581 in_game game_menu
menu_shot="$last"
wait_screen "load question" 20 "click 400 237" --changed "$menu_shot" 220,170,580,270 5000
wait_screen "load screen" 20 "click 316 301" --changed "$menu_shot" 64,72,372,552 30000
cp "$last" "$out/saveload_run_load.jpg"
# The selected first row is lit with the console green at 15 % (points taken from a look at the
# screenshot); the list below it is not.
"$probe" "$last" 100,166=1a2111 100,200=2e2a27 tolerance=16 >probe.txt 2>&1 || { cat probe.txt; fail "the first row is not selected"; }
echo "load screen: ok"

# Load: the game ends and the saved mission is played again.
wait_screen "mission loaded" 60 "click 526 421" "${in_game[@]}"
echo "loaded: ok"

# Ctrl+Q and Yes (at 316,301) leave the mission for the tutorial menu; Escape goes back to the
# single-player menu, whose Load (the third button) lists the same save first and selected.
question=(283,301=e5ad62 tolerance=32)
wait_screen "leave question" 20 "xdotool key ctrl+q" "${question[@]}"
click_until "tutorial menu" 316 301 question tutorial_menu
wait_screen "single-player menu" 20 "xdotool key Escape" "${single_menu[@]}"
menu="$last"
wait_screen "load screen of the menu" 20 "click 680 167" --changed "$menu" 64,72,372,552 30000
"$probe" "$last" 100,166=1a2111 100,200=2e2a27 tolerance=16 >probe.txt 2>&1 || { cat probe.txt; fail "the menu's load screen has not the save first"; }
echo "menu load screen: ok"
# Escape loads nothing; Escape then leaves menu by menu and the game ends with 0.
wait_screen "single-player menu again" 20 "xdotool key Escape" "${single_menu[@]}"
escape_out 6 || fail "the game did not end on Escape"
[ "$rc" -eq 0 ] || fail "exit code $rc"
echo "exit: ok"
exit 0
