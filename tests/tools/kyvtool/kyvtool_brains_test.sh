#!/bin/bash
# The demo mission's computer squad thinks for 60 s of world time (858 ticks
# of 0.07 s): every think of a brain prints its unit, nature and demeanour,
# and two runs print the same log.
#   kyvtool_brains_test.sh <kyvtool> <data-folder> <work-folder>
set -eu
kyvtool=$1
data=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

squad=(entities/squad/demo/soldier_1.ent entities/squad/demo/soldier_2.ent entities/squad/demo/soldier_3.ent)
for run in first second; do
    "$kyvtool" play --mission missions/demo/demo.mis --squad "${squad[@]}" --ticks 858 --brains --report \
        >"$work/$run.txt"
done
grep '^think ' "$work/first.txt" | head -12
cmp "$work/first.txt" "$work/second.txt"

# Each of the three brains, one per nature, thought again and again: at least
# once every 3 s of the 60.
for nature in Default Looter Coward; do
    thinks=$(grep -c "^think tick [0-9]* unit [0-9]* $nature " "$work/first.txt" || true)
    [ "$thinks" -ge 20 ] || {
        echo "the $nature brain thought $thinks times" >&2
        exit 1
    }
done
# Every think ran a demeanour of the AI table.
if grep '^think ' "$work/first.txt" | awk '{ print $7 }' |
    grep -v -x -E 'Attack|MoveFlee|MoveCover|MoveWander|MiscAssistHeal|MiscEatCorpse|MiscLayTrap|MiscDisarmTrap|MiscTriggerAlarm|MiscInvestigate'; then
    echo "a think ran no demeanour of the table" >&2
    exit 1
fi
# The raiders are the computer seat's units.
units=$(grep -c '^unit .* Actor player 2 control 1 ' "$work/first.txt" || true)
[ "$units" -eq 3 ] || {
    echo "expected the 3 units of the computer seat, found $units" >&2
    exit 1
}
echo "demo brains: ok"
