#!/bin/bash
# kyvtool campaign build on the generated tables file and map picture: the
# campaign it writes reads back, lists the table's records over a 10 x 8 grid,
# and the travel view draws it; a missing picture ends with an error.
#   kyvtool_campaign_build_test.sh <kyvtool> <kyvdemo> <data-folder> <work-folder>
set -eu
kyvtool=$1
kyvdemo=$2
data=$3
work=$4
rm -rf "$work"
mkdir -p "$work"

"$kyvtool" campaign build "$data/core/tables/campaign.txt" "$data/core/campaigns/maps/kyv.png" "$work/built.cam" \
    >"$work/build.txt"
grep -q '^built 10x8 cells of 75 pixels, 3 cores, 4 forces$' "$work/build.txt"
"$kyvtool" campaign roundtrip "$work/built.cam" "$work/again.cam"
cmp "$work/built.cam" "$work/again.cam"
"$kyvtool" campaign info "$work/built.cam" >"$work/info.txt"
grep -q '^form full$' "$work/info.txt"
grep -q '^grid 10x8 cells of 75 pixels, map picture 375x300' "$work/info.txt"
grep -q '^core core_bunker .* bunker ' "$work/info.txt"
grep -q '^pending mission "" kind 0$' "$work/info.txt"

# A cell size of 100 cuts 7 x 6 cells; the 50 pixels left over on the right are not used.
"$kyvtool" campaign build "$data/core/tables/campaign.txt" "$data/core/campaigns/maps/kyv.png" "$work/big.cam" \
    --cell 100 | grep -q '^built 7x6 cells of 100 pixels'

# The travel view reads through the content folders: a data folder of links to the built one,
# with the new campaign among its campaigns.
mkdir -p "$work/data/core/campaigns"
for entry in "$data"/*; do [ "$(basename "$entry")" = core ] || ln -s "$entry" "$work/data/"; done
for entry in "$data"/core/*; do [ "$(basename "$entry")" = campaigns ] || ln -s "$entry" "$work/data/core/"; done
for entry in "$data"/core/campaigns/*; do ln -s "$entry" "$work/data/core/campaigns/"; done
cp "$work/built.cam" "$work/data/core/campaigns/built.cam"
"$kyvdemo" travel --png "$work/travel.png" --data "$work/data" --campaign campaigns/built.cam
test -s "$work/travel.png"

status=0
"$kyvtool" campaign build "$data/core/tables/campaign.txt" "$work/none.png" "$work/none.cam" 2>"$work/none.txt" || status=$?
if [ "$status" -ne 1 ] || [ -e "$work/none.cam" ]; then
    echo "a missing picture ended with $status" >&2
    exit 1
fi
grep -q 'kyvtool: campaign: the map picture' "$work/none.txt"
