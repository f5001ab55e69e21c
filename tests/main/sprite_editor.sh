#!/usr/bin/env bash
# The sprite editor on a virtual X screen, driven by synthetic input: the
# soldier's sprite as shipped, only inside the archive; from the title screen
# Alt+T and "Sprite Editor", Ctrl+O on "sprites/units/soldier.spr" (typed from
# the dialog's start folder), the sequence "walk", Sequences > Insert Key Frame
# > Left Footstep, Ctrl+S, File > Quit back to the title screen and Escape
# until the game ends with exit code 0. The save is a loose file at the
# sprite's place: kyvtool reads it and finds the footstep (-40) in "walk"; the
# archive is byte for byte as it was.
#   sprite_editor.sh <kyv> <data-folder> <kyvtool> <shot_probe>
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
sprite=sprites/units/soldier.spr
archive=core/spr-sprites_0.kyv
[ -e "core/$sprite" ] && fail "a loose soldier sprite lies beside the archive"
packed=$(md5sum <"$archive") || fail "no sprite archive in $data/core"
# walk <sprite file>: the "walk" row of its sequences. The packed source shows the state before.
walk() { "$kyvtool" sprite-info "$1" 2>/dev/null | grep '^sequence [0-9]* "walk"'; }
walk "$data/pack/spr-sprites_0/$sprite" | grep -q '"walk"' || fail "no packed soldier sprite in $data/pack"
walk "$data/pack/spr-sprites_0/$sprite" | grep -q -- ' -40\b' && fail "the soldier's walk has a footstep already"

# The editor: the File button's face, the empty frame list and the preview's ground.
open_asset_editor 3 "sprite editor" 28,11=595049 136,300=2f2b28 300,520=a08f7d tolerance=24
# The fresh sprite counts as changed: Ctrl+O asks "Save Changes?" first, answered No.
question=(260,260=9b3819 540,260=9b3819 tolerance=24)
act_until "save question" "xdotool key ctrl+o" 200,200,600,400 2000 "${question[@]}"
# The open dialog starts in "user/sprites/".
open_in_dialog "click 398 336" "../../$sprite"
# The soldier's lists: the sequences from y 320 in 18-pixel rows, "walk" the second; its entries
# fill the frame list (x 116..170).
wait_changed "soldier's lists" 30 "$empty" 604,320,796,400 200
act_until "walk sequence" "click 640 347" 116,60,170,240 20
act_until "sequences menu" "click 700 309" 404,318,796,520 400
# Its last entry opens the key-frame menu at x 400..600 from y 300, "Left Footstep" first.
act_until "key frame menu" "click 680 493" 400,300,600,420 400
act_until "inserted footstep" "click 450 311" 116,60,170,260 20
xdotool key ctrl+s
wait_for "saved sprite" 10 test -s "core/$sprite"
# File > Quit (the menu's last row): the saved sprite closes without a question.
act_until "file menu" "click 28 11" 4,20,130,130 400
act_until "title screen" "click 40 121" 0,0,799,599 5000 "${main_menu[@]}"
escape_out 5 || fail "Escape did not end the game"
[ "$rc" -eq 0 ] || fail "the game ended with $rc"

walk "core/$sprite" | tee walk.txt
grep -q -- ' -40\b' walk.txt || fail "no footstep (-40) in the saved walk"
[ "$(md5sum <"$archive")" = "$packed" ] || fail "the sprite archive was written"
[ -z "$(find core/sprites -name '*.tmp')" ] || fail "a temporary file was left"
echo "sprite editor: ok"
