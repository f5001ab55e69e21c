#!/bin/bash
# Runs "kyvtool play" twice with the same frames and compares the traces:
# a world fed the same frames must draw the same numbers and wind.
set -euo pipefail
tool=$1
work=$2
mkdir -p "$work"
"$tool" play --frames 50 > "$work/first.txt"
"$tool" play --frames 50 > "$work/second.txt"
cmp "$work/first.txt" "$work/second.txt"
# 50 frames of 100 ms are 5 s: ticks 1 to 72 (0.0001 + 71 x 0.07 < 5.0).
lines=$(wc -l < "$work/first.txt")
[ "$lines" -eq 72 ] || { echo "expected 72 ticks, got $lines"; exit 1; }
head -1 "$work/first.txt" | grep -q '^tick 1 time 0.0700 game 70 rng ' || { echo "unexpected first line:"; head -1 "$work/first.txt"; exit 1; }
# The wind changes within the run.
[ "$(cut -d' ' -f10-13 "$work/first.txt" | sort -u | wc -l)" -gt 1 ] || { echo "the wind never changed"; exit 1; }
# Wrong usage is refused.
if "$tool" play --frames 0 2>/dev/null; then echo "--frames 0 accepted"; exit 1; fi
if "$tool" play 2>/dev/null; then echo "no --frames accepted"; exit 1; fi
echo ok
