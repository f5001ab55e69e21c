#!/usr/bin/env bash
# A random encounter of the campaign on a virtual X screen, met and fought as a
# player meets it, through the game's own controls only:
#   the campaign editor (Alt+T) opens "campaigns/kyv.cam" and brushes the
#   raiders' weight onto the cells around the start, three strokes, until the
#   saved campaign's raiders weigh 300 more. The start's cells weigh no other
#   force, so every encounter there brings raiders (one band, a pair, four
#   times in five), and on them one is rolled about every ten seconds of
#   travel (0.9 per cent each tenth of a second);
#   title -> Single player -> Campaign -> Select the first ready-made
#   character -> world map; the party travels back and forth on those cells,
#   beyond the outpost's circle, leg after leg until the encounter blinks and
#   its mission opens (the question whether to meet it, when the leader's
#   outdoors skill asks it, answered Yes);
#   in the encounter's landscape a quick save (F6) lists the units (kyvtool
#   play's report): the raiders came in more than 15 units from the squad;
#   key 1 (pressed again) brings the view to the leader, whose white ring then
#   lies in its middle; the minimap shows an enemy's red marker; the leader
#   reloads (R) and walks toward the nearest raider while none comes near;
#   the pointer over one in the view shows the attack readout beside it (the
#   hit chance), a press sets the leader on him, and he stands sentry (F11);
#   on, by quick saves, until no raider stands and the leader does (a leader
#   who has felled raiders and lost more than half his hit points to a second
#   band leaves the rest behind), or until the leader falls; either way the
#   saves show a raider hurt or felled since the encounter opened;
#   a leader who fell: the mission's end text ("Mission Failed", the leader
#   fallen) shows, its Done button (and a press on the death picture, when it
#   comes) lead back to the title; Escape ends the game with exit code 0;
#   else the exit strip brings the world map back with the squad, away from the
#   outpost; the world menu's Quit to Menu and Escape menu by menu end the game with
#   exit code 0.
# Every step is checked by what the screen or a save shows; each wait is
# bounded and named.
#   campaign_encounter.sh <kyv> <data-folder> <shot_probe> <build-folder> <kyvtool>
# Exit 77 (skipped) when Xvfb or xdotool is not installed.
set -u
kyv="$1"
data="$2"
probe="$3"
out="$4"
kyvtool="$5"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
[ -x "$probe" ] && [ -x "$kyvtool" ] || { echo "the screenshot probe or kyvtool is missing"; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/game_on_xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/editors_on_xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/campaign_on_xvfb.sh"
[ -n "$window" ] || fail "no game window"

# ---- The campaign editor: the raiders brushed onto the start's cells.
total() { "$kyvtool" campaign info "$1" | awk '$1 == "force" && $2 == "raiders" { print $NF; exit }'; }
before_total=$(total core/campaigns/kyv.cam)
before_sum=$(md5sum <core/campaigns/kyv.cam)
move_to 60 60
wait_screen "main menu" 40 "xdotool click 1" "${main_menu[@]}"
open_tool 2
act_until "file dialog" "xdotool key ctrl+o" 0,0,799,599 2000 "${file_dialog[@]}"
opened="$last"
act_until "typed name" "click 390 510; xdotool type --delay 10 kyv.cam" "$name_box" 20
xdotool key Return
wait_gone "file dialog" 30 "${file_dialog[@]}"
wait_changed "campaign map" 30 "$opened" 210,60,790,590 2000
act_until "force list" "xdotool key F4" 0,56,200,596 20
act_until "first force" "click 60 66" 0,56,200,120 10
# Three strokes of the brush (5 x 5 cells, 5 each) on the cell below the
# outpost's (the map pane shows the map's corner at 210,60): the cells of
# columns 0 to 3 and rows 0 to 4 weigh the raiders 15 more.
for stroke in 1 2 3; do
  click 322 247
  shoot || fail "no screenshot in the campaign editor"
done
xdotool key ctrl+s
campaign_saved() { [ "$(md5sum <core/campaigns/kyv.cam)" != "$before_sum" ]; }
wait_for "saved campaign" 10 campaign_saved
move_to 470 300
act_until "title screen" "xdotool key ctrl+q" 0,0,799,599 5000 "${main_menu[@]}"
after_total=$(total core/campaigns/kyv.cam)
echo "raiders weight: before $before_total, after $after_total"
[ -n "$before_total" ] && [ -n "$after_total" ] && [ "$after_total" -ge $((before_total + 300)) ] ||
  fail "the raiders were not brushed onto the start's cells"
echo "raiders brushed: ok"

# ---- A new campaign with the first ready-made character.
click_until "single-player menu" 680 119 main_menu single_menu
click_until "character selection" 680 119 single_menu selection
click_until "world map" 193 407 selection world_map
quick_info start.txt
echo "world map: ok"

# ---- Travel until the encounter. The question whether to meet it (points
# taken from a look at the screenshot: the lit icons of Yes at 330,365 and
# No, and the glass in a corner of the text box that no line of the question reaches).
question=(283,365=e5ad62 448,365=f9ba75 232,330=101a11 tolerance=32)
# leg <map-x> <map-y> <info>: a press on the map's point (the view's corner in
# the info); answers 0 once the party stands still on the map, 2 once the
# encounter's mission opens (the question answered Yes on the way).
leg() {
  local vx vy reference="" since=$SECONDS until=$(until_after 30)
  read -r vx vy < <(sed -n 's/^party [0-9.]*,[0-9.]* view \([0-9]*\)[0-9.]*,\([0-9]*\).*/\1 \2/p' "$3")
  press $((27 + $1 - vx)) $((23 + $2 - vy))
  shoot && reference="$last"
  while [ "$SECONDS" -lt "$until" ]; do
    alive "travel"
    if shoot; then
      shows "${in_game[@]}" && return 2
      if "$probe" "$last" "${question[@]}" >/dev/null 2>&1; then
        echo "the question whether to meet the encounter: Yes"
        click 330 365
        reference="" since=$SECONDS
        continue
      fi
      if ! settled "$reference" || ! "$probe" "$last" "${world_map[@]}" >/dev/null 2>&1; then
        reference="$last" since=$SECONDS
      fi
      [ $((SECONDS - since)) -ge "$quiet_seconds" ] && return 0
    fi
    nap 0.1
  done
  fail "the party neither arrived nor met an encounter"
}
# To and fro between three points of the brushed cells that weigh no other
# force, on legs that stay well beyond the outpost's circle (radius 30 at
# 112,112), each some 3.5 seconds long.
points=("30 40" "30 200" "200 200" "30 200")
legs=0
met=""
deadline=$(until_after 120)
info=start.txt
while [ "$SECONDS" -lt "$deadline" ]; do
  # A press on the party's own marker would enter the spot it stands on: a
  # point within 20 pixels of the party is passed over for the next.
  read -r px py < <(sed -n 's/^party \([0-9]*\)[0-9.]*,\([0-9]*\).*/\1 \2/p' "$info")
  read -r gx gy <<<"${points[$((legs % 4))]}"
  if [ $(((gx - px) * (gx - px) + (gy - py) * (gy - py))) -lt 400 ]; then
    legs=$((legs + 1))
    continue
  fi
  leg "$gx" "$gy" "$info" && rc_leg=0 || rc_leg=$?
  legs=$((legs + 1))
  [ "$rc_leg" -eq 2 ] && { met=1; break; }
  # A map standing still may also be the encounter's mission loading: Alt+S
  # until the quick save is written anew, or the mission shows.
  saved="$(quick_save)" before="" pressed=-10 until=$(until_after 40)
  [ -n "$saved" ] && before="$(stat -c %Y.%s.%i "$saved")"
  while :; do
    [ "$SECONDS" -lt "$until" ] || fail "neither a quick save of the map nor the encounter's mission came"
    alive "quick save of the map"
    saved="$(quick_save)"
    [ -n "$saved" ] && [ "$(stat -c %Y.%s.%i "$saved" 2>/dev/null)" != "$before" ] && break
    shoot && shows "${in_game[@]}" && { met=1; break; }
    [ $((SECONDS - pressed)) -ge 2 ] && { xdotool key alt+s; pressed=$SECONDS; }
    nap 0.1
  done
  [ -n "$met" ] && break
  "$kyvtool" campaign info "$saved" >"leg$legs.txt" 2>&1 || { cat "leg$legs.txt"; fail "kyvtool cannot read the quick save"; }
  info="leg$legs.txt"
done
[ -n "$met" ] || fail "no encounter in $legs legs"
cp "$last" "$out/campaign_encounter_met.jpg"
echo "the encounter met after $legs legs: ok"

# ---- The encounter's landscape. report <name>: F6, the quick save unpacked
# and the landscape's units listed ("kyvtool play" report lines) in <name>.units.
# The mission's end text that comes when the leader falls ("Mission Failed",
# "Your leader has fallen"): the pop-up's console glass, the panel below it and
# its Done button's arrow (as the first game's run takes them).
mission_over=(300,100=0c1a10 400,380=26292d 430,440=aa7426 tolerance=32)
# report <name> [fight]: in the fight the quick save is waited for only while
# the mission's end text does not show; answers 3 once it shows.
report() {
  if [ -n "${2:-}" ]; then
    local before="" saved="" pressed=-10 until=$(until_after 20)
    saved="$(quick_save)"
    [ -n "$saved" ] && before="$(stat -c %Y.%s.%i "$saved")"
    while :; do
      [ "$SECONDS" -lt "$until" ] || fail "no quick save was written"
      alive "quick save"
      [ $((SECONDS - pressed)) -ge 2 ] && { xdotool key F6; pressed=$SECONDS; }
      saved="$(quick_save)"
      [ -n "$saved" ] && [ "$(stat -c %Y.%s.%i "$saved" 2>/dev/null)" != "$before" ] && break
      shoot && "$probe" "$last" "${mission_over[@]}" >/dev/null 2>&1 && return 3
      nap 0.1
    done
    "$kyvtool" campaign info "$saved" >"$1.txt" 2>&1 || { cat "$1.txt"; fail "kyvtool cannot read the quick save"; }
  else
    quick_info "$1.txt" F6
  fi
  rm -rf unpacked
  "$kyvtool" campaign unpack "$(quick_save)" unpacked >/dev/null || fail "the mission's save does not unpack"
  [ -f unpacked/random.sav ] || { ls unpacked; fail "the encounter's save holds no random.sav"; }
  (cd core && "$kyvtool" play --load ../unpacked/random.sav --ticks 0 --report --data . 2>/dev/null) >"$1.report"
  grep '^unit ' "$1.report" >"$1.units"
  [ -s "$1.units" ] || fail "kyvtool reports no unit of the encounter"
}
report met
cat met.units
# The encounter's enemies: units of a team other than the squad's (1).
enemies() { awk '$9 != 1 && $17 != "Death" && $15 !~ /^-?0\// { print $2, $11, $13 }' "$1"; }
leader_at() { awk '$9 == 1 && $5 == 1 && $17 != "Death" { print $11, $13; exit }' "$1"; }
[ -n "$(enemies met.units)" ] || { cat met.units; fail "the encounter brought no enemy"; }
read -r lx lz < <(leader_at met.units)
[ -n "${lx:-}" ] || { cat met.units; fail "the leader is not in the encounter"; }
# Every enemy came in a good way off: more than 15 units from the leader.
awk -v x="$lx" -v z="$lz" '$9 != 1 && (($11 - x) ^ 2 + ($13 - z) ^ 2) <= 225 { bad = 1 } END { exit bad }' met.units ||
  { cat met.units; fail "an enemy came in among the squad"; }
echo "the encounter's enemies came in a good way off: ok"
# The view rests on the leader when his selection's white ring lies about its
# middle, around his feet at 400,252 (taken from a look at the screenshot).
on_leader() { "$probe" "$last" --ink 370,240,430,266 ffffff 40 >/dev/null 2>&1; }
# to_leader: key 1 (the leader alone selected; pressed again, the view is brought to him) until the view rests on him.
to_leader() { act_and_check "view on the leader" 20 "xdotool key 1" "" on_leader || fail "the view did not come to the leader"; }
xdotool key 1
to_leader
cp "$last" "$out/campaign_encounter_leader.jpg"

# ---- Seen on the minimap: an enemy's red marker in the minimap's picture
# (its frame at 8,485..226,588 taken from a look at the screenshot).
minimap_area=10,487,224,586
minimap_red() { "$probe" "$last" --ink "$minimap_area" ff0000 60 >/dev/null 2>&1; }
# The view rests on the leader's feet at 400,252 (taken from a look at the
# screenshot); a world unit along x moves 24 pixels right and 12 up, along z
# 24 left and 12 up. screen_of <x> <z>: the point of a place on the ground
# while the view rests where it was brought ($vx, $vz).
vx="$lx" vz="$lz"
screen_of() { awk -v x="$1" -v z="$2" -v a="$vx" -v b="$vz" 'BEGIN {
  printf "%d %d\n", 400 + 24 * ((x - a) - (z - b)), 252 - 12 * ((x - a) + (z - b)) }'; }
# The leader reloads (R); once the cursor has found a raider and the leader
# is set on him, he also stands sentry (F11): he fires at whatever enemy comes
# in his sight.
xdotool key r
# standing <units>: the enemies still standing; hurt <units>: the leader has
# lost more than half his hit points.
standing() { enemies "$1" | wc -l; }
hurt() { awk '$9 == 1 && $5 == 1 { split($15, h, "/"); found = h[1] * 2 < h[2] } END { exit !found }' "$1"; }
# fallen_text: $last shows the mission's end text of a fallen leader: the
# pop-up (above) whose console glass holds green lines of text, the first of
# them "Mission Failed" (108 pixels wide), more below it.
fallen_text() {
  "$probe" "$last" "${mission_over[@]}" >/dev/null 2>&1 || return 1
  local box line
  box=($("$probe" "$last" --ink 236,32,564,312 80c080 40 2>/dev/null | awk '$1 == "ink" { print $3, $4, $5, $6 }'))
  [ "${#box[@]}" = 4 ] && [ "${box[0]}" -ge 0 ] && [ $((box[3] - box[1])) -ge 40 ] || return 1
  line=($("$probe" "$last" --ink "236,${box[1]},564,$((box[1] + 11))" 80c080 40 2>/dev/null | awk '$1 == "ink" { print $3, $5 }'))
  [ "${#line[@]}" = 2 ] && [ $((line[1] - line[0])) -ge 100 ] && [ $((line[1] - line[0])) -le 116 ]
}
# leader_fell <how>: the leader fell; the fight was checked before.
leader_fell() {
  # ---- The leader fell: the mission's end text comes ("Mission Failed", the
  # leader fallen), its Done button closes it; the death picture ("KILLED IN
  # ACTION" in red) may follow and a press leads on; the campaign is over and
  # the game back at the title (or the single-player menu), Escape menu by
  # menu ends it with exit code 0.
  echo "the leader fell $1"
  act_and_check "the mission's end text after the leader fell" 60 "" "" fallen_text ||
    fail "the mission's end text did not show after the leader fell"
  cp "$last" "$out/campaign_encounter_fell.jpg"
  echo "the mission's end text: ok"
  death_seen="" acted=-10 until=$(until_after 90)
  while :; do
    [ "$SECONDS" -lt "$until" ] || fail "the game did not come back to the title screen after the leader fell"
    kill -0 "$kyv_pid" 2>/dev/null || break
    if shoot; then
      "$probe" "$last" "${main_menu[@]}" >/dev/null 2>&1 && break
      "$probe" "$last" "${single_menu[@]}" >/dev/null 2>&1 && break
      if "$probe" "$last" "${mission_over[@]}" >/dev/null 2>&1; then
        [ $((SECONDS - acted)) -ge 2 ] && { click 478 440; acted=$SECONDS; }
      elif "$probe" "$last" --ink 150,80,650,150 c83a2a 40 >/dev/null 2>&1; then
        [ -z "$death_seen" ] && { death_seen=1; cp "$last" "$out/campaign_encounter_death.jpg"; echo "the death picture: ok"; }
        [ $((SECONDS - acted)) -ge 2 ] && { click 400 300; acted=$SECONDS; }
      fi
    fi
    nap 0.1
  done
  echo "back at the title after the leader fell: ok"
  escape_out 4 || fail "the game did not end on Escape"
  [ "$rc" -eq 0 ] || fail "exit code $rc"
  echo "outcome: fell"
  echo "exit: ok"
  exit 0
}
came=$(standing met.units)
seen="" hovered="" attacks=0 walks=0 left="" fell=""
deadline=$(until_after 180)
while [ "$SECONDS" -lt "$deadline" ]; do
  report during fight || { fell=1; break; }
  # A leader who falls loses the fight: the mission's end text comes (below).
  awk '$9 == 1 && $5 == 1 && $17 != "Death" && $15 !~ /^-?0\// { found = 1 } END { exit !found }' during.units ||
    { fell=1; break; }
  [ -z "$(enemies during.units)" ] && break
  # A leader who has felled raiders and is badly hurt leaves the rest: he
  # takes the exit strip beside his arrival (below).
  if [ -n "$hovered" ] && [ "$(standing during.units)" -lt "$came" ] && hurt during.units; then
    left=1
    break
  fi
  read -r lx lz < <(leader_at during.units)
  # The view is brought back to the leader when he has moved off its middle.
  if awk -v x="$lx" -v z="$lz" -v a="$vx" -v b="$vz" 'BEGIN { exit !((x - a) ^ 2 + (z - b) ^ 2 > 4) }'; then
    to_leader
    vx="$lx" vz="$lz"
  fi
  shoot || fail "no screenshot in the fight"
  [ -z "$seen" ] && minimap_red && { seen=1; cp "$last" "$out/campaign_encounter_minimap.jpg"; echo "an enemy on the minimap: ok"; }
  # The nearest enemy inside the view: the pointer on his body (20 pixels
  # above his feet); the attack readout beside the pointer (the hit chance in
  # white, or the reload mark in red) shows the cursor found an enemy; a press
  # attacks him.
  target="$(enemies during.units | while read -r id x z; do
      read -r sx sy < <(screen_of "$x" "$z")
      awk -v id="$id" -v x="$x" -v z="$z" -v a="$lx" -v b="$lz" -v sx="$sx" -v sy="$sy" 'BEGIN {
        if (sx > 30 && sx < 770 && sy > 60 && sy < 450) printf "%f %d %d %d\n", (x - a) ^ 2 + (z - b) ^ 2, sx, sy - 20, id }'
    done | sort -n | head -n1)"
  # The nearest enemy's distance: within 16 units he comes to the leader, who holds his ground.
  near_enemy="$(enemies during.units | awk -v a="$lx" -v b="$lz" '{ d = ($2 - a) ^ 2 + ($3 - b) ^ 2
      if (best == "" || d < best) best = d } END { print (best < 256 ? 1 : 0) }')"
  if [ -n "$target" ]; then
    read -r _ tx ty tid <<<"$target"
    move_to "$tx" "$ty"
    shoot || fail "no screenshot in the fight"
    if "$probe" "$last" --ink "$((tx + 12)),$((ty + 0)),$((tx + 70)),$((ty + 24))" ffffff 50 >/dev/null 2>&1 ||
      "$probe" "$last" --ink "$((tx + 12)),$((ty + 0)),$((tx + 70)),$((ty + 24))" ff0000 60 >/dev/null 2>&1; then
      press "$tx" "$ty"
      [ -z "$hovered" ] && { hovered=1; cp "$last" "$out/campaign_encounter_hover.jpg"; echo "an enemy under the cursor ($tid): ok"; xdotool key F11; }
      attacks=$((attacks + 1))
    fi
  elif [ "$near_enemy" = 0 ]; then
    # No enemy in the view, none near: the leader walks up to 8 units toward the nearest.
    read -r wx wz < <(enemies during.units | awk -v a="$lx" -v b="$lz" '{ d = ($2 - a) ^ 2 + ($3 - b) ^ 2
        if (best == "" || d < best) { best = d; x = $2; z = $3 } }
      END { d = sqrt(best); s = d > 12 ? 8 : d - 4; if (s < 0) s = 0
        printf "%f %f\n", a + (x - a) / d * s, b + (z - b) / d * s }')
    read -r sx sy < <(screen_of "$wx" "$wz")
    press "$sx" "$sy"
    walks=$((walks + 1))
  fi
