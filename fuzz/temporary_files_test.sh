#!/bin/bash
# The fuzz targets that write their inputs to files put them under the
# system's temporary folder in names of their own and leave nothing behind.
#   temporary_files_test.sh <work-folder> <target's seed runner> <seeds-folder>...
set -eu
work=$1
shift
rm -rf "$work"
mkdir -p "$work"
while [ $# -ge 2 ]; do
    TMPDIR="$work" "$1" "$2"
    left=$(ls -A "$work")
    [ -z "$left" ] || { echo "$1 left behind in the temporary folder: $left" >&2; exit 1; }
    shift 2
done
echo "temporary files: ok"
