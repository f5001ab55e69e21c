#!/bin/bash
# The effects test mission in the in-game window while a command script fires
# a burst, a grenade and a flamer: the picture of the view as they fly and
# strike (the shots, the blast, the flames and their light on the dark yard)
# lands in the work folder, and its whole-frame checksum equals the one
# recorded after the picture was looked at. Another mission's picture is taken
# the same way when the mission is given (the vehicle test mission's drive).
#   kyvtool_effects_picture_test.sh <kyvtool> <data-folder> <work-folder> <commands> <script> <picture> <checksum>
#                                   [<mission>]
set -eu
kyvtool=$1
data=$2
work=$3
commands=$4
script=$5
picture=$6
expected=$7
mission=${8:-missions/test/effects.mis}
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
"$kyvtool" play --mission "$mission" --commands "$commands" --ingame "$script" \
    --png-dir "$work/png" >"$work/log.txt"
[ -f "$work/png/$picture.png" ] || {
    echo "no picture $picture in $work/png" >&2
    exit 1
}
got=$(sed -n "s/^frame [0-9]* picture $picture checksum \([0-9a-f]\{16\}\)$/\1/p" "$work/log.txt")
[ "$got" = "$expected" ] || {
    echo "the picture $work/png/$picture.png has the checksum ${got:-none}, not $expected" >&2
    exit 1
}

# A command script whose tags name no unit is refused.
printf '2 nobody stop\n' >"$work/bad-commands.txt"
if "$kyvtool" play --mission "$mission" --commands "$work/bad-commands.txt" --ingame "$script" \
    --png-dir "$work/bad" >/dev/null 2>&1; then
    echo "a command script naming no unit accepted" >&2
    exit 1
fi
echo "$picture picture: ok"
