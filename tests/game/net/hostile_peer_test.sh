#!/bin/bash
# A host and an honest joiner, each a kyvtool process, play the demo mission
# on 127.0.0.1 while a hostile client (its own process) speaks the wire format
# at the host: a question too small for its answer, a message past the cap,
# a chat line far past the chat box, a flood of player descriptions and a
# claim that another player is out of step. The hostile client checks each
# answer itself; the honest peers must agree tick for tick, and the honest
# joiner, its own world in step, shows one out-of-step box, naming the
# hostile peer (the server names a report's sender, whatever it claims).
#   hostile_peer_test.sh <kyvtool> <hostile-client> <data-folder> <work-folder> <ticks>
set -u
kyvtool=$1
hostile=$2
data=$3
work=$4
ticks=$5
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"
stock=characters/multiplayer/ashgrove.chr
play=(timeout 240 "$kyvtool" play --mission missions/demo/demo.mis --squad "$stock" --ticks "$ticks" --trace
      --wait 90)
password=ember-42
pids=()
stop() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
}
trap stop EXIT
failed() {
    for run in host hostile_discovery hostile_oversize hostile_play join; do
        [ -e "$work/$run.txt" ] || continue
        echo "== $run" >&2
        tail -n 8 "$work/$run.txt" >&2
        [ -e "$work/$run.err" ] && tail -n 5 "$work/$run.err" >&2
    done
    echo "$1" >&2
    exit 1
}

# Host, honest joiner and hostile client: three players.
"${play[@]}" --host 127.0.0.1:0 --peers 3 --port-file "$work/port" --password "$password" >"$work/host.txt" 2>"$work/host.err" &
host=$!
pids+=("$host")
for _ in $(seq 300); do
    [ -s "$work/port" ] && break
    sleep 0.1
done
[ -s "$work/port" ] || failed "the host wrote no port"
port=$(cat "$work/port")

timeout 60 "$hostile" "$port" "$password" discovery >"$work/hostile_discovery.txt" 2>&1 ||
    failed "the host's answers to searches were not bounded by the questions"
timeout 60 "$hostile" "$port" "$password" oversize >"$work/hostile_oversize.txt" 2>&1 ||
    failed "a message past the cap did not get its sender refused at once"

timeout 200 "$hostile" "$port" "$password" play "$stock" >"$work/hostile_play.txt" 2>&1 &
attacker=$!
pids+=("$attacker")
# The honest joiner comes once the lobby attacks are over (or the attacker has ended).
for _ in $(seq 600); do
    grep -q 'lobby attacks held' "$work/hostile_play.txt" && break
    kill -0 "$attacker" 2>/dev/null || break
    sleep 0.1
done
grep -q 'lobby attacks held' "$work/hostile_play.txt" || failed "the lobby attacks were not held"

"${play[@]}" --join "127.0.0.1:$port" --password "$password" >"$work/join.txt" 2>"$work/join.err"
joined=$?
wait "$attacker"
attacked=$?
wait "$host"
hosted=$?
[ "$attacked" -eq 0 ] || failed "the hostile client found a safe form missing (exit $attacked)"
own=$(sed -n 's/^play: player id \([0-9]*\)$/\1/p' "$work/hostile_play.txt")
[ -n "$own" ] || failed "the hostile client did not say its player id"
# The honest joiner hears the claim: kyvtool ends with 1 for a report it heard, and for nothing else here.
[ "$joined" -le 1 ] || failed "the honest joiner failed (exit $joined)"
if grep -q 'sent an out-of-sync report' "$work/join.txt"; then
    failed "the honest joiner found its own world out of step"
fi
[ "$(grep -c 'an out-of-sync report names player' "$work/join.txt")" -eq 1 ] &&
    grep -q "an out-of-sync report names player $own\$" "$work/join.txt" ||
    failed "the honest joiner did not hear the claim once, under the hostile peer's id"
# One box on the joiner's screen, naming the hostile peer by a name it gave ("Mallory" or "Mallet").
[ "$(grep -c '^peer 0 shows ' "$work/join.txt")" -eq 1 ] ||
    failed "the honest joiner did not show exactly one box"
grep -Eq '^peer 0 shows "Mall(ory|et)[^"]* is out of step' "$work/join.txt" ||
    failed "the honest joiner's box does not name the hostile peer"
# The host hears the claim too (and names only the hostile peer); nothing else fails it.
if grep 'out-of-sync' "$work/host.txt" | grep -qv "names player $own\$"; then
    failed "the host reported a player other than the hostile peer out of step"
fi
grep '^tick ' "$work/host.txt" >"$work/host.ticks"
grep '^tick ' "$work/join.txt" >"$work/join.ticks"
[ "$(wc -l <"$work/host.ticks")" -eq "$ticks" ] || failed "the host did not play every tick (exit $hosted)"
diff "$work/host.ticks" "$work/join.ticks" >"$work/diff.txt" || failed "the honest peers' checksums differ"
echo "the host held against the hostile client; the honest peers agreed on $ticks ticks"
