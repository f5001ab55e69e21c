#!/bin/bash
# The demo mission played by three processes on 127.0.0.1, one peer each, over
# the TCP/IP network: a host and two joiners with three stock characters each.
# Their per-tick checksum lines are equal line for line, no out-of-sync report
# is made, their hashes are equal and all exit 0. A joiner with a wrong
# password exits 1 naming "net_incorrectPassword" and the game goes on without it.
#   kyvtool_remote_test.sh <kyvtool> <data-folder> <work-folder> <ticks>
set -u
kyvtool=$1
data=$2
work=$3
ticks=$4
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"
stock=(characters/multiplayer/ashgrove.chr characters/multiplayer/brandt.chr characters/multiplayer/kestrel.chr)
play=(timeout 240 "$kyvtool" play --mission missions/demo/demo.mis --squad "${stock[@]}" --ticks "$ticks" --trace
      --wait 60)

"${play[@]}" --host 127.0.0.1:0 --peers 3 --port-file "$work/port" --password "ember-42" >"$work/host.txt" 2>"$work/host.err" &
host=$!
for _ in $(seq 300); do
    [ -s "$work/port" ] && break
    sleep 0.1
done
[ -s "$work/port" ] || {
    cat "$work/host.txt" >&2
    echo "the host wrote no port" >&2
    exit 1
}
address=127.0.0.1:$(cat "$work/port")

# The wrong password first: refused, exit 1, the key named.
"${play[@]}" --join "$address" --password "ember-41" >"$work/wrong.txt" 2>"$work/wrong.err"
wrong=$?
[ "$wrong" -eq 1 ] && grep -q 'net_incorrectPassword' "$work/wrong.err" || {
    cat "$work/wrong.err" >&2
    echo "a wrong password did not end the joiner with exit 1 naming net_incorrectPassword (exit $wrong)" >&2
    kill "$host" 2>/dev/null
    exit 1
}
if grep -q 'ember-4' "$work"/*.txt "$work"/*.err; then
    echo "a password was printed" >&2
    kill "$host" 2>/dev/null
    exit 1
fi

"${play[@]}" --join "$address" --password "ember-42" >"$work/join1.txt" 2>"$work/join1.err" &
join1=$!
"${play[@]}" --join "$address" --password "ember-42" >"$work/join2.txt" 2>"$work/join2.err"
status2=$?
wait "$join1"
status1=$?
wait "$host"
status0=$?
for run in host join1 join2; do
    grep '^tick ' "$work/$run.txt" >"$work/$run.ticks"
done
[ "$status0" -eq 0 ] && [ "$status1" -eq 0 ] && [ "$status2" -eq 0 ] || {
    for run in host join1 join2; do
        echo "== $run" >&2
        tail -n 5 "$work/$run.txt" "$work/$run.err" >&2
    done
    echo "a process failed (host $status0, joiners $status1 and $status2)" >&2
    exit 1
}
for run in host join1 join2; do
    [ "$(wc -l <"$work/$run.ticks")" -eq "$ticks" ] || {
        echo "$run: not one checksum line per tick" >&2
        exit 1
    }
    if grep -q 'out-of-sync' "$work/$run.txt"; then
        echo "$run: an out-of-sync report" >&2
        exit 1
    fi
done
diff "$work/host.ticks" "$work/join1.ticks" >"$work/diff1.txt" && diff "$work/host.ticks" "$work/join2.ticks" >"$work/diff2.txt" || {
    head -5 "$work/diff1.txt" "$work/diff2.txt" >&2
    echo "the processes' per-tick checksums differ" >&2
    exit 1
}
[ "$(grep -h "^player [1-3] tick $ticks hash " "$work/host.txt" "$work/join1.txt" "$work/join2.txt" |
    awk '{ print $6 }' | sort -u | wc -l)" -eq 1 ] || {
    echo "the processes' hashes differ" >&2
    exit 1
}
echo "three processes agreed on $ticks ticks"
