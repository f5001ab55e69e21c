#!/bin/bash
# Quick save and quick load in the in-game window: the state reported when
# the quick save was made is the state after the quick load through the
# front end's loop (the unit that walked away stands where it stood, the
# tick and the checksums are those of the save), a fresh load of the file
# prints the same tick and checksums, the loaded game goes on ticking, and
# the file is a saved game with its header in front. The save lands in the work folder,
# which comes first on the search path.
#   kyvtool_quicksave_test.sh <kyvtool> <data-folder> <work-folder> <script>
set -eu
kyvtool=$1
data=$2
work=$3
script=$4
rm -rf "$work"
mkdir -p "$work/files/user/save" "$work/files/user/char" "$work/files/user/current"
cd "$data/core"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
squad=(entities/squad/demo/soldier_1.ent entities/squad/demo/soldier_2.ent entities/squad/demo/soldier_3.ent)
"$kyvtool" play --mission missions/demo/demo.mis --squad "${squad[@]}" --ingame "$script" \
    --data "$work/files;$data/core" >"$work/log.txt"

save="$work/files/user/save/quicksave.sav"
[ -f "$save" ] || { echo "no quick-save file at $save" >&2; exit 1; }
[ "$(head -c 7 "$save")" = "<saveh>" ] || { echo "the quick save does not start with <saveh>" >&2; exit 1; }

# The report blocks of the log: the lines after each "input report" up to the next frame line.
block() {
    awk -v n="$1" '/^frame [0-9]+ input report$/ { k++; next } /^frame / { if (k == n) exit; next } k == n' \
        "$work/log.txt"
}
block 1 >"$work/saved.txt"
block 2 >"$work/walked.txt"
block 3 >"$work/loaded.txt"
block 4 >"$work/later.txt"
grep -q '^tick .* checksums' "$work/saved.txt" || { echo "no report at the quick save" >&2; exit 1; }
grep -q '^unit ' "$work/saved.txt" || { echo "no unit in the report" >&2; exit 1; }
grep -q '^frame [0-9]* command 0 ' "$work/log.txt" || { echo "no move order was queued" >&2; exit 1; }

# A unit walked between the save and the load.
if diff -q <(grep '^unit ' "$work/saved.txt") <(grep '^unit ' "$work/walked.txt") >/dev/null; then
    echo "no unit moved between the quick save and the quick load" >&2
    exit 1
fi
# After the quick load every unit stands where it stood.
diff <(grep '^unit ' "$work/saved.txt") <(grep '^unit ' "$work/loaded.txt")

# The tick and the checksums: the loaded game's first frame and a fresh load of the file show those of the save
# (the generator is reseeded when the game starts, so it is left out).
"$kyvtool" play --load "$save" --ticks 0 --report --data "$data/core" >"$work/fresh.txt"
checksums() { grep '^tick ' "$1" | sed 's/ rng [0-9a-f]*//'; }
[ -n "$(checksums "$work/saved.txt")" ] || { echo "no checksums at the quick save" >&2; exit 1; }
diff <(checksums "$work/saved.txt") <(checksums "$work/loaded.txt")
diff <(checksums "$work/saved.txt") <(checksums "$work/fresh.txt")

# The loaded game goes on: its tick advances after the load.
tick() { grep -m1 '^tick ' "$1" | cut -d' ' -f2; }
[ -n "$(tick "$work/later.txt")" ] || { echo "no report after the load" >&2; exit 1; }
if [ "$(tick "$work/later.txt")" -le "$(tick "$work/loaded.txt")" ]; then
    echo "the loaded game stands still at tick $(tick "$work/loaded.txt")" >&2
    exit 1
fi
echo "quick save round trip: ok"
