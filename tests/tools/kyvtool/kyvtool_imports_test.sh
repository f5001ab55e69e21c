#!/usr/bin/env bash
# kyvtool_imports_test.sh KYVTOOL MAKE_FRAMES WORKDIR (registered by CMakeLists.txt beside it)
# sprite-import-dir and tile-import turn a generated folder of renders and
# ".cfg" files into sprite and tile files that sprite-info and tile-info read
# back at the expected sizes; a second run without --overwrite writes nothing.
set -euo pipefail
kyvtool=$1
make_frames=$2
work=$3

rm -rf "$work"
mkdir -p "$work/sprites" "$work/tiles"
"$make_frames" "$work" imports

expect() {
    grep -qxF -- "$2" "$1" || { echo "missing line: $2" >&2; cat "$1" >&2; exit 1; }
}

"$kyvtool" sprite-import-dir "$work/sprites" > "$work/sprites.txt"
expect "$work/sprites.txt" "wrote crate.spr"
expect "$work/sprites.txt" "wrote BARREL.spr"
"$kyvtool" sprite-info "$work/sprites/crate.spr" > "$work/crate.txt"
expect "$work/crate.txt" "box 4 12 4, foot 7 13, material 14"
expect "$work/crate.txt" "  frame 0 rotation 0: extent 3 4 11 14, base 8x10 at 0 0"
expect "$work/crate.txt" 'sequence 0 "default": animation 0, 1 frames: 0'
"$kyvtool" sprite-info "$work/sprites/BARREL.spr" > "$work/barrel.txt"
expect "$work/barrel.txt" "box 3 10 3, foot 7 14, material 3"

"$kyvtool" tile-import "$work/tiles" > "$work/tiles.txt"
expect "$work/tiles.txt" "wrote wall.til"
expect "$work/tiles.txt" "wrote floor.til"
"$kyvtool" tile-info "$work/tiles/wall.til" > "$work/wall.txt"
expect "$work/wall.txt" "box 1 12 6, shape 1, foot 4 18, image 10x19"
expect "$work/wall.txt" "type 0 Wall, material 2 Metal"
expect "$work/wall.txt" "flags 0x0002 Animated"
expect "$work/wall.txt" "frames 2, palette yes"
expect "$work/wall.txt" "  frame 0: 8x18 at 0 0"
expect "$work/wall.txt" "  frame 1: 8x18 at 2 1"
"$kyvtool" tile-info "$work/tiles/floor.til" > "$work/floor.txt"
expect "$work/floor.txt" "box 6 1 6, shape 2, foot 10 6, image 20x6"
expect "$work/floor.txt" "flags 0x0000"

# Again without --overwrite: every file is kept as it was.
for f in sprites/crate.spr sprites/BARREL.spr tiles/wall.til tiles/floor.til; do cp "$work/$f" "$work/$f.before"; done
touch -d '2000-01-01' "$work"/sprites/*.spr "$work"/tiles/*.til
"$kyvtool" sprite-import-dir "$work/sprites" > "$work/again.txt"
"$kyvtool" tile-import "$work/tiles" >> "$work/again.txt"
"$kyvtool" tile-import "$work/tiles/wall.cfg" >> "$work/again.txt"
if grep -q "^wrote" "$work/again.txt"; then cat "$work/again.txt" >&2; exit 1; fi
[ -z "$(find "$work" -name '*.spr' -newer "$work/sprites.txt")$(find "$work" -name '*.til' -newer "$work/sprites.txt")" ] \
    || { echo "a file was written again" >&2; exit 1; }
# --overwrite writes them again, the single configuration included.
"$kyvtool" tile-import "$work/tiles/wall.cfg" --overwrite > "$work/over.txt"
expect "$work/over.txt" "wrote $work/tiles/wall.til"
cmp "$work/tiles/wall.til" "$work/tiles/wall.til.before"
"$kyvtool" sprite-import-dir "$work/sprites" --overwrite > "$work/over.txt"
expect "$work/over.txt" "wrote crate.spr"
# A configuration that does not read fails the import and leaves its tile file alone, even with --overwrite.
cp "$work/tiles/floor.png" "$work/tiles/bad_0000.png"
printf 'bounding_box_size = "Integer3( 6; 1; 6 )"\nfoot_position = "Point( 12, 16 )"\n' > "$work/tiles/bad.cfg"
echo old > "$work/tiles/bad.til"
if "$kyvtool" tile-import "$work/tiles/bad.cfg" --overwrite > "$work/bad.txt" 2>&1; then cat "$work/bad.txt" >&2; exit 1; fi
grep -q "could not load config" "$work/bad.txt" || { cat "$work/bad.txt" >&2; exit 1; }
[ "$(cat "$work/tiles/bad.til")" = old ] || { echo "a failed import wrote the tile file" >&2; exit 1; }
echo "kyvtool imports: ok"
