#!/usr/bin/env bash
# A network game decided by play, on two games on one virtual X screen over 127.0.0.1:
#   mp_decided_run.sh <kyv> <data-folder> <shot_probe> <build-folder>
# The host (Anna) picks Crossroads and its team Red, the guest (Bert) joins, takes Blue and gets ready;
# both enter with their squads and show the message log in place of the minimap. The host's member
# is sent at the guest's until one squad falls: both screens tell the outcome by a line on the map
# that fades (one "Victory!", the other "Defeat."), while the game runs on and the status line keeps
# its clock. The host's game menu refuses Save Game and Load Game
# with the network game's line and opens no screen; Tab held and released leaves the map: F6 is
# refused for the network game (not for an open window) and a single Escape opens the game menu.
# Both status lines still show the clock. The host leaves the decided game: both end screens come,
# then both lobbies with the mission's own name.
# Every step waits for what the screens show. Exit 77 (skipped) when Xvfb or xdotool is not installed.
set -u
kyv="$1"
data="$2"
probe="$3"
out="$4"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
[ -x "$probe" ] || { echo "the screenshot probe is missing"; exit 1; }
screen_size=1700x700x24
# Watchers read the X server's own copy of the screen (lobby_on_xvfb.sh).
keep_screen_file=1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/game_on_xvfb.sh"
source "$here/lobby_on_xvfb.sh"
[ -n "$window" ] || fail "no game window"
step_seconds=20

# ink_width <rectangle> <colour> <tolerance>: the width of the ink's box (0 when none).
ink_width() { if ink "$@"; then local box=($ink); echo $((box[3] - box[1] + 1)); else echo 0; fi; }

# ---- The lobby: Crossroads, the host on Red, the guest on Blue.
# The mission list (its folders, a folder's files, a picked file) and the team list, as the
# built-in content draws them; the team list's entries: automatic at y 112, Red at 128, Blue at 144.
mission_list=(200,300=302c29 tolerance=40)
mission_folders=(200,300=302c29 73,122=ebc755 tolerance=32)
mission_files=(200,300=302c29 71,107=f2eada 73,82=2d2928 tolerance=40)
crossroads_picked=(200,300=302c29 71,107=f2e6be tolerance=40)
team_open=(230,300=121315 230,250=151618 tolerance=16)
# The team box names a team, narrower than "Auto Select" (85 pixels).
team_named() { ink 160,62,397,90 80ff80 90 && local box=($ink) && [ $((box[3] - box[1] + 1)) -lt 80 ]; }
choose_team() {
  act_and_check "$1's team list" 20 "click 280 76" '[ "$given" -lt 3 ]' shows "${team_open[@]}" ||
    { cat probe.txt; fail "$1's team list did not open"; }
  act_and_check "$1's team chosen" 20 "click 190 $2" '[ "$given" -lt 3 ]' team_named ||
    { cat probe.txt; fail "$1's team was not chosen"; }
}

host_session Anna ab
start_second
join_session Bert ab
use_game 1
wait_screen "guest in the host's lobby" 20 "" "${host_lobby_both[@]}"
click_until "mission list" 540 350 host_lobby_both mission_list
act_and_check "mission folders" 20 "click 73 85; click 520 421" \
  '[ "$given" -lt 3 ] && "$probe" "$last" "${mission_list[@]}" >/dev/null 2>&1' shows "${mission_folders[@]}" ||
  { cat probe.txt; fail "the mission folders did not show"; }
act_and_check "skirmish missions" 20 "click 110 122; click 520 421" \
  '[ "$given" -lt 3 ] && "$probe" "$last" "${mission_folders[@]}" >/dev/null 2>&1' shows "${mission_files[@]}" ||
  { cat probe.txt; fail "the skirmish missions did not show"; }
act_and_check "Crossroads picked" 20 "click 120 107" '[ "$given" -lt 3 ]' shows "${crossroads_picked[@]}" ||
  { cat probe.txt; fail "Crossroads was not picked"; }
