#!/bin/bash
# A judge that can sit at a window's table: the demo mission played by a kyvtool host whose frames follow the
# clock (--paced, as the game's own server's do) and a kyvtool joiner, over 127.0.0.1. The joiner says it is
# ready once it has joined with its squad, and the host starts as the lobby's Start does (refusing joiners
# not ready); while the game plays, the host's per-tick lines are already in its output file, each as it
# comes; at the end both exit 0 with equal per-tick checksums and no out-of-sync report.
# <joiner commands>: the joiner's player gives the command file's orders ("@1" his own first member), the
# host's player only a stop; each order reaches both worlds as the player's click does, so that they agree
# although only the joiner reads the file, and the joiner's member falls in the fight it starts.
#   kyvtool_one_game_test.sh <kyvtool> <data-folder> <work-folder> <ticks> [<joiner commands>]
set -u
kyvtool=$1
data=$2
work=$3
ticks=$4
commands=${5:-}
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"
stock=(characters/multiplayer/ashgrove.chr characters/multiplayer/brandt.chr characters/multiplayer/kestrel.chr)
play=(timeout 120 "$kyvtool" play --mission missions/demo/demo.mis --squad "${stock[@]}" --ticks "$ticks" --trace
      --wait 30)
fail() {
    for run in host join; do
        echo "== $run" >&2
        tail -n 5 "$work/$run.txt" "$work/$run.err" 2>/dev/null | grep -v warning >&2
    done
    echo "$1" >&2
    kill "$host" "$join" 2>/dev/null
    exit 1
}

host_orders=()
join_orders=()
if [ -n "$commands" ]; then
    printf '# The host'"'"'s player keeps his member where he entered.\n1 @1 stop\n' >"$work/host-commands.txt"
    host_orders=(--commands "$work/host-commands.txt")
    join_orders=(--commands "$commands")
fi
"${play[@]}" --host 127.0.0.1:0 --peers 2 --port-file "$work/port" --paced "${host_orders[@]}" >"$work/host.txt" \
    2>"$work/host.err" &
host=$!
join=
for _ in $(seq 300); do
    [ -s "$work/port" ] && break
    sleep 0.1
done
[ -s "$work/port" ] || fail "the host wrote no port"
"${play[@]}" --join "127.0.0.1:$(cat "$work/port")" "${join_orders[@]}" >"$work/join.txt" 2>"$work/join.err" &
join=$!

# A paced game of this many ticks takes seconds: its first lines show while the host still plays.
seen=0
for _ in $(seq 300); do
    lines=$(grep -c '^tick ' "$work/host.txt")
    if [ "$lines" -ge 3 ]; then
        kill -0 "$host" 2>/dev/null && [ "$lines" -lt "$ticks" ] && seen=1
        break
    fi
    kill -0 "$host" 2>/dev/null || break
    sleep 0.05
done
[ "$seen" = 1 ] || fail "the host's tick lines did not show while it played (paced and flushed as they come)"
wait "$join"
joined=$?
wait "$host"
hosted=$?
[ "$hosted" -eq 0 ] && [ "$joined" -eq 0 ] || fail "a process failed (host $hosted, joiner $joined)"
for run in host join; do
    grep '^tick ' "$work/$run.txt" >"$work/$run.ticks"
    [ "$(wc -l <"$work/$run.ticks")" -eq "$ticks" ] || fail "$run: not one checksum line per tick"
    if grep -q 'out-of-sync' "$work/$run.txt"; then
        fail "$run: an out-of-sync report"
    fi
done
diff "$work/host.ticks" "$work/join.ticks" >"$work/diff.txt" || fail "the per-tick checksums differ"
if [ -n "$commands" ]; then
    grep -q '^unit @1 fallen$' "$work/join.txt" || fail "the joiner's member did not fall in the fight his orders began"
    grep '^units fallen' "$work/join.txt"
fi
echo "a paced host and a ready joiner agreed on $ticks ticks"
