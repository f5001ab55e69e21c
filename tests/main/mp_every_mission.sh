#!/usr/bin/env bash
# Network games through the front end, by games on one virtual X screen over
# 127.0.0.1, in one lobby session:
#   mp_every_mission.sh <kyv> <data-folder> <shot_probe> <build-folder> <missions>|three
# <missions>: the missions of the table below named by their keys, joined by
# commas (uphill,crossroads,flagyard,triggers,demo), in that order: every
# mission the lobby offers to two players.
# The host (Anna) hosts with a password, the guest (Bert) joins (Ok of the
# password box joins). For each mission of the table below: the host picks it
# in the mission list, both choose their teams, the guest gets ready and the
# host starts; both enter with their squads (not as observers) and each sees
# the other's marker on his minimap move. The game is decided (two players of
# one team are the last side at once; the trigger test's script decides its
# own: its first outcome action counts kills, none, a draw that the later
# ones do not change), both end screens come and agree: one outcome for each player, both
# players named with the games they won; then both are back in the lobby of
# the same session, to choose their teams again (the next round's lobby
# reads the mission anew). A mission added to the lobby's folders gets a row
# here.
# three: a third player (Cara) joins too; the three play Uphill Battle on one
# team, a game decided at once; the host leaves it for the lobby and both
# joiners follow him at once: their end screens come, then the lobby.
# Every step waits for what the screens show. Exit 77 (skipped) when Xvfb or
# xdotool is not installed.
set -u
kyv="$1"
data="$2"
probe="$3"
out="$4"
mode="$5"
[ -n "$mode" ] || { echo "no missions named"; exit 2; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
[ -x "$probe" ] || { echo "the screenshot probe is missing"; exit 1; }
screen_size=1700x700x24
# Watchers read the X server's own copy of the screen (lobby_on_xvfb.sh).
keep_screen_file=1
[ "$mode" = three ] && screen_size=2460x700x24
source "$(dirname "${BASH_SOURCE[0]}")/game_on_xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lobby_on_xvfb.sh"
[ -n "$window" ] || fail "no game window"
step_seconds=20


# The missions: "<key>|<name>|<folder row y>|<file row y>|<host's team row y>|<guest's team row y>|<host wins>|<guest wins>|<marker>"
# The mission list's top folder lists assault, demo, skirmish, test (rows 20
# pixels high from y 72); a folder's files follow its ".." row (files from y 97).
# The team list opens under the box: its automatic entry at y 112, the
# mission's first team at 128, the second at 144. Players of one team see each
# other's marker green, players of two teams red; the trigger test's script
# jams the minimap ("none": no marker to watch there).
missions=(
  "uphill|Uphill Battle|82|107|128|128|1|1|00ff00"
  "crossroads|Crossroads|122|107|128|128|1|1|00ff00"
  "flagyard|Flag Yard|142|107|128|128|1|1|00ff00"
  "triggers|Trigger Test|142|207|144|128|0|0|none"
  "demo|Demo Mission|102|107|144|144|1|1|00ff00"
)

# The mission list over the lobby: its folder view (the top folder's folder
# icons), a folder's file view (a mission's page icon in the second row) and a
# picked file (the row lit).
mission_list=(200,300=302c29 tolerance=40)
mission_folders=(200,300=302c29 73,122=ebc755 tolerance=32)
mission_files=(200,300=302c29 71,107=f2eada 73,82=2d2928 tolerance=40)
# The end screen: its Close button's icon and the "Won" heading.
end_screen=(307,561=e0b45b 473,174=9d884f tolerance=40)

# pick_mission <name> <folder y> <file y>: the host's mission list, up to the
# top folder, into the mission's folder, the mission picked and loaded.
pick_mission() {
  local picked=(200,300=302c29 "71,$3=f2e6be" tolerance=40)
  click_until "mission list for $1" 540 350 host_lobby_both mission_list
  act_and_check "top mission folder for $1" 20 "click 73 85; click 520 421" \
    '[ "$given" -lt 3 ] && "$probe" "$last" "${mission_list[@]}" >/dev/null 2>&1' shows "${mission_folders[@]}" ||
    { cat probe.txt; fail "the mission folders did not show for $1"; }
  act_and_check "folder of $1" 20 "click 110 $2; click 520 421" \
    '[ "$given" -lt 3 ] && "$probe" "$last" "${mission_folders[@]}" >/dev/null 2>&1' shows "${mission_files[@]}" ||
    { cat probe.txt; fail "the folder of $1 did not show"; }
  act_and_check "$1 picked" 20 "click 120 $3" '[ "$given" -lt 3 ]' shows "${picked[@]}" ||
    { cat probe.txt; fail "$1 was not picked"; }
  click_until "host's lobby with $1" 520 421 picked host_lobby_both
}

# choose_team <who> <row y>: the team list opened and the entry of the row
# chosen: the team box then names a team, narrower than "Auto Select" (85 pixels).
team_open=(230,300=121315 230,250=151618 tolerance=16)
team_named() { ink 160,62,397,90 80ff80 90 && local box=($ink) && [ $((box[3] - box[1] + 1)) -lt 80 ]; }
choose_team() {
  act_and_check "$1's team list" 20 "click 280 76" '[ "$given" -lt 3 ]' shows "${team_open[@]}" ||
    { cat probe.txt; fail "$1's team list did not open"; }
  act_and_check "$1's team chosen" 20 "click 190 $2" '[ "$given" -lt 3 ]' team_named ||
    { cat probe.txt; fail "$1's team was not chosen"; }
}

# close_tutor <who>: a mission's text box over the map (the demo's orders) closed with its Done button.
tutor=(250,160=071f09 430,440=957046 tolerance=32)
no_tutor() { ! "$probe" "$last" "${tutor[@]}" >/dev/null 2>&1; }
close_tutor() {
  shoot || return 0
  no_tutor && return 0
  act_and_check "$1's text box closed" 20 "click 480 440" '[ "$given" -lt 3 ]' no_tutor ||
    fail "$1's text box did not close"
}

# walk_beside <step>: the squad selected, sent to the left or the right of the view's middle by the step.
walk_beside() { xdotool key ctrl+a; press $(($1 % 2 == 0 ? 280 : 520)) 230; }
# sees_move <who> <other game> <marker colour>: on the current game, the other's
# marker shows on the minimap; then the other walks (again while the marker
# stood still) until the marker has moved.
minimap=12,488,222,587
moved_from() {
  ink "$minimap" "$1" 80 || return 1
  local a=($2) b=($ink)
  [ $(((a[1] > b[1] ? a[1] - b[1] : b[1] - a[1]) + (a[2] > b[2] ? a[2] - b[2] : b[2] - a[2]) + (a[3] > b[3] ? a[3] - b[3] : b[3] - a[3]))) -ge 3 ]
}
step=0
sees_move() {
  local me="$current_game" first
  act_and_check "$1's minimap with the other's marker" 40 "" "" ink "$minimap" "$3" 80 ||
    { cat probe.txt; fail "$1's minimap did not show the other's marker"; }
  first="$ink"
  act_and_check "$1's minimap with the other's marker moved" 40 \
    "use_game $2; step=\$((step + 1)); walk_beside \$step; use_game $me" "" moved_from "$3" "$first" ||
    { cat probe.txt; fail "$1 did not see the other's marker move (it stood at $first)"; }
  echo "$1 sees the other's marker move (from $first to $ink): ok"
}

# end_screen_says <who> <mission> <won 0|1> <host's games won> <guest's games won>:
# the end screen's outcome ("Victory!" is 79 pixels wide, "Defeat." narrower),
# two player rows, each name and each count of games won ("1" 4 pixels wide,
# "0" wider) in its column.
end_screen_says() {
  ink 300,50,500,75 f0c070 60 || { cat probe.txt; fail "$1's end screen of $2 shows no outcome"; }
  local title=($ink) width
  width=$((title[3] - title[1] + 1))
  if [ "$3" = 1 ]; then [ "$width" -ge 74 ] && [ "$width" -le 84 ]; else [ "$width" -lt 74 ]; fi ||
    fail "$1's end screen of $2 shows the wrong outcome (its title is $width pixels wide)"
  local row y wins=("$4" "$5") names=(0 0) rows=0
  for row in 0 1 2 3; do
    # Team rows (dark text on their colour) and player rows (light text) come by team: a player's row is
    # told by its light name, the player by the name's width (Anna 32 pixels, Bert 26).
    y=$((220 + 18 * row))
    ink "140,$y,300,$((y + 14))" e0e0e0 60 || continue
    rows=$((rows + 1))
    local box=($ink) name_width who
    name_width=$((box[3] - box[1] + 1))
    if [ "$name_width" -ge 29 ]; then who=0; else who=1; fi
    names[$who]=1
    ink "455,$y,520,$((y + 14))" e0e0e0 60 || fail "$1's end screen of $2 counts no games won in row $row"
    local won=($ink) digit
    digit=$((won[3] - won[1] + 1))
    if [ "${wins[$who]}" = 1 ]; then [ "$digit" -le 5 ]; else [ "$digit" -ge 6 ]; fi ||
      fail "$1's end screen of $2: row $row counts the wrong games won (${digit} pixels wide)"
  done
  [ "$rows" = 2 ] || fail "$1's end screen of $2 has $rows player rows"
  [ "${names[0]}${names[1]}" = 11 ] || fail "$1's end screen of $2 does not name both players"
  echo "$1's end screen of $2 agrees: ok"
}

# ---- The session
host_session Anna ab
start_second
join_session Bert ab

if [ "$mode" = three ]; then
  start_third
  join_session Cara ab
  # The host's list with the three players' colour marks, then with both joiners' ready ticks.
  host_three=(535,464=e8bb68 270,203=f30a00 270,225=ffff3b 270,247=fa8801 tolerance=32)
  host_three_ready=(535,464=e8bb68 270,247=fa8801 41,217=feff94 41,239=d9bd36 tolerance=48)
  use_game 1
  wait_screen "host's lobby with three players" 20 "" "${host_three[@]}"
  choose_team host 128
  for game in 2 3; do
    use_game "$game"
    wait_screen "joiner $game's lobby" 20 "" "${guest_lobby_both[@]}"
    choose_team "joiner $game" 128
    click_until "joiner $game's ready light" 626 421 guest_lobby_both guest_ready
  done
  use_game 1
  wait_screen "both joiners' ready ticks" 20 "" "${host_three_ready[@]}"
  click_until "host's squad selection" 628 464 host_three_ready recruits
  click_until "host's squad" 427 111 recruits recruited
  for game in 2 3; do
    use_game "$game"
    wait_screen "joiner $game's squad selection" 20 "" "${recruits[@]}"
    click_until "joiner $game's squad" 427 111 recruits recruited
  done
  for game in 1 2 3; do
    use_game "$game"
    click_until "player $game's mission" 713 565 recruited in_game
  done
  # Each squad comes once every player's has arrived.
  for game in 1 2 3; do
    use_game "$game"
    wait_screen "player $game's squad" 30 "" "${squad_tab[@]}"
  done
  echo "three squads in the mission: ok"
  # The game is decided (one team is the last side): the host leaves it for the lobby.
  use_game 1
  wait_screen "host's in-game menu" 20 "xdotool key Escape" "${game_menu[@]}"
  click_until "host's leave question" 400 337 game_menu leave_box
  click_until "host's end screen" 333 301 leave_box end_screen
  # Both joiners follow at once: their games end on their end screens, the outcome of the game on them.
  for game in 2 3; do
    use_game "$game"
    wait_screen "joiner $game's end screen" 10 "" "${end_screen[@]}"
    cp "$last" "$out/mp_every_mission_three_joiner_$game.jpg"
    ink 300,50,500,75 f0c070 60 || fail "joiner $game's end screen shows no outcome"
    title=($ink)
    [ $((title[3] - title[1] + 1)) -ge 74 ] || fail "joiner $game's end screen does not show the victory"
    click_until "joiner $game's lobby" 340 552 end_screen guest_lobby_both
  done
  use_game 1
  click_until "host's lobby after the game" 340 552 end_screen host_three
  echo "mp every mission three passed"
  exit 0
fi

use_game 1
wait_screen "guest in the host's lobby" 20 "" "${host_lobby_both[@]}"

# The lobby opens on Uphill Battle: it needs no pick as the first mission.
first=1
for row in "${missions[@]}"; do
  IFS='|' read -r key name folder file host_team guest_team host_wins guest_wins marker <<<"$row"
  [[ ",$mode," == *",$key,"* ]] || continue
  echo "---- $name"
  use_game 1
  [ "$first" = 1 ] && [ "$key" = uphill ] || pick_mission "$name" "$folder" "$file"
  first=0
  choose_team host "$host_team"
  use_game 2
  wait_screen "guest's lobby for $name" 20 "" "${guest_lobby_both[@]}"
  choose_team guest "$guest_team"
  ready_and_start "$name"
  echo "both squads in $name: ok"
  if [ "$marker" != none ]; then
    use_game 1
    sees_move host 2 "$marker"
    use_game 2
    sees_move guest 1 "$marker"
  fi
  if [ "$name" = "Trigger Test" ]; then
    # The script shows its boxes (each player closes them with Done), decides the game for the raiders' team
    # and ends it for both: each goes to his end screen.
    use_game 1
    wait_screen "host's end screen of $name" 90 "use_game 2; click 480 440; use_game 1; click 480 440" \
      "${end_screen[@]}"
  else
    # The host leaves the decided game; the guest follows him at once.
    use_game 1
    close_tutor host
    wait_screen "host's in-game menu in $name" 20 "xdotool key Escape" "${game_menu[@]}"
    click_until "host's leave question in $name" 400 337 game_menu leave_box
    click_until "host's end screen of $name" 333 301 leave_box end_screen
  fi
  cp "$last" "$out/mp_every_mission_host_end_$key.jpg"
  end_screen_says host "$name" "$host_wins" "$host_wins" "$guest_wins"
  use_game 2
  wait_screen "guest's end screen of $name" 30 "" "${end_screen[@]}"
  end_screen_says guest "$name" "$guest_wins" "$host_wins" "$guest_wins"
  click_until "guest's lobby after $name" 340 552 end_screen guest_lobby_both
  # Back in the lobby (a new lobby screen), which reads the mission again: the team is chosen again with
  # the next mission.
  use_game 1
  click_until "host's lobby after $name" 340 552 end_screen host_lobby_both
  cp "$last" "$out/mp_every_mission_host_lobby_after_$key.jpg"
done

echo "mp every mission passed"
