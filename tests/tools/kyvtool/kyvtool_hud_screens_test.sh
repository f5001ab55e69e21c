#!/bin/bash
# The demo mission in the in-game window at both display sizes: a picture of
# the screen with the HUD bar is written at each, and each decodes at its size.
#   kyvtool_hud_screens_test.sh <kyvtool> <png-check> <data-folder> <work-folder>
set -eu
kyvtool=$1
check=$2
data=$3
work=$4
rm -rf "$work"
mkdir -p "$work"
cd "$data/core"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
squad=(entities/squad/demo/soldier_1.ent entities/squad/demo/soldier_2.ent entities/squad/demo/soldier_3.ent)
for size in 800x600 1024x768; do
    width=${size%x*}
    height=${size#*x}
    # The quit question's yes button sits where it does at 800 x 600, moved with the centre of the screen.
    yesX=$((316 + (width - 800) / 2))
    yesY=$((301 + (height - 600) / 2))
    script="$work/hud_$size.txt"
    cat >"$script" <<SCRIPT
# The briefing closed, the wrist computer put away, the first member selected,
# a picture of the screen, then the quit question answered yes.
3 key return
6 key B
8 key 1
12 png hud_$size
16 key <ctrl>Q
19 move $yesX $yesY
20 down $yesX $yesY
21 up $yesX $yesY
SCRIPT
    "$kyvtool" play --mission missions/demo/demo.mis --squad "${squad[@]}" --ingame "$script" --png-dir "$work" \
        --screen "$size" >"$work/log_$size.txt"
    "$check" "$work/hud_$size.png" "$width" "$height"
done

# Only the two display modes are offered, and only to the in-game mode.
if "$kyvtool" play --mission missions/demo/demo.mis --ingame "$script" --screen 640x480 2>/dev/null; then
    echo "--screen 640x480 accepted" >&2
    exit 1
fi
if "$kyvtool" play --mission missions/demo/demo.mis --screen 800x600 --ticks 5 2>/dev/null; then
    echo "--screen without --ingame accepted" >&2
    exit 1
fi
echo "hud screens: ok"
