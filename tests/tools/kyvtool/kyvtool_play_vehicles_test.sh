#!/bin/bash
# The vehicle test mission played with a script of game commands: the driver
# boards the buggy, drives it over the dummy and up a quarter step, reverses,
# runs into the half step and gets out. Two runs print the same per-tick trace
# and reports; the report lists the vehicles; the dummy was hurt and the
# driver ends on foot.
#   kyvtool_play_vehicles_test.sh <kyvtool> <data-folder> <work-folder> <commands-file>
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
    "$kyvtool" play --mission missions/test/vehicles.mis --ticks $ticks --commands "$commands" --report \
        >"$work/$run.txt"
done
cmp "$work/first.txt" "$work/second.txt"
[ "$(grep -c '^tick [0-9]* rng [0-9a-f]\{8\} sums\( [0-9a-f]\{8\}\)*$' "$work/first.txt")" -eq $ticks ] || {
    echo "not one state line per tick" >&2
    exit 1
}
grep '^vehicle ' "$work/first.txt"
[ "$(grep -c '^vehicle [0-9]* state [A-Za-z]* hp [0-9-]*/[0-9]* crew [0-9]* at ' "$work/first.txt")" -eq 2 ] || {
    echo "the report does not list both vehicles" >&2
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
echo "vehicles: ok"
