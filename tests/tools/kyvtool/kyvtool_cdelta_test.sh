#!/bin/bash
# Writes the character delta of two generated characters with "kyvtool cdelta"
# over the character fixture tables and compares the sheet its replay
# rebuilds with what "kyvtool character" prints for the same character; a
# race a player cannot pick is refused.
set -euo pipefail
tool=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$2
mkdir -p "$work"
for character in "KYV 5" "Hulker 12"; do
    set -- $character
    "$tool" cdelta "$1" "$2" "$work/$1-$2.cdelta" --data "$here/character" > "$work/$1-$2.delta.txt"
    "$tool" character "$1" "$2" --data "$here/character" > "$work/$1-$2.character.txt"
    grep -q '^  0 raceChange index 0 amount 0 "'"$1"'"$' "$work/$1-$2.delta.txt"
    grep -q '^  1 nameChange ' "$work/$1-$2.delta.txt"
    grep -q '^replay ok' "$work/$1-$2.delta.txt"
    diff -u <(sed -n '/^\[base\]/,$p' "$work/$1-$2.character.txt") <(sed -n '/^\[base\]/,$p' "$work/$1-$2.delta.txt")
    head -c 8 "$work/$1-$2.cdelta" | grep -q '<cdelta>'
done
if "$tool" cdelta Elf 5 "$work/elf.cdelta" --data "$here/character" 2>/dev/null; then echo "an unknown race was accepted"; exit 1; fi
echo ok
