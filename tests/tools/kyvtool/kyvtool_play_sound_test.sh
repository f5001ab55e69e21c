#!/bin/bash
# What the demo mission sounds like: a minute of play (860 ticks of 70 ms)
# heard at the local seat's first unit is written as a WAV file of exactly
# that length, and its level is printed; the run is refused without a mission.
#   kyvtool_play_sound_test.sh <kyvtool> <data-folder> <work-folder> <least-peak-dBFS>
set -eu
kyvtool=$1
data=$2
work=$3
leastPeak=$4
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

squad=(entities/squad/demo/soldier_1.ent entities/squad/demo/soldier_2.ent entities/squad/demo/soldier_3.ent)
"$kyvtool" play --mission missions/demo/demo.mis --squad "${squad[@]}" --ticks 860 --sound "$work/demo.wav" \
    >"$work/out.txt" || fail "play --sound exited with $?"
cat "$work/out.txt"
line=$(grep "^$work/demo.wav: " "$work/out.txt") || fail "no level line"
# 860 ticks of 3087 frames at 44.1 kHz, stereo, 16 bits: 44 header bytes and 4 bytes a frame.
frames=$((860 * 3087))
[[ $line == *": $frames frames "* ]] || fail "expected $frames frames: $line"
[ "$(stat -c %s "$work/demo.wav")" -eq $((44 + 4 * frames)) ] || fail "the WAV file is not $frames frames long"
peak=$(sed -n 's/.*peak \([-0-9.inf]*\) dBFS.*/\1/p' <<<"$line")
[ "$peak" != "-inf" ] || [ "$leastPeak" = "-inf" ] || fail "the run is silent"
if [ "$leastPeak" != "-inf" ]; then
    awk -v p="$peak" -v least="$leastPeak" 'BEGIN { exit !(p + 0 > least + 0) }' || fail "peak $peak dBFS is not above $leastPeak"
fi

# The sound of a run needs a mission.
if "$kyvtool" play --frames 3 --sound "$work/x.wav" 2>"$work/err.txt"; then
    fail "--sound without --mission was accepted"
fi
grep -q -- "--sound goes with --mission" "$work/err.txt" || fail "unexpected refusal: $(cat "$work/err.txt")"
echo "PASS"
