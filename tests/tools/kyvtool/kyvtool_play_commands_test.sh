#!/bin/bash
# The walk test mission played with a script of game commands (moves, stances,
# turns, a stop) handed to the walker's dispatcher before the ticks run: two
# runs print the same per-tick trace, with the world's checksums every tick,
# and the walker ends far from where it started.
#   kyvtool_play_commands_test.sh <kyvtool> <data-folder> <work-folder> <commands-file>
set -eu
kyvtool=$1
data=$2
work=$3
commands=$4
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

for run in first second; do
    "$kyvtool" play --mission missions/test/walk.mis --ticks 300 --commands "$commands" >"$work/$run.txt"
done
cmp "$work/first.txt" "$work/second.txt"
# One state line per tick run.
[ "$(grep -c '^tick [0-9]* rng [0-9a-f]\{8\} sums\( [0-9a-f]\{8\}\)*$' "$work/first.txt")" -eq 300 ] || {
    echo "not one state line per tick" >&2
    exit 1
}
# The walker took the moves: its last place is beyond the doorway in the wall at z = 12.
grep '^tick [0-9]* walker at ' "$work/first.txt" | tail -1 | awk '$7 <= 13 { print "the walker did not get through: " $0; exit 1 }' >&2
# A script error names its line.
printf '1 walker move\n2 walker fly\n' >"$work/bad.txt"
if "$kyvtool" play --mission missions/test/walk.mis --ticks 3 --commands "$work/bad.txt" >"$work/bad.out" 2>&1; then
    echo "a bad script was accepted" >&2
    exit 1
fi
grep -q 'line 2' "$work/bad.out" || {
    echo "the error does not name line 2: $(cat "$work/bad.out")" >&2
    exit 1
}
echo "commands: ok"