click_until "host's lobby with Crossroads" 520 421 crossroads_picked host_lobby_both
choose_team host 128
use_game 2
wait_screen "guest's lobby with Crossroads" 20 "" "${guest_lobby_both[@]}"
choose_team guest 144

ready_and_start
echo "both squads in Crossroads: ok"

# ---- The message log in place of the minimap (Z). Its six lines lie 17 pixels apart, the last at
# y 579, in console green; every screenshot adds "Screenshot saved." (130 pixels wide) at its end.
log_green=80e080
log_rows=(494 511 528 545 562 579)
# log_widths: the widths of the log's six lines in $last, top to bottom (0: an empty line).
log_widths() {
  local y widths=()
  for y in "${log_rows[@]}"; do widths+=("$(ink_width "10,$((y - 7)),212,$((y + 6))" "$log_green" 60)"); done
  echo "${widths[@]}"
}
# log_has <least> <most>: a line of the log is that wide.
log_has() {
  local w
  for w in $(log_widths); do [ "$w" -ge "$1" ] && [ "$w" -le "$2" ] && return 0; done
  return 1
}
log_shown() { log_has 125 135; }
for game in 1 2; do
  use_game "$game"
  act_and_check "player $game's message log" 20 "xdotool key z" "" log_shown ||
    { echo "log lines: $(log_widths)"; fail "player $game's message log did not show"; }
done

# ---- The fight: the host's member (his tab at 275,487) is sent at the guest's, on a red ring
# in the view, by the right button, until one squad has fallen.
# The status line (at the top of the map) shows the time left ("14:27", 54 pixels wide), decided or not.
status_rect=290,31,510,49
status_ink=d8d4c8
# status_width: the width of the status line's text, centred over the map's middle (x 400); 0 when
# nothing is drawn there or what is there is no centred line (a unit walking under it).
status_width() {
  ink "$status_rect" "$status_ink" 16 || { echo 0; return; }
  local box=($ink) middle
  middle=$(((box[1] + box[3]) / 2))
  if [ "$middle" -ge 396 ] && [ "$middle" -le 404 ]; then echo $((box[3] - box[1] + 1)); else echo 0; fi
}
# clock_shown: the status line is a clock (48 to 60 pixels wide).
clock_shown() { local w; w="$(status_width)"; [ "$w" -ge 48 ] && [ "$w" -le 60 ]; }
# The line on the map that tells the outcome: white letters (outlined in black), left-aligned at x 50 near
# the map's top, for a few seconds. The letters of "Victory!" are 59 pixels wide, those of "Defeat." about 51.
# outcome_of [<left>]: sets $outcome to victory or defeat when $last shows that line on the map of the game
# whose window lies at x <left> (0: a screenshot of the game's own), else to nothing.
outcome_of() {
  local left="${1:-0}"
  outcome=""
  ink "$((45 + left)),55,$((200 + left)),140" ffffff 50 || return 0
  local box=($ink) w h x
  w=$((box[3] - box[1] + 1))
  h=$((box[4] - box[2] + 1))
  x=$((box[1] - left))
  [ "${box[0]}" -ge 30 ] && [ "$x" -ge 49 ] && [ "$x" -le 56 ] && [ "$h" -le 18 ] || return 0
  if [ "$w" -ge 56 ] && [ "$w" -le 63 ]; then outcome=victory; elif [ "$w" -ge 44 ] && [ "$w" -le 55 ]; then outcome=defeat; fi
}
# The line lasts a few seconds of the game's own time: on a busy machine a screenshot asked of a game
# (a key press, a frame, a file written) can come after it faded, the more so the guest's, asked for
# only once the host's shows it. So while the fight runs, watchers (lobby_on_xvfb.sh) read both maps
# on the X server's copy of the screen: $watch/host.outcome and guest.outcome tell what each map told.
# outcome_at <left>: whether $last shows the line on the map at x <left> ($watch_said: what it tells).
outcome_at() { outcome_of "$1"; watch_said="$outcome"; [ -n "$outcome" ]; }
# told <host|guest>: whether the current game's last screenshot, or the watcher, saw that player's map
# tell the outcome; $outcome is then what it tells.
told() {
  outcome_of
  [ -z "$outcome" ] && [ -s "$watch/$1.outcome" ] && read -r outcome <"$watch/$1.outcome"
  [ -n "$outcome" ]
}
walk() { xdotool key ctrl+a; press "$@"; }
use_game 1
walk 290 150
use_game 2
walk 580 372
use_game 1
attack() {
  shoot && shows "${in_game[@]}" || return 0
  ink 0,0,799,440 e00000 60 || return 0
  local ring=($ink)
  press 275 487
  press $(((ring[1] + ring[3]) / 2)) $(((ring[2] + ring[4]) / 2 - 4)) 3
}
watch_screen host.outcome outcome_at 0
watch_screen guest.outcome outcome_at 820
act_and_check "a squad fallen, the game decided" 240 attack "" told host || fail "the game was not decided"
host_outcome="$outcome"
host_shot="$PWD/$last"

