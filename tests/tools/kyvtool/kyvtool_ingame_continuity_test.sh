#!/bin/bash
# Quick save and quick load in the in-game window go on as the game would have
# gone on: the demo mission played with a member walking prints, after every
# tick, the tick, generator state and checksums; with a quick save mid-walk
# and a quick load a few frames later, the ticks the loaded game runs print
# the same lines as the run without a break did at the same ticks. Once with
# the state checksum and once with the whole-property one. Another mission
# may be named, with its squad's files (none: the mission's own squad).
# With KYV_INGAME_COMMANDS set, that command script is handed to the game in both runs (the loaded game takes the
# commands due from its tick on).
#   kyvtool_ingame_continuity_test.sh <kyvtool> <data-folder> <work-folder> <whole-script> <quick-script>
#                                     [<mission> [<squad files>...]]
set -eu
kyvtool=$1
data=$2
work=$3
wholeScript=$4
quickScript=$5
mission=missions/demo/demo.mis
squad=(entities/squad/demo/soldier_1.ent entities/squad/demo/soldier_2.ent entities/squad/demo/soldier_3.ent)
if [ $# -ge 6 ]; then
    mission=$6
    squad=("${@:7}")
fi
squadWords=()
[ ${#squad[@]} -eq 0 ] || squadWords=(--squad "${squad[@]}")
commandWords=()
[ -z "${KYV_INGAME_COMMANDS:-}" ] || commandWords=(--commands "$KYV_INGAME_COMMANDS")
rm -rf "$work"
cd "$data/core"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for mode in state properties; do
    for run in whole quick; do
        folder="$work/$mode-$run"
        mkdir -p "$folder/files/user/save" "$folder/files/user/char" "$folder/files/user/current"
        script=$wholeScript
        [ "$run" = quick ] && script=$quickScript
        "$kyvtool" play --mission "$mission" "${squadWords[@]}" "${commandWords[@]}" --ingame "$script" --trace \
            --checksum "$mode" --data "$folder/files;$data/core" >"$folder/log.txt"
    done
    whole="$work/$mode-whole/log.txt"
    quick="$work/$mode-quick/log.txt"
    [ -f "$work/$mode-quick/files/user/save/quicksave.sav" ] || { echo "$mode: no quick save was made" >&2; exit 1; }
    grep -q "load error" "$quick" && { echo "$mode: the quick load failed" >&2; exit 1; }
    # The ticks of the loaded game: the trace lines after the quick load's key, which start again at the tick
    # after the save.
    awk '/^frame [0-9]+ input key F9$/ { on = 1; next } on && /^tick [0-9]+ rng /' "$quick" >"$work/$mode-loaded.txt"
    first=$(head -1 "$work/$mode-loaded.txt" | cut -d' ' -f2)
    last=$(tail -1 "$work/$mode-loaded.txt" | cut -d' ' -f2)
    [ -n "$first" ] && [ $((last - first)) -ge 60 ] || {
        echo "$mode: the loaded game ran too few ticks (${first:-none} to ${last:-none})" >&2
        exit 1
    }
    # The quick load went back: the loaded game's first tick was run before the load too.
    awk '/^frame [0-9]+ input key F9$/ { exit } /^tick [0-9]+ rng /' "$quick" | grep -q "^tick $first rng " || {
        echo "$mode: the loaded game did not start from the quick save" >&2
        exit 1
    }
    awk -v a="$first" -v b="$last" '/^tick [0-9]+ rng / && $2 >= a && $2 <= b' "$whole" >"$work/$mode-expected.txt"
    diff "$work/$mode-expected.txt" "$work/$mode-loaded.txt" >"$work/$mode-diff.txt" || {
        head -4 "$work/$mode-diff.txt" >&2
        echo "$mode: the quick-loaded game differs from the run without a break" >&2
        exit 1
    }
done
echo "quick save continuity: ok"
