#!/bin/bash
# A tank's gunner in the vehicle test mission, in the in-game window: an attack
# the turret refuses tells the gunner's player why, as every refused attack
# does (the barrel behind the wall blocks the line of fire; too few action
# points), and the plain breakable barrel in the open takes the turret's shot.
#   kyvtool_gunner_test.sh <kyvtool> <data-folder> <work-folder> <commands> <script>
set -eu
kyvtool=$1
data=$2
work=$3
commands=$4
script=$5
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
"$kyvtool" play --mission missions/test/vehicles.mis \
    --squad entities/squad/demo/soldier_1.ent entities/squad/demo/soldier_2.ent \
    --commands "$commands" --ingame "$script" >"$work/log.txt"
grep 'unitLogMessage' "$work/log.txt" | grep -v 'Dummy ' || true
grep -q '^frame [0-9]* hook unitLogMessage unit [0-9]* level 1 "Something blocks the line of fire\."' "$work/log.txt" || {
    echo "the gunner's blocked shot was not told" >&2
    exit 1
}
grep -q '^frame [0-9]* hook unitLogMessage unit [0-9]* level 1 "Not enough action points to attack\."' "$work/log.txt" || {
    echo "the gunner's shot without action points was not told" >&2
    exit 1
}
grep -q '^frame [0-9]* hook unitLogMessage unit [0-9]* level [0-9] "Soldier 2 [a-z]* .* for [0-9]* points of damage\."' \
    "$work/log.txt" || {
    echo "the barrel in the open was not hit by the gunner" >&2
    exit 1
}
echo "gunner: ok"
