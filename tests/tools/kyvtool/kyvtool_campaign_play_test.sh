#!/bin/bash
# The built-in campaign played headless from a new campaign to its end along
# a route (kyvtool play --campaign): each mission's objective is completed by
# its triggers as the squad does what it asks, each makes the next location
# known on the map, the bunker's triggers fill the quarter-master's stock and the
# recruits pool, and the last mission ends the campaign on the win screen.
# The saved game after each mission shows the party on the location it left,
# a later date, the leader's experience carried on and the buggy the squad
# drove off the outpost. The saves' headers carry what the load screen shows:
# the world map's picture, its thumbnail and the leader's portrait; so does a
# mission saved headless (the map drawn as the squad's view shows it); the load
# screen reads such saves in kyvtool.save_pictures.
#   kyvtool_campaign_play_test.sh <kyvtool> <data-folder> <work-folder> <route>
set -eu
kyvtool=$1
data=$2
work=$3
route=$4
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"
fail() { echo "$*" >&2; exit 1; }
rm -f user/save/campaign-play-*.sav
"$kyvtool" play --campaign "$route" >"$work/run.txt" 2>"$work/errors.txt" || {
    tail -n 20 "$work/run.txt" "$work/errors.txt" >&2
    fail "the route did not play through"
}
grep -v '^unit \|^archive movie_name' "$work/run.txt"

# The lines of one mission: from its "enter" line to the next mission's.
mission() { sed -n "/^enter $1 /,/^\(enter\|campaign ended\)/p" "$work/run.txt"; }
for step in "core_outpost OUTPOST_HOLD core_bunker" "core_bunker BUNKER_ROUTE core_refinery" \
            "core_refinery REFINERY_TAKE -"; do
    read -r location objective next <<<"$step"
    mission "$location" >"$work/$location.txt"
    grep -q "^objective $objective complete$" "$work/$location.txt" || fail "$location: $objective is not complete"
    grep -q "^location $location Visited completed$" "$work/$location.txt" || fail "$location is not completed"
    [ "$next" = - ] || grep -q "^location $next Visited$" "$work/$location.txt" || fail "$location: $next is not made known"
done
# The archive gains the convoy and the refinery; the bunker stocks the quarter-master and offers a recruit.
grep -q '^archive ARCHIVE_CONVOY ' "$work/core_outpost.txt" || fail "no archive entry for the convoy"
grep -q '^archive ARCHIVE_REFINERY ' "$work/core_refinery.txt" || fail "no archive entry for the refinery"
grep -q '^quartermaster entities/weapons/Grenades/fragGrenade.ent 4$' "$work/core_bunker.txt" || fail "no grenades in stock"
grep -q '^recruit entities/actors/recruit_wren.ent state 0$' "$work/core_bunker.txt" || fail "no recruit offered"
[ "$(tail -1 "$work/run.txt")" = "campaign ended: Win Screen" ] || fail "the campaign did not end on the win screen"

# The saves: the party where the location is, the date on, the leader's experience kept and growing.
minutes() { sed -n 's/^date \([0-9]*\)-\([0-9]*\)-\([0-9]*\) \([0-9]*\):\([0-9]*\)$/\1 \2 \3 \4 \5/p' "$1" |
    awk '{ print ((($1 * 12 + $2) * 31 + $3) * 24 + $4) * 60 + $5 }'; }
experience() { sed -n 's/^member "Ashgrove" hit points [-0-9]* experience \([0-9]*\) .*/\1/p' "$1"; }
"$kyvtool" campaign info user/save/campaign-play-outpost.sav >"$work/outpost-save.txt"
"$kyvtool" campaign info user/save/campaign-play-bunker.sav >"$work/bunker-save.txt"
# at <info> <location>: the save's party stands within 30 pixels of the location (its circle's radius).
at() {
    awk -v name="$2" '$1 == "party" { split($2, p, ",") } $1 == "core" && $2 == name { split($4, c, ",") }
        END { exit !((p[1] - c[1]) ^ 2 + (p[2] - c[2]) ^ 2 < 900) }' "$1"
}
at "$work/outpost-save.txt" core_outpost || fail "the first save's party is not at the outpost"
at "$work/bunker-save.txt" core_bunker || fail "the second save's party is not at the bunker"
# The headers the load screen shows: the leader, and for a save on the world map the open land, though the
# party stands at the outpost.
grep -q '^leader "Ashgrove"$' "$work/outpost-save.txt" || fail "the first save's header names no leader"
grep -q '^location "The Wastes"$' "$work/outpost-save.txt" || fail "the first save's header does not name the open land"
grep -q '^core core_bunker .* state Visited ' "$work/outpost-save.txt" || fail "the first save has the bunker unknown"
grep -q '^core core_refinery .* state Visited ' "$work/bunker-save.txt" || fail "the second save has the refinery unknown"
first=$(minutes "$work/outpost-save.txt")
second=$(minutes "$work/bunker-save.txt")
[ -n "$first" ] && [ -n "$second" ] && [ "$second" -gt "$first" ] || fail "the date did not move on: $first, $second"
xp1=$(experience "$work/outpost-save.txt")
xp2=$(experience "$work/bunker-save.txt")
[ -n "$xp1" ] && [ "$xp1" -gt 0 ] || fail "the outpost's fight gave the leader no experience"
[ -n "$xp2" ] && [ "$xp2" -ge "$xp1" ] || fail "the leader's experience was not carried on: $xp1, $xp2"
# The buggy the leader boarded at the outpost left it with the squad, and drives it on.
grep -q '^member "Dune Buggy" ' "$work/outpost-save.txt" || fail "the buggy did not leave the outpost with the squad"
grep -q '^squad 2 stored, leader "Ashgrove"$' "$work/bunker-save.txt" || fail "the squad is not stored"