done
cat during.units
[ -n "$seen" ] || fail "no enemy showed on the minimap"
[ -n "$hovered" ] || fail "no enemy showed under the cursor"
# Fought, whoever won: against the first report of the encounter a raider has
# lost hit points or fallen (or is gone from the landscape).
fought() {
  awk 'NR == FNR { if ($9 != 1) { split($15, h, "/"); hp[$2] = h[1] } next }
    $9 != 1 && ($2 in hp) { split($15, h, "/"); if (h[1] < hp[$2] || $17 == "Death") found = 1; delete hp[$2] }
    END { for (id in hp) found = 1; exit !found }' met.units "$1"
}
fought during.units || { cat met.units; fail "no raider lost hit points to the leader"; }
echo "a raider hurt or felled: ok"
[ -n "$fell" ] && leader_fell "after $attacks attacks and $walks walks"
if [ -n "$left" ]; then
  echo "$((came - $(standing during.units))) of $came raiders down after $attacks attacks and $walks walks, the leader hurt: he leaves: ok"
  outcome=left
else
  [ -z "$(enemies during.units)" ] || fail "the encounter's enemies are not all down"
  echo "the encounter's $came raiders down after $attacks attacks and $walks walks: ok"
  outcome=win
fi
cp "$last" "$out/campaign_encounter_won.jpg"

