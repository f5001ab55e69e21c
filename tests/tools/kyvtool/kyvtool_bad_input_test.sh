#!/bin/bash
# Outside input that once broke the program, fed to kyvtool: a peer's move to a
# point far off the map is refused and the mission plays on, and an entity file
# of records nested without end is refused with an error that says so.
#   kyvtool_bad_input_test.sh <kyvtool> <data-folder> <work-folder> <case> <input-file>
set -eu
kyvtool=$1
data=$2
work=$3
case=$4
input=$5
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

case "$case" in
move)
    # The sanitizers stop the run at any overflow; a sound run plays every tick.
    # Unit 20 is the local player's, one of the demo squad.
    squad=(entities/squad/demo/soldier_1.ent entities/squad/demo/soldier_2.ent entities/squad/demo/soldier_3.ent)
    "$kyvtool" play --mission missions/demo/demo.mis --squad "${squad[@]}" --ticks 60 --commands "$input" \
        >"$work/play.txt"
    [ "$(grep -c '^tick [0-9]* rng [0-9a-f]* sums' "$work/play.txt")" -eq 60 ] || {
        echo "the mission did not play on" >&2
        exit 1
    }
    ;;
nested)
    if "$kyvtool" entity-dump "$input" >"$work/dump.txt" 2>&1; then
        echo "an entity nested without end was read" >&2
        exit 1
    fi
    grep -q 'nested deeper than' "$work/dump.txt" || {
        echo "the error does not say why: $(tail -3 "$work/dump.txt")" >&2
        exit 1
    }
    ;;
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
echo "$case: ok"
