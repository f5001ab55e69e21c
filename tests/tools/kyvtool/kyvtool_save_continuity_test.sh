#!/bin/bash
# A saved game goes on as the game would have gone on: a mission played for
# <ticks> ticks without a break prints, after every tick, the same tick,
# generator state and checksums as the same mission saved at <save-tick> and
# that save loaded and played to <ticks>; once with the state checksum and
# once with the whole-property one. The units' report at the end agrees too.
#   kyvtool_save_continuity_test.sh <kyvtool> <data-folder> <work-folder> <mission> <save-tick> <ticks>
#                                   [--commands <script>] [--squad <unit files>...]
set -eu
kyvtool=$1
data=$2
work=$3
mission=$4
saveTick=$5
ticks=$6
shift 6
extra=("$@")
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

# The trace lines, one per tick (the closing state line repeats the last).
trace() { grep '^tick [0-9]* rng [0-9a-f]* checksums ' "$1" | uniq; }

for mode in state properties; do
    "$kyvtool" play --mission "$mission" "${extra[@]}" --ticks "$ticks" --trace --checksum "$mode" --report \
        >"$work/$mode-whole.txt"
    "$kyvtool" play --mission "$mission" "${extra[@]}" --ticks "$saveTick" --trace --checksum "$mode" \
        --save "$work/$mode.sav" >"$work/$mode-saved.txt"
    "$kyvtool" play --load "$work/$mode.sav" --ticks $((ticks - saveTick)) --trace --checksum "$mode" --report \
        >"$work/$mode-loaded.txt"

    trace "$work/$mode-whole.txt" >"$work/$mode-whole-trace.txt"
    [ "$(wc -l <"$work/$mode-whole-trace.txt")" -eq "$ticks" ] || {
        echo "$mode: not one line per tick in the whole run" >&2
        exit 1
    }
    # Up to the save the two runs are one; after it the loaded game goes on as the whole run did.
    head -n "$saveTick" "$work/$mode-whole-trace.txt" | diff - <(trace "$work/$mode-saved.txt") >/dev/null || {
        echo "$mode: the run that saved differs from the whole run before the save" >&2
        exit 1
    }
    tail -n +"$((saveTick + 1))" "$work/$mode-whole-trace.txt" >"$work/$mode-expected.txt"
    trace "$work/$mode-loaded.txt" >"$work/$mode-loaded-trace.txt"
    diff "$work/$mode-expected.txt" "$work/$mode-loaded-trace.txt" >"$work/$mode-diff.txt" || {
        head -4 "$work/$mode-diff.txt" >&2
        echo "$mode: the loaded game differs from the whole run after tick $saveTick" >&2
        diff <(grep '^unit ' "$work/$mode-whole.txt") <(grep '^unit ' "$work/$mode-loaded.txt") >&2 || true
        exit 1
    }
    diff <(grep '^unit ' "$work/$mode-whole.txt") <(grep '^unit ' "$work/$mode-loaded.txt")
    # The squad is the loaded game's as it was the whole run's.
    grep -q '^unit .* control 2 ' "$work/$mode-loaded.txt" || {
        echo "$mode: no unit of a human seat in the loaded game" >&2
        exit 1
    }
done
echo "save continuity $mission at $saveTick of $ticks: ok"
