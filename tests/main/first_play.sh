#!/usr/bin/env bash
# A first game on a virtual X screen, driven by synthetic input: title screen,
# Single player, Tutorials, the first tutorial, where every unit starts at full
# hit points; the squad is selected with a drag and sent round the house that
# hides the raiders (the map where it stood is drawn anew), ordered to attack
# computer units (a raider loses hit points within the squad's turn), the fight
# runs until both sides have lost hit points; quick save (F6), quick load (F9)
# and a quick save again list the same units, a screenshot (Print Screen), the
# game menu's exit (Yes) back to the tutorial menu, and Escape menu by menu
# until the game ends with exit code 0. A tutorial the squad loses (its
# commander falls) is played again from the tutorial menu, three times at the
# most.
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
[ -n "$window" ] || fail "no game window"
enter_first_tutorial

# In the mission F6 writes the quick save.
save="core/user/save/quicksave.sav"
report() { (cd core && "$kyvtool" play --load user/save/quicksave.sav --ticks 0 --report --data . 2>/dev/null) | grep '^unit '; }
# quick_save [presses]: F6 until a quick save newer than the press is written,
# pressed again (up to the given number of times, one by default) only when
# none came. The save before it stays in place: a quick load given just before
# may not have read it yet.
quick_save() {
  local press until mark="$work/before_quick_save"
  touch "$mark"
  for ((press = 0; press < ${1:-1}; press++)); do
    alive "quick save"
    xdotool key F6
    until=$(until_after 5)
    until [ "$SECONDS" -ge "$until" ]; do [ -s "$save" ] && [ "$save" -nt "$mark" ] && return 0; nap 0.1; done
  done
  [ -s "$save" ] && [ "$save" -nt "$mark" ]
}
# The tutorial is lost when its commander falls: the mission's end text shows
# (console glass, the panel below it, the Done button's arrow) and the game
# saves no more; its Done button (or a key that reaches it) leads back to the
# tutorial menu. lost_mission answers 0 when the game has gone back there.
mission_over=(300,100=0c1a10 400,380=26292d 430,440=aa7426 tolerance=32)
lost_mission() {
  shoot || return 1
  if "$probe" "$last" "${mission_over[@]}" >probe.txt 2>&1; then
    click_until "tutorial menu after the lost mission" 478 440 mission_over tutorial_menu
  else
    "$probe" "$last" "${tutorial_menu[@]}" >probe.txt 2>&1 || return 1
  fi
  echo "the squad lost the mission at ${SECONDS}s"
}
# screen_still: screenshots until the screen has stood still for
# $quiet_seconds (nobody moves, no shot flies), or has gone on moving for 5
# seconds (stretched): a fight in continuous time may never stand still.
screen_still() {
  local reference="" since=$SECONDS until=$(until_after 5)
  shoot && reference="$last"
  while [ "$SECONDS" -lt "$until" ]; do
    alive "waiting for the screen to stand still"
    if shoot; then
      settled "$reference" || { reference="$last" since=$SECONDS; }
      [ $((SECONDS - since)) -ge "$quiet_seconds" ] && return 0
    fi
    nap 0.1
  done
  return 1
}
# settle <report> <seconds> [places]: quick saves, each once the screen has
# stood still (see screen_still), until two in a row list the same units (for
# the given seconds at the most, stretched), the last one's units in
# <report>; answers 1 when the world did not settle, 2 when the mission was
# lost. With "places" only the squad members' places are compared: a walk has
# ended when nobody of the squad moves any more, even while shots still fall
# (in continuous time the raiders fire until combat starts).
settle() {
  local previous="" until=$(until_after "$2")
  while [ "$SECONDS" -lt "$until" ]; do
    screen_still
    alive "settling"
    if ! quick_save; then lost_mission && return 2; continue; fi
    report >"$1.next"
    if [ -n "$previous" ] && cmp -s <(places "${3:-}" "$1.next") <(places "${3:-}" "$1"); then mv "$1.next" "$1"; return 0; fi
    mv "$1.next" "$1"
    previous=1
  done
  return 1
}
# places <what> <report>: the report whole, or with "places" each squad member's tag and place.
places() {
  if [ "$1" = places ]; then awk '$7 == 2 { print $2, $11, $12, $13 }' "$2"; else cat "$2"; fi
}
# The view stays on the squad's entry (6, 0, 14.75), which the map projects near
# (400, 233) with a standing body under the pointer; a world unit along x
# moves 24 pixels right and 12 up, along z 24 left and 12 up, a unit of height
# 30 up. screen_of <x> <y> <z> prints the point of a place.
screen_of() { awk -v x="$1" -v y="$2" -v z="$3" 'BEGIN { dx = x - 6.0; dz = z - 14.75
  printf "%d %d\n", 400 + 24 * (dx - dz), 233 - 12 * (dx + dz) - 30 * y }'; }
