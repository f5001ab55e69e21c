#!/bin/bash
# The traps test mission played with a script of game commands: the sapper
# lays a pressure mine and a trigger mine (its frequency set with code 27), a
# raider walks onto the pressure mine, the bomber sets a timer mine (code 26)
# among the raiders, and the radio sets off the trigger mine. Two runs print
# the same per-tick trace and reports, the raiders are hurt and the timer
# mine hurts every unit in its reach; a trap whose lay is refused is kept and
# laid later; the same script in a four-peer game keeps the worlds' checksums
# equal at every tick (the one-player mission seats none of the peers: they
# watch).
#   kyvtool_play_traps_test.sh <kyvtool> <data-folder> <work-folder> <commands-file>
set -eu
kyvtool=$1
data=$2
work=$3
commands=$4
ticks=460
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

for run in first second; do
    "$kyvtool" play --mission missions/test/traps.mis --ticks $ticks --commands "$commands" --report \
        >"$work/$run.txt"
done
cmp "$work/first.txt" "$work/second.txt"
[ "$(grep -c '^tick [0-9]* rng [0-9a-f]\{8\} sums\( [0-9a-f]\{8\}\)*$' "$work/first.txt")" -eq $ticks ] || {
    echo "not one state line per tick" >&2
    exit 1
}
grep '^unit \|^trap ' "$work/first.txt" || true
# The raiders came out of the yard with 30 hit points: the blasts hurt at least one.
hurt=$(grep -c '^unit [0-9]* Actor player 2 .* hp \(-[0-9]*\|[0-9]\|[12][0-9]\)/33 ' "$work/first.txt" || true)
[ "$hurt" -ge 1 ] || {
    echo "the mines hurt $hurt raiders, not at least one" >&2
    exit 1
}
# Every mine went off: none is left in the world.
if grep -q '^trap ' "$work/first.txt"; then
    echo "a mine is left unexploded" >&2
    exit 1
fi
# The timer mine set among the raiders goes off where the bomber stands: it hurts him and both raiders beside
# him (the units in table order: sapper, bomber, raider1, raider2, raider3; all came with 30 hit points).
cat >"$work/timer.txt" <<'COMMANDS'
10 bomber move point=16.8,0.25,19.6
200 bomber settimer item=timerMine value=1
COMMANDS
"$kyvtool" play --mission missions/test/traps.mis --ticks 320 --commands "$work/timer.txt" --report \
    >"$work/timer-run.txt"
reached=$(grep '^unit ' "$work/timer-run.txt" | sed -n '2p;4p;5p' | awk '{ split($15, hp, "/"); if (hp[1] < 30) n++ } END { print n + 0 }')
[ "$reached" -eq 3 ] || {
    grep '^unit ' "$work/timer-run.txt" >&2
    echo "the timer mine hurt $reached of the three units in its reach" >&2
    exit 1
}

# A refused lay keeps the trap: the trigger mine, used on top of the laid pressure mine, is refused; laid
# again away from it, it lies armed where the sapper stands.
cat >"$work/refused.txt" <<'COMMANDS'
30 sapper use item=pressureMine target=sapper
100 sapper use item=triggerMine target=sapper
130 sapper move point=10.0,0.25,6.0
220 sapper use item=triggerMine target=sapper
COMMANDS
"$kyvtool" play --mission missions/test/traps.mis --ticks 320 --commands "$work/refused.txt" --report \
    >"$work/refused-run.txt"
grep -q '^trap [0-9]* Trigger Mine armed 1 hidden 1 at 10.000 0.250 6.000$' "$work/refused-run.txt" || {
    grep '^trap ' "$work/refused-run.txt" >&2 || true
    echo "the refused trigger mine was not kept to be laid again" >&2
    exit 1
}
"$kyvtool" play --mission missions/test/traps.mis --squad characters/multiplayer/ashgrove.chr --peers 4 --observers \
    --ticks $ticks --commands "$commands" >"$work/peers.txt" || {
    tail -20 "$work/peers.txt" >&2
    echo "the four-peer game did not agree at every tick" >&2
    exit 1
}
echo "traps: ok"
