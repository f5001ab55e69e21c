#!/usr/bin/env bash
# The tile editor on a virtual X screen, driven by synthetic input: from the
# title screen Alt+T and "Tile Editor", File > Open on "tiles/cover.til",
# "Climbable" ticked, File > Save, File > Quit back to the title screen and
# Escape until the game ends with exit code 0. kyvtool then finds the
# Climbable flag in the saved tile, and the demo mission, whose map uses
# that tile, still plays.
#   tile_editor.sh <kyv> <data-folder> <kyvtool> <shot_probe>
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

"$kyvtool" tile-info core/tiles/cover.til | grep -q "^flags .*Climbable" && fail "cover.til is climbable already"
before_sum=$(md5sum <core/tiles/cover.til)

# The tile editor in 800 x 600: the preview's light ground and the left column's window fill.
tile_screen=(400,300=e6e6e6 760,300=2e2a26 tolerance=24)
# The File menu's entries, 18 pixels apart below the button (x 4..54, y 2..20).
file_x=29
entry_y() { echo $((29 + 18 * $1)); }

move_to 60 60
wait_screen "main menu" 40 "xdotool click 1" "${main_menu[@]}"
open_tool 4
wait_screen "tile editor" 20 "" "${tile_screen[@]}"
# File > Open: the dialog starts in the tiles folder.
opened="$last"
menu_command "$file_x" "$(entry_y 1)" "${file_dialog[@]}"
# The name box starts empty (the starting path names no file): a click, then the name, until it shows.
act_until "typed name" "click 390 510; xdotool type --delay 10 cover.til" "$name_box" 20
xdotool key Return
wait_gone "file dialog" 30 "${file_dialog[@]}"
# The file name at the top shows the opened tile.
wait_changed "opened tile" 30 "$opened" 80,2,590,20 20
# "Climbable", sixth of the flag boxes in the left column.
act_until "ticked Climbable" "click 75 435" 4,426,146,444 10
menu_command "$file_x" "$(entry_y 2)" "${tile_screen[@]}"
tile_saved() { [ "$(md5sum <core/tiles/cover.til)" != "$before_sum" ]; }
wait_for "saved tile" 10 tile_saved
# File > Quit on the saved tile: no question, back to the title screen.
menu_command "$file_x" "$(entry_y 4)" "${main_menu[@]}"
escape_out 5 || fail "Escape did not end the game"
[ "$rc" -eq 0 ] || fail "the game ended with $rc"

cd core
"$kyvtool" tile-info tiles/cover.til >tile.txt || fail "kyvtool cannot read the saved tile"
grep -q "^flags .*Cover.*Climbable" tile.txt || { cat tile.txt; fail "the saved tile is not Cover and Climbable"; }
"$kyvtool" play --mission missions/demo/demo.mis --ticks 10 --data . >play.txt 2>&1 ||
  { tail -20 play.txt; fail "the demo mission does not play with the saved tile"; }
echo "tile editor: ok"
