#!/usr/bin/env bash
# One game, whoever plays it: the game in its window and a kyvtool peer play
# one network game over 127.0.0.1, both comparing every tick's checksums (the
# window's settings file sets net.checksums; kyvtool's runs always do).
#   one_game_window.sh <kyv> <data-folder> <shot_probe> <build-folder> <kyvtool> host|join <mission> <ticks>
#                      [leave|ends [<least fallen> [<peer commands>]]]
# host: the window hosts the mission (picked in the lobby's mission list when it
#   is not the lobby's own) with a password; the kyvtool peer joins, says it is
#   ready once joined with its squad, the window's Start starts the game, and the
#   window takes the stock character into the mission. The peer plays its ticks
#   against the window host's checksums: it ends with exit 0, one checksum line
#   per tick, no out-of-sync report, and the host's checksums compared.
# join: a kyvtool host (--paced, its frames by the clock as the game's server
#   sends them) waits at 127.0.0.1 for the window, which joins with the
#   password, ticks its ready light and takes the table's first stock character
#   (Ashgrove, which the host's own squad, Brandt, does not hold) into the
#   mission; the host plays its ticks against the window's checksums: it ends
#   with exit 0, one line per tick and no out-of-sync report naming anyone.
# A text the mission's script shows is closed on the window with its Done
# whenever the window has to be reached (the kyvtool peer never waits for it).
# The end: leave (the default), the window leaves the mission through its game
# menu; ends, the window host's mission ends itself after the peer's ticks (an
# End Mission of its script): its end screen is waited for by what it shows and
# closed, back to the lobby. <least fallen>: the units the peer's world must
# count fallen at its last tick (deaths in the run; 0 by default). <peer commands>: a command file of the kyvtool
# peer's player (kyvtool play --commands: "@1" his own first squad member), his orders going to every peer as his
# clicks' do; without one the peer clicks at random.
# KYV_PEER_EXTRA adds options to the kyvtool peer's (--checksum properties
# makes its checksums differ from the window's: the run then fails, as it does
# when the two worlds part). Every step waits for what the screens show. Exit
# 77 (skipped) when Xvfb or xdotool is not installed.
set -u
kyv="$1"
data="$2"
probe="$3"
out="$4"
kyvtool="$5"
mode="$6"
mission="$7"
ticks="$8"
ending="${9:-leave}"
least_fallen="${10:-0}"
peer_commands="${11:-}"
case "$mode" in host | join) ;; *) echo "unknown mode $mode"; exit 2 ;; esac
case "$ending" in leave | ends) ;; *) echo "unknown end $ending"; exit 2 ;; esac
[ "$ending" = leave ] || [ "$mode" = host ] || { echo "only a window host's mission is played to its own end"; exit 2; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
[ -x "$probe" ] && [ -x "$kyvtool" ] || { echo "the screenshot probe or kyvtool is missing"; exit 1; }
screen_size=1024x768x24
kyv_settings="net.checksums = true"
source "$(dirname "${BASH_SOURCE[0]}")/game_on_xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lobby_on_xvfb.sh"
[ -n "$window" ] || fail "no game window"
step_seconds=20

# The kyvtool peer, in the data folder; its output beside the work folder's files.
run="${mode}_$(basename "$mission" .mis | tr ' ' _)"
peer_pid=""
peer_stop() {
  [ -n "$peer_pid" ] && kill "$peer_pid" 2>/dev/null
  # The peer's lines and the window's log stay in the build folder.
  cp "$work/peer.txt" "$out/one_game_window_${run}_peer.txt" 2>/dev/null
  cp "$work/debug.txt" "$out/one_game_window_${run}_debug.txt" 2>/dev/null
}
trap 'peer_stop; cleanup' EXIT
# The window takes the first stock character of the game's table (Ashgrove). A kyvtool host brings another (Brandt):
# it seats every character of the table, as the game's own server does, not only its own squad's.
peer_squad=characters/multiplayer/ashgrove.chr
[ "$mode" = join ] && peer_squad=characters/multiplayer/brandt.chr
peer=(timeout 600 "$kyvtool" play --mission "$mission" --squad "$peer_squad" --ticks "$ticks"
      --trace --wait 240 --password ab ${peer_commands:+--commands "$peer_commands"} ${KYV_PEER_EXTRA:-})
start_peer() {
  (cd "$data/core" && exec "${peer[@]}" "$@") >"$work/peer.txt" 2>"$work/peer.err" &
  peer_pid=$!
}
peer_fail() {
  grep -v warning "$work/peer.err" | tail -n 5
  tail -n 5 "$work/peer.txt"
  fail "$1"
}
# The peer's end, while the window plays on.
wait_peer() {
  local until=$(until_after 300)
  while kill -0 "$peer_pid" 2>/dev/null && [ "$SECONDS" -lt "$until" ]; do
    alive "the kyvtool peer's game"
    nap 0.5
  done
  kill -0 "$peer_pid" 2>/dev/null && peer_fail "the kyvtool peer did not end"
  wait "$peer_pid"
  peer_rc=$?
  peer_pid=""
  [ "$peer_rc" = 0 ] || peer_fail "the kyvtool peer ended with exit code $peer_rc"
  [ "$(grep -c '^tick ' "$work/peer.txt")" -eq "$ticks" ] || peer_fail "the kyvtool peer did not print one line per tick"
  if grep -q 'out-of-sync' "$work/peer.txt"; then
    peer_fail "an out-of-sync report: the window's world and the kyvtool peer's parted"
  fi
  # The deaths of the run, as the peer's world counts them at its last tick.
  fallen=$(sed -n 's/^units fallen \([0-9]*\) of [0-9]*$/\1/p' "$work/peer.txt")
  [ -n "$fallen" ] && [ "$fallen" -ge "$least_fallen" ] ||
    peer_fail "the kyvtool peer's world counts ${fallen:-no} units fallen, not $least_fallen or more"
  echo "$(grep '^units fallen' "$work/peer.txt") in the kyvtool peer's world"
}

# The mission picked in the host's lobby: its folder among the missions' folders, then its file, each a row
# of the list (20 pixels apart; the files below the row that goes up a folder), loaded with Load.
mission_list=(200,300=302c29 tolerance=40)
mission_files=(200,300=302c29 71,107=f2eada 73,82=2d2928 tolerance=40)
pick_mission() {
  local folder file folder_row=0 file_row=0 name
  folder="$(dirname "$mission")"
  folder="${folder#missions/}"
  file="$(basename "$mission")"
  for name in $(cd "$data/core/missions" && ls -d */ | LC_ALL=C sort); do
    [ "${name%/}" = "$folder" ] && break
    folder_row=$((folder_row + 1))
  done
  while IFS= read -r name; do
    [ "$name" = "$file" ] && break
    file_row=$((file_row + 1))
  done < <(cd "$data/core/missions/$folder" && ls -1 ./*.mis | sed 's|^\./||' | LC_ALL=C sort)
  local folder_y=$((82 + 20 * folder_row)) file_y=$((107 + 20 * file_row))
  local folders=(200,300=302c29 "73,$folder_y=ebc755" tolerance=32) picked=(200,300=302c29 "71,$file_y=f2e6be" tolerance=40)
  click_until "mission list" 540 350 host_lobby mission_list
  act_and_check "mission folders" 20 "click 73 85; click 520 421" \
    '[ "$given" -lt 3 ] && "$probe" "$last" "${mission_list[@]}" >/dev/null 2>&1' shows "${folders[@]}" ||
    { cat probe.txt; fail "the mission folders did not show"; }
  act_and_check "missions of $folder" 20 "click 110 $folder_y; click 520 421" \
    '[ "$given" -lt 3 ] && "$probe" "$last" "${folders[@]}" >/dev/null 2>&1' shows "${mission_files[@]}" ||
    { cat probe.txt; fail "the missions of $folder did not show"; }
  act_and_check "$file picked" 20 "click 120 $file_y" '[ "$given" -lt 3 ]' shows "${picked[@]}" ||
    { cat probe.txt; fail "$file was not picked"; }
  click_until "host's lobby with $file" 520 421 picked host_lobby
}

# The end screen, whichever picture it shows (victory, failure or death): its Close button's icon and face.
end_screen=(307,561=e0b45b 450,561=37383a 400,548=363739 tolerance=32)
# A text the mission's script shows over the mission: its dark glass, the frame below and its Done button's
# icon. to_menu closes one the last screenshot shows, else opens the game menu.
text_box=(400,250=0d1a10 300,440=1d2124 430,440=957046 tolerance=24)
to_menu() { if "$probe" "$last" "${text_box[@]}" >/dev/null 2>&1; then click 430 440; else xdotool key Escape; fi; }

if [ "$mode" = host ]; then
  host_session Anna ab
  [ "$mission" = "missions/assault/uphill battle.mis" ] || pick_mission
  start_peer --join 127.0.0.1:27533
  wait_screen "host's lobby with the kyvtool peer ready" 60 "" "${host_sees_ready[@]}"
  cp "$last" "$out/one_game_window_${run}_lobby.jpg"
  click_until "host's squad selection" 628 464 host_sees_ready recruits
  click_until "host's squad" 427 111 recruits recruited
  click_until "host's mission" 713 565 recruited in_game
  cp "$last" "$out/one_game_window_${run}_mission.jpg"
  "$probe" "$last" "${squad_tab[@]}" >probe.txt 2>&1 || { cat probe.txt; fail "the window host has no squad"; }
  "$probe" "$last" "${text_box[@]}" >/dev/null 2>&1 && echo "the window host shows the script's text over the mission"
  wait_peer
  # Checksums go with the command frames, one every few ticks.
  compared=$(sed -n 's/^host checksums compared \([0-9]*\)$/\1/p' "$work/peer.txt")
  [ -n "$compared" ] && [ "$compared" -ge $((ticks / 5)) ] ||
    peer_fail "the kyvtool peer compared too few of the window host's checksums (${compared:-none})"
  echo "the kyvtool peer met the window host's checksums on $compared ticks"
  if [ "$ending" = ends ]; then
    # The mission's script ends it a few ticks on, after the texts it shows: they are left open on the window,
    # and the end still comes on its tick (a text box holds no network peer's script), its end screen over them.
    act_and_check "host's end screen of the mission's own end" 60 "" "" shows "${end_screen[@]}" ||
      { cat probe.txt; fail "the mission's own end brought no end screen (a text left open held the script?)"; }
  else
    # The peer has left the game: leaving it brings the host's end screen, and its Close the lobby.
    act_and_check "in-game menu" 40 to_menu "" shows "${game_menu[@]}" ||
      { cat probe.txt; fail "the in-game menu did not show"; }
    click_until "leave question" 400 337 game_menu leave_box
    click_until "host's end screen" 333 301 leave_box end_screen
  fi
  cp "$last" "$out/one_game_window_${run}_end.jpg"
  click_until "host's lobby after the game" 340 552 end_screen host_lobby
  echo "one game host passed"
  exit 0
else
  start_peer --host 127.0.0.1:27533 --peers 2 --paced
  join_session Bert ab
  # Ready: the kyvtool host starts at once, and the squad selection follows.
  click_until "guest's squad selection after his ready light" 626 421 guest_lobby_both recruits
  click_until "guest's squad" 427 111 recruits recruited
  click_until "guest's mission" 713 565 recruited in_game
  cp "$last" "$out/one_game_window_${run}_mission.jpg"
  "$probe" "$last" "${squad_tab[@]}" >probe.txt 2>&1 || { cat probe.txt; fail "the window joiner has no squad"; }
  # The host plays its ticks, then waits for the window to leave: a text the script shows is closed with its
  # Done first, then the game is left (a decided game shows its end screen on the way).
  wait_for "kyvtool host's last tick" 300 grep -q "^tick $ticks " "$work/peer.txt"
  act_and_check "guest's in-game menu" 40 to_menu "" shows "${game_menu[@]}" ||
    { cat probe.txt; fail "the guest's in-game menu did not show"; }
  click_until "guest's leave question" 400 337 game_menu leave_box
  # Yes leaves a game under way, and the session with it, for the front screen or the main menu. A decided game
  # ends on its end screen instead, whose Close brings the guest's lobby (the session kept): its Leave Game leaves
  # the session for the main menu (the kyvtool host waits for its joiners to leave). Yes is given again while the
  # question stands (a click the box let pass).
  left_or_ended() {
    "$probe" "$last" "${front[@]}" >probe.txt 2>&1 || "$probe" "$last" "${main_menu[@]}" >>probe.txt 2>&1 ||
      "$probe" "$last" "${end_screen[@]}" >>probe.txt 2>&1
  }
  act_and_check "guest's leaving" 20 "click 333 301" '[ "$given" -lt 3 ]' left_or_ended ||
    { cat probe.txt; fail "the guest's leaving brought neither the front screen, the main menu nor the end screen"; }
  if "$probe" "$last" "${end_screen[@]}" >/dev/null 2>&1; then
    cp "$last" "$out/one_game_window_${run}_end.jpg"
    guest_lobby_after=(270,203=f30a00 270,225=ffff36 tolerance=32)
    click_until "guest's lobby after the game" 340 552 end_screen guest_lobby_after
    click_until "guest's main menu after the lobby" 625 558 guest_lobby_after main_menu
  fi
  wait_peer
  if grep -q 'an out-of-sync report names' "$work/peer.txt"; then
    peer_fail "the window joiner reported its world out of step"
  fi
  echo "the window joiner met the kyvtool host's checksums for $ticks ticks"
  echo "one game join passed"
fi
