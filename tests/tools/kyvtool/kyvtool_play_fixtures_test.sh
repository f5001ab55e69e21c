#!/bin/bash
# The demo mission's vault: the squad's member walks to the switch by the
# raiders' entry and uses it as a click orders it, and the switch unlocks and
# opens the locked door across the yard. A use of the door crafted to name the
# switch, given beside the door, is refused as the game refuses it ("Out of
# reach.", the switch's answer): the run stops naming the step.
#   kyvtool_play_fixtures_test.sh <kyvtool> <data-folder> <work-folder> <commands-folder>
set -eu
kyvtool=$1
data=$2
work=$3
commands=$4
ticks=480
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

play() {
    "$kyvtool" play --mission missions/demo/demo.mis --squad entities/squad/demo/soldier_1.ent --ticks $ticks \
        --commands "$1" --report >"$2"
}
play "$commands/fixture-idle-commands.txt" "$work/idle.txt"
play "$commands/fixture-commands.txt" "$work/switch.txt"
if play "$commands/fixture-crafted-commands.txt" "$work/crafted.txt" 2>"$work/crafted-refusal.txt"; then
    echo "the crafted use of the door was not refused" >&2
    exit 1
fi
grep -F 'fixture-crafted-commands.txt line 5 (300 @1 use target=demoVault:Door item=demoVault:Switch): "Out of reach."' \
    "$work/crafted-refusal.txt" || {
    cat "$work/crafted-refusal.txt" >&2
    echo "the crafted use's refusal does not name the step and the answer" >&2
    exit 1
}

grep '^fixture ' "$work/idle.txt"
door='^fixture [0-9]* Door tag demoVault state '
grep -q "${door}Closed open 0 locked 1 " "$work/idle.txt" || {
    echo "the vault door is not closed and locked at the start" >&2
    exit 1
}
grep '^fixture ' "$work/switch.txt"
grep -q "${door}Open\(ing\|ed\) open 1 locked 0 " "$work/switch.txt" || {
    echo "the switch did not open the vault door" >&2
    exit 1
}
grep -q '^fixture [0-9]* Switch tag demoVault state .* active 1$' "$work/switch.txt" || {
    echo "the switch is not on" >&2
    exit 1
}
# The final checksums see the door.
final() { grep '^tick [0-9]* rng [0-9a-f]* checksums' "$1"; }
[ -n "$(final "$work/idle.txt")" ] || {
    echo "no final checksums" >&2
    exit 1
}
[ "$(final "$work/idle.txt")" != "$(final "$work/switch.txt")" ] || {
    echo "the checksums do not see the door" >&2
    exit 1
}
echo "fixtures: ok"
