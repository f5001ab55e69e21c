#!/usr/bin/env bash
# The character screen in the first tutorial on a virtual X screen, driven by
# synthetic input: title screen, Single player, Tutorials, the first tutorial;
# the first squad member selected by its squad window and "H" opens the
# character screen, whose screenshot shows the review art, the statistic
# spinners, the skill column and the six squad portraits; Return closes it and
# the mission goes on. The screenshot is copied to the build folder.
#   character_run.sh <kyv> <data-folder> <shot_probe> <build-folder>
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
enter_first_tutorial

# The review screen of the first member (points taken from a look at the
# screenshot): the tab list's glass, the spinners' amber digits, the skill
# column's green values and the six portraits of the squad panel.
character=(150,420=0d1a10 450,380=d8d2bc 60,50=ecb771 545,69=6bd84b 664,85=798347 744,75=4b4428 664,216=6a5b44
           744,226=534c2f 664,357=4e472b 744,347=605535 tolerance=24)
click 276 483
wait_screen "character screen" 20 "xdotool key h" "${character[@]}"
cp "$last" "$out/character_run_review.jpg"
review="$last"
# Return is the screen's Done: the screen closes and the map shows where it stood.
wait_screen "mission after the character screen" 20 "xdotool key Return" --changed "$review" 0,0,599,471 40000
wait_screen "HUD bar after the character screen" 10 "" "${in_game[@]}"
echo "character screen: ok"
exit 0
