#!/bin/bash
# Prints two generated characters with "kyvtool character" over the fixture
# tables beside this script and compares them with the stored listings; a
# wrong race or level is refused.
set -euo pipefail
tool=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$2
mkdir -p "$work"
for character in "KYV 5" "Hulker 12"; do
    set -- $character
    "$tool" character "$1" "$2" --data "$here/character" > "$work/$1-$2.txt"
    diff -u "$here/character/$1-$2.txt" "$work/$1-$2.txt"
done
if "$tool" character Elf 5 --data "$here/character" 2>/dev/null; then echo "an unknown race was accepted"; exit 1; fi
if "$tool" character KYV 51 --data "$here/character" 2>/dev/null; then echo "level 51 was accepted"; exit 1; fi
if "$tool" character KYV 5 --data "$work/none" 2>/dev/null; then echo "missing tables were accepted"; exit 1; fi
echo ok
