#!/usr/bin/env bash
# The second tutorial on a virtual X screen, played through the game's own
# controls: title screen, Single player, Tutorials, the second tutorial past
# its briefing. The data disk on the ground west of the squad: the leader,
# selected from the start (his squad window lit without a click: a click on
# it would glide the view to him), takes it with a click on it (it goes from
# the ground while the view stands still) and it lies in the equipment
# screen's inventory; a double click there reads it, and the wrist computer
# opens on its page (two lines of text and the Back button). Off closes it.
# Then the view: moved with the right arrow key until the map has moved,
# quick saved (F6), moved back with the left arrow key, quick loaded (F9): the
# loaded game's map shows the view where it was saved, not where the mission
# starts or where it stood before the load. The screenshots of the disk's page
# and of the loaded view go to the build folder.
#   loaded_view_run.sh <kyv> <data-folder> <shot_probe> <build-folder>
# Exit 77 (skipped) when Xvfb or xdotool is not installed.
set -u
kyv="$1"
data="$2"
probe="$3"
out="$4"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
[ -x "$probe" ] || { echo "the screenshot probe is missing"; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/game_on_xvfb.sh"
[ -n "$window" ] || fail "no game window"
enter_second_tutorial

# Points taken from a look at the screenshots. The disk on the ground: its grey disc and dark card; the
# ground there once it is taken, with the wooden post by the house where the mission's view shows it (the
# ground at the disk's place would show as well if the view had moved); the leader's squad window lit; the
# disk in the inventory list's first place.
disk_on_ground=(309,263=828894 300,263=2e2c31 tolerance=32)
disk_taken=(309,263=9a9a90 300,263=9a9a90 628,270=56381e tolerance=32)
leader_selected=(276,493=1b9e1c tolerance=40)
disk_in_inventory=(47,63=768491 40,63=2e2e3a tolerance=32)
# The wrist computer on a page of text: its glass, ring and page buttons, and the Back button alone under
# the text (the mission's Start button is wider: its face would show at 460,425).
text_page=(500,300=0d1a10 110,87=64543a 60,332=837e58 460,425=0d1a10 tolerance=40)
# The map area above the HUD bar.
map_area=0,0,799,465

# on_screen <points...>: the latest screenshot shows the points.
on_screen() { shoot && "$probe" "$last" "$@" >/dev/null 2>&1; }
# spaced <x> <y> [<button>]: a press, given again only two seconds after the
# last one, so that two never make a double click (which would move the view).
again=0
spaced() { [ "$SECONDS" -ge "$again" ] || return 0; press "$@"; again=$((SECONDS + 2)); }

shows "${disk_on_ground[@]}" || { cat probe.txt; fail "the data disk is not on the ground beside the squad"; }
# The leader is selected as the mission starts: a click on his squad window would glide the view to him.
wait_screen "leader's selection" 20 "" "${leader_selected[@]}"
# A click on the disk: the leader, within reach, takes it.
again=0
wait_screen "disk taken" 30 "spaced 309 263" "${disk_taken[@]}"
echo "disk taken: ok"
click_until "inventory" 768 513 disk_taken disk_in_inventory
# A double click on it in the inventory reads it: the wrist computer opens on its page, two lines long.
read_disk() { on_screen "${disk_in_inventory[@]}" && { move_to 47 63; xdotool click --repeat 2 --delay 80 1; }; }
# The page's text in the console green: its first two lines, and nothing on a third (the briefing has three).
disk_page() {
  "$probe" "$last" "${text_page[@]}" >probe.txt 2>&1 && "$probe" "$last" --ink 280,70,700,88 a0d092 60 >>probe.txt 2>&1 &&
    "$probe" "$last" --ink 280,89,700,106 a0d092 60 >>probe.txt 2>&1 &&
    ! "$probe" "$last" --ink 280,107,700,140 a0d092 60 >>probe.txt 2>&1
}
act_and_check "disk's page" 20 "read_disk" "" disk_page || { cat probe.txt; fail "the disk's page did not show"; }
cp "$last" "$out/loaded_view_run_disk.jpg"
echo "disk's page: ok"
click_until "map after the wrist computer" 85 452 kadlet in_game

# settle: screenshots until two in a row differ in fewer than 400 pixels; $last is the second.
settle() {
  local before="" until=$(until_after 20)
  while [ "$SECONDS" -lt "$until" ]; do
    alive "$1"
    if shoot; then
      [ -n "$before" ] && settled "$before" && return 0
      before="$last"
    fi
    nap 0.1
  done
  fail "the $1 did not stand still"
}
# scroll_view <key> <name>: holds the arrow key until the map differs from the last shot in a fifth of its
# area, then lets go and waits for the view to stand still.
scroll_view() {
  local from="$last" until=$(until_after 20)
  xdotool keydown "$1"
  while [ "$SECONDS" -lt "$until" ]; do
    alive "$2"
    shoot && "$probe" "$last" --changed "$from" "$map_area" 75000 >/dev/null 2>&1 && break
    nap 0.05
  done
  xdotool keyup "$1"
  "$probe" "$last" --changed "$from" "$map_area" 75000 >/dev/null 2>&1 || fail "the $2 did not move"
  settle "$2"
}
settle "map at the start"
start_view="$work/start_view.jpg"
cp "$last" "$start_view"
scroll_view Right "view moved right"
saved_view="$work/saved_view.jpg"
cp "$last" "$saved_view"

# quick_save: F6 until a quick save newer than the press is written (pressed
# again when none came in 5 seconds, stretched; three presses at the most).
quick_save() {
  local press until mark="$work/before_quick_save"
  touch "$mark"
  for press in 1 2 3; do
    alive "quick save"
    xdotool key F6
    until=$(until_after 5)
    until [ "$SECONDS" -ge "$until" ]; do
      [ -s core/user/save/quicksave.sav ] && [ core/user/save/quicksave.sav -nt "$mark" ] && return 0
      nap 0.1
    done
  done
  return 1
}
quick_save || fail "no quick save was written"
echo "saved: ok"
# Moved back before the load, so that the view the load shows is the saved one's and no other.
scroll_view Left "view moved back"

# F9 loads the quick save: the map shows the saved view (a few pixels apart at most: a unit turning).
at_saved_view() {
  "$probe" "$last" "${in_game[@]}" >/dev/null 2>&1 &&
    ! "$probe" "$last" --changed "$saved_view" "$map_area" 3000 >/dev/null 2>&1
}
act_and_check "view of the loaded game" 60 "xdotool key F9" "" at_saved_view || {
  "$probe" "$last" --changed "$start_view" "$map_area" 3000 >/dev/null 2>&1 || fail "the loaded game opened on the mission's start view"
  fail "the loaded game's view is not where it was saved"
}
cp "$last" "$out/loaded_view_run_loaded.jpg"
echo "loaded view: ok"
exit 0
