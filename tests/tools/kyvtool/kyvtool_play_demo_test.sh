#!/bin/bash
# The first playable path on the generated content: the demo mission with the
# demo squad runs 200 ticks as the local host and is saved; the saved game
# loaded again prints the same tick, generator state and checksums, the same
# units and the same squads. Two runs print the same lines.
#   kyvtool_play_demo_test.sh <kyvtool> <data-folder> <work-folder> <spawn-x> <spawn-z>
set -eu
kyvtool=$1
data=$2
work=$3
spawnX=$4
spawnZ=$5
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

squad=(entities/squad/demo/soldier_1.ent entities/squad/demo/soldier_2.ent entities/squad/demo/soldier_3.ent)
for run in first second; do
    "$kyvtool" play --mission missions/demo/demo.mis --squad "${squad[@]}" --ticks 200 --save "$work/$run.sav" \
        --report >"$work/$run.txt"
    "$kyvtool" play --load "$work/$run.sav" --ticks 0 --report >"$work/$run-loaded.txt"
done
cat "$work/first.txt"

# Two runs print the same lines, and so do their saves read back.
cmp "$work/first.txt" "$work/second.txt"
cmp "$work/first-loaded.txt" "$work/second-loaded.txt"
# The save read back has the same tick, generator state, checksums, units and squads: seating the participant
# in the loaded game leaves the generator where the save left it.
diff "$work/first.txt" "$work/first-loaded.txt"
grep -q '^tick 200 rng [0-9a-f]\{8\} checksums [0-9a-f]\{8\}$' "$work/first.txt" || {
    echo "unexpected state line: $(head -1 "$work/first.txt")" >&2
    exit 1
}

# The three soldiers are the local participant's (a human seat), standing around the spawn point.
units=$(grep -c '^unit .* Actor player [0-9]* control 2 ' "$work/first.txt" || true)
[ "$units" -eq 3 ] || {
    echo "expected the 3 squad units of a human seat, found $units" >&2
    exit 1
}
grep '^unit .* Actor player [0-9]* control 2 ' "$work/first.txt" | awk -v x="$spawnX" -v z="$spawnZ" '
    { dx = $11 - x; dz = $13 - z; if (dx * dx + dz * dz > 8 * 8) { print "a unit stands far from the spawn point: " $0; bad = 1 } }
    END { exit bad }' >&2

# The saved game lists its sections: the base mission, the saved-game block and the rest.
"$kyvtool" mission-dump "$work/first.sav" --data "$data/core" >"$work/sections.txt"
grep -q '^<sgd> ' "$work/sections.txt"
grep -q '^end ' "$work/sections.txt"

# Wrong usage is refused.
if "$kyvtool" play --mission missions/demo/demo.mis --load "$work/first.sav" 2>/dev/null; then
    echo "--mission with --load accepted" >&2
    exit 1
fi
if "$kyvtool" play --load "$work/missing.sav" 2>/dev/null; then
    echo "a missing saved game loaded" >&2
    exit 1
fi
echo "demo play: ok"
