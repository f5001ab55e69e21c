#!/usr/bin/env bash
# The world editor on a virtual X screen, driven by synthetic input: with
# "user/def_mission.txt" naming the demo mission, the title screen, Alt+T and
# "World Editor", File > Open on the demo mission, a floor tile of the
# palette's "N" direction picked, two clicks in the map, File > Save As
# "missions/xvfb_tiles.mis", File > Quit back to the title screen and Escape
# until the game ends with exit code 0. The saved mission plays for ten ticks
# and holds two placed tiles more than the demo mission.
#   world_editor.sh <kyv> <data-folder> <kyvtool> <shot_probe>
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
# The tile palette's "N" filter lists the "_NE" tiles; the first row is a floor.
act_until "filtered tile list" "click 50 104" 4,140,196,400 50
act_until "picked tile" "click 100 146" 4,140,196,170 20
# Two clicks in the map, a few cells apart.
place_tiles "placed tile" 10 "470 300" "540 340"
save_as_and_quit xvfb_tiles.mis

(cd core && "$kyvtool" play --mission missions/xvfb_tiles.mis --ticks 10 --data . >/dev/null) ||
  fail "kyvtool could not play the saved mission"
tiles() { "$kyvtool" mission-dump "$1" --data core | awk '$1 == "map" { print $3 }'; }
demo=$(tiles core/missions/demo/demo.mis)
saved=$(tiles core/missions/xvfb_tiles.mis)
echo "placed tiles: demo $demo, saved $saved"
[ "$saved" -eq $((demo + 2)) ] || fail "expected two placed tiles more than the demo's $demo, found $saved"
echo "world editor: ok"