# The squad stands behind the house's west corner, around the middle of the
# screen; the drag takes all six. squad_box <report> prints the rectangle of
# the screen that holds the squad's bodies (x0,y0,x1,y1).
squad_box() {
  awk '$7 == 2 { dx = $11 - 6.0; dz = $13 - 14.75; x = 400 + 24 * (dx - dz); y = 233 - 12 * (dx + dz) - 30 * $12
         if (n++ == 0) { x0 = x1 = x; y0 = y1 = y }
         if (x < x0) x0 = x; if (x > x1) x1 = x; if (y < y0) y0 = y; if (y > y1) y1 = y }
       END { if (n == 0) exit
             x0 -= 16; y0 -= 36; x1 += 16; y1 += 20
             if (x0 < 0) x0 = 0; if (y0 < 0) y0 = 0; if (x1 > 799) x1 = 799; if (y1 > 539) y1 = 539
             printf "%d,%d,%d,%d\n", x0, y0, x1, y1 }' "$1"
}
# Where a raider is on the screen (see screen_of). A crouching body is lower,
# a lying one lower still (the report's posture).
raider_on_screen() {
  awk -v round="$2" '$7 == 1 { split($15, h, "/"); if (h[1] + 0 > 0) {
         dx = $11 - 6.0; dy = $12; dz = $13 - 14.75
         low = $17 == "Prone" ? 18 : ($17 == "Crouch" ? 8 : 0)
         at[n++] = sprintf("%d %d", 400 + 24 * (dx - dz), 233 - 12 * (dx + dz) - 30 * dy + low) } }
       END { if (n > 0) print at[round % n] }' "$1"
}
# struck <aimed> <struck>: between the two reports a raider lost hit points.
# The first report is taken in the squad's turn (after Return, or once the
# world has settled after the raiders' turn), the second once the world has
# settled after the squad's orders, before the end-turn key: only the squad
# fired at the raiders (a raider left on overwatch may answer a member within
# the squad's turn, so a member may lose hit points too).
struck() {
  awk 'NR == FNR { hp[$2] = $15; next }
       ($2 in hp) && $7 == 1 { split(hp[$2], a, "/"); split($15, b, "/"); if (b[1] + 0 < a[1] + 0) raider = 1 }
       END { exit !raider }' "$1" "$2"
}
# The turn bar in the map view's lower right corner: in the squad's turn the
# faces of its two buttons and the lamp of the first, in the other side's turn
# stripes in their place; in real time it is not shown.
own_turn=(722,466=3d3214 760,466=3d3214 725,452=695522 tolerance=40)
other_turn=(722,466=cc8a2f 760,466=cd8c30 tolerance=40)
# squad_turn <name>: waits until the turn bar shows the squad's turn; answers 2
# when the squad lost the mission instead (its end text shows). While the map
# shows no turn bar (real time) Return starts turn-based combat, given again
# only when the game has answered three screenshots since (it has taken the key)
# and still shows none: at the start of the fight, and after a death that
# ended combat while a raider still stood (combat ends once no computer unit's
# brain holds a living target; the raider picks a new one and fights on in
# real time).
squad_turn() {
  local until=$(until_after 15) answered=2
  while [ "$SECONDS" -lt "$until" ]; do
    alive "$1"
    if shoot; then
      shows "${own_turn[@]}" && return 0
      if shows "${mission_over[@]}"; then lost_mission && return 2; fi
      answered=$((answered + 1))
      if [ "$answered" -ge 3 ] && ! shows "${other_turn[@]}"; then xdotool key Return; answered=0; fi
    fi
    nap 0.1
  done
  shows "${own_turn[@]}"
  cat probe.txt
  fail "the $1 did not show"
}
# below <report> <control>: a unit of that control has fewer hit points than it started with.
below() { awk -v c="$2" '$7 == c { split($15, h, "/"); if (h[1] + 0 < h[2] + 0) found = 1 } END { exit !found }' "$1"; }
# fought <report>: a raider has lost hit points to the squad's attack and both sides are hurt.
fought() { [ -n "$squad_hit" ] && below "$1" 1 && below "$1" 2; }
# play_mission: the tutorial from its start to the end of the fight; answers 2
# when the squad lost it (back in the tutorial menu), so that it can be played
# again: the fight's course is the dice's.
play_mission() {
  deadline=$(until_after 20)
  until quick_save; do alive "mission start"; [ "$SECONDS" -lt "$deadline" ] || fail "no quick save in the mission"; done
  report >start.txt
  awk '{ split($15, h, "/"); if (h[1] + 0 != h[2] + 0 || h[2] + 0 <= 0) short = 1 } END { exit !(NR > 0 && !short) }' start.txt ||
    { cat start.txt; fail "a unit does not start the mission at full hit points"; }
  box="$(squad_box start.txt)"
  [ -n "$box" ] || { cat start.txt; fail "the mission has no squad"; }
  # The selection box dragged over the squad: each step once the game has
  # answered a screenshot, which it does after it took the step before.
  move_to 320 160 && shoot
  xdotool mousedown 1 && shoot
  for point in "360 190" "400 220" "440 250" "490 290"; do move_to $point && shoot; done
  xdotool mouseup 1 && shoot
  # The raiders wait before the house's front, out of the squad's sight: the
  # squad goes round the house's west side until they see each other. The map
  # where the squad stood (the pointer already over the destination, so that
  # only the map's drawing differs) is compared before and after the walk.
  # Two screenshots answered: the second shows a frame drawn after the game took the move.
  move_to $(screen_of 6.0 0 8.0)
  answered 2 || fail "no screenshot before the walk"
  standing="$last"
  press $(screen_of 6.0 0 8.0)
  # The walk has ended once two quick saves a second apart list the squad in the
  # same places.
  settle walked.txt 30 places
  case $? in 1) cat walked.txt; fail "the squad's walk did not end" ;; 2) return 2 ;; esac
  echo "walked at ${SECONDS}s"
  shoot || fail "no screenshot after the walk"
  "$probe" "$last" --changed "$standing" "$box" 400 >probe.txt 2>&1 ||
    { cat probe.txt; fail "the map where the squad stood looks the same after its walk"; }
  # Return starts turn-based combat from the selected member, so the squad has the
  # first turn (the turn bar shows it) and the raiders stand still while they are
  # aimed at; once the world has settled (a raider's shot still in flight has
  # landed) the state is the one before the fight.
  squad_turn "squad's first turn" || return 2
  settle before.txt 15
  case $? in 1) cat before.txt; fail "the world did not settle at the start of combat" ;; 2) return 2 ;; esac
  grep -q ' control 2 ' before.txt && grep -q ' control 1 ' before.txt || { cat before.txt; fail "the mission has no squad or no computer unit"; }

  # Each squad turn (the turn bar shows it) Ctrl+A selects the whole squad again
  # (a member who spent his action points was let go when his turn ended, and
  # stays so in the next turn) and the right button sends it at a raider twice,
  # the raiders in turn (one may stand where another thing covers it); once the
  # world has settled after the orders (an approach walk ended, the shots landed)
  # a quick save before the end-turn key tells whether the squad's attack hurt a
  # raider; the end-turn key (Shift+Space) lets the raiders answer, and the world
  # settles; until a raider has lost hit points to the squad's attack and both
  # sides have lost hit points.
  cp before.txt during.txt
  # The loop ends as soon as both sides have lost hit points (the squad may
  # already have been hit on its walk); the bound only stops a fight that never
  # comes.
  deadline=$((SECONDS + 150))
  squad_hit=""
  calm=1
  round=0
  while [ "$SECONDS" -lt "$deadline" ]; do
    alive "fight"
    # With every raider down the fight (and the turns) are over.
    [ -n "$(raider_on_screen during.txt 0)" ] || break
    squad_turn "squad's turn" || return 2
    xdotool key ctrl+a
    for _ in 1 2; do
      target="$(raider_on_screen during.txt "$round")"
      round=$((round + 1))
      [ -n "$target" ] || break 2
      press $target 3
      # The next press once the game has answered two screenshots: it took this one and drew after it.
      answered 2 || fail "no screenshot after the order at $target"
    done
    if [ -z "$squad_hit" ] && [ -n "$calm" ]; then
      settle aimed.txt 15
      case $? in
        0) struck during.txt aimed.txt && squad_hit=1
           if fought aimed.txt; then cp aimed.txt during.txt; break; fi ;;
        2) return 2 ;;
      esac
    fi
    xdotool key shift+space
    calm=""
    settle during.txt 15
    case $? in 0) calm=1 ;; 2) return 2 ;; esac
    echo "round $round at ${SECONDS}s: squad hit ${squad_hit:-no}, settled ${calm:-no}"
    fought during.txt && break
  done
  [ -n "$squad_hit" ] || { cat during.txt; fail "no raider lost hit points to the squad's attack within the squad's turn"; }
  fought during.txt || { cat during.txt; fail "no shots were exchanged between the squad and the computer units"; }
}
attempt=1
until play_mission; do
  [ "$attempt" -lt 3 ] || fail "the squad lost the tutorial $attempt times"
  attempt=$((attempt + 1))
  click_until "mission" 680 71 tutorial_menu in_game
