#!/usr/bin/env bash
# kyvtool_test.sh STEP KYVTOOL MAKE_FRAMES WORKDIR (registered by CMakeLists.txt beside it)
#   import-info: imports a generated walk (2 rotations, base and skin layers)
#                and checks the sprite-info listing.
#   append:      adds a single-file animation with its own sequence and foot point.
#   failures:    layers of different sizes, a bad file name, a second sequence
#                of one name and a file that is no sprite all fail, and leave
#                the sprite file as it was.
set -euo pipefail
step=$1
kyvtool=$2
make_frames=$3
work=$4

rm -rf "$work"
mkdir -p "$work/walk" "$work/idle"
"$make_frames" "$work/walk" walk
"$make_frames" "$work/idle" idle

# expect FILE LINE: the file holds the line exactly.
expect() {
    grep -qxF -- "$2" "$1" || { echo "missing line: $2" >&2; cat "$1" >&2; exit 1; }
}

# refused MESSAGE COMMAND...: the command fails and says MESSAGE on standard error.
refused() {
    local message=$1
    shift
    if "$@" > "$work/out.txt" 2> "$work/err.txt"; then
        echo "accepted: $*" >&2
        exit 1
    fi
    grep -qF -- "$message" "$work/err.txt" || { echo "expected: $message" >&2; cat "$work/err.txt" >&2; exit 1; }
}

"$kyvtool" anim-import "$work/walk" "$work/walker.spr"
"$kyvtool" sprite-info "$work/walker.spr" > "$work/info.txt"

case $step in
import-info)
    expect "$work/info.txt" "sprite $work/walker.spr"
    expect "$work/info.txt" "box 0 0 0, foot 0 0, material 0"
    expect "$work/info.txt" "animations 1"
    expect "$work/info.txt" 'animation 0 "Walk": 4 frames, 2 rotations, layers base skin'
    expect "$work/info.txt" "  frame 0 rotation 0: extent 2 3 10 13, base 8x10 at 0 0, skin 3x3 at 2 2"
    expect "$work/info.txt" "  frame 2 rotation 1: extent 4 4 12 14, base 8x10 at 0 0, skin 3x3 at 2 2"
    expect "$work/info.txt" "  frame 3 rotation 1: extent 5 4 13 14, base 8x10 at 0 0, skin 3x3 at 2 2"
    expect "$work/info.txt" "sequences 1"
    expect "$work/info.txt" 'sequence 0 "Walk": animation 0, 4 frames: 0 1 2 3'
    [ "$(grep -c '^  frame ' "$work/info.txt")" -eq 8 ] || { cat "$work/info.txt" >&2; exit 1; }
    ;;
append)
    "$kyvtool" anim-import "$work/idle/Idle.png" "$work/walker.spr" --single --append --sequence Rest --foot 8,14
    "$kyvtool" sprite-info "$work/walker.spr" > "$work/info.txt"
    expect "$work/info.txt" "box 0 0 0, foot 8 14, material 0"
    expect "$work/info.txt" "animations 2"
    expect "$work/info.txt" 'animation 0 "Walk": 4 frames, 2 rotations, layers base skin'
    expect "$work/info.txt" 'animation 1 "Idle": 1 frames, 1 rotations, layers base'
    expect "$work/info.txt" "  frame 0 rotation 0: extent 4 2 12 15, base 8x13 at 0 0"
    expect "$work/info.txt" "sequences 2"
    expect "$work/info.txt" 'sequence 0 "Walk": animation 0, 4 frames: 0 1 2 3'
    expect "$work/info.txt" 'sequence 1 "Rest": animation 1, 1 frames: 0'
    ;;
failures)
    cp "$work/walker.spr" "$work/before.spr"
    mkdir -p "$work/mismatch" "$work/badname"
    "$make_frames" "$work/mismatch" mismatch
    "$make_frames" "$work/badname" badname
    refused "differ in size" "$kyvtool" anim-import "$work/mismatch" "$work/walker.spr" --append --sequence Other
    refused "too many substrings" "$kyvtool" anim-import "$work/badname" "$work/walker.spr" --append --sequence Other
    refused "already has a sequence named Walk" "$kyvtool" anim-import "$work/walk" "$work/walker.spr" --append
    refused "no such folder" "$kyvtool" anim-import "$work/nowhere" "$work/other.spr"
    refused "not a readable sprite file" "$kyvtool" sprite-info "$work/idle/Idle.png"
    refused "usage" "$kyvtool" anim-import "$work/walk"
    refused "unknown command" "$kyvtool" no-such-command
    cmp "$work/before.spr" "$work/walker.spr"
    [ ! -e "$work/other.spr" ] && [ ! -e "$work/walker.spr.tmp" ]
    ;;
*)
    echo "unknown step $step" >&2
    exit 2
    ;;
esac
echo "kyvtool $step: ok"
