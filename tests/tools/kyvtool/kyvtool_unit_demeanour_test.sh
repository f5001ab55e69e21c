#!/bin/bash
# The demo mission's raiders think for 20 s of world time (286 ticks of
# 0.07 s) with the brain log on: each think line names the demeanour and the
# desire the unit answers for its brain, a demeanour of the AI table with a
# desire above nothing.
#   kyvtool_unit_demeanour_test.sh <kyvtool> <data-folder> <work-folder>
set -eu
kyvtool=$1
data=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

squad=(entities/squad/demo/soldier_1.ent entities/squad/demo/soldier_2.ent entities/squad/demo/soldier_3.ent)
"$kyvtool" play --mission missions/demo/demo.mis --squad "${squad[@]}" --ticks 286 --brains >"$work/log.txt"
thinks=$(grep -c '^think ' "$work/log.txt" || true)
[ "$thinks" -ge 10 ] || {
    echo "only $thinks thinks" >&2
    exit 1
}
# Every think names a demeanour of the table (an empty one leaves the desire in its column).
if grep '^think ' "$work/log.txt" | awk '{ print $7 }' |
    grep -v -x -E 'Attack|MoveFlee|MoveCover|MoveWander|MiscAssistHeal|MiscEatCorpse|MiscLayTrap|MiscDisarmTrap|MiscTriggerAlarm|MiscInvestigate'; then
    echo "a unit named no demeanour of the table" >&2
    exit 1
fi
# The units desire what they do: the desire column is not 0 throughout.
desired=$(grep '^think ' "$work/log.txt" | awk '$8 > 0' | wc -l)
[ "$desired" -ge 1 ] || {
    echo "no unit desired its demeanour" >&2
    exit 1
}
echo "unit demeanours: ok ($thinks thinks, $desired with a desire)"
