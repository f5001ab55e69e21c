#!/usr/bin/env bash
# The world editor's Zone mode on a virtual X screen, driven by synthetic
# input: the demo mission opened in the editor, F9 for Zone mode, "Add", two
# clicks in the map (the Top corner, then with "Bottom" checked the other),
# File > Save As "missions/xvfb_zone.mis", Ctrl+Q back to the title screen
# and Escape until the game ends with exit code 0. The saved mission holds
# one zone more than the demo mission and plays for ten ticks.
#   world_editor_zones.sh <kyv> <data-folder> <kyvtool> <shot_probe>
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

add_zone 470 300 540 340
# File > Save As one folder up from the demo's.
menu_command 35 115 "${file_dialog[@]}"
type_into_file_dialog "../xvfb_zone.mis"
wait_for "saved mission" 10 test -s core/missions/xvfb_zone.mis
# Ctrl+Q: the saved document closes without a question.
move_to 470 300
act_until "title screen" "xdotool key ctrl+q" 0,0,799,599 5000 "${main_menu[@]}"
escape_out 5 || fail "Escape did not end the game"
[ "$rc" -eq 0 ] || fail "the game ended with $rc"

zones() { "$kyvtool" mission-dump "$1" --data core | awk '$1 == "zones" { print $3 }'; }
demo=$(zones core/missions/demo/demo.mis)
saved=$(zones core/missions/xvfb_zone.mis)
echo "zones: demo $demo, saved $saved"
[ -n "$demo" ] && [ -n "$saved" ] && [ "$saved" -eq $((demo + 1)) ] ||
  fail "expected one zone more than the demo's ${demo:-?}, found ${saved:-?}"
(cd core && "$kyvtool" play --mission missions/xvfb_zone.mis --ticks 10 --data . >/dev/null) ||
  fail "kyvtool could not play the saved mission"
echo "world editor zones: ok"
