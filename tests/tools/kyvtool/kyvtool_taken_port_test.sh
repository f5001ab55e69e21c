#!/bin/bash
# A host whose port is taken: a first kyvtool host holds a port on 127.0.0.1
# while it waits for its joiners; a second one asked to host on the same port
# exits 1 and says why in the words of the game's text table ("The network
# could not be started."), not by the table's key.
#   kyvtool_taken_port_test.sh <kyvtool> <data-folder> <work-folder>
set -u
kyvtool=$1
data=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"
play=(timeout 120 "$kyvtool" play --mission missions/demo/demo.mis --squad characters/multiplayer/brandt.chr
      --ticks 10 --peers 2)

# The first host waits for a joiner that never comes, holding its port meanwhile.
"${play[@]}" --host 127.0.0.1:0 --port-file "$work/port" --wait 60 >"$work/first.txt" 2>"$work/first.err" &
first=$!
stop_first() { kill "$first" 2>/dev/null; wait "$first" 2>/dev/null; }
for _ in $(seq 300); do
    [ -s "$work/port" ] && break
    sleep 0.1
done
[ -s "$work/port" ] || {
    cat "$work/first.txt" "$work/first.err" >&2
    echo "the first host wrote no port" >&2
    stop_first
    exit 1
}
port=$(cat "$work/port")

"${play[@]}" --host "127.0.0.1:$port" --wait 5 >"$work/second.txt" 2>"$work/second.err"
status=$?
stop_first
cat "$work/second.err"
[ "$status" -eq 1 ] || { echo "the second host did not exit 1 (exit $status)" >&2; exit 1; }
grep -q "cannot host at 127.0.0.1:$port: The network could not be started\.$" "$work/second.err" || {
    echo "the second host did not say in words that the network could not be started" >&2
    exit 1
}
if grep -q 'net_initDPlay' "$work/second.err" "$work/second.txt"; then
    echo "the second host printed the text's key" >&2
    exit 1
fi
echo "a host on a taken port says why in words"
