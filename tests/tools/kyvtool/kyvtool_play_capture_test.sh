#!/bin/bash
# The capture-the-flag test mission played with a script of game commands: the
# runner walks to the enemy flag and takes it, carries it home and uses its own
# flag there. Two runs print the same per-tick trace and reports; the runner's
# team has scored one capture and both flags stand at home; the same script in
# a four-peer game keeps the worlds' checksums equal at every tick.
#   kyvtool_play_capture_test.sh <kyvtool> <data-folder> <work-folder> <commands-file>
set -eu
kyvtool=$1
data=$2
work=$3
commands=$4
ticks=860
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

for run in first second; do
    "$kyvtool" play --mission missions/test/capture.mis --ticks $ticks --commands "$commands" --report \
        >"$work/$run.txt"
done
cmp "$work/first.txt" "$work/second.txt"
[ "$(grep -c '^tick [0-9]* rng [0-9a-f]\{8\} sums\( [0-9a-f]\{8\}\)*$' "$work/first.txt")" -eq $ticks ] || {
    echo "not one state line per tick" >&2
    exit 1
}
grep '^flag \|^team ' "$work/first.txt" || true
grep -q '^team 2 captures 1$' "$work/first.txt" || {
    echo "the runner's team did not score one capture" >&2
    exit 1
}
[ "$(grep -c '^flag [0-9]* [A-Za-z]* team [12] home carried 0 ' "$work/first.txt")" -eq 2 ] || {
    echo "the two flags do not both stand at home" >&2
    exit 1
}
# Half-way the runner carries the enemy flag.
"$kyvtool" play --mission missions/test/capture.mis --ticks 700 --commands "$commands" --report >"$work/carried.txt"
grep -q '^flag [0-9]* enemyFlag team 1 away carried 1 ' "$work/carried.txt" || {
    grep '^flag ' "$work/carried.txt" >&2 || true
    echo "the runner does not carry the enemy flag on the way home" >&2
    exit 1
}
"$kyvtool" play --mission missions/test/capture.mis --squad characters/multiplayer/ashgrove.chr --peers 4 \
    --ticks $ticks --commands "$commands" >"$work/peers.txt" || {
    tail -20 "$work/peers.txt" >&2
    echo "the four-peer game did not agree at every tick" >&2
    exit 1
}
echo "capture: ok"
