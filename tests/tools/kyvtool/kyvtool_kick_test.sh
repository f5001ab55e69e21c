#!/bin/bash
# A joiner whose squad the host refuses, in a process of its own: the host
# kicks it, the joiner ends with exit 1 saying that the host kicked it (not
# that nobody spawned), and the host plays every tick without it.
#   kyvtool_kick_test.sh <kyvtool> <data-folder> <work-folder> <ticks>
set -u
kyvtool=$1
data=$2
work=$3
ticks=$4
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"
play=(timeout 240 "$kyvtool" play --mission missions/demo/demo.mis --ticks "$ticks" --trace --wait 60 --password "ember-42")

# The host's stock characters are its table's (tables/mplayer.txt); the joiner brings a character file that is
# none of them.
"${play[@]}" --squad characters/multiplayer/ashgrove.chr --host 127.0.0.1:0 --peers 2 --port-file "$work/port" \
    >"$work/host.txt" 2>"$work/host.err" &
host=$!
for _ in $(seq 300); do
    [ -s "$work/port" ] && break
    sleep 0.1
done
[ -s "$work/port" ] || {
    kill "$host" 2>/dev/null
    echo "the host wrote no port" >&2
    exit 1
}
"${play[@]}" --squad characters/test/veteran.chr --join "127.0.0.1:$(cat "$work/port")" \
    >"$work/join.txt" 2>"$work/join.err"
joined=$?
wait "$host"
hosted=$?
[ "$joined" -eq 1 ] && grep -q 'the host kicked this peer' "$work/join.err" || {
    cat "$work/join.err" >&2
    echo "the refused joiner did not say that it was kicked (exit $joined)" >&2
    exit 1
}
[ "$hosted" -eq 0 ] && [ "$(grep -c '^tick ' "$work/host.txt")" -eq "$ticks" ] || {
    tail -n 5 "$work/host.txt" "$work/host.err" >&2
    echo "the host did not play on without the kicked joiner (exit $hosted)" >&2
    exit 1
}
echo "the kicked joiner said so; the host played $ticks ticks"
