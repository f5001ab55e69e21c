#!/usr/bin/env bash
# The recruit panel in the second tutorial on a virtual X screen, driven by
# synthetic input: title screen, Single player, Tutorials, the second
# tutorial past its briefing; the leader, selected from the start, sent to the recruit
# master, which opens the recruit panel: the six squad portraits, the
# leader's portrait and name. The second member dismissed shows in the
# candidates' list and five portraits stay; taken back, the squad has six
# again; Done returns to the mission. Both screenshots of the panel are
# copied to the build folder.
#   recruit_run.sh <kyv> <data-folder> <shot_probe> <build-folder>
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

# Points taken from a look at the screenshots. The leader's squad window lit.
leader_selected=(276,493=1b9e1c tolerance=40)
# The panel as it opens: the leader's large portrait, the six squad portraits
# (the leader's lit, the others' dark backdrops) and the name "Arlo" under the
# large portrait.
panel=(500,137=738436 664,137=7b8838 760,160=060902 665,269=6c6141 759,291=030802 637,424=040903 765,422=080b02
       430,215=9dc68c 447,212=82a678 56,168=373c40 tolerance=32)
# The second member dismissed: its portrait heads the candidates' list, the
# sixth squad place is empty, the fifth still filled.
dismissed=(56,168=061101 765,422=23262b 637,424=080d07 tolerance=32)
# Taken back: the list is empty again and the sixth place filled.
taken_back=(56,168=373c40 770,423=061101 637,424=040903 tolerance=32)

# on_screen <points...>: the latest screenshot shows the points.
on_screen() { shoot && "$probe" "$last" "$@" >/dev/null 2>&1; }

# spaced <x> <y> [<button>]: a press, given again only two seconds after the
# last one, so that two never make a double click (which would move the view).
again=0
spaced() { [ "$SECONDS" -ge "$again" ] || return 0; press "$@"; again=$((SECONDS + 2)); }
# The leader is selected from the start: his squad window is lit without a click (a click on it would bring
# the view to him).
wait_screen "leader's selection" 20 "" "${leader_selected[@]}"
# The recruit master stands behind the squad, left of it on the screen; a
# click on it sends the leader to talk to it.
again=0
wait_screen "recruit panel" 40 "spaced 262 238" "${panel[@]}"
cp "$last" "$out/recruit_run_panel.jpg"
# Each step clicks only while the screen before it still shows, so that no
# click lands twice.
dismiss() { on_screen "${panel[@]}" && { click 743 140; click 427 157; }; }
wait_screen "dismissed member in the list" 20 "dismiss" "${dismissed[@]}"
cp "$last" "$out/recruit_run_dismissed.jpg"
take_back() { on_screen "${dismissed[@]}" && { click 56 150; click 427 111; }; }
wait_screen "member taken back" 20 "take_back" "${taken_back[@]}"
done_click() { on_screen "${taken_back[@]}" && click 712 565; }
wait_screen "mission after the recruit panel" 20 "done_click" "${in_game[@]}"
echo "recruit panel: ok"
exit 0
