#!/usr/bin/env bash
# kyvpack_test.sh STEP KYVPACK WORKDIR MAKE_ZIP (registered by CMakeLists.txt beside it)
#   pack-verify:    packs a generated folder, verifies it, and checks that
#                   verification catches a changed, a missing and an extra file.
#   unzip:          has unzip test the packed archive (exit 77, skipped, without unzip).
#   folder-entries: archives with an entry for every folder, as zip -r writes
#                   them (by MAKE_ZIP, and by zip where installed), verify
#                   against their folder; a folder entry without its folder does not.
set -euo pipefail
step=$1
kyvpack=$2
work=$3
make_zip=${4:-}

rm -rf "$work"
mkdir -p "$work/src/Sprites/Units" "$work/src/maps" "$work/src/empty-folder"
src=$work/src

# Text that deflates well, bytes that do not, an empty file, mixed case and nesting.
for i in $(seq 1 4000); do echo "line $i of a long and repetitive text table"; done > "$src/tables.txt"
head -c 70000 /dev/urandom > "$src/Sprites/Units/Noise.BIN"
: > "$src/maps/empty.map"
printf 'small' > "$src/maps/Town.MAP"
printf 'sprite' > "$src/Sprites/Units/Foo.spr"
head -c 300000 /dev/zero > "$src/zeros.bin"

"$kyvpack" pack "$src" "$work/content.kyv"

case $step in
pack-verify)
    "$kyvpack" verify "$work/content.kyv" "$src"
    # Packing the same folder again gives the same bytes.
    "$kyvpack" pack "$src" "$work/again.kyv"
    cmp "$work/content.kyv" "$work/again.kyv"
    # Store-only archives verify too.
    "$kyvpack" pack "$src" "$work/stored.kyv" --store
    "$kyvpack" verify "$work/stored.kyv" "$src"

    expect_mismatch() {
        if "$kyvpack" verify "$work/content.kyv" "$src" 2> "$work/verify.err"; then
            echo "verify accepted an archive that does not match ($1)" >&2
            exit 1
        fi
        grep -q "$2" "$work/verify.err" || { cat "$work/verify.err" >&2; exit 1; }
    }
    printf 'changed' > "$src/maps/Town.MAP"
    expect_mismatch "changed file" "Town.MAP: member differs"
    printf 'small' > "$src/maps/Town.MAP"
    printf 'new' > "$src/maps/new.map"
    expect_mismatch "extra file" "new.map: missing from the archive"
    rm "$src/maps/new.map" "$src/tables.txt"
    expect_mismatch "missing file" "tables.txt: in the archive but not in the folder"

    # Two names that differ only in case cannot be packed.
    mkdir -p "$work/clash"
    printf 'a' > "$work/clash/a.txt"
    printf 'A' > "$work/clash/A.TXT"
    if "$kyvpack" pack "$work/clash" "$work/clash.kyv" 2> /dev/null; then
        echo "packed two names that differ only in case" >&2
        exit 1
    fi
    ;;
folder-entries)
    "$make_zip" "$src" "$work/folders.zip"
    "$kyvpack" verify "$work/folders.zip" "$src"
    if command -v zip > /dev/null; then
        (cd "$src" && zip -qr "$work/zipped.zip" .)
        "$kyvpack" verify "$work/zipped.zip" "$src"
    else
        echo "zip is not installed: the archive of zip -r itself is not tried"
    fi
    "$make_zip" "$src" "$work/ghost.zip" "ghost/"
    if "$kyvpack" verify "$work/ghost.zip" "$src" 2> "$work/verify.err"; then
        echo "verify accepted a folder entry without its folder" >&2
        exit 1
    fi
    grep -q "ghost/: a folder in the archive but not in the folder" "$work/verify.err" || { cat "$work/verify.err" >&2; exit 1; }
    ;;
unzip)
    command -v unzip > /dev/null || { echo "unzip is not installed: skipped"; exit 77; }
    unzip -t "$work/content.kyv"
    mkdir "$work/out"
    (cd "$work/out" && unzip -q "$work/content.kyv")
    diff -r "$src" "$work/out" > "$work/diff.txt" || true
    if grep -v ': empty-folder$' "$work/diff.txt" | grep -q .; then
        cat "$work/diff.txt" >&2
        exit 1
    fi
    echo "unzip extracted every file unchanged"
    ;;
*)
    echo "unknown step $step" >&2
    exit 2
    ;;
esac
