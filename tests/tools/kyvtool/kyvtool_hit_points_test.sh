#!/bin/bash
# No unit holds more hit points than its maximum, when a mission starts and after a save and a load:
# the vehicle test mission (its yakhorn among the units) and the campaign's outpost with its raiders are
# played a few ticks and saved, the saves loaded, and every unit line of the reports is checked.
#   kyvtool_hit_points_test.sh <kyvtool> <data-folder> <work-folder>
set -eu
kyvtool=$1
data=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

# over <report>: the unit lines whose hit points lie above their maximum.
over() { awk '/^unit / { for (i = 1; i < NF; ++i) if ($i == "hp") { split($(i + 1), v, "/"); if (v[1] + 0 > v[2] + 0) print } }' "$1"; }
for mission in missions/test/vehicles.mis campaigns/missions/kyv/outpost.mis; do
    name=$(basename "$mission" .mis)
    "$kyvtool" play --mission "$mission" --ticks 3 --save "$work/$name.sav" --report >"$work/$name.txt"
    "$kyvtool" play --load "$work/$name.sav" --ticks 3 --report >"$work/$name-loaded.txt"
    for report in "$work/$name.txt" "$work/$name-loaded.txt"; do
        [ "$(grep -c '^unit [0-9]* Actor .* hp [0-9-]*/[0-9]* ' "$report")" -ge 2 ] || {
            echo "$report lists no units" >&2
            exit 1
        }
        if [ -n "$(over "$report")" ]; then
            echo "$report: more hit points than the maximum:" >&2
            over "$report" >&2
            exit 1
        fi
    done
done
echo "hit points: ok"
