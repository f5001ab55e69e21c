#!/bin/bash
# The walk test mission played with its scenario: the walker goes round the
# actor standing before the doorway, through the doorway, and up the ladder
# onto the block; two runs print the same trace and the same world hash.
#   kyvtool_play_walk_test.sh <kyvtool> <data-folder> <work-folder> <stage>
# stage "walk": the trace, the hash and the way round the blocker and through
# the doorway; stage "ladder": the climb onto the block.
set -eu
kyvtool=$1
data=$2
work=$3
stage=$4
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

for run in first second; do
    "$kyvtool" play --mission missions/test/walk.mis --scenario missions/test/walk-scenario.txt >"$work/$run.txt"
done
cmp "$work/first.txt" "$work/second.txt"
grep -q '^tick [0-9]* rng [0-9a-f]\{8\} checksums [0-9a-f]\{8\}$' "$work/first.txt" || {
    echo "no world hash line" >&2
    exit 1
}
grep '^tick [0-9]* walker at ' "$work/first.txt" >"$work/walker.txt"

if [ "$stage" = walk ]; then
    # Starting at (10.5, 4) with the blocker at (10.5, 8): the walker leaves the straight line beside the blocker,
    # never overlaps it, and passes the doorway in the wall at z = 12.
    # (Fields: tick, number, tag, "at", x, y, z, action. Boxes are 6 x 6 map units from the place less 0.75 units;
    # the blocker's is x 39..45, z 29..35.)
    awk '{ x = int(($5 - 0.75) * 4); z = int(($7 - 0.75) * 4) }
         z + 6 > 29 && z < 35 { if (x + 6 > 39 && x < 45) bad = 1; else beside = 1 }
         $7 > 13 { through = 1 }
         END { if (!beside) print "the walker did not go round the blocker";
               if (bad) print "the walker overlapped the blocker";
               if (!through) print "the walker did not pass the doorway";
               exit (!beside || bad || !through) }' "$work/walker.txt" >&2
    # The blocker stays where it stands.
    grep '^tick [0-9]* blocker at ' "$work/first.txt" | awk '$5 != "10.500" || $7 != "8.000" { print "the blocker moved: " $0; bad = 1 } END { exit bad }' >&2
    echo "walk: ok"
else
    # The last place is on top of the block (height 3.25 over its middle), reached by climbing.
    tail -1 "$work/walker.txt" | awk '{ dx = $5 - 15.75; dz = $7 - 18.75
        if ($6 < 3.2 || dx * dx + dz * dz > 0.25) { print "the walker did not get onto the block: " $0; exit 1 } }' >&2
    grep -q ' Climbup$' "$work/walker.txt" || {
        echo "the walker never climbed" >&2
        exit 1
    }
    echo "ladder: ok"
fi
