#!/usr/bin/env bash
# A first game on a virtual X screen, driven by synthetic input: title screen,
# Single player, Tutorials, the first tutorial; the squad is selected with a
# drag, sent round the house that hides the raiders and ordered to attack a
# computer unit, the fight runs until both sides have lost hit points; quick
# save (F6), quick load (F9), a screenshot (Print Screen), the game menu's exit
# (Yes) back to the tutorial menu, and Escape menu by menu until the game ends
# with exit code 0.
#   first_play.sh <kyv> <data-folder> <kyvtool> <shot_probe>
# Exit 77 (skipped) when Xvfb or xdotool is not installed.
set -u
kyv="$1"
data="$2"
kyvtool="$3"
probe="$4"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
[ -x "$kyvtool" ] && [ -x "$probe" ] || { echo "kyvtool or the screenshot probe missing"; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/game_on_xvfb.sh"
fail() { echo "$1"; echo "--- debug.txt"; tail -n 30 debug.txt; exit 1; }
[ -n "$window" ] || fail "no game window"
alive() { kill -0 "$kyv_pid" 2>/dev/null || fail "kyv ended early (at: $1)"; }
# Clicks and keys go to the window under the pointer (no window manager).
click() { move_to "$1" "$2" && xdotool click 1; }
# The world view takes a press and a release of the same frame for no click:
# its clicks hold the button a moment. press <x> <y> [<button>]
press() { move_to "$1" "$2"; sleep 0.1; xdotool mousedown "${3:-1}"; sleep 0.15; xdotool mouseup "${3:-1}"; }

# Screens are told apart by the colours at a few points of a screenshot. The
# title column's buttons stand at x 550..790, 48 pixels apart from y 50; each
# face is grey at x 700 and has a lit marker at x 577.
single_menu=(700,214=393a3c 577,214=e0bc64 700,262=0f0b08 tolerance=32)
tutorial_menu=(700,262=393a3c 577,262=e0bc64 700,310=130f0c tolerance=32)
# In the mission: the HUD bar's menu button.
in_game=(768,581=717479 tolerance=24)
# wait_screen <name> <seconds> <action> <points...>: repeat the action and a
# screenshot until the screenshot shows the points.
wait_screen() {
  local name="$1" seconds="$2" action="$3"
  shift 3
  local deadline=$((SECONDS + seconds))
  while [ "$SECONDS" -lt "$deadline" ]; do
    alive "$name"
    [ -n "$action" ] && eval "$action"
    shoot && "$probe" "$last" "$@" >probe.txt 2>&1 && return 0
    sleep 0.2
  done
  cat probe.txt 2>/dev/null
  fail "the $name did not show"
}

# click_until <name> <x> <y> <shown> <next>: clicks a button of the screen whose
# points are in the array named <shown> until the screen of the array <next>
# shows (30 seconds at the most); a click that lands while the screen is still
# settling is given again, but only while that screen is still there.
click_until() {
  local name="$1" x="$2" y="$3"
  local -n shown="$4" next="$5"
  local deadline=$((SECONDS + 30)) clicks=0 again=$SECONDS
  while [ "$SECONDS" -lt "$deadline" ]; do
    alive "$name"
    if [ "$SECONDS" -ge "$again" ] && [ "$clicks" -lt 3 ]; then
      if [ "$clicks" -eq 0 ] || { shoot && "$probe" "$last" "${shown[@]}" >/dev/null 2>&1; }; then
        click "$x" "$y"
        clicks=$((clicks + 1))
      fi
      again=$((SECONDS + 8))
    fi
    shoot && "$probe" "$last" "${next[@]}" >probe.txt 2>&1 && return 0
    sleep 0.2
  done
  cat probe.txt 2>/dev/null
  fail "the $name did not show"
}

move_to 60 60
# Clicks skip the intro's movies until the main menu shows.
wait_screen "main menu" 40 "xdotool click 1" "${main_menu[@]}"
click_until "single-player menu" 680 119 main_menu single_menu
click_until "tutorial menu" 680 71 single_menu tutorial_menu
click_until "mission" 680 71 tutorial_menu in_game

# In the mission F6 writes the quick save.
save="core/user/save/quicksave.sav"
report() { (cd core && "$kyvtool" play --load user/save/quicksave.sav --ticks 0 --report --data . 2>/dev/null) | grep '^unit '; }
quick_save() {
  rm -f "$save"
  xdotool key F6
  for _ in $(seq 1 50); do [ -s "$save" ] && return 0; sleep 0.1; done
  return 1
}
deadline=$((SECONDS + 20))
until quick_save; do alive "mission start"; [ "$SECONDS" -lt "$deadline" ] || fail "no quick save in the mission"; done
# The view stays on the squad's entry (6, 0, 14.75), which the map projects near
# (400, 233) with a standing body under the pointer; a world unit along x
# moves 24 pixels right and 12 up, along z 24 left and 12 up, a unit of height
# 30 up. screen_of <x> <y> <z> prints the point of a place.
screen_of() { awk -v x="$1" -v y="$2" -v z="$3" 'BEGIN { dx = x - 6.0; dz = z - 14.75
  printf "%d %d\n", 400 + 24 * (dx - dz), 233 - 12 * (dx + dz) - 30 * y }'; }
# The squad stands behind the house's west corner, around the middle of the
# screen; the drag takes all six.
move_to 320 160
sleep 0.1
xdotool mousedown 1
for point in "360 190" "400 220" "440 250" "490 290"; do sleep 0.05; move_to $point; done
sleep 0.15
xdotool mouseup 1
sleep 0.2
# The raiders wait before the house's front, out of the squad's sight: the
# squad goes round the house's west side until they see each other.
press $(screen_of 6.0 0 8.0)
sleep 8
# Return starts turn-based combat from the selected member, so the squad has the
# first turn and the raiders stand still while they are aimed at; the quick save
# after it is the state before the fight.
xdotool key Return
sleep 0.5
quick_save || fail "no quick save at the start of combat"
report >before.txt
grep -q ' control 2 ' before.txt && grep -q ' control 1 ' before.txt || { cat before.txt; fail "the mission has no squad or no computer unit"; }

# Where a raider is on the screen (see screen_of). A crouching body is lower,
# a lying one lower still (the report's posture).
raider_on_screen() {
  awk -v round="$2" '$7 == 1 { split($15, h, "/"); if (h[1] + 0 > 0) {
         dx = $11 - 6.0; dy = $12; dz = $13 - 14.75
         low = $17 == "Prone" ? 18 : ($17 == "Crouch" ? 8 : 0)
         at[n++] = sprintf("%d %d", 400 + 24 * (dx - dz), 233 - 12 * (dx + dz) - 30 * dy + low) } }
       END { if (n > 0) print at[round % n] }' "$1"
}
# hurt <report> <control>: a unit of that control has fewer hit points than before the fight.
hurt() {
  awk -v c="$2" 'NR == FNR { if ($7 == c) hp[$2] = $15; next }
                 $7 == c && ($2 in hp) { split(hp[$2], a, "/"); split($15, b, "/"); if (b[1] + 0 < a[1] + 0) found = 1 }
                 END { exit !found }' before.txt "$1"
}
# Each squad turn the right button sends the squad at a raider twice, the raiders
# in turn (one may stand where another thing covers it); the end-turn key
# (Shift+Space) lets the raiders answer; until both sides have lost hit points.
cp before.txt during.txt
deadline=$((SECONDS + 90))
fought=""
round=0
while [ "$SECONDS" -lt "$deadline" ]; do
  alive "fight"
  for _ in 1 2; do
    target="$(raider_on_screen during.txt "$round")"
    round=$((round + 1))
    [ -n "$target" ] || break 2
    press $target 3
    sleep 1.5
  done
  xdotool key shift+space
  sleep 2
  quick_save || continue
  report >during.txt
  if hurt during.txt 1 && hurt during.txt 2; then fought=1; break; fi
