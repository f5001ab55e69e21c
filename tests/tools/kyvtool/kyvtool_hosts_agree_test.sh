#!/bin/bash
# One world draws the same in every host. A mission played headless (kyvtool play) and in the in-game window
# (kyvtool play --ingame) prints the same tick, generator state and checksums after every tick both ran: the
# first tutorial with no key pressed, the demo mission with its briefing closed. And the demo saved with F6 in
# the window goes on under kyvtool play --load tick for tick as it went on in the window.
#   kyvtool_hosts_agree_test.sh <kyvtool> <data-folder> <work-folder>
set -eu
kyvtool=$1
data=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# The trace lines of a log, one per tick.
trace() { grep '^tick [0-9]* rng [0-9a-f]* checksums ' "$1" | uniq; }
quit=$'key <ctrl>Q\n%d move 316 301\n%d down 316 301\n%d up 316 301\n'

# <name> <mission> <ticks> <keys before the quit> [<squad files>...]: the window's ticks (at least <ticks>) are
# those of the headless run.
agree() {
    local name=$1 mission=$2 ticks=$3 keys=$4
    shift 4
    local squad=()
    [ $# -eq 0 ] || squad=(--squad "$@")
    local at=$((ticks + 10))
    printf "%s%d $quit" "$keys" "$at" $((at + 3)) $((at + 4)) $((at + 5)) >"$work/$name-script.txt"
    mkdir -p "$work/$name/user/save" "$work/$name/user/char" "$work/$name/user/current"
    "$kyvtool" play --mission "$mission" "${squad[@]}" --ingame "$work/$name-script.txt" --trace \
        --data "$work/$name;$data/core" >"$work/$name-window.txt"
    trace "$work/$name-window.txt" | head -n "$ticks" >"$work/$name-window-ticks.txt"
    [ "$(wc -l <"$work/$name-window-ticks.txt")" -eq "$ticks" ] || {
        echo "$name: the window ran fewer than $ticks ticks" >&2
        exit 1
    }
    "$kyvtool" play --mission "$mission" "${squad[@]}" --ticks "$ticks" --trace >"$work/$name-headless.txt"
    trace "$work/$name-headless.txt" | head -n "$ticks" >"$work/$name-headless-ticks.txt"
    diff "$work/$name-window-ticks.txt" "$work/$name-headless-ticks.txt" >"$work/$name-diff.txt" || {
        head -4 "$work/$name-diff.txt" >&2
        echo "$name: the headless run draws otherwise than the window" >&2
        exit 1
    }
}

squad=(entities/squad/demo/soldier_1.ent entities/squad/demo/soldier_2.ent entities/squad/demo/soldier_3.ent)
agree tut1 campaigns/missions/tutorials/tut1.mis 150 ""
# The demo's briefing is closed; at frame 60 the state is reported and the game saved with F6, and the text box
# that opens later is closed.
agree demo missions/demo/demo.mis 150 $'3 key return\n5 key escape\n60 report\n60 key F6\n115 key return\n' \
    "${squad[@]}"

# The F6 save goes on under the headless runner as the window went on after it.
save="$work/demo/user/save/quicksave.sav"
[ -f "$save" ] || { echo "F6 made no save" >&2; exit 1; }
saved=$(awk '/^frame [0-9]+ input report$/ { on = 1; next } on && /^tick / { print $2; exit }' "$work/demo-window.txt")
last=$(trace "$work/demo-window.txt" | tail -1 | cut -d' ' -f2)
[ -n "$saved" ] && [ $((last - saved)) -ge 100 ] || { echo "the window ran too few ticks after the save" >&2; exit 1; }
"$kyvtool" play --load "$save" --ticks $((last - saved)) --trace >"$work/loaded.txt"
trace "$work/demo-window.txt" | awk -v a="$saved" '$2 > a' >"$work/window-after-save.txt"
trace "$work/loaded.txt" | awk -v b="$last" '$2 <= b' >"$work/loaded-ticks.txt"
diff "$work/window-after-save.txt" "$work/loaded-ticks.txt" >"$work/loaded-diff.txt" || {
    head -4 "$work/loaded-diff.txt" >&2
    echo "the game saved with F6 goes on otherwise under kyvtool play --load" >&2
    exit 1
}
echo "hosts agree: ok"
