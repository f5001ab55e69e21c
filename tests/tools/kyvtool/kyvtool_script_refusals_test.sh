#!/bin/bash
# kyvtool's command-script orders go the player's way: a board is the click's use order (the member walks over,
# and the game's reach, action points and seats answer), and a step the player could not do stops the run with
# its line and the game's refusal. One row a case: the steps, then the run's answer: "ok <report line>" when the
# run plays through and reports the line, else the text its refusal carries.
#   kyvtool_script_refusals_test.sh <kyvtool> <data-folder> <work-folder>
set -eu
kyvtool=$1
data=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

failed=0
# <name> <answer> <ticks> <steps, one a line>: the vehicle test mission with two squad members.
row() {
    local name=$1 answer=$2 ticks=$3 steps=$4
    printf '%s\n' "$steps" >"$work/$name.txt"
    local status=0
    "$kyvtool" play --mission missions/test/vehicles.mis \
        --squad entities/squad/demo/soldier_1.ent entities/squad/demo/soldier_2.ent --ticks "$ticks" \
        --commands "$work/$name.txt" --report >"$work/$name-run.txt" 2>"$work/$name-refusal.txt" || status=$?
    case $answer in
    ok\ *)
        if [ $status -ne 0 ] || ! grep -q "${answer#ok }" "$work/$name-run.txt"; then
            cat "$work/$name-refusal.txt" >&2
            echo "$name: the run did not play through to \"${answer#ok }\"" >&2
            failed=1
        fi
        ;;
    *)
        if [ $status -eq 0 ] || ! grep -qF "play: $work/$name.txt $answer" "$work/$name-refusal.txt"; then
            cat "$work/$name-refusal.txt" >&2
            echo "$name: the run was not refused with: $answer" >&2
            failed=1
        fi
        ;;
    esac
}

# The old direct use boarded the buggy from across the yard with no walk: no order a player gives.
row useon 'line 1: "useon" is no order a player gives' 60 '30 @1 useon target=buggy'
# Told to board from the squad's entry, the member walks over without the action points a use costs: the
# game answers that he has too few, and the run stops there, as the player is told.
row no-points 'line 1 (2 @1 use target=buggy): "Too few action points."' 200 '2 @1 use target=buggy'
# Walked over first and rested, he gets in: the buggy has its one crew member.
row boards 'ok ^vehicle [0-9]* state [A-Za-z]* hp 80/80 crew 1 at 8.000 0.250 6.000$' 200 '2 @1 move point=7.0,0.25,4.5
150 @1 use target=buggy'
# The buggy seats its driver and one more: the third to board hears that there is no room.
row no-room 'line 5 (190 @2 use target=buggy): "No room"' 260 '30 driver use target=buggy
2 @1 move point=7.0,0.25,4.5
2 @2 move point=9.0,0.25,4.5
150 @1 use target=buggy
190 @2 use target=buggy'

[ $failed -eq 0 ] || exit 1
echo "script refusals: ok"
