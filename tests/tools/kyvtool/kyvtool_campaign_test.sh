#!/bin/bash
# kyvtool campaign on the built-in campaign: written back byte for byte, its
# listing shows the grid and the forces, a cut copy ends with an error, and a
# campaign save's packed files unpack only inside the folder given.
#   kyvtool_campaign_test.sh <kyvtool> <data-folder> <work-folder>
set -eu
kyvtool=$1
data=$2
work=$3
rm -rf "$work"
mkdir -p "$work"

built="$data/core/campaigns/kyv.cam"
"$kyvtool" campaign roundtrip "$built" "$work/out.cam"
cmp "$built" "$work/out.cam"

"$kyvtool" campaign info "$built" >"$work/info.txt"
grep -q '^form full$' "$work/info.txt"
grep -q '^grid 10x8 cells of 75 pixels' "$work/info.txt"
grep -q '^force empty_landscape ' "$work/info.txt"
grep -q '^core core_outpost .*state Visited' "$work/info.txt"
grep -q '^pending mission "" kind 0$' "$work/info.txt"

head -c 5000 "$built" >"$work/cut.cam"
status=0
"$kyvtool" campaign info "$work/cut.cam" >"$work/cut.txt" 2>"$work/cut-error.txt" || status=$?
if [ "$status" -ne 1 ]; then
    echo "a cut campaign file ended with $status" >&2
    exit 1
fi
grep -q 'kyvtool: campaign: ' "$work/cut-error.txt"

# campaign unpack writes each packed file under its own file name inside the
# folder: stored folders, "../" and absolute paths are dropped. A name that is
# no file name, or one packed twice, is refused before anything is written.
# packed <out> <name>...: a "<campaign_save>" block whose members hold their own names.
packed() {
    perl -e 'my $out = shift; open(my $f, ">:raw", $out) or die;
             print $f "<campaign_save>\0" . "1\0" . pack("V", scalar @ARGV);
             for my $name (@ARGV) {
                 my $wide = join("", map { pack("v", ord) } split(//, $name));
                 print $f pack("V", 0x80000000 + length $name) . $wide . pack("V", length $name) . $name;
             }' "$@"
}
mkdir -p "$work/save"
packed "$work/save/escape.sav" "../../up/a.txt" "/tmp/abs/b.txt" 'c:\x\c.txt' "user/\$\$current\$\$/save.cam"
"$kyvtool" campaign unpack "$work/save/escape.sav" "$work/save/out" >"$work/unpack.txt"
[ "$(cd "$work/save/out" && ls | tr '\n' ' ')" = "a.txt b.txt c.txt save.cam " ]
[ "$(cat "$work/save/out/a.txt")" = "../../up/a.txt" ]
[ "$(cat "$work/save/out/c.txt")" = 'c:\x\c.txt' ]
[ ! -e "$work/up" ] && [ ! -e "$work/save/up" ] && [ "$(ls "$work/save")" = "escape.sav
out" ]
for names in ".." "ok.txt a/.." "ok.txt a/" "a/ok.txt b/ok.txt"; do
    # shellcheck disable=SC2086
    packed "$work/save/bad.sav" $names
    status=0
    "$kyvtool" campaign unpack "$work/save/bad.sav" "$work/save/bad" >/dev/null 2>"$work/bad-error.txt" || status=$?
    if [ "$status" -ne 1 ] || [ -e "$work/save/bad" ]; then
        echo "unpacking \"$names\" ended with $status, wrote: $(ls "$work/save/bad" 2>&1)" >&2
        exit 1
    fi
done
