#!/bin/bash
# kyvtool sound-render: a half-scale tone comes out at about -6 dBFS peak and
# -9 dBFS rms, as long as the tone or as asked; bad input fails cleanly.
set -u
kyvtool=$1
make_tone=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$make_tone" "$work/tone.wav" 0.5 22050 0.5 || { echo "FAIL: no tone"; exit 1; }

out=$("$kyvtool" sound-render "$work/tone.wav" "$work/out.wav") || fail "sound-render exited with $?"
echo "$out"
[[ $out == *"22050 frames (0.50 s) at 44100 Hz, stereo; peak -6."*" dBFS, rms -9."*" dBFS"* ]] || fail "level line: $out"
size=$(stat -c %s "$work/out.wav" 2>/dev/null || echo 0)
[[ $size -eq $((44 + 22050 * 4)) ]] || fail "out.wav has $size bytes"
[[ $(head -c 4 "$work/out.wav") == RIFF ]] || fail "out.wav is no WAV file"

out=$("$kyvtool" sound-render "$work/tone.wav" "$work/long.wav" --seconds 2) || fail "--seconds exited with $?"
echo "$out"
[[ $out == *"88200 frames (2.00 s)"* ]] || fail "--seconds 2: $out"
size=$(stat -c %s "$work/long.wav" 2>/dev/null || echo 0)
[[ $size -eq $((44 + 88200 * 4)) ]] || fail "long.wav has $size bytes"

"$kyvtool" sound-render "$work/missing.wav" "$work/x.wav" 2>"$work/err.txt"
[[ $? -eq 1 ]] || fail "a missing sound file should fail with 1"
grep -q "cannot read" "$work/err.txt" || fail "no message for a missing file"
printf 'not a sound' > "$work/junk.wav"
"$kyvtool" sound-render "$work/junk.wav" "$work/x.wav" 2>/dev/null
[[ $? -eq 1 ]] || fail "a file that is no sound should fail with 1"
[[ ! -e "$work/x.wav" ]] || fail "a failed render wrote a file"
"$kyvtool" sound-render "$work/tone.wav" 2>/dev/null
[[ $? -eq 2 ]] || fail "a missing argument should fail with 2"
"$kyvtool" sound-render "$work/tone.wav" "$work/x.wav" --seconds -1 2>/dev/null
[[ $? -eq 2 ]] || fail "a bad --seconds should fail with 2"

exit $((failures > 0))
