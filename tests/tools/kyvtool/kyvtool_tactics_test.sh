#!/bin/bash
# The demo mission's raiders patrol their route round the house for 60 s of
# world time (858 ticks of 0.07 s) and meet the squad by its entry: every
# think of a brain prints its demeanour and the unit's node, goal and place,
# and two runs print the same log.
#   kyvtool_tactics_test.sh <kyvtool> <data-folder> <work-folder>
set -eu
kyvtool=$1
data=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

squad=(entities/squad/demo/soldier_1.ent entities/squad/demo/soldier_2.ent entities/squad/demo/soldier_3.ent)
for run in first second; do
    "$kyvtool" play --mission missions/demo/demo.mis --squad "${squad[@]}" --ticks 858 --moves \
        >"$work/$run.txt"
done
grep '^think ' "$work/first.txt" | head -12
cmp "$work/first.txt" "$work/second.txt"

# Every think line carries the move state.
if grep '^think ' "$work/first.txt" | grep -v ' node -\?[0-9]* goal '; then
    echo "a think line without its move state" >&2
    exit 1
fi
# The squad walks its route: its units head for more than one node of it.
nodes=$(grep '^think ' "$work/first.txt" | sed -n 's/.* node \([0-9][0-9]*\) goal .*/\1/p' | sort -u | wc -l)
[ "$nodes" -ge 2 ] || {
    echo "the raiders headed for $nodes nodes of their route" >&2
    exit 1
}
# Once they see the squad they engage it: some brain thinks in "Attack".
attacks=$(grep -c '^think tick [0-9]* unit [0-9]* [A-Za-z]* Attack ' "$work/first.txt" || true)
[ "$attacks" -ge 1 ] || {
    echo "the raiders never attacked" >&2
    exit 1
}
echo "demo tactics: ok ($attacks attacking thinks)"
