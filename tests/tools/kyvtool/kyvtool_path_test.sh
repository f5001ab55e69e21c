#!/bin/bash
# Plans a route over the fixture grid with "kyvtool path" and compares the
# printed map with the stored one; a grid without a goal is refused.
set -euo pipefail
tool=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$2
mkdir -p "$work"
"$tool" path "$here/path/rooms.txt" > "$work/rooms.out"
diff -u "$here/path/rooms.expected" "$work/rooms.out"
printf 'S....\n' > "$work/nogoal.txt"
if "$tool" path "$work/nogoal.txt" 2>/dev/null; then echo "a grid without a goal was accepted"; exit 1; fi
echo ok
