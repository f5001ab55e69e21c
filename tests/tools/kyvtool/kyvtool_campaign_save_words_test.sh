#!/bin/bash
# A campaign saved headless (kyvtool play --campaign, "save") is listed by
# `kyvtool campaign info` without a warning: the tool reads the game's tables
# before the squad, as mission-dump does, so the leader's race and nature are
# found. Saved on the world map before the squad ever left a mission, the
# header's leader and portraits are still empty (leaving a mission records
# them).
#   kyvtool_campaign_save_words_test.sh <kyvtool> <data-folder> <work-folder>
set -u
kyvtool=$1
data=$2
work=$3
rm -rf "$work"
mkdir -p "$work/core/user"
# The content seen through links; the user folder, where the save is written, is the run's own.
for entry in "$data"/core/*; do
    [ "$(basename "$entry")" = user ] || ln -s "$entry" "$work/core/"
done
cp -r "$data/core/user/." "$work/core/user/"
cd "$work/core"
fail() {
    echo "$1" >&2
    exit 1
}
printf 'leader characters/multiplayer/ashgrove.chr\nsave user/save/words.sav\n' >"$work/route.txt"
"$kyvtool" play --campaign "$work/route.txt" >"$work/run.txt" 2>"$work/run.err" ||
    { tail -n 5 "$work/run.txt" "$work/run.err" >&2; fail "the route did not play"; }
"$kyvtool" campaign info user/save/words.sav >"$work/info.txt" 2>"$work/info.err" ||
    { cat "$work/info.err" >&2; fail "campaign info failed"; }
[ ! -s "$work/info.err" ] || { head -n 5 "$work/info.err" >&2; fail "campaign info of a campaign save warned"; }
grep -q '^leader ""$' "$work/info.txt" || fail "the header names a leader before the first mission was left"
grep -q '^portrait 0 0x0 hit points 0.0$' "$work/info.txt" || fail "the header has a portrait before the first mission was left"
grep -q '^squad 1 stored, leader ""$' "$work/info.txt" || fail "the squad is not listed"
echo "campaign info of a headless campaign save: no warning, the squad stored"
