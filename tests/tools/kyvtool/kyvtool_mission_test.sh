#!/bin/bash
# The generated demo mission: kyvtool mission-dump lists its sections in the
# file's order, the world read (with the game's tables, as the game reads it)
# stores again with the same sections at the same offsets and the same map,
# zones, triggers and entities (every unit, seat, fixture and timer as
# play --report lists them), and a file that is no mission is refused. (Read with the
# tables, each actor gains its unarmed attacks, which moves the entity links'
# counter: the copy is not the same byte for byte.)
#   kyvtool_mission_test.sh <kyvtool> <data-folder> <work-folder>
set -eu
kyvtool=$1
data=$2
work=$3
rm -rf "$work"
mkdir -p "$work"

demo="$data/core/missions/demo/demo.mis"
"$kyvtool" mission-dump "$demo" --data "$data/core" --save "$work/demo.mis" >"$work/demo.txt"
cat "$work/demo.txt"
order=$(awk '{print $1}' "$work/demo.txt" | tr '\n' ' ')
case "$order" in
"<world> body <mph> map <entity_file> entities zones players teams timerTableHeader varTableHeader initialAlignment <speechList> alignment objectives <TriggerManager> ambient end ") ;;
*)
    echo "unexpected sections: $order" >&2
    exit 1
    ;;
esac
grep -q '^players .* 3$' "$work/demo.txt"
grep -q '^zones .* 2$' "$work/demo.txt"
grep -Eq '^<TriggerManager> +[0-9]+ +[0-9]+$' "$work/demo.txt"
grep -Eq "^map +[0-9]+ +[1-9][0-9]*$" "$work/demo.txt"
"$kyvtool" mission-dump "$demo" --data "$data/core" --contents >"$work/demo-contents.txt"
"$kyvtool" mission-dump "$work/demo.mis" --data "$data/core" --contents >"$work/copy-contents.txt"
diff "$work/demo-contents.txt" "$work/copy-contents.txt"
# The copy's entities as the game plays them: read from a content folder put ahead of the built one, the
# copy lists every unit (its class, seat, place, hit points, posture, level), seat, door, switch, container,
# alarm and timer as the mission does.
mkdir -p "$work/copy/missions/demo"
cp "$work/demo.mis" "$work/copy/missions/demo/demo.mis"
(cd "$data/core" && "$kyvtool" play --mission missions/demo/demo.mis --ticks 0 --report) >"$work/demo-report.txt"
(cd "$data/core" && "$kyvtool" play --mission missions/demo/demo.mis --data "$work/copy;." --ticks 0 --report) \
    >"$work/copy-report.txt"
[ "$(grep -c '^unit .* hp [1-9][0-9]*/' "$work/demo-report.txt")" -ge 3 ] || {
    cat "$work/demo-report.txt" >&2
    echo "the demo mission's report lists fewer than its three raiders" >&2
    exit 1
}
# (The tick line's checksums are left out: read with the tables, the copy's actors gain their unarmed
# attacks once more.)
diff <(grep -v '^tick ' "$work/demo-report.txt") <(grep -v '^tick ' "$work/copy-report.txt") || {
    echo "the stored copy's entities differ from the mission's" >&2
    exit 1
}

if "$kyvtool" mission-dump "$data/core/missions/demo/demo.txt" >/dev/null 2>&1; then
    echo "mission-dump read a text file as a mission" >&2
    exit 1
fi
echo "demo mission: ok"