# ---- The exit strip along the landscape's z = 0 edge: the leader walks
# toward it, up to 8 units at a time (down the screen to the right), the view
# brought back to him before each walk, until the world map shows.
deadline=$(until_after 90)
while :; do
  shoot && shows "${world_map[@]}" && break
  [ "$SECONDS" -lt "$deadline" ] || fail "the world map did not come back over the exit strip"
  report exit fight || leader_fell "on the way to the exit strip"
  awk '$9 == 1 && $5 == 1 && $17 != "Death" && $15 !~ /^-?0\// { found = 1 } END { exit !found }' exit.units ||
    leader_fell "on the way to the exit strip"
  read -r lx lz < <(leader_at exit.units)
  xdotool key 1
  act_and_check "view on the leader" 20 "" "" on_leader || fail "the view did not come to the leader"
  vx="$lx" vz="$lz"
  press $(screen_of "$lx" "$(awk -v z="$lz" 'BEGIN { print (z > 8.6 ? z - 8 : 0.6) }')")
  map_still "walk to the exit strip" soft || true
done
quick_info after.txt
grep -m1 '^member ' after.txt || { cat after.txt; fail "no squad on the world map after the encounter"; }
near after.txt start.txt && { cat start.txt after.txt; fail "the party is back at the outpost, not where it met the encounter"; }
echo "back on the world map with the squad: ok"

# ---- The world menu's Quit to Menu (Yes) to the single-player menu, and Escape
# menu by menu ends the game (points as the campaign road takes them).
click_until "world menu" 690 410 world_map world_menu
leave_from_world_menu
escape_out 4 || fail "the game did not end on Escape"
[ "$rc" -eq 0 ] || fail "exit code $rc"
echo "outcome: $outcome"
echo "exit: ok"
exit 0