# ---- Both screens tell the outcome by the line on the map, one "Victory!", the other "Defeat.", for the
# few seconds the lines last (the guest's is looked for at once, and by the watcher); the status lines
# keep their clocks.
use_game 2
act_and_check "the guest's outcome" 30 "" "" told guest || fail "the guest's map tells no outcome"
guest_outcome="$outcome"
cp "$host_shot" "$out/mp_decided_run_host_outcome.jpg"
cp "$last" "$out/mp_decided_run_guest_outcome.jpg"
[ "$guest_outcome" != "$host_outcome" ] || fail "both players are told $host_outcome"
act_and_check "the guest's clock" 20 "" "" clock_shown ||
  fail "the guest's status line shows no clock ($(status_width) pixels wide)"
"$probe" "$last" "${in_game[@]}" >/dev/null 2>&1 || fail "the guest's game did not run on"
use_game 1
act_and_check "the host's clock" 20 "" "" clock_shown ||
  fail "the host's status line shows no clock ($(status_width) pixels wide)"
echo "the outcome on both maps, the clocks kept: host $host_outcome, guest $guest_outcome: ok"

# ---- The host's game menu refuses Save Game and Load Game with the network game's line: the menu
# stays, no save screen and no question come. The log is first left with the screenshots' lines only,
# so that the line a button brings is told apart.
only_screenshots() { local w; for w in $(log_widths); do [ "$w" -ge 125 ] && [ "$w" -le 135 ] || return 1; done; }
# network_refused: the log tells "A network game cannot be saved or loaded." on two lines, 188 and 120 pixels
# wide (a refusal for an open window reads otherwise).
network_refused() {
  local w=($(log_widths)) i
  for i in 0 1 2 3 4; do
    [ "${w[$i]}" -ge 185 ] && [ "${w[$i]}" -le 191 ] && [ "${w[$((i + 1))]}" -ge 117 ] && [ "${w[$((i + 1))]}" -le 123 ] &&
      return 0
  done
  return 1
}
use_game 1
wait_screen "host's game menu" 20 "xdotool key Escape" "${game_menu[@]}"
for button in "Save Game|186" "Load Game|236"; do
  IFS='|' read -r name y <<<"$button"
  act_and_check "host's log of screenshot lines before $name" 40 "" "" only_screenshots ||
    fail "the host's log kept other lines (lines $(log_widths))"
  act_and_check "$name refused" 20 "click 400 $y" '[ "$given" -lt 2 ]' network_refused ||
    fail "$name was not refused for the network game (log lines $(log_widths))"
  cp "$last" "$out/mp_decided_run_$(echo "$name" | tr -d ' ')_refused.jpg"
  shows "${game_menu[@]}" || { cat probe.txt; fail "$name opened a screen over the game menu"; }
  echo "$name refused for the network game, the menu kept: ok"
done

# ---- Tab held shows the player list over the map; released, the map is back and the list's mode with
# it: F6 is refused for the network game, and a single Escape opens the game menu.
menu_gone() { ! "$probe" "$last" "${game_menu[@]}" >/dev/null 2>&1; }
act_and_check "host's map without the menu" 20 "xdotool key Escape" '! menu_gone' menu_gone ||
  fail "the game menu did not close"
