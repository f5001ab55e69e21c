#!/usr/bin/env bash
# The multiplayer road through the front end only: two games on one virtual X
# screen over 127.0.0.1, the first hosting with a password, the second joining.
#   mp_road.sh <kyv> <data-folder> <shot_probe> <build-folder> uphill|crossroads|kick
# uphill, crossroads: the host picks the built-in mission in the lobby's
# mission list (Uphill Battle is the lobby's own), the guest joins, a chat line
# with "<" and "~" shows on both sides exactly as typed; ready and start: both
# enter the mission with their squads (not as observers), walk toward the
# middle, and each sees the other's marker on his minimap move; the host
# leaves and the guest is told at once that the session was lost.
# kick: the host kicks the guest from the lobby; the guest is told so, is back
# on the title screen, joins again and is back in the host's list.
# Every step waits for what the screens show. Exit 77 (skipped) when Xvfb or
# xdotool is not installed.
set -u
kyv="$1"
data="$2"
probe="$3"
out="$4"
mode="$5"
case "$mode" in uphill | crossroads | kick) ;; *) echo "unknown mode $mode"; exit 2 ;; esac
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
[ -x "$probe" ] || { echo "the screenshot probe is missing"; exit 1; }
screen_size=1700x700x24
# Watchers read the X server's own copy of the screen (lobby_on_xvfb.sh).
keep_screen_file=1
source "$(dirname "${BASH_SOURCE[0]}")/game_on_xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lobby_on_xvfb.sh"
[ -n "$window" ] || fail "no game window"
step_seconds=20

# ink_width <rectangle> <colour> <tolerance> <width> [<most>]: ink whose box is
# that wide (or that wide up to the most).
ink_width() {
  ink "$1" "$2" "$3" || return 1
  local box=($ink)
  [ $((box[3] - box[1] + 1)) -ge "$4" ] && [ $((box[3] - box[1] + 1)) -le "${5:-$4}" ]
}

# ---- The lobby
host_session Anna ab

# The mission list (over the lobby): its files with a mission's page icon in
# the second row and its picture; the top folder with the folder icon of
# "skirmish" in the third row.
mission_files=(200,300=302c29 71,107=f2eada 73,122=2d2928 tolerance=40)
mission_picked=(200,300=302c29 71,107=f2e6be tolerance=40)
mission_folders=(200,300=302c29 73,122=ebc755 tolerance=32)
# The lobby's summary names the mission in its third line (yellow after "Name:"),
# as wide as the name.
summary_name=510,133,745,146
case "$mode" in
uphill) name_width=124 ;;
crossroads)
  name_width=116
  click_until "mission list" 540 350 host_lobby mission_files
  act_and_check "mission folders" 20 "click 73 85; click 520 421" \
    '[ "$given" -lt 3 ] && "$probe" "$last" "${mission_picked[@]}" >/dev/null 2>&1' shows "${mission_folders[@]}" ||
    { cat probe.txt; fail "the mission folders did not show"; }
  act_and_check "skirmish missions" 20 "click 110 122; click 520 421" \
    '[ "$given" -lt 3 ] && "$probe" "$last" "${mission_folders[@]}" >/dev/null 2>&1' shows "${mission_files[@]}" ||
    { cat probe.txt; fail "the skirmish missions did not show"; }
  click_until "Crossroads picked" 120 107 mission_files mission_picked
  click_until "host's lobby with Crossroads" 520 421 mission_picked host_lobby
  ;;
esac
cp "$last" "$out/mp_road_${mode}_host_lobby.jpg"
if [ "$mode" != kick ]; then
  act_and_check "host's lobby summary of the mission" 20 "" "" ink_width "$summary_name" e8c070 70 "$name_width" ||
    { cat probe.txt; fail "the lobby's summary does not name the mission (wanted a line $name_width wide)"; }
fi

start_second
join_session Bert ab
use_game 1
wait_screen "guest in the host's lobby" 20 "" "${host_lobby_both[@]}"

if [ "$mode" = kick ]; then
  # The guest's row picked shows the Kick button under the list; a click on it
  # leaves the host alone in his list.
  host_alone=(535,464=e8bb68 270,203=f30a00 270,225=2e2a27 tolerance=32)
  # The message box over the guest's lobby: its glass, top plate and OK icon.
  kicked_box=(260,260=101a11 500,300=101a11 400,223=847153 367,366=e1a439 tolerance=32)
  act_and_check "host's lobby without the guest" 20 "click 200 225; click 330 400" '[ "$given" -lt 3 ]' \
    shows "${host_alone[@]}" || { cat probe.txt; fail "the host's lobby without the guest did not show"; }
  use_game 2
  wait_screen "guest's kicked box" 20 "" "${kicked_box[@]}"
  cp "$last" "$out/mp_road_kick_guest_box.jpg"
  # Its first line is the removal's ("You were removed from the game by the",
  # 288 pixels, the box breaking its lines between words), far longer than a
  # lost session's.
  ink_width 224,265,580,286 d8bc98 60 280 300 ||
    { cat probe.txt; fail "the guest's box does not say he was removed by the host"; }
  click_until "guest's title screen after the kick" 415 365 kicked_box main_menu
  join_session Bert ab
  use_game 1
  wait_screen "guest back in the host's lobby" 20 "" "${host_lobby_both[@]}"
  echo "mp road kick passed"
  exit 0
