#!/usr/bin/env bash
# Entity placement in the world editor on a virtual X screen, driven by
# synthetic input: the demo mission opened in the editor at its ground, the
# "Entity" mode box, "actors", the "soldier_leather" template,
# a click in the map, the "Entity Edit" box, a click on the placed soldier,
# "Player Index" set to 1 in the property bar, File > Save As
# "missions/xvfb_entity.mis", File > Quit back to the title screen and Escape
# until the game ends with exit code 0. The saved mission plays for ten ticks
# and lists one unit more than the demo mission: the soldier, of player 1.
#   world_editor_entities.sh <kyv> <data-folder> <kyvtool> <shot_probe>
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
# The opened mission shows at its ground: the spot where the soldier goes
# shows the demo's stone floor.
wait_screen "demo's ground" 20 "" 320,470=9a9a90 tolerance=32

place_soldier 320 470
# Entity Edit: the palette goes and the panel shows the placed soldier. A
# click on bare floor clears the selection and the panel's owner and name
# lines. The pointer rests on the soldier until the cursor cell shows it (the
# map gathers what lies under the pointer as it draws); a click then selects
# it, and the lines show again.
act_until "entity edit panel" "click 350 37" "$panel_area" 200
act_until "cleared selection" "click 300 120" 5,58,195,90 20
before="$last"
move_to 323 458
wait_changed "cursor cell over the soldier" 10 "$before" 492,2,619,18 5
act_until "selected soldier" "xdotool click 1" 5,58,195,90 20
set_player_index_1

save_as_and_quit xvfb_entity.mis

report() { (cd core && "$kyvtool" play --mission "$1" --ticks 10 --report --data . 2>/dev/null); }
demo=$(report missions/demo/demo.mis) || fail "kyvtool could not play the demo mission"
saved=$(report missions/xvfb_entity.mis) || fail "kyvtool could not play the saved mission"
echo "$saved" | grep '^unit '
units() { grep -c '^unit ' <<<"$1"; }
[ "$(units "$saved")" -eq $(($(units "$demo") + 1)) ] || fail "expected one unit more than the demo's"
[ "$(grep -c '^unit .* Actor player 1 ' <<<"$saved")" -eq 1 ] || fail "no soldier of player 1 in the saved mission"
echo "world editor entities: ok"
