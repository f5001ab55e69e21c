#!/bin/bash
# The in-game test mission under the equipment script: the log of queued
# commands and world hooks equals the stored one, and the pictures of the
# loot window and the equipment screen land in the work folder.
#   kyvtool_ingame_equipment_test.sh <kyvtool> <data-folder> <work-folder> <script> <expected-log>
set -eu
kyvtool=$1
data=$2
work=$3
script=$4
expected=$5
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
"$kyvtool" play --mission missions/test/ingame.mis --ingame "$script" --png-dir "$work" >"$work/log.txt"
diff "$expected" "$work/log.txt"
# Take (20), take all (21), equip as armour (6, slot 2), hand five to a member (19), drop the rest (5).
for line in "command 20 actor 22 a 97 " "command 21 actor 22 a 97 " "command 6 actor 22 .* parameter 16$" \
    "command 19 actor 22 a 13 .* parameter 40$" "command 5 actor 22 "; do
    grep -qE "$line" "$work/log.txt" || {
        echo "no line of the log matches: $line" >&2
        exit 1
    }
done
for picture in loot equipment; do
    [ "$(head -c 8 "$work/$picture.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || {
        echo "no picture $picture.png" >&2
        exit 1
    }
done
echo "equipment scenario: ok"