fi

# ---- Chat: the guest's line shows on both sides as typed, as wide as the
# built-in font draws "Bert: <b>~ 5<6 x~~y" (a "<" or "~" shown twice, or a
# tag taken from it, makes it wider or narrower).
chat_list=28,500,415,588
chat_ink=d2c08a
chat_width=142
use_game 2
type_into 200 457 '<b>~ 5<6 x~~y'
act_and_check "guest's chat line" 20 "" "" ink_width "$chat_list" "$chat_ink" 70 "$chat_width" ||
  { cat probe.txt; fail "the guest's chat line is not as typed (ink count x0 y0 x1 y1; wanted $chat_width wide)"; }
use_game 1
act_and_check "host's chat line" 20 "" "" ink_width "$chat_list" "$chat_ink" 70 "$chat_width" ||
  { cat probe.txt; fail "the host's chat line is not as typed (ink count x0 y0 x1 y1; wanted $chat_width wide)"; }
echo "chat line as typed on both sides: ok"

# ---- The mission with both squads.
ready_and_start
cp "$host_mission" "$out/mp_road_${mode}_host_mission.jpg"
cp "$guest_mission" "$out/mp_road_${mode}_guest_mission.jpg"
echo "both squads in the mission: ok"

# Each squad walks from its entry toward the middle (the points where the
# view opens on it), then the other's sideways, back and forth: the other's
# red marker shows on the minimap and moves.
minimap=12,488,222,587
enemy_red=e01010
case "$mode" in
uphill) host_to="430 90" guest_to="435 440" host_side="120 0" guest_side="120 0" ;;
crossroads) host_to="290 150" guest_to="580 372" host_side="120 -60" guest_side="120 -60" ;;
esac
walk() { xdotool key ctrl+a; press "$@"; }
# side_walk <to> <side>: the next point beside the place walked to, left and right in turn.
side_step=0
side_walk() {
  local to=($1) side=($2) sign=$((side_step % 2 == 0 ? 1 : -1))
  side_step=$((side_step + 1))
  walk $((to[0] + sign * side[0])) $((to[1] + sign * side[1]))
}
use_game 1
walk $host_to
use_game 2
walk $guest_to
# sees_move <who> <other> <other's to> <other's side>: on the current game,
# the other's marker shows on the minimap; then the other walks sideways
# (again when the marker stood still) until the marker has moved.
# moved_from <ink>: the marker shows and its box has moved by 3 pixels or more.
moved_from() {
  ink "$minimap" "$enemy_red" 80 || return 1
  local a=($1) b=($ink)
  [ $(( (a[1] > b[1] ? a[1] - b[1] : b[1] - a[1]) + (a[2] > b[2] ? a[2] - b[2] : b[2] - a[2]) )) -ge 3 ]
}
sees_move() {
  local me="$current_game" other="$2" first
  act_and_check "$1's minimap with the other's marker" 40 "" "" ink "$minimap" "$enemy_red" 80 ||
    { cat probe.txt; fail "$1's minimap did not show the other's marker"; }
  first="$ink"
  cp "$last" "$out/mp_road_${mode}_${1}_sees.jpg"
  act_and_check "$1's minimap with the other's marker moved" 40 \
    "use_game $other; side_walk '$3' '$4'; use_game $me" "" moved_from "$first" ||
    { cat probe.txt; fail "$1 did not see the other's marker move (it stood at $first)"; }
  echo "$1 sees the other's marker move (from $first to $ink): ok"
}
use_game 1
sees_move host 2 "$guest_to" "$guest_side"
use_game 2
sees_move guest 1 "$host_to" "$host_side"

# ---- The host leaves: the guest's box comes at once, before the host ends.
use_game 1
leave_mission
use_game 2
wait_screen "guest's session-lost box at once" 5 "" "${lost_box[@]}"
click_until "guest's title screen after the lost session" 415 365 lost_box main_menu
use_game 1
escape_out 5 || fail "the host did not end"
[ "$rc" = 0 ] || fail "the host ended with exit code $rc"
use_game 2
escape_out 5 || fail "the guest did not end"
[ "$rc" = 0 ] || fail "the guest ended with exit code $rc"
echo "mp road $mode passed"
