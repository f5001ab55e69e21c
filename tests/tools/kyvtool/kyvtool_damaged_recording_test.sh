#!/bin/bash
# A damaged recording is refused saying what is wrong with it: a file of
# another kind, a version the game does not read and a recording cut short,
# headless and in the in-game window.
#   kyvtool_damaged_recording_test.sh <kyvtool> <data-folder> <work-folder>
# KYV_PRELOAD, when set, is preloaded into the windowed runs (the GL driver).
set -u
kyvtool=$1
data=$2
work=$3
rm -rf "$work"
mkdir -p "$work/core"
for entry in "$data"/core/*; do
    ln -s "$entry" "$work/core/"
done
cd "$work/core"
fail() {
    echo "$1" >&2
    exit 1
}
window() { LD_PRELOAD="${KYV_PRELOAD:-}" "$kyvtool" "$@"; }

"$kyvtool" play --peers 1 --ticks 40 --record "$work/whole.rec" --mission missions/demo/demo.mis \
    --squad entities/squad/demo/soldier_1.ent >"$work/record.txt" 2>&1 || { tail -n 5 "$work/record.txt" >&2; fail "the recorded run failed"; }
size=$(stat -c %s "$work/whole.rec")
[ "$size" -gt 64 ] || fail "the recording is only $size bytes"

# Another kind of file: a mission.
cp missions/demo/demo.mis "$work/kind.rec"
# The version (a decimal text after the ended tag "<recording>") made 9.
[ "$(head -c 11 "$work/whole.rec")" = "<recording>" ] || fail "the recording does not begin with its tag"
cp "$work/whole.rec" "$work/version.rec"
printf '9' | dd of="$work/version.rec" bs=1 seek=12 conv=notrunc status=none
# Cut short in its compressed block.
head -c $((size - 20)) "$work/whole.rec" >"$work/short.rec"

refused() {
    local name=$1 why=$2 run=$3
    shift 3
    if "$run" play --replay "$work/$name.rec" --ticks 40 "$@" >"$work/$name.txt" 2>"$work/$name.err"; then
        fail "the $name recording replayed"
    fi
    grep -q "^kyvtool: play: cannot read the recording $work/$name.rec: $why" "$work/$name.err" ||
        { cat "$work/$name.err" >&2; fail "the $name recording was not refused saying \"$why\""; }
}
refused kind 'it is not a file of the kind "<recording>"' "$kyvtool"
refused version "its version 9 is not one this game reads" "$kyvtool"
refused short "frame [0-9]* of [0-9]* is damaged" "$kyvtool"
refused version "its version 9 is not one this game reads" window --replay-window
echo "damaged recordings refused with their reasons"
