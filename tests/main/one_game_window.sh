#!/usr/bin/env bash
# One game, whoever plays it: the game in its window and a kyvtool peer play
# one network game over 127.0.0.1, both comparing every tick's checksums (the
# window's settings file sets net.checksums; kyvtool's runs always do).
#   one_game_window.sh <kyv> <data-folder> <shot_probe> <build-folder> <kyvtool> host|join <mission> <ticks>
# host: the window hosts the mission (picked in the lobby's mission list when it
#   is not the lobby's own) with a password; the kyvtool peer joins, says it is
#   ready once joined with its squad, the window's Start starts the game, and the
#   window takes the stock character into the mission. The peer plays its ticks
#   against the window host's checksums: it ends with exit 0, one checksum line
#   per tick, no out-of-sync report, and the host's checksums compared.
# join: a kyvtool host (--paced, its frames by the clock as the game's server
#   sends them) waits at 127.0.0.1 for the window, which joins with the
#   password, ticks its ready light and takes the stock character into the
#   mission; the host plays its ticks against the window's checksums: it ends
#   with exit 0, one line per tick and no out-of-sync report naming anyone.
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
case "$mode" in host | join) ;; *) echo "unknown mode $mode"; exit 2 ;; esac
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
[ -x "$probe" ] && [ -x "$kyvtool" ] || { echo "the screenshot probe or kyvtool is missing"; exit 1; }
screen_size=1024x768x24
kyv_settings="net.checksums = true"
source "$(dirname "${BASH_SOURCE[0]}")/game_on_xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/lobby_on_xvfb.sh"
[ -n "$window" ] || fail "no game window"
step_seconds=20

# The kyvtool peer, in the data folder; its output beside the work folder's files.
peer_pid=""
peer_stop() {
  [ -n "$peer_pid" ] && kill "$peer_pid" 2>/dev/null
  # The peer's lines and the window's log stay in the build folder.
  cp "$work/peer.txt" "$out/one_game_window_${mode}_peer.txt" 2>/dev/null
  cp "$work/debug.txt" "$out/one_game_window_${mode}_debug.txt" 2>/dev/null
}
trap 'peer_stop; cleanup' EXIT
peer=(timeout 600 "$kyvtool" play --mission "$mission" --squad characters/multiplayer/ashgrove.chr --ticks "$ticks"
      --trace --wait 240 --password ab ${KYV_PEER_EXTRA:-})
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
    sleep 0.5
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
}

if [ "$mode" = host ]; then
  host_session Anna ab
  start_peer --join 127.0.0.1:27533
  wait_screen "host's lobby with the kyvtool peer ready" 60 "" "${host_sees_ready[@]}"
  cp "$last" "$out/one_game_window_host_lobby.jpg"
  click_until "host's squad selection" 628 464 host_sees_ready recruits
  click_until "host's squad" 427 111 recruits recruited
  click_until "host's mission" 713 565 recruited in_game
  cp "$last" "$out/one_game_window_host_mission.jpg"
  "$probe" "$last" "${squad_tab[@]}" >probe.txt 2>&1 || { cat probe.txt; fail "the window host has no squad"; }
  wait_peer
  # Checksums go with the command frames, one every few ticks.
  compared=$(sed -n 's/^host checksums compared \([0-9]*\)$/\1/p' "$work/peer.txt")
  [ -n "$compared" ] && [ "$compared" -ge $((ticks / 5)) ] ||
    peer_fail "the kyvtool peer compared too few of the window host's checksums (${compared:-none})"
  echo "the kyvtool peer met the window host's checksums on $compared ticks"
  # The peer has left the game: leaving it brings the host's end screen, and its Close the lobby.
  end_screen=(307,561=e0b45b 473,174=9d884f tolerance=40)
  wait_screen "in-game menu" 20 "xdotool key Escape" "${game_menu[@]}"
  click_until "leave question" 400 337 game_menu leave_box
  click_until "host's end screen" 333 301 leave_box end_screen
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
  cp "$last" "$out/one_game_window_guest_mission.jpg"
  "$probe" "$last" "${squad_tab[@]}" >probe.txt 2>&1 || { cat probe.txt; fail "the window joiner has no squad"; }
  # The host plays its ticks, then waits for the window to leave: a text the script shows is closed with its
  # Done first, then the game is left (a decided game shows its end screen on the way).
  wait_for "kyvtool host's last tick" 300 grep -q "^tick $ticks " "$work/peer.txt"
  act_and_check "guest's in-game menu" 40 "click 480 440; xdotool key Escape" "" shows "${game_menu[@]}" ||
    { cat probe.txt; fail "the guest's in-game menu did not show"; }
  click_until "guest's leave question" 400 337 game_menu leave_box
  click 333 301
  wait_peer
  if grep -q 'an out-of-sync report names' "$work/peer.txt"; then
    peer_fail "the window joiner reported its world out of step"
  fi
  echo "the window joiner met the kyvtool host's checksums for $ticks ticks"
  echo "one game join passed"
fi