shoot || fail "no screenshot of the map"
map_shot="$work/map_before_tab.jpg"
cp "$last" "$map_shot"
list_over_map() { "$probe" "$last" --changed "$map_shot" 200,100,600,400 5000 >/dev/null 2>&1; }
xdotool keydown Tab
act_and_check "host's player list while Tab is held" 20 "" "" list_over_map || { xdotool keyup Tab; fail "Tab showed no player list"; }
cp "$last" "$out/mp_decided_run_player_list.jpg"
xdotool keyup Tab
list_gone() { ! list_over_map; }
act_and_check "host's map after Tab" 20 "" "" list_gone || fail "the player list stayed after Tab"
act_and_check "host's log of screenshot lines before F6" 40 "" "" only_screenshots ||
  fail "the host's log kept other lines (lines $(log_widths))"
act_and_check "F6 refused" 20 "xdotool key F6" '[ "$given" -lt 2 ]' network_refused ||
  fail "F6 after Tab was not refused for the network game (log lines $(log_widths))"
echo "F6 after Tab refused for the network game: ok"
# Both status lines still show the clock: nothing takes its place in the decided game.
act_and_check "the host's clock kept" 20 "" "" clock_shown ||
  fail "the host's status line lost its clock ($(status_width) pixels wide)"
use_game 2
act_and_check "the guest's clock kept" 20 "" "" clock_shown || fail "the guest's status line lost its clock"
echo "both status lines keep their clocks: ok"
use_game 1
act_and_check "host's game menu on one Escape" 20 "xdotool key Escape" '[ "$given" -lt 1 ]' shows "${game_menu[@]}" ||
  { cat probe.txt; fail "one Escape after Tab did not open the game menu"; }
echo "one Escape opens the game menu: ok"

# ---- The host leaves the decided game: both end screens with their outcome ("Victory!" 79 pixels wide,
# "Defeat." narrower), then both lobbies of the session naming the mission with its own name
# ("Crossroads", 116 pixels wide, in the summary's third line).
# The end screen: its Close button's icon over its picture (victory, failure or death).
end_screen=(307,561=e0b45b 450,561=37383a 400,548=363739 tolerance=32)
end_says() {
  ink 300,50,500,75 f0c070 60 || fail "$1's end screen shows no outcome"
  local title=($ink) width
  width=$((title[3] - title[1] + 1))
  if [ "$2" = victory ]; then [ "$width" -ge 74 ] && [ "$width" -le 84 ]; else [ "$width" -lt 74 ]; fi ||
    fail "$1's end screen does not show his $2 (its title is $width pixels wide)"
}
summary_names_mission() { local w; w="$(ink_width 510,133,745,146 e8c070 70)"; [ "$w" -ge 112 ] && [ "$w" -le 120 ]; }
click_until "host's leave question" 400 337 game_menu leave_box
click_until "host's end screen" 333 301 leave_box end_screen
end_says host "$host_outcome"
cp "$last" "$out/mp_decided_run_host_end.jpg"
use_game 2
wait_screen "guest's end screen" 30 "" "${end_screen[@]}"
end_says guest "$guest_outcome"
cp "$last" "$out/mp_decided_run_guest_end.jpg"
echo "both end screens: ok"
click_until "guest's lobby after the game" 340 552 end_screen guest_lobby_both
act_and_check "guest's lobby naming Crossroads" 20 "" "" summary_names_mission ||
  { cat probe.txt; fail "the guest's lobby does not name the mission with its own name"; }
cp "$last" "$out/mp_decided_run_guest_lobby.jpg"
use_game 1
click_until "host's lobby after the game" 340 552 end_screen host_lobby_both
act_and_check "host's lobby naming Crossroads" 20 "" "" summary_names_mission ||
  { cat probe.txt; fail "the host's lobby does not name the mission with its own name"; }
echo "both lobbies with the mission's own name: ok"
echo "mp decided run passed"
