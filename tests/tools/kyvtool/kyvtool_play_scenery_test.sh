#!/bin/bash
# The scenery test mission runs 860 ticks (a minute of play: the trap works,
# the radiation pulses over the walker, the leaves drift, the flash shows, the
# machines hum) and is saved; the saved game loaded again prints the same
# tick, generator state and checksums and the same units and fixtures. Two
# runs print the same lines.
#   kyvtool_play_scenery_test.sh <kyvtool> <data-folder> <work-folder>
set -eu
kyvtool=$1
data=$2
work=$3
ticks=860
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

for run in first second; do
    "$kyvtool" play --mission missions/test/scenery.mis --ticks $ticks --save "$work/$run.sav" --report \
        >"$work/$run.txt"
    "$kyvtool" play --load "$work/$run.sav" --ticks 0 --report >"$work/$run-loaded.txt"
done
cmp "$work/first.txt" "$work/second.txt"
cmp "$work/first-loaded.txt" "$work/second-loaded.txt"
diff "$work/first.txt" "$work/first-loaded.txt"
grep -q "^tick $ticks rng [0-9a-f]\{8\} checksums [0-9a-f]\{8\}$" "$work/first.txt" || {
    echo "no state line of tick $ticks" >&2
    exit 1
}
# The walker stands in the radiation: six pulses of two in the minute.
grep -q '^unit [0-9]* Actor .* rad 12 poison 0$' "$work/first.txt" || {
    echo "the walker was not irradiated six times" >&2
    exit 1
}
echo "scenery: ok"
