#!/bin/bash
# kyvtool campaign on the built-in campaign: written back byte for byte, its
# listing shows the grid and the forces, and a cut copy ends with an error.
#   kyvtool_campaign_test.sh <kyvtool> <data-folder> <work-folder>
set -eu
kyvtool=$1
data=$2
work=$3
rm -rf "$work"
mkdir -p "$work"

built="$data/core/campaigns/kyv.cam"
"$kyvtool" campaign roundtrip "$built" "$work/out.cam"
cmp "$built" "$work/out.cam"

"$kyvtool" campaign info "$built" >"$work/info.txt"
grep -q '^form full$' "$work/info.txt"
grep -q '^grid 10x8 cells of 75 pixels' "$work/info.txt"
grep -q '^force empty_landscape ' "$work/info.txt"
grep -q '^core core_outpost .*state Visited' "$work/info.txt"
grep -q '^pending mission "" kind 0$' "$work/info.txt"

head -c 5000 "$built" >"$work/cut.cam"
status=0
"$kyvtool" campaign info "$work/cut.cam" >"$work/cut.txt" 2>"$work/cut-error.txt" || status=$?
if [ "$status" -ne 1 ]; then
    echo "a cut campaign file ended with $status" >&2
    exit 1
fi
grep -q 'kyvtool: campaign: ' "$work/cut-error.txt"
