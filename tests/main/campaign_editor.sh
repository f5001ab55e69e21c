#!/usr/bin/env bash
# The campaign editor on a virtual X screen, driven by synthetic input: from
# the title screen Alt+T and "Campaign editor", Ctrl+O on "campaigns/kyv.cam",
# the map shown, F4 for the random forces, the first force's row, a left click
# on the map, Ctrl+S, Ctrl+Q back to the title screen and Escape until the
# game ends with exit code 0. The saved campaign's first force weighs 5 more
# in each of the 25 cells under the brush.
#   campaign_editor.sh <kyv> <data-folder> <kyvtool> <shot_probe>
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

total() { "$kyvtool" campaign info "$1" | awk '$1 == "force" && $2 == "raiders" { print $NF; exit }'; }
before_total=$(total core/campaigns/kyv.cam)
before_sum=$(md5sum <core/campaigns/kyv.cam)

move_to 60 60
wait_screen "main menu" 40 "xdotool click 1" "${main_menu[@]}"
open_tool 2
# Ctrl+O until the file dialog shows; it starts in the campaigns folder.
act_until "file dialog" "xdotool key ctrl+o" 0,0,799,599 2000 "${file_dialog[@]}"
opened="$last"
# The name box starts empty (the starting path names no file): a click, then the name, until it shows.
act_until "typed name" "click 390 510; xdotool type --delay 10 kyv.cam" "$name_box" 20
xdotool key Return
wait_gone "file dialog" 30 "${file_dialog[@]}"
wait_changed "campaign map" 30 "$opened" 210,60,790,590 2000
# F4: the random forces' list in the left column; its first row, then a click on the map.
act_until "force list" "xdotool key F4" 0,56,200,596 20
act_until "first force" "click 60 66" 0,56,200,120 10
act_until "brushed cells" "click 500 300" 210,60,790,590 200
xdotool key ctrl+s
campaign_saved() { [ "$(md5sum <core/campaigns/kyv.cam)" != "$before_sum" ]; }
wait_for "saved campaign" 10 campaign_saved
move_to 470 300
act_until "title screen" "xdotool key ctrl+q" 0,0,799,599 5000 "${main_menu[@]}"
escape_out 5 || fail "Escape did not end the game"
[ "$rc" -eq 0 ] || fail "the game ended with $rc"

after_total=$(total core/campaigns/kyv.cam)
echo "raiders weight total: before $before_total, after $after_total"
[ -n "$before_total" ] && [ -n "$after_total" ] && [ "$after_total" -eq $((before_total + 125)) ] ||
  fail "expected the raiders' weight total ${before_total:-?} raised by 5 in 25 cells, found ${after_total:-?}"
echo "campaign editor: ok"