done
[ -n "$fought" ] || { cat during.txt; fail "no shots were exchanged between the squad and the computer units"; }

# The quick save starts with its header and lists both sides below full hit points.
[ "$(head -c 7 "$save")" = "<saveh>" ] || fail "the quick save does not start with <saveh>"
cp "$save" saved.sav
below() { awk -v c="$1" '$7 == c { split($15, h, "/"); if (h[1] + 0 < h[2] + 0) found = 1 } END { exit !found }' during.txt; }
below 1 && below 2 || fail "the report lists no hurt computer unit or no hurt squad member"

# Quick load, then a screenshot of the loaded game, decoded at its size.
xdotool key F9
sleep 0.5
alive "quick load"
shoot || fail "no screenshot in the mission"
"$probe" "$last" 0,0=000000 tolerance=255 >probe.txt 2>&1 || { cat probe.txt; fail "the screenshot does not decode"; }
grep -q ': 800 x 600' probe.txt || { cat probe.txt; fail "the screenshot is not 800 x 600"; }

# The game menu (MNU button), its exit, Yes on the question: back to the tutorial menu.
game_menu=(400,65=787459 308,137=ddb256 tolerance=32)
question=(283,301=e5ad62 tolerance=32)
click_until "game menu" 768 581 in_game game_menu
click_until "exit question" 400 337 game_menu question
click_until "tutorial menu after the mission" 316 301 question tutorial_menu

# Escape closes one menu at a time; on the title screen it ends the game.
escape_out 8 || fail "Escape did not end the game"
[ "$rc" -eq 0 ] || fail "kyv exited with $rc"
echo "first play: ok, $taken screenshots"
