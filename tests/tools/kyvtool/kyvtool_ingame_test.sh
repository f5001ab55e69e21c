#!/bin/bash
# The demo mission in the in-game window under a script of input: the log of
# queued commands and world hooks equals the stored one, and the pictures of
# the view land in the work folder.
#   kyvtool_ingame_test.sh <kyvtool> <data-folder> <work-folder> <script> <expected-log> [<line>...]
# Each further argument is a pattern (grep -E) some line of the log must match.
# KYV_INGAME_MISSION names another mission, played with its own squad.
set -eu
kyvtool=$1
data=$2
work=$3
script=$4
expected=$5
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
squad=(--squad entities/squad/demo/soldier_1.ent entities/squad/demo/soldier_2.ent entities/squad/demo/soldier_3.ent)
mission=${KYV_INGAME_MISSION:-}
[ -n "$mission" ] && squad=() || mission=missions/demo/demo.mis
"$kyvtool" play --mission "$mission" "${squad[@]}" --ingame "$script" --png-dir "$work/png" >"$work/log.txt"
diff "$expected" "$work/log.txt"
for line in "${@:6}"; do
    grep -qE "$line" "$work/log.txt" || {
        echo "no line of the log matches: $line" >&2
        exit 1
    }
done

# Every picture the script asks for is a PNG file.
count=0
for picture in "$work"/png/*.png; do
    [ -f "$picture" ] || continue
    [ "$(head -c 8 "$picture" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || {
        echo "not a PNG: $picture" >&2
        exit 1
    }
    count=$((count + 1))
done
[ "$count" -gt 0 ] || {
    echo "no picture of the view in $work/png" >&2
    exit 1
}

# Wrong usage is refused.
if "$kyvtool" play --mission missions/demo/demo.mis --png-dir "$work/png" 2>/dev/null; then
    echo "--png-dir without --ingame accepted" >&2
    exit 1
fi
if "$kyvtool" play --mission missions/demo/demo.mis --ingame "$script" --ticks 5 2>/dev/null; then
    echo "--ingame with --ticks accepted" >&2
    exit 1
fi
echo "in-game scenario: ok"
