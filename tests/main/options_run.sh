#!/usr/bin/env bash
# The options screen on a virtual X screen, driven by synthetic input: the
# title screen's Options, the Sound tab (screenshot), the music needle dragged
# past the left end of its track, Done; Options again, the Display tab
# (screenshot), the smooth-ground box cleared, Cancel; Escape ends the game
# with exit code 0. "kyv.cfg" then holds a music volume of 0 and the tiles
# flag still set. The screenshots go to the build folder.
#   options_run.sh <kyv> <data-folder> <shot_probe> <build-folder>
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

# The options screen's tabs at the top left (game, display, sound at x 85, 191, 291): the selected
# tab's face is lit at y 9, the others show the plate. The sound page's music track runs at y 410
# from x 39, its needle amber at the left end; the display page's smooth-ground box is lit at
# 68,335 while checked (points taken from a look at the screenshots).
game_page=(85,9=4b3817 191,9=24272c 291,9=26292e tolerance=16)
sound_page=(291,9=4b3817 85,9=24292d 200,410=0b110d tolerance=16)
needle_left=(291,9=4b3817 44,410=f1a037 tolerance=40)
display_page=(191,9=4b3817 291,9=26292e 68,335=665014 tolerance=24)
tiles_cleared=(191,9=4b3817 68,335=0c130b tolerance=24)

move_to 60 60
wait_screen "main menu" 40 "xdotool click 1" "${main_menu[@]}"
click_until "options screen" 680 215 main_menu game_page
click_until "sound page" 291 30 game_page sound_page
cp "$last" "$out/options_run_sound.jpg"
echo "sound page: ok"

# The needle is held from a press on the track until the button is let go; dragged past the left
# end it stays there. Each step of the drag waits for a screenshot, which the game answers once it
# has taken the step before; the drag is repeated until the screenshot shows the needle at the end.
drag_music() {
  move_to 230 411 && shoot
  xdotool mousedown 1 && shoot
  move_to 120 411 && shoot
  move_to 10 411 && shoot
  xdotool mouseup 1
}
wait_screen "music needle at the left end" 30 "drag_music" "${needle_left[@]}"
echo "music needle: ok"
click_until "main menu after Done" 405 565 needle_left main_menu

click_until "options screen again" 680 215 main_menu game_page
click_until "display page" 191 30 game_page display_page
cp "$last" "$out/options_run_display.jpg"
echo "display page: ok"
click_until "smooth-ground box cleared" 68 335 display_page tiles_cleared
click_until "main menu after Cancel" 655 565 tiles_cleared main_menu
echo "cancel: ok"

escape_out 4 || fail "the game did not end on Escape"
[ "$rc" -eq 0 ] || fail "exit code $rc"
# The settings file's lines end with CR LF.
tr -d '\r' <kyv.cfg >cfg.txt
grep -qxF "{sound.musicVolume} = {0}" cfg.txt || { grep "^{sound" cfg.txt; fail "the music volume was not kept"; }
grep -qxF "{render.aaTiles} = {true}" cfg.txt || { grep "^{render" cfg.txt; fail "Cancel did not restore the tiles flag"; }
echo "settings: ok"
exit 0
