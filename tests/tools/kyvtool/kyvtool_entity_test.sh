#!/bin/bash
# kyvtool entity-dump on a generated entity file: the dump shows the class and
# the properties, and the entity read stores again byte for byte; the same for
# an entity file made by entity-make; descriptions and files that cannot be
# used are refused.
#   kyvtool_entity_test.sh <kyvtool> <data-folder> <work-folder>
set -eu
kyvtool=$1
data=$2
work=$3
rm -rf "$work"
mkdir -p "$work"

generated="$data/core/entities/items/weapons/knife.ent"
"$kyvtool" entity-dump "$generated" --save "$work/knife.ent" >"$work/knife.txt"
grep -q '^class Physics$' "$work/knife.txt"
grep -q 'Display Name' "$work/knife.txt"
grep -q ', knife ' "$work/knife.txt"
cmp "$generated" "$work/knife.ent"

"$kyvtool" entity-make "Physics; Display Name = flask; customName = Old Flask" "$work/flask.ent" \
    --path entities/items/flask.ent
"$kyvtool" entity-dump "$work/flask.ent" --save "$work/flask-again.ent" >"$work/flask.txt"
grep -q ', Old Flask ' "$work/flask.txt"
cmp "$work/flask.ent" "$work/flask-again.ent"

for description in "NoSuchClass" "Physics; No Such Property = 1" "Physics; Display Name" "Entity"; do
    if "$kyvtool" entity-make "$description" "$work/refused.ent" 2>"$work/refused.txt"; then
        echo "entity-make accepted: $description" >&2
        exit 1
    fi
done
if "$kyvtool" entity-dump "$work/knife.txt" >/dev/null 2>&1; then
    echo "entity-dump read a text file as an entity" >&2
    exit 1
fi
echo "entity files: ok"
