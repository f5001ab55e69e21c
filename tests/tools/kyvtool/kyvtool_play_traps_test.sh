#!/bin/bash
# The traps test mission played with a script of game commands: the sapper
# lays a pressure mine and a trigger mine (its frequency set with code 27), a
# raider walks onto the pressure mine, the bomber sets a timer mine (code 26)
# among the raiders, and the radio sets off the trigger mine. Two runs print
# the same per-tick trace and reports, and the raiders are hurt; the same
# script in a four-peer game keeps the worlds' checksums equal at every tick.
#   kyvtool_play_traps_test.sh <kyvtool> <data-folder> <work-folder> <commands-file>
set -eu
kyvtool=$1
data=$2
work=$3
commands=$4
ticks=460
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

for run in first second; do
    "$kyvtool" play --mission missions/test/traps.mis --ticks $ticks --commands "$commands" --report \
        >"$work/$run.txt"
done
cmp "$work/first.txt" "$work/second.txt"
[ "$(grep -c '^tick [0-9]* rng [0-9a-f]\{8\} sums\( [0-9a-f]\{8\}\)*$' "$work/first.txt")" -eq $ticks ] || {
    echo "not one state line per tick" >&2
    exit 1
}
grep '^unit \|^trap ' "$work/first.txt" || true
# The raiders came out of the yard with 30 hit points: the blasts hurt at least one.
hurt=$(grep -c '^unit [0-9]* Actor player 2 .* hp \(-[0-9]*\|[0-9]\|[12][0-9]\)/33 ' "$work/first.txt" || true)
[ "$hurt" -ge 1 ] || {
    echo "the mines hurt $hurt raiders, not at least one" >&2
    exit 1
}
# Every mine went off: none is left in the world.
if grep -q '^trap ' "$work/first.txt"; then
    echo "a mine is left unexploded" >&2
    exit 1
fi
"$kyvtool" play --mission missions/test/traps.mis --squad characters/multiplayer/ashgrove.chr --peers 4 \
    --ticks $ticks --commands "$commands" >"$work/peers.txt" || {
    tail -20 "$work/peers.txt" >&2
    echo "the four-peer game did not agree at every tick" >&2
    exit 1
}
echo "traps: ok"
