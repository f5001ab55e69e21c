#!/usr/bin/env bash
# The game on a virtual X screen, driven by synthetic input: the first start
# plays the intro (clicks skip the movies) until a screenshot (Print Screen)
# shows the main menu, Escape ends the game with exit code 0 and the settings
# file records that the intro was played. The screenshot of the menu is
# copied to the path given as the third argument; the fourth is shot_probe,
# which checks its colours.
# Exit 77 (skipped) when Xvfb or xdotool is not installed.
set -u
kyv="$1"
data="$2"
shot="$3"
probe="${4:-}"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
[ -x "$probe" ] || { echo "no screenshot probe given"; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/game_on_xvfb.sh"
[ -n "$window" ] || { echo "no game window:"; cat debug.txt; exit 1; }

# Keys go to the window under the pointer (there is no window manager).
move_to 60 60
# A click skips a movie of the intro; on the title screen's background it does
# nothing. It is given again only when the screen stood still since; a
# screenshot is taken after each until one shows the main menu.
menu=""
act_and_check "main menu" 40 "xdotool click 1" "" shows "${main_menu[@]}" && menu="$last"
if [ -z "$menu" ]; then
  echo "no screenshot of the main menu in $taken taken; the last one:"
  cat probe.txt 2>/dev/null
  [ -n "$last" ] && cp "$last" "$shot"
  cat debug.txt
  exit 1
fi
cp "$menu" "$shot"

# Escape on the title screen ends the game; on a movie still playing (a slow
# machine) it skips that movie, so it is pressed until the game has ended.
escape_out 30 || { echo "Escape did not end the game:"; cat debug.txt; exit 1; }
[ "$rc" -eq 0 ] || { echo "kyv exited with $rc:"; cat debug.txt; exit 1; }
grep -Eq '\{?misc\.playedIntro\}? *= *\{?(1|true)\}?' kyv.cfg || { echo "kyv.cfg does not record the intro:"; cat kyv.cfg; exit 1; }
echo "menu run: ok, the main menu in screenshot $taken, copied to $shot"
