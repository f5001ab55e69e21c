#!/bin/bash
# The vehicle test mission played with a script of game commands: the driver
# boards the buggy, drives it over the dummy and up a quarter step, reverses,
# runs into the half step and gets out. Two runs print the same per-tick trace
# and reports; the report lists the vehicles; the buggy ends parked and empty
# away from where it stood, and a raider was run over; a driver who gets out
# of the parked buggy at once is not run over by it. The same script in a
# four-peer game keeps the worlds' checksums equal at every tick (no peer
# reports an out-of-sync world; the one-player mission seats none of the
# peers: they watch).
#   kyvtool_play_vehicles_test.sh <kyvtool> <data-folder> <work-folder> <commands-file>
set -eu
kyvtool=$1
data=$2
work=$3
commands=$4
ticks=490
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

for run in first second; do
    "$kyvtool" play --mission missions/test/vehicles.mis --ticks $ticks --commands "$commands" --report \
        >"$work/$run.txt"
done
cmp "$work/first.txt" "$work/second.txt"
[ "$(grep -c '^tick [0-9]* rng [0-9a-f]\{8\} sums\( [0-9a-f]\{8\}\)*$' "$work/first.txt")" -eq $ticks ] || {
    echo "not one state line per tick" >&2
    exit 1
}
grep '^vehicle ' "$work/first.txt"
[ "$(grep -c '^vehicle [0-9]* state [A-Za-z]* hp [0-9-]*/[0-9]* crew [0-9]* at ' "$work/first.txt")" -eq 3 ] || {
    echo "the report does not list the three vehicles" >&2
    exit 1
}
# The buggy moved away from where it was parked, and nobody is left aboard.
grep -q '^vehicle [0-9]* state Parked hp [0-9]*/80 crew 0 at ' "$work/first.txt" || {
    echo "the buggy is not parked empty at the end" >&2
    exit 1
}
if grep -q '^vehicle [0-9]* state [A-Za-z]* hp [0-9]*/80 crew [0-9]* at 8.000 0.250 6.000$' "$work/first.txt"; then
    echo "the buggy never moved" >&2
    exit 1
fi
grep -q '^unit [0-9]* Actor player 2 control 1 .* hp \(-[0-9]*\|[0-9]\|[12][0-9]\|3[0-2]\)/33 ' "$work/first.txt" || {
    echo "nobody was run over" >&2
    exit 1
}
# Out of the parked buggy at once: the empty buggy does not run over the driver who just got out.
cat >"$work/parked.txt" <<'COMMANDS'
30 driver use target=buggy
70 driver disembark point=8.0,0.25,8.0
COMMANDS
"$kyvtool" play --mission missions/test/vehicles.mis --ticks 130 --commands "$work/parked.txt" --report \
    >"$work/parked-run.txt"
grep -q '^vehicle [0-9]* state Parked hp [0-9]*/80 crew 0 at 8.000 0.250 6.000$' "$work/parked-run.txt" || {
    grep '^vehicle ' "$work/parked-run.txt" >&2
    echo "the driver did not leave the buggy where it stood" >&2
    exit 1
}
driver=$(grep '^unit ' "$work/parked-run.txt" | head -1)
case "$driver" in
*" hp 30/"*) ;;
*)
    echo "the driver who got out was hurt: $driver" >&2
    exit 1
    ;;
esac
"$kyvtool" play --mission missions/test/vehicles.mis --squad characters/multiplayer/ashgrove.chr --peers 4 --observers \
    --ticks $ticks --commands "$commands" >"$work/peers.txt" || {
    tail -20 "$work/peers.txt" >&2
    echo "the four-peer drive did not agree at every tick" >&2
    exit 1
}
grep -q '^unit driver standing$' "$work/peers.txt" || {
    echo "the driver is not on foot at the end of the four-peer drive" >&2
    exit 1
}
echo "vehicles: ok"
