#!/bin/bash
# A key-binding file with a line the game cannot read, in the folder searched
# before the built-in content: the demo mission played in the in-game window
# tells the player which line of which file was passed over, and the bindings
# after that line work (Escape opens the game menu, Ctrl+Q quits).
#   kyvtool_keys_file_test.sh <kyvtool> <data-folder> <work-folder> <script>
set -eu
kyvtool=$1
data=$2
work=$3
script=$4
rm -rf "$work"
mkdir -p "$work/files/user/save" "$work/files/user/char" "$work/files/user/current"
# The shipped bindings with an unreadable line put in as line 9: Escape and Ctrl+Q are bound further down.
{ head -8 "$data/core/keys.cfg"; printf '= {quickSave}\r\n'; tail -n +9 "$data/core/keys.cfg"; } >"$work/files/keys.cfg"
cd "$data/core"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
"$kyvtool" play --mission missions/demo/demo.mis \
    --squad entities/squad/demo/soldier_1.ent entities/squad/demo/soldier_2.ent entities/squad/demo/soldier_3.ent \
    --ingame "$script" --trace --data "$work/files;$data/core" >"$work/log.txt"
log="$work/log.txt"
grep -q '^frame [0-9]* hook message level 0 screen 1 .*keys\.cfg.* line 9' "$log" || {
    echo "the player was not told of line 9 of keys.cfg" >&2
    exit 1
}
# Escape, bound after the bad line, opens the game menu (mode 2) and closes it again.
awk '/^frame 10 input key escape$/ { on = 1 } on && /^frame [0-9]+ state mode 2 /' "$log" | grep -q . || {
    echo "Escape did not open the game menu" >&2
    exit 1
}
# Ctrl+Q, bound after it too, asks the quit question, and the yes ends the game.
grep -q '^frame [0-9]* state mode 15 ' "$log" && grep -q '^frame [0-9]* end' "$log" || {
    echo "Ctrl+Q did not quit the game" >&2
    exit 1
}
echo "key-binding file: ok"