done

# The quick save starts with its header and lists both sides below full hit points.
[ "$(head -c 7 "$save")" = "<saveh>" ] || fail "the quick save does not start with <saveh>"
below during.txt 1 && below during.txt 2 || fail "the report lists no hurt computer unit or no hurt squad member"

# Once the world has settled (two quick saves a second apart list the same
# units), quick load and quick save again at once: the game goes on as it was
# saved, so both saves list the same units, players and fixtures (the tick
# line, with the world's time and checksums, may move on).
settle settled.txt 15 || fail "the world did not settle after the fight"
cp "$save" saved.sav
# On a busy machine the game may take the keys late: the quick save after
# the load must not remove the save before the load has read it, and F6 is
# given again while no new save comes.
xdotool key F9
alive "quick load"
quick_save 4 || fail "no quick save after the quick load"
full_report() { (cd core && "$kyvtool" play --load "$1" --ticks 0 --report --data . 2>/dev/null) | grep -v '^tick '; }
full_report ../saved.sav >saved.txt
full_report user/save/quicksave.sav >loaded.txt
[ -s saved.txt ] || fail "kyvtool does not report the quick save"
diff saved.txt loaded.txt >loaded.diff || { cat loaded.diff; fail "the game after the quick load is not the game that was saved"; }
# A screenshot of the loaded game, decoded at its size.
shoot || fail "no screenshot in the mission"
"$probe" "$last" 0,0=000000 tolerance=255 >probe.txt 2>&1 || { cat probe.txt; fail "the screenshot does not decode"; }
grep -q ': 800 x 600' probe.txt || { cat probe.txt; fail "the screenshot is not 800 x 600"; }

# The game menu (MNU button), its exit, Yes on the question: back to the tutorial menu. The menu is told
# by the title box left of its word (the letters move with the font), the rule under it and the Keys light.
game_menu=(335,65=0b110d 400,96=ae874e 308,137=ddb256 tolerance=32)
question=(283,301=e5ad62 tolerance=32)
click_until "game menu" 768 581 in_game game_menu
click_until "exit question" 400 337 game_menu question
click_until "tutorial menu after the mission" 316 301 question tutorial_menu

# Escape closes one menu at a time; on the title screen it ends the game.
escape_out 8 || fail "Escape did not end the game"
[ "$rc" -eq 0 ] || fail "kyv exited with $rc"
echo "first play: ok, $taken screenshots"
