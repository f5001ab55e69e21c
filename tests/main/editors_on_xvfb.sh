# Sourced after game_on_xvfb.sh by the scripts that drive the content tools
# on the virtual X screen (the game runs in an 800 x 600 window).

# open_tool <n>: Alt+T on the title screen opens the content tools dialog
# (260 pixels wide, centred; its starters are rows 22 pixels apart from y 26);
# clicks the button of starter n (0 is the first).
tools_top=$(( (600 - 300) / 2 ))
open_tool() {
  xdotool key alt+t
  sleep 0.5
  click 400 $((tools_top + 26 + 22 * $1 + 10))
}

# type_into_file_dialog <path>: the file dialog (400 x 500, centred) takes the
# path in its name box; Return opens or saves it.
type_into_file_dialog() {
  sleep 0.5
  click 390 510
  xdotool type --delay 20 "$1"
  xdotool key Return
}

# wait_for_title_screen <seconds>: the title screen's colours show again.
wait_for_title_screen() { wait_screen "title screen" "$1" "" "${main_menu[@]}"; }
