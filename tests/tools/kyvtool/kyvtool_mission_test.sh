#!/bin/bash
# The generated demo mission: kyvtool mission-dump lists its sections in the
# file's order, the world read (with the game's tables, as the game reads it)
# stores again with the same sections at the same offsets and the same map,
# zones and triggers, and a file that is no mission is refused. (Read with the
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

if "$kyvtool" mission-dump "$data/core/missions/demo/demo.txt" >/dev/null 2>&1; then
    echo "mission-dump read a text file as a mission" >&2
    exit 1
fi
echo "demo mission: ok"
