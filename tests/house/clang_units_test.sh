#!/bin/bash
# The fuzz build (docs/fuzzing.md) compiles with clang, whose C++20 lags the
# other compiler's in places (a lambda may not name a structured binding).
# A syntax-only clang pass over the units where that bites: every fuzz
# target's sources and each source that holds both a structured binding and a
# lambda. Skipped (77) without clang.
#   clang_units_test.sh <source-root> <build-folder> [<jobs>]
set -u
root=$1
build=$2
jobs=${3:-2}
clang=$(command -v clang++ || true)
[ -n "$clang" ] || { echo "no clang++: skipped"; exit 77; }
cd "$root"
mapfile -t units < <(
    {
        find fuzz -name '*.cpp'
        find halcyx platform common game campaign editor sprite tile main_menu main tools content bench -name '*.cpp' |
            xargs grep -l -E 'auto *&{0,2} *\[[A-Za-z_]' |
            xargs grep -l -E '\[[&=A-Za-z_, ]*\] *[({]'
    } | sort -u
)
flags=(-std=c++20 -fsyntax-only -I"$root" -I"$build" -I"$build/fuzz" -DKYV_FUZZ_DATA_DIR=\"data\")
# shellcheck disable=SC2207
flags+=($(pkg-config --cflags sdl2 libavformat libavcodec 2>/dev/null))
log=$(mktemp)
trap 'rm -f "$log"' EXIT
printf '%s\n' "${units[@]}" |
    xargs -P "$jobs" -I{} sh -c '"$0" "$@" {} >/dev/null 2>&1 || echo {}' "$clang" "${flags[@]}" >"$log"
if [ -s "$log" ]; then
    while read -r unit; do
        echo "== $unit" >&2
        "$clang" "${flags[@]}" "$unit" 2>&1 | grep -E 'error' | head -5 >&2
    done <"$log"
    echo "clang cannot compile $(wc -l <"$log") of ${#units[@]} units" >&2
    exit 1
fi
echo "clang compiles the ${#units[@]} units"
