#!/bin/bash
# A scripted fight on the demo mission: the raiders' chief and the scavenger
# take the pistols lying by them, which load from the rounds in their packs,
# and fire at each other until one falls, reloading between. Two runs print
# the same per-tick trace with the world's checksums, and one of the two
# fighters ends dead. The same script in a four-peer game (each world hands it
# to the fighters at its ticks, besides the peers' own command streams) keeps
# the four worlds' checksums equal at every tick, and its attacks move every
# world away from the same game given the script's equip lines alone. There the duel is no duel for long: the
# raiders' brains see the peers' squads coming and turn their shots on them
# after the first exchange, so whether a duellist falls is the dice's.
#   kyvtool_play_fight_test.sh <kyvtool> <data-folder> <work-folder> <commands-file>
set -eu
kyvtool=$1
data=$2
work=$3
commands=$4
ticks=450
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

for run in first second; do
    # No squad comes in: the raiders' brains, which see and chase an enemy in sight, leave the duel alone.
    "$kyvtool" play --mission missions/demo/demo.mis --ticks $ticks --commands "$commands" --report >"$work/$run.txt"
done
cmp "$work/first.txt" "$work/second.txt"
# One state line per tick run.
[ "$(grep -c '^tick [0-9]* rng [0-9a-f]\{8\} sums\( [0-9a-f]\{8\}\)*$' "$work/first.txt")" -eq $ticks ] || {
    echo "not one state line per tick" >&2
    exit 1
}
grep '^unit ' "$work/first.txt"
# One of the computer seat's units fell: it has no hit points left.
fallen=$(grep -c '^unit .* Actor player 2 control 1 .* hp \(0\|-[0-9]*\)/' "$work/first.txt" || true)
[ "$fallen" -ge 1 ] || {
    echo "no one fell" >&2
    exit 1
}
stock=(characters/multiplayer/ashgrove.chr characters/multiplayer/brandt.chr characters/multiplayer/kestrel.chr)
"$kyvtool" play --mission missions/demo/demo.mis --squad "${stock[@]}" --peers 4 --ticks $ticks \
    --commands "$commands" >"$work/peers.txt" || {
    tail -20 "$work/peers.txt" >&2
    echo "the four-peer fight did not agree at every tick" >&2
    exit 1
}
grep -q '^unit raiderChief \(standing\|fallen\)$' "$work/peers.txt" &&
    grep -q '^unit raiderScavenger \(standing\|fallen\)$' "$work/peers.txt" || {
    echo "the four-peer fight does not list its two fighters" >&2
    exit 1
}
# The attacks reach the fighters in every world: the same game with the script cut to its equip lines
# (the pistols taken, no shot fired) ends every peer's world elsewhere than the whole script does.
grep -v '^[[:space:]]*#' "$commands" | grep -w equip >"$work/equip-only.txt"
"$kyvtool" play --mission missions/demo/demo.mis --squad "${stock[@]}" --peers 4 --ticks $ticks \
    --commands "$work/equip-only.txt" >"$work/peers-equip.txt" || {
    tail -20 "$work/peers-equip.txt" >&2
    echo "the four-peer game with the equip lines alone did not agree at every tick" >&2
    exit 1
}
for peer in 0 1 2 3; do
    fought=$(grep "^peer $peer tick $ticks hash " "$work/peers.txt" || true)
    armed=$(grep "^peer $peer tick $ticks hash " "$work/peers-equip.txt" || true)
    [ -n "$fought" ] && [ -n "$armed" ] || {
        echo "peer $peer did not play its $ticks ticks" >&2
        exit 1
    }
    [ "$fought" != "$armed" ] || {
        echo "peer $peer: the attacks left the world as the equip lines alone leave it ($fought)" >&2
        exit 1
    }
done
echo "fight: ok"
