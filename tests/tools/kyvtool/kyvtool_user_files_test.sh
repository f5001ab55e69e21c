#!/bin/bash
# A file named on kyvtool's command line is the user's own: an absolute
# --commands file is read without a warning that refuses it, and a content
# path still finds the file on the search path.
#   kyvtool_user_files_test.sh <kyvtool> <data-folder> <work-folder> <commands-file>
set -eu
kyvtool=$1
data=$2
work=$3
commands=$4
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

"$kyvtool" play --mission missions/test/walk.mis --ticks 5 --commands "$commands" >"$work/absolute.txt" 2>"$work/absolute.err"
if grep -q 'Refused a path' "$work/absolute.err"; then
    echo "an absolute command file was refused and then read: $(cat "$work/absolute.err")" >&2
    exit 1
fi
grep -q '^tick 5 ' "$work/absolute.txt" || { echo "the run did not reach tick 5" >&2; exit 1; }

# The same file as a path of the search path's second folder.
mkdir -p "$work/content"
cp "$commands" "$work/content/walk-commands.txt"
"$kyvtool" play --mission missions/test/walk.mis --ticks 5 --commands walk-commands.txt \
    --data "$data/core;$work/content" >"$work/relative.txt" 2>"$work/relative.err"
cmp "$work/absolute.txt" "$work/relative.txt"
echo "user files: ok"
