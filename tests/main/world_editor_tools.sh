#!/usr/bin/env bash
# The world editor's View and Tools menus on a virtual X screen, driven by
# synthetic input: the demo mission opened in the editor, View > Show Level
# Zones, Tools > Make picture, Ctrl+Q back to the title screen and Escape
# until the game ends with exit code 0. The picture "missions/demo/demo -
# 0000.jpg" decodes at the size of the map's tile bounds, and the settings
# file records the switch ("editor.viewZones" 1).
#   world_editor_tools.sh <kyv> <data-folder> <kyvtool> <shot_probe>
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

# The menus open below their buttons (View at x 110, Tools at x 160) with
# rows of 18 pixels and separators of 8 from y 26: "Show Level Zones" is the
# eleventh View row after one separator, "Make picture" the sixth Tools row
# after one.
menu_command 135 223
picture="core/missions/demo/demo - 0000.jpg"
menu_command 185 133
wait_for "picture" 30 complete "$picture"
move_to 470 300
act_until "title screen" "xdotool key ctrl+q" 0,0,799,599 5000 "${main_menu[@]}"
escape_out 5 || fail "Escape did not end the game"
[ "$rc" -eq 0 ] || fail "the game ended with $rc"

mkdir -p expected
wanted=$(cd core && "$kyvtool" map-picture missions/demo/demo.mis ../expected --data . |
  awk '$1 == "wrote" { print $(NF-2), $(NF-1), $NF }')
got=$("$probe" "$picture" | awk 'NR == 1 { print $(NF-2), $(NF-1), $NF }')
echo "picture: $got, tile bounds: $wanted"
[ -n "$wanted" ] && [ "$got" = "$wanted" ] || fail "the picture is ${got:-unreadable}, the map's tile bounds ${wanted:-?}"
grep -Eq '\{?editor\.viewZones\}? *= *\{?(1|true)\}?' kyv.cfg || { echo "kyv.cfg does not record the switch:"; cat kyv.cfg; exit 1; }
echo "world editor tools: ok"
