#!/bin/bash
# A kill earns experience: on the effects test mission the human seat's gunner
# fires bursts at a dummy until it falls. The report shows the gunner's award
# (its experience) and level, the same in two runs; the fallen dummy's row
# keeps its columns. With --sound, the run's mix peaks above the given level.
#   kyvtool_play_award_test.sh <kyvtool> <data-folder> <work-folder> <commands-file> <least-peak-dBFS>
set -eu
kyvtool=$1
data=$2
work=$3
commands=$4
leastPeak=$5
ticks=420
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for run in first second; do
    "$kyvtool" play --mission missions/test/effects.mis --ticks $ticks --commands "$commands" --report \
        >"$work/$run.txt" || fail "the $run run exited with $?"
done
cmp "$work/first.txt" "$work/second.txt" || fail "two runs differ"
grep '^unit ' "$work/first.txt"
# A dummy of the computer seat fell.
grep -q '^unit .* Actor player 2 .* hp \(0\|-[0-9]*\)/[0-9]* posture [A-Za-z-]* level ' "$work/first.txt" ||
    fail "no dummy fell"
# The human seat's units took the award: experience above 0, and a level.
awarded=$(grep '^unit .* Actor player 1 control 2 ' "$work/first.txt" |
    awk '{ for (i = 1; i < NF; ++i) { if ($i == "level") level = $(i + 1); if ($i == "xp") xp = $(i + 1) }
           if (xp > 0 && level >= 1) n++ } END { print n + 0 }')
[ "$awarded" -ge 1 ] || fail "no unit of the human seat shows an award"

if [ "$leastPeak" != "none" ]; then
    "$kyvtool" play --mission missions/test/effects.mis --ticks $ticks --commands "$commands" \
        --sound "$work/award.wav" >"$work/sound.txt" || fail "play --sound exited with $?"
    line=$(grep "^$work/award.wav: " "$work/sound.txt") || fail "no level line"
    peak=$(sed -n 's/.*peak \([-0-9.inf]*\) dBFS.*/\1/p' <<<"$line")
    [ "$peak" != "-inf" ] || fail "the fight is silent"
    awk -v p="$peak" -v least="$leastPeak" 'BEGIN { exit !(p + 0 > least + 0) }' ||
        fail "peak $peak dBFS is not above $leastPeak"
fi
echo "award: ok"
