#!/bin/bash
# "kyvtool help" names every option the tool's commands take: each option word
# the sources of the commands compare an argument with ("--name") stands in
# the help's text as a word of its own.
#   kyvtool_help_test.sh <kyvtool> <kyvtool's source folder>
set -eu
kyvtool=$1
sources=$2
help=$("$kyvtool" help)
# main.cpp holds the help's text itself: the options come from the commands' parsers.
options=$(find "$sources" -name '*.cpp' ! -name main.cpp -exec grep -ohE '"--[a-z][a-z-]*"' {} + | tr -d '"' | sort -u)
[ "$(wc -w <<<"$options")" -ge 40 ] || {
    echo "found only these options in $sources: $options" >&2
    exit 1
}
missing=()
for option in $options; do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" <<<"$help" || missing+=("$option")
done
[ ${#missing[@]} -eq 0 ] || {
    echo "kyvtool help leaves out: ${missing[*]}" >&2
    exit 1
}
echo "help names all $(wc -w <<<"$options") options: ok"
