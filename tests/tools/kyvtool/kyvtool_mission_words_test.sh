#!/bin/bash
# kyvtool reads missions with the game's tables and speaks the game's
# sentences: mission-dump and map-picture of the demo, from the content
# folder as the documentation shows them, warn of nothing; a damaged mission
# is refused with the sentence of its error, not its key.
#   kyvtool_mission_words_test.sh <kyvtool> <data-folder> <work-folder>
set -u
kyvtool=$1
data=$2
work=$3
rm -rf "$work"
mkdir -p "$work/core/missions"
fail() {
    echo "$1" >&2
    exit 1
}
# The content seen through links, with the damaged mission beside the others.
for entry in "$data"/core/*; do
    [ "$(basename "$entry")" = missions ] || ln -s "$entry" "$work/core/"
done
for entry in "$data"/core/missions/*; do
    ln -s "$entry" "$work/core/missions/"
done
head -c 300 "$data/core/missions/demo/demo.mis" >"$work/core/missions/broken.mis"
cd "$work/core"

"$kyvtool" mission-dump missions/demo/demo.mis >"$work/dump.txt" 2>"$work/dump.err" || fail "the demo was not dumped"
[ ! -s "$work/dump.err" ] || { head -n 3 "$work/dump.err" >&2; fail "mission-dump of the demo warned"; }
"$kyvtool" map-picture missions/demo/demo.mis "$work" >"$work/picture.txt" 2>"$work/picture.err" ||
    fail "the demo's picture was not drawn"
[ ! -s "$work/picture.err" ] || { head -n 3 "$work/picture.err" >&2; fail "map-picture of the demo warned"; }

for command in mission-dump map-picture; do
    out=()
    [ "$command" = map-picture ] && out=("$work")
    if "$kyvtool" "$command" missions/broken.mis "${out[@]}" >/dev/null 2>"$work/$command-broken.err"; then
        fail "$command read the damaged mission"
    fi
    grep -q "^kyvtool: $command: .*missions/broken.mis .*\.$" "$work/$command-broken.err" ||
        { cat "$work/$command-broken.err" >&2; fail "$command did not name the damaged mission in a sentence"; }
    ! grep -q "mission_read" "$work/$command-broken.err" ||
        { cat "$work/$command-broken.err" >&2; fail "$command printed the error's key"; }
done
echo "mission words: the demo read without a warning, the damaged mission named in a sentence"
