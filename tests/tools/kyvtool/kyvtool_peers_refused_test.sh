#!/bin/bash
# A mission outside the missions folder (a tutorial) played by four peers: the
# joining peers refuse it, and the run fails naming the mission and the
# peers' reason, never with an empty mission name.
#   kyvtool_peers_refused_test.sh <kyvtool> <data-folder> <work-folder>
set -eu
kyvtool=$1
data=$2
work=$3
mission=campaigns/missions/tutorials/tut1.mis
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"
[ -f "$mission" ] || {
    echo "no $mission in the content" >&2
    exit 1
}
if "$kyvtool" play --mission "$mission" --peers 4 --ticks 5 >"$work/out.txt" 2>"$work/err.txt"; then
    echo "four peers played a mission outside the missions folder" >&2
    exit 1
fi
cat "$work/err.txt"
grep -q "^kyvtool: play: peer 1 does not play $mission: The host chose a mission that is not in the missions folder\.$" \
    "$work/err.txt" || {
    echo "the refusal names neither the mission nor the reason" >&2
    exit 1
}
if grep -q "The mission  could not be opened" "$work/err.txt"; then
    echo "a mission with an empty name was opened" >&2
    exit 1
fi
