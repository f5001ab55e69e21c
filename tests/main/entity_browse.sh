#!/usr/bin/env bash
# Browsing the shipped entities in the entity editor on a virtual X screen,
# driven by synthetic input: from the title screen Alt+T and "Entity Editor",
# Ctrl+O on "entities/weapons/rifles/rifle762.ent"; Change Dir to the rifles
# folder and its rows scopedRifle and rifle762 picked; Change Dir to
# actors/armed and its rows foe1 and foe2 picked (each pick waits until the
# title names the file); Ctrl+Q reaches the title screen without a save
# question, and Escape ends the game with exit code 0. Every file under
# entities/ is then byte for byte as it was, none added and none removed.
#   entity_browse.sh <kyv> <data-folder> <shot_probe>
# Exit 77 (skipped) when Xvfb or xdotool is not installed.
set -u
kyv="$1"
data="$2"
probe="$3"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
[ -x "$probe" ] || { echo "the screenshot probe missing"; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/game_on_xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/editors_on_xvfb.sh"
[ -n "$window" ] || fail "no game window"

# sums: the md5 of every file under entities/, by path.
sums() { (cd core && find entities -type f -print0 | sort -z | xargs -0 md5sum); }
sums >entities_before.txt
[ -s entities_before.txt ] || fail "no shipped entities in $data/core"

# The editor in 800 x 600: the title's box (x 300..796, y 4..20); Change Dir at
# x 616..796, y 28..48; the file list below it from y 52 in 18-pixel rows.
title_area=300,4,796,20
row_y() { echo $((52 + 18 * $1 + 9)); }
# title_names <shot>: the title shows what it showed in the shot, letter for letter.
title_names() { shoot && ! "$probe" "$last" --changed "$1" "$title_area" 5 >/dev/null 2>&1; }
# pick <name> <row>: clicks the file list's row until the title changes to the next file.
pick() { act_until "title naming $1" "click 700 $(row_y "$2")" "$title_area" 5; }

open_asset_editor 5 "entity editor" 28,4=595049 130,300=5a514b 440,300=a08f7d tolerance=24
# The open dialog starts in "entities/".
open_in_dialog "xdotool key ctrl+o" weapons/rifles/rifle762.ent
wait_changed "rifle's property bar" 30 "$empty" 4,28,264,596 2000
wait_changed "title naming rifle762" 10 "$empty" "$title_area" 5
rifle="$last"

# Change Dir: its dialog starts in the folder listed (entities/); a file chosen names its folder.
listed="$last"
open_in_dialog "click 706 38" weapons/rifles/rifle762.ent
wait_changed "rifles rows" 30 "$listed" 616,52,796,90 20
pick scopedRifle 1
pick rifle762 0
wait_for "title naming rifle762 as when it was opened" 10 title_names "$rifle"

listed="$last"
open_in_dialog "click 706 38" ../../actors/armed/foe1.ent
wait_changed "armed actors' rows" 30 "$listed" 616,52,796,90 20
pick foe1 0
pick foe2 1

# Nothing was changed: Ctrl+Q closes without a question.
move_to 440 300
act_until "title screen" "xdotool key ctrl+q" 0,0,799,599 5000 "${main_menu[@]}"
escape_out 5 || fail "Escape did not end the game"
[ "$rc" -eq 0 ] || fail "the game ended with $rc"

sums >entities_after.txt
diff entities_before.txt entities_after.txt || fail "files under entities/ changed"
echo "entity browse: ok ($(wc -l <entities_after.txt) files unchanged)"
