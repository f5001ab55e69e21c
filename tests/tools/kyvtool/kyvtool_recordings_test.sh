#!/bin/bash
# Recordings judge their replays. The first tutorial played by a single
# player (a unit of the fight falls) and the demo with a single player's squad, each
# recorded, replay headless with the run's own checksum lines and compare the
# checksums the recording carries; the tutorial's replays in the in-game window
# too, and the replaying client saves the same recording again. A recording
# asked for more ticks than it holds, and one edited to name another mission,
# fail at once saying why, headless and in the window; a recording that
# cannot be written fails its run.
#   kyvtool_recordings_test.sh <kyvtool> <recording editor> <data-folder> <work-folder> <ticks>
# KYV_PRELOAD, when set, is preloaded into the windowed runs (the GL driver).
set -u
kyvtool=$1
edit=$2
data=$3
work=$4
ticks=$5
rm -rf "$work"
mkdir -p "$work/core"
# The content seen through links, so that the replays' folders land in the work folder.
for entry in "$data"/core/*; do
    ln -s "$entry" "$work/core/"
done
cd "$work/core"
fail() {
    echo "$1" >&2
    exit 1
}
window() { LD_PRELOAD="${KYV_PRELOAD:-}" "$kyvtool" "$@"; }

# record <name> <play options...>: a single player's run recorded, its tick lines kept.
record() {
    local name=$1
    shift
    "$kyvtool" play --peers 1 --ticks "$ticks" --trace --record "$work/$name.rec" "$@" >"$work/$name.txt" \
        2>"$work/$name.err" || { tail -n 5 "$work/$name.txt" "$work/$name.err" >&2; fail "the $name run failed"; }
    grep '^tick ' "$work/$name.txt" >"$work/$name-ticks.txt"
    [ "$(wc -l <"$work/$name-ticks.txt")" -eq "$ticks" ] || fail "the $name run printed no line per tick"
}
# replayed <name> <run> <replay options...>: the recording replays with the run's lines, its checksums compared.
replayed() {
    local name=$1 run=$2
    shift 2
    "$run" play --replay "$work/$name.rec" --ticks "$ticks" --trace "$@" >"$work/$name-replay.txt" \
        2>"$work/$name-replay.err" ||
        { tail -n 3 "$work/$name-replay.txt" "$work/$name-replay.err" >&2; fail "the $name recording did not replay"; }
    grep '^tick ' "$work/$name-replay.txt" | diff "$work/$name-ticks.txt" - >"$work/$name-diff.txt" ||
        { head -4 "$work/$name-diff.txt" >&2; fail "the $name replay differs from its run"; }
    compared=$(sed -n 's/^replay checksums compared \([0-9]*\)$/\1/p' "$work/$name-replay.txt")
    [ "${compared:-0}" -ge $((ticks / 5)) ] || fail "the $name replay compared ${compared:-no} checksums"
}
# refused <name> <why> <run> <replay options...>: the replay fails, says why, and stops at once.
refused() {
    local name=$1 why=$2 run=$3
    shift 3
    if "$run" play --replay "$work/$name.rec" --trace "$@" >"$work/$name-refused.txt" 2>"$work/$name-refused.err"; then
        fail "the $name recording replayed: $why was not noticed"
    fi
    grep -q "^kyvtool: play: .*$why" "$work/$name-refused.err" ||
        { cat "$work/$name-refused.err" >&2; fail "the $name replay did not say \"$why\""; }
    [ "$(grep -c "^tick " "$work/$name-refused.txt")" -le 10 ] || fail "the $name replay went on after it parted"
}

# The first tutorial: the player's squad fights the raiders and one of the fight falls.
record tutorial --mission campaigns/missions/tutorials/tut1.mis
grep -q '^units fallen [1-9]' "$work/tutorial.txt" || fail "nobody fell in the tutorial"
replayed tutorial "$kyvtool"
replayed tutorial window --replay-window
cmp "$work/tutorial.rec" replays/last.rep || fail "the window's saved replay differs from the recording"
# The demo with a single player's squad.
record demo --mission missions/demo/demo.mis --squad entities/squad/demo/soldier_1.ent
replayed demo "$kyvtool"

# More ticks than the recording holds.
refused tutorial "holds [0-9]* ticks, fewer than the $((ticks * 2)) asked for" "$kyvtool" --ticks $((ticks * 2))
refused tutorial "holds [0-9]* ticks, fewer than the $((ticks * 2)) asked for" window --replay-window --ticks $((ticks * 2))
# The tutorial's recording edited to name the demo: the world parts at the first checksum.
"$edit" "$work/tutorial.rec" "$work/edited.rec" missions/demo/demo.mis || fail "the recording was not edited"
refused edited "parts from the recording at tick" "$kyvtool" --ticks "$ticks"
refused edited "parts from the recording at tick" window --replay-window --ticks "$ticks"

# A recording into a folder that is not there fails the run.
if "$kyvtool" play --peers 1 --ticks 5 --mission missions/demo/demo.mis --record "$work/none/demo.rec" \
    >"$work/unsaved.txt" 2>"$work/unsaved.err"; then
    fail "a recording that could not be saved passed"
fi
grep -q "cannot save the recording" "$work/unsaved.err" || fail "the unsaved recording was not named"
echo "recordings: the tutorial and the demo replay checked; short, edited and unsaved recordings fail"
