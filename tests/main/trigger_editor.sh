#!/usr/bin/env bash
# The trigger editor on a virtual X screen: the title screen, Alt+T and
# "World Editor", File > Open on the demo mission, Level, "Triggers...",
# New... (the new trigger's dialog opens), Actions, New... (a "Center View"
# action), its type chosen as "Display World Text", Ok, Ok, Save... as
# "editor/triggers/xvfb.trg", Ok, File > Save As "missions/xvfb_triggers.mis",
# File > Quit and Escape until the game ends with exit code 0. The saved
# mission holds one trigger more than the demo mission, and the trigger file
# starts with its block length twice and loads with the new action.
#   trigger_editor.sh <kyv> <data-folder> <kyvtool> <shot_probe>
# Exit 77 (skipped) when Xvfb or xdotool is not installed.
set -u
kyv="$1"
data="$2"
kyvtool="$3"
probe="$4"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
[ -x "$kyvtool" ] && [ -x "$probe" ] || { echo "kyvtool or the screenshot probe missing"; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/game_on_xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/editors_on_xvfb.sh"
[ -n "$window" ] || fail "no game window"
open_demo_in_editor
open_trigger_list
# New...: the new trigger's dialog over the list (its name box at y 80..100).
act_until "trigger dialog" "click 690 90" 60,78,630,132 100
# Actions.
act_until "action list" "click 210 120" 150,110,270,130 10
# New...: the property dialog with a "Center View" action; its type list
# scrolled thirteen notches shows "Display World Text" (the 33rd type) at y 300.
new_action_of_type 13 300
# Ok of the property dialog, then of the trigger dialog: the list shows again.
act_until "trigger dialog again" "click 690 530" 60,104,630,540 50
act_until "trigger list again" "click 690 530" 60,78,630,132 50
# Save...: the file dialog opens in "editor/triggers".
act_until "trigger file dialog" "click 690 250" 100,60,700,540 2000 "${file_dialog[@]}"
# The name box starts empty: the click that focuses it shows only a caret, so
# the typed name is what is waited for; the keys follow once the game has
# answered a screenshot, which it does after it took the click.
act_until "typed trigger file name" "click 390 510; shoot; xdotool type --delay 10 xvfb.trg" "$name_box" 20
# The trigger list looks like the file dialog at its probe points: the saved file tells it went.
act_and_check "saved trigger file" 10 "click 547 510" '[ "$given" -lt 3 ]' test -s core/editor/triggers/xvfb.trg ||
  fail "no trigger file was saved"
# Ok closes the list: the editor's map shows again.
act_until "editor" "click 690 530" 60,60,740,540 2000 "${editor_screen[@]}"
menu_command 35 115 "${file_dialog[@]}"
type_into_file_dialog "../xvfb_triggers.mis"
wait_for "saved mission" 10 test -s core/missions/xvfb_triggers.mis
menu_command 35 141 "${main_menu[@]}"
escape_out 5 || fail "Escape did not end the game"
[ "$rc" -eq 0 ] || fail "the game ended with $rc"

triggers() { "$kyvtool" mission-dump "$1" --data core | awk '$1 == "<TriggerManager>" { print $3 }'; }
demo=$(triggers core/missions/demo/demo.mis)
saved=$(triggers core/missions/xvfb_triggers.mis)
echo "triggers: demo $demo, saved $saved"
[ "$saved" -eq $((demo + 1)) ] || fail "expected one trigger more than the demo's $demo, found $saved"
header=$(od -An -tx1 -N8 core/editor/triggers/xvfb.trg | tr -d ' \n')
[ "${header:0:8}" = "${header:8:8}" ] || fail "the trigger file does not start with its length twice: $header"
# The trigger file loads, with the new trigger's "Display World Text" action.
"$kyvtool" trigger-file core/editor/triggers/xvfb.trg >trg.txt || fail "the trigger file does not load"
cat trg.txt
grep -q "^triggers $saved\$" trg.txt || fail "the trigger file does not hold the $saved triggers"
grep -q '^  action Display World Text$' trg.txt || fail "the new action is not a \"Display World Text\""
echo "trigger editor: ok"
