#!/usr/bin/env bash
# The display page's modes on a virtual X screen of 1024 x 768, driven by
# synthetic input: the title screen's Options, the Display tab, "1024 x 768 x
# 32" (the frame fills the screen), then "800 x 600 x 32": the frame is then
# scaled over the whole screen. Checked on the X server's own picture of its
# screen, not on the game's screenshots (those show the frame the game drew,
# whatever reaches the screen): the game's window covers the screen, and the
# whole options screen shows at 1.28 times its size, the Display tab lit at
# the top left, Done and Cancel at the bottom. Cancel, clicked where the
# scaled picture shows it, leads back to the title screen; Escape ends the
# game with exit code 0.
#   display_switch_run.sh <kyv> <data-folder> <shot_probe>
# Exit 77 (skipped) when Xvfb or xdotool is not installed.
set -u
kyv="$1"
data="$2"
probe="$3"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
[ -x "$probe" ] || { echo "the screenshot probe is missing"; exit 1; }
keep_screen_file=1
source "$(dirname "${BASH_SOURCE[0]}")/game_on_xvfb.sh"
[ -n "$window" ] || fail "no game window"
screen_file="$work/Xvfb_screen0"

# The options screen in an 800 x 600 frame (points as in options_run.sh): the
# game tab's face lit; the display tab's face lit and its smooth-ground box.
game_page=(85,9=4b3817 191,9=24272c 291,9=26292e tolerance=16)
display_page=(191,9=4b3817 291,9=26292e 68,335=665014 tolerance=24)
# The same page in a 1024 x 768 frame, where it stands in the middle (at 112, 84).
display_page_1024=(303,93=4b3817 403,93=26292e 180,419=665014 0,0=000000 tolerance=24)
# The whole 800 x 600 picture over the 1024 x 768 screen, as the X server holds
# it: the screen's top left corner (the tab bar's plate), the display tab lit,
# the Done button's arrows, the Cancel button's stripes and the bottom bar's
# right end (taken from a look at the screen file; before, the window showed
# only the picture's top left part and black around it).
scaled=(20,20=393e43 244,12=4b3817 404,724=f0a030 710,720=c8872b 1010,700=3c4146 tolerance=24)

move_to 60 60
wait_screen "main menu" 40 "xdotool click 1" "${main_menu[@]}"
click_until "options screen" 680 215 main_menu game_page
click_until "display page" 191 30 game_page display_page
# The mode list's rows (800 x 600 x 16, x 32, 1024 x 768 x 16, x 32) lie 18
# pixels apart, the first at y 134 of the 800 x 600 page.
click_until "display page in 1024 x 768" 200 188 display_page display_page_1024
echo "1024 x 768 x 32: ok"
click_until "display page in 800 x 600 after 1024 x 768" $((112 + 200)) $((84 + 152)) display_page_1024 display_page
echo "800 x 600 x 32: ok"

# game_geometry: the place and size of the game's visible window (X=, Y=, WIDTH=, HEIGHT= lines).
game_geometry() {
  xdotool search --onlyvisible --pid "$kyv_pid" 2>/dev/null | head -n1 | xargs -r xdotool getwindowgeometry --shell 2>/dev/null
}
# The frame the game drew is right (the screenshot above); what reaches the
# screen is read from the X server's own copy of it.
shown_until=$(until_after 20)
until "$probe" "$screen_file" "${scaled[@]}" >probe.txt 2>&1; do
  if [ "$SECONDS" -ge "$shown_until" ]; then
    cat probe.txt
    game_geometry
    fail "the options screen did not show whole and scaled on the screen"
  fi
  alive "the scaled options screen"
  nap 0.1
done
geometry="$(game_geometry)"
grep -qx "X=0" <<<"$geometry" && grep -qx "Y=0" <<<"$geometry" && grep -qx "WIDTH=1024" <<<"$geometry" &&
  grep -qx "HEIGHT=768" <<<"$geometry" || { echo "$geometry"; fail "the game's window does not cover the screen"; }
echo "scaled over the screen: ok"

# Cancel, where the scaled picture shows it (the pointer's place is taken
# on the frame's pixels), leads back to the title screen.
click_until "main menu after Cancel" $((655 * 128 / 100)) $((565 * 128 / 100)) display_page main_menu
echo "cancel: ok"
escape_out 4 || fail "the game did not end on Escape"
[ "$rc" -eq 0 ] || fail "exit code $rc"
exit 0
