#!/bin/bash
# The whole-map picture of the demo mission: two runs write "demo - 0000.jpg"
# and then "demo - 0001.jpg", each a JPEG of the size the tile bounds give
# (left for a person to look at in the work folder). Then kyvtool mission-dump
# lists the sections of the version-20 mission the legacy reader tests wrote.
#   kyvtool_map_picture_test.sh <kyvtool> <data-folder> <work-folder> <legacy-v20.mis>
set -eu
kyvtool=$1
data=$2
work=$3
legacy=$4
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

# The width and height a JPEG's baseline frame header states.
jpeg_size() {
    local frame
    frame=$(od -An -tx1 -v "$1" | tr -s ' \n' '  ' | grep -o 'ff c0 00 11 08 .. .. .. ..' | head -1)
    set -- $frame
    echo "$((0x$8$9)) x $((0x$6$7))"
}

for n in 0000 0001; do
    "$kyvtool" map-picture missions/demo/demo.mis "$work" >"$work/run-$n.txt"
    cat "$work/run-$n.txt"
    picture="$work/demo - $n.jpg"
    test -s "$picture"
    grep -q "^wrote .*demo - $n.jpg " "$work/run-$n.txt"
    stated=$(sed -E 's/^wrote .* ([0-9]+ x [0-9]+)$/\1/' "$work/run-$n.txt")
    decoded=$(jpeg_size "$picture")
    if [ "$stated" != "$decoded" ]; then
        echo "demo - $n.jpg is $decoded, the tile bounds give $stated" >&2
        exit 1
    fi
done

"$kyvtool" mission-dump "$legacy" >"$work/legacy.txt"
cat "$work/legacy.txt"
order=$(awk '{print $1}' "$work/legacy.txt" | tr '\n' ' ')
case "$order" in
"<world> body map view <entity_file> entities <TriggerManager> zones players teams timerTableHeader varTableHeader <speechList> end ") ;;
*)
    echo "unexpected sections: $order" >&2
    exit 1
    ;;
esac
echo "map picture and legacy listing: ok"
