#!/bin/bash
# A four-peer game of the demo mission recorded by its host, then played in
# the in-game window: every tick prints the same checksums as the game, a
# screenshot is written every frame from replay0000.bmp on, and the replaying
# client's own saved replay equals the host's recording byte for byte.
#   kyvtool_replay_test.sh <kyvtool> <data-folder> <work-folder> <ticks>
# KYV_PRELOAD, when set, is preloaded into the windowed run (the GL driver).
set -eu
kyvtool=$1
data=$2
work=$3
ticks=$4
rm -rf "$work"
mkdir -p "$work/core"
# The content seen through links, so that the replay's folders land in the work folder.
for entry in "$data"/core/*; do
    ln -s "$entry" "$work/core/"
done
cd "$work/core"
stock=(characters/multiplayer/ashgrove.chr characters/multiplayer/brandt.chr characters/multiplayer/kestrel.chr)
"$kyvtool" play --mission missions/demo/demo.mis --squad "${stock[@]}" --peers 4 --ticks "$ticks" --trace \
    --record "$work/host.rep" >"$work/run.txt" || {
    tail -20 "$work/run.txt" >&2
    echo "the four-peer run failed" >&2
    exit 1
}
grep '^tick ' "$work/run.txt" >"$work/trace.txt"
LD_PRELOAD="${KYV_PRELOAD:-}" "$kyvtool" play --replay "$work/host.rep" --ticks "$ticks" --trace --replay-window \
    >"$work/replay.txt" 2>"$work/replay-err.txt" || {
    tail -5 "$work/replay.txt" "$work/replay-err.txt" >&2
    echo "the recording did not play in the window" >&2
    exit 1
}
grep '^tick ' "$work/replay.txt" | diff "$work/trace.txt" - >"$work/replay-diff.txt" || {
    head -5 "$work/replay-diff.txt" >&2
    echo "the replay in the window differs from the run" >&2
    exit 1
}
for shot in replay0000.bmp replay0001.bmp; do
    [ -s "screenshots/replay/$shot" ] || {
        echo "no screenshot $shot" >&2
        exit 1
    }
done
cmp "$work/host.rep" replays/last.rep || {
    echo "the replaying client's saved replay differs from the host's recording" >&2
    exit 1
}
echo "replay: $(wc -l <"$work/trace.txt") ticks, $(ls screenshots/replay | wc -l) screenshots"
