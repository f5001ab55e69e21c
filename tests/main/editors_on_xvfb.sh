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

# The world editor in 800 x 600: the grey box behind the title text and the
# map's light background beside the tile palette.
editor_screen=(230,10=787878 700,560=e5e5e5 tolerance=24)

# wait_changed <name> <seconds> <earlier-shot> <x0,y0,x1,y1> <pixels>: takes
# screenshots until one differs from the earlier one in at least that many
# pixels of the rectangle.
wait_changed() {
  local name="$1" seconds="$2" earlier="$3" area="$4" pixels="$5"
  local deadline=$((SECONDS + seconds))
  while [ "$SECONDS" -lt "$deadline" ]; do
    alive "$name"
    shoot && "$probe" "$last" --changed "$earlier" "$area" "$pixels" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  fail "the $name did not show"
}
