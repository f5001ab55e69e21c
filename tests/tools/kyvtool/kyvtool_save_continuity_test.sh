#!/bin/bash
# A saved game goes on as the game would have gone on: a mission played for
# <ticks> ticks without a break prints, after every tick, the same tick,
# generator state and checksums as the same mission saved at <save-tick> and
# that save loaded and played to <ticks>; once with the state checksum and
# once with the whole-property one. The report at the end agrees too: the
# units, the squads' member counts, the fixtures, vehicles, traps, flags and
# the teams' capture scores. A command script goes to the loaded game as well,
# which takes the commands due from its tick on.
# With --fallen the saved game must hold a unit lying dead.
#   kyvtool_save_continuity_test.sh <kyvtool> <data-folder> <work-folder> <mission> <save-tick> <ticks>
#                                   [--commands <script>] [--fallen] [--squad <unit files>...]
#   kyvtool_save_continuity_test.sh <kyvtool> <data-folder> <work-folder> --table <rows> [<row name>...]
# A table has one row a line ('#' starts a comment):
#   <name> <mission> <save-tick> <ticks> [--commands <script beside the table>] [--fallen] [--squad <unit files>...]
# and every row (or only the rows named) is played; the names of the rows that fail are printed at the end.
set -eu
kyvtool=$1
data=$2
work=$3
shift 3

# The trace lines, one per tick (the closing state line repeats the last).
trace() { grep '^tick [0-9]* rng [0-9a-f]* checksums ' "$1" | uniq; }
# The report's lines, which the whole run and the loaded game must share.
report() { grep '^\(unit\|player\|fixture\|vehicle\|trap\|flag\|team\) ' "$1" || true; }

# One row: <work> <mission> <save-tick> <ticks> [--commands <script>] [--squad <files>...]; 0 when it held.
continues() {
    local out=$1 mission=$2 saveTick=$3 ticks=$4
    shift 4
    local commands=() squad=() fallen=0
    while [ $# -gt 0 ]; do
        case $1 in
        --commands)
            commands=(--commands "$2")
            shift 2
            ;;
        --fallen)
            fallen=1
            shift
            ;;
        --squad)
            shift
            while [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; do
                squad+=("$1")
                shift
            done
            ;;
        *)
            echo "unknown word $1" >&2
            return 1
            ;;
        esac
    done
    local fromMission=(--mission "$mission" "${commands[@]}")
    [ ${#squad[@]} -eq 0 ] || fromMission+=(--squad "${squad[@]}")
    rm -rf "$out"
    mkdir -p "$out"
    for mode in state properties; do
        (cd "$data/core" &&
            "$kyvtool" play "${fromMission[@]}" --ticks "$ticks" --trace --checksum "$mode" --report \
                >"$out/$mode-whole.txt" &&
            "$kyvtool" play "${fromMission[@]}" --ticks "$saveTick" --trace --checksum "$mode" \
                --save "$out/$mode.sav" --report >"$out/$mode-saved.txt" &&
            "$kyvtool" play --load "$out/$mode.sav" "${commands[@]}" --ticks $((ticks - saveTick)) --trace \
                --checksum "$mode" --report >"$out/$mode-loaded.txt") || {
            echo "$mode: a run did not finish" >&2
            return 1
        }

        trace "$out/$mode-whole.txt" >"$out/$mode-whole-trace.txt"
        [ "$(wc -l <"$out/$mode-whole-trace.txt")" -eq "$ticks" ] || {
            echo "$mode: not one line per tick in the whole run" >&2
            return 1
        }
        # Up to the save the two runs are one; after it the loaded game goes on as the whole run did.
        head -n "$saveTick" "$out/$mode-whole-trace.txt" | diff - <(trace "$out/$mode-saved.txt") >/dev/null || {
            echo "$mode: the run that saved differs from the whole run before the save" >&2
            return 1
        }
        tail -n +"$((saveTick + 1))" "$out/$mode-whole-trace.txt" >"$out/$mode-expected.txt"
        trace "$out/$mode-loaded.txt" >"$out/$mode-loaded-trace.txt"
        diff "$out/$mode-expected.txt" "$out/$mode-loaded-trace.txt" >"$out/$mode-diff.txt" || {
            head -4 "$out/$mode-diff.txt" >&2
            echo "$mode: the loaded game differs from the whole run after tick $saveTick" >&2
            diff <(report "$out/$mode-whole.txt") <(report "$out/$mode-loaded.txt") >&2 || true
            return 1
        }
        diff <(report "$out/$mode-whole.txt") <(report "$out/$mode-loaded.txt") >&2 || {
            echo "$mode: the loaded game's report differs from the whole run's" >&2
            return 1
        }
        if [ $fallen = 1 ]; then
            grep -q '^unit .* posture Death ' "$out/$mode-saved.txt" || {
                echo "$mode: nobody lies dead when the game is saved" >&2
                return 1
            }
        fi
        # A mission with a squad seats it in the loaded game too.
        if grep -q '^unit .* control 2 ' "$out/$mode-whole.txt"; then
            grep -q '^unit .* control 2 ' "$out/$mode-loaded.txt" || {
                echo "$mode: no unit of a human seat in the loaded game" >&2
                return 1
            }
        fi
    done
    echo "save continuity $mission at $saveTick of $ticks: ok"
}

if [ "${1:-}" != "--table" ]; then
    continues "$work" "$@"
    exit
fi

table=$2
shift 2
wanted=("$@")
folder=$(cd "$(dirname "$table")" && pwd)
rm -rf "$work"
mkdir -p "$work"
failed=()
rows=0
while read -r name mission saveTick ticks rest; do
    case $name in '' | '#'*) continue ;; esac
    if [ ${#wanted[@]} -gt 0 ] && [[ " ${wanted[*]} " != *" $name "* ]]; then
        continue
    fi
    rows=$((rows + 1))
    read -r -a words <<<"${rest%%#*}"
    # A command script is named beside the table.
    for i in "${!words[@]}"; do
        if [ "${words[$i]}" = --commands ]; then
            words[$((i + 1))]=$folder/${words[$((i + 1))]}
        fi
    done
    echo "== $name: $mission saved at $saveTick of $ticks"
    continues "$work/$name" "$mission" "$saveTick" "$ticks" "${words[@]}" || failed+=("$name")
done <"$table"
[ "$rows" -gt 0 ] || {
    echo "no row of $table played" >&2
    exit 1
}
if [ ${#failed[@]} -gt 0 ]; then
    echo "the loaded game did not go on as the whole run in: ${failed[*]}" >&2
    exit 1
fi
echo "save continuity: $rows rows ok"
