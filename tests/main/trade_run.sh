#!/usr/bin/env bash
# Trade and talk on a virtual X screen, driven by synthetic input: title
# screen, Single player, Tutorials, the fourth tutorial (its own layout: the
# squad in the yard before the house) and back to the tutorial menu through the
# game menu, then the second tutorial. The mission opens on
# the wrist computer with the briefing (its screenshot shows the computer's
# art, the briefing's text and the page buttons); its start button begins the
# mission; F10 shows the help in the tutor pop-up (its art and the help's
# text); Return closes it. The first squad member, selected from the start,
# stands far out of talking reach of the trader by the squad's entry:
# told to talk to him it walks over, and the trader talks: the dialogue window
# shows the trader's words and the gamble and barter buttons; the
# barter button opens the barter panels: the table's art and arrow, the
# member's rounds in the equipment grid and the trader's ring pulls in its
# grid. The four screenshots are copied to the build folder. The game is
# ended when the script ends.
#   trade_run.sh <kyv> <data-folder> <shot_probe> <build-folder>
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

# The fourth tutorial first: a layout of its own, the squad in the yard
# before the house at the map's south edge, where the ground ends in the void
# (in the third tutorial the squad stands behind the house, ground all round).
# The game menu's exit (Yes) leads back to the tutorial menu.
outpost=(600,400=000000 700,330=000000 200,250=9c9c98 tolerance=40)
game_menu=(335,65=0b110d 400,96=ae874e 308,137=ddb256 tolerance=32)
question=(283,301=e5ad62 tolerance=32)
move_to 60 60
wait_screen "main menu" 40 "xdotool click 1" "${main_menu[@]}"
click_until "single-player menu" 680 119 main_menu single_menu
click_until "tutorial menu" 680 71 single_menu tutorial_menu
click_until "fourth tutorial" 680 215 tutorial_menu in_game
wait_screen "the outpost's yard" 20 "" "${outpost[@]}"
cp "$last" "$out/trade_run_outpost.jpg"
echo "outpost: ok"
click_until "game menu" 768 581 in_game game_menu
click_until "exit question" 400 337 game_menu question
click_until "tutorial menu after the outpost" 316 301 question tutorial_menu

# The second tutorial opens on the wrist computer's briefing; its start button
# closes it.
click_until "wrist computer" 680 119 tutorial_menu kadlet
briefing_shot="$last"
click_until "map view" 500 425 kadlet in_game
cp "$briefing_shot" "$out/trade_run_briefing.jpg"
echo "briefing: ok"

# F10 shows the help in the tutor
# pop-up: its plate, a letter of the help in console green.
tutor=(210,100=3a3f43 255,46=b0cda1 tolerance=40)
wait_screen "tutor pop-up" 20 "xdotool key F10" "${tutor[@]}"
cp "$last" "$out/trade_run_help.jpg"
echo "help: ok"
xdotool key Return
wait_screen "map view" 20 "" "${in_game[@]}"

# The first member walks up to the trader (pressed again every 8 seconds
# while the map still shows), who talks: the dialogue's console, a letter of
# the trader's words, the trader's face in the portrait frame, and the gamble
# and the barter button whole at the screen's right edge. The dialogue opens
# only once the member stands within talking reach, which it did not at the
# start.
dialogue=(432,500=0d1a10 178,528=a0c58f 75,540=525f29 707,505=3e2d40 707,533=64492c tolerance=40)
again=0
press_trader() {
  if [ "$SECONDS" -ge "$again" ] && "$probe" "$last" "${in_game[@]}" >/dev/null 2>&1; then
    press 465 150
    again=$((SECONDS + 8))
  fi
}
shoot
wait_screen "dialogue" 40 press_trader "${dialogue[@]}"
cp "$last" "$out/trade_run_dialogue.jpg"
echo "dialogue: ok"

# The barter panels: the table's glass and arrow, the member's rounds in the
# equipment grid, the trader's ring pulls in its grid and the heads of the
# member's and the trader's figures, each standing whole in its box.
barter=(250,300=0d1a10 400,305=ae8545 65,75=858676 630,60=bec6c8 263,89=9bc24f 500,104=9dc143 tolerance=40)
click_until "barter panels" 702 533 dialogue barter
cp "$last" "$out/trade_run_barter.jpg"
echo "barter: ok"
exit 0