# The pictures the load screen shows: a 280 x 165 preview and a 128 x 76 thumbnail with more than one colour,
# and the leader's 25 x 33 portrait; a slot without a member stays empty.
# pictures <info> <portrait slots>: the slots listed hold a portrait, the others none.
pictures() {
    grep -q '^preview 280x165 thumbnail 128x76$' "$1" || fail "$1: no preview and thumbnail: $(grep '^preview' "$1")"
    awk -v slots="$2" '$1 == "colours" {
        bad = !($3 > 1 && $5 > 1)
        for (i = 0; i < 6; ++i) bad = bad || ((index(slots, i) > 0) != ($(7 + i) > 1))
        found = 1 }
        END { exit !(found && !bad) }' "$1" || fail "$1: flat or missing pictures: $(grep '^colours' "$1")"
    grep -q '^portrait 0 25x33 ' "$1" || fail "$1: the leader's portrait is not 25 x 33"
}
pictures "$work/outpost-save.txt" 0
pictures "$work/bunker-save.txt" 0
# A mission saved headless: the squad's view of the map, Member 1's portrait and none for Soldier 2, who has no
# portrait picture (the squad bar shows none either).
"$kyvtool" play --mission missions/demo/demo.mis --squad entities/actors/armed/member1.ent \
    entities/squad/demo/soldier_2.ent --ticks 20 --save "$work/mission.sav" >"$work/mission-run.txt"
"$kyvtool" campaign info "$work/mission.sav" >"$work/mission-save.txt"
pictures "$work/mission-save.txt" 0
grep -q '^portrait 1 0x0 hit points [1-9]' "$work/mission-save.txt" || fail "Soldier 2's slot is not a member without a portrait"
rm -f user/save/campaign-play-*.sav

# A new campaign has the bunker covered: a route that goes there first stops, saying so.
printf 'leader characters/multiplayer/ashgrove.chr\nmission core_bunker 10\n' >"$work/covered.txt"
if "$kyvtool" play --campaign "$work/covered.txt" >"$work/covered-run.txt" 2>"$work/covered-errors.txt"; then
    fail "a route to the covered bunker played"
fi
grep -q 'core_bunker is not uncovered on the world map' "$work/covered-errors.txt" || fail "the covered bunker was not named"
# The outpost's exit stays shut until its objective is done: a route that leaves it at once stops, saying so.
printf 'leader characters/multiplayer/ashgrove.chr\nmission core_outpost 10\n' >"$work/early.txt"
if "$kyvtool" play --campaign "$work/early.txt" >"$work/early-run.txt" 2>"$work/early-errors.txt"; then
    fail "a route left the outpost before its objective was done"
fi
grep -q '^objective OUTPOST_HOLD open$' "$work/early-run.txt" || fail "the early outpost's objective is not open"
grep -q "the mission's exit is shut" "$work/early-errors.txt" || fail "the shut exit was not named"
# The orders are a player's: taking everything from the outpost's crate from where the fight left the leader,
# without walking over and opening it, stops the run and names the step.
printf 'leader characters/multiplayer/ashgrove.chr\nmission core_outpost 1300 %s\n' "$work/shortcut-commands.txt" >"$work/shortcut.txt"
sed 's/^\(620\|700\) @1 use target=outpostCrate$//' "$(dirname "$route")/outpost-commands.txt" \
    >"$work/shortcut-commands.txt"
if "$kyvtool" play --campaign "$work/shortcut.txt" >"$work/shortcut-run.txt" 2>"$work/shortcut-errors.txt"; then
    fail "a route took the crate's goods without opening it"
fi
grep -q 'line [0-9]* (860 @1 takeall target=outpostCrate): the loot panel of outpostCrate is not open' \
    "$work/shortcut-errors.txt" || fail "the take from a shut crate was not named: $(cat "$work/shortcut-errors.txt")"
# A member told to use the store's locker while its door is still locked walks round the store and answers
# "Out of reach.": the route stops there, naming the step and the answer.
commands=$(dirname "$route")
printf '20 @1 use target=storeLocker\n' >"$work/locked-store-commands.txt"
printf 'leader characters/multiplayer/ashgrove.chr\nmission core_outpost 1300 %s\nmission core_bunker 400 %s\n' \
    "$commands/outpost-commands.txt" "$work/locked-store-commands.txt" >"$work/locked-store.txt"
if "$kyvtool" play --campaign "$work/locked-store.txt" >"$work/locked-store-run.txt" 2>"$work/locked-store-errors.txt"; then
    fail "a route used the locker behind the locked door"
fi
grep -q 'line 1 (20 @1 use target=storeLocker): "Out of reach."' "$work/locked-store-errors.txt" ||
    fail "the locker out of reach was not named: $(cat "$work/locked-store-errors.txt")"
echo "campaign play: ok"
