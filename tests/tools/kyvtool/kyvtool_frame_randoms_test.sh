#!/bin/bash
# The headless host's dice roll as a player's host rolls them: its calendar moves on with the played time, so the
# command frames of a run of 300 ticks (21 played seconds) bring many seed bases, spread over the generator's
# range, not one base for every frame. In a fresh world only the wind draws, now and then, so each tick's
# generator state less the tick is mostly the seed base the tick ran with: no base may hold more than a tenth of
# the ticks (a played second is 14 or 15 ticks).
#   kyvtool_frame_randoms_test.sh <kyvtool>
set -eu
kyvtool=$1
declare -A bases
low=0 high=0 ticks=0
while read -r _ tick _ _ _ _ _ rng _; do
    [ "$tick" -gt 2 ] || continue # the first ticks run before the first frame's base
    base=$(((16#$rng - tick) & 0xFFFFFFFF))
    bases[$base]=$((${bases[$base]:-0} + 1))
    ticks=$((ticks + 1))
    if [ "$base" -lt 16384 ]; then low=$((low + 1)); else high=$((high + 1)); fi
done < <("$kyvtool" play --frames 300 --frame-ms 70)
count=${#bases[@]}
most=$(printf '%s\n' "${bases[@]}" | sort -n | tail -1)
echo "seed bases: $count distinct, the most common in $most of $ticks ticks, $low in the low half, $high in the high half"
[ "$count" -ge 15 ] || { echo "the frames of 300 ticks brought only $count seed bases" >&2; exit 1; }
[ "$most" -le $((ticks / 10)) ] || { echo "one seed base ran $most of $ticks ticks" >&2; exit 1; }
[ "$low" -gt 0 ] && [ "$high" -gt 0 ] || { echo "every seed base lies in one half of the range" >&2; exit 1; }
echo "frame randoms: ok"
