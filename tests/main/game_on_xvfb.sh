# Sourced by the scripts that drive the game on a virtual X screen. Expects
# $kyv (the game) and $data (the build's data folder); makes a work folder
# with a copy of the built-in content, starts Xvfb and the game in a window,
# and sets $window to the game's window (empty when none came up; the game's
# errors are in debug.txt). Everything it started goes when the script ends.
#
# The rule every window run keeps: it waits for each screen it needs by what
# the screen shows (screenshots read by the screenshot probe), each wait
# bounded and failing with a message that names the screen that did not
# come; it gives an action again only when nothing changed on the screen
# since it was given (and the game has answered screenshots since, so the
# action has been taken); it never sleeps a fixed time to let a screen come.
#
# Bounds: a script names the seconds a step takes at most on a machine with a
# core to spare; every helper stretches them by $wait_scale (KYV_WAIT_SCALE,
# 3 by default), so that the sanitizer build on a loaded 2-core machine makes
# them too. A bound ends only a failing step: a passing one takes what it takes.
# No wait runs past $KYV_RUN_SECONDS from the start.
# An action is given again only after $quiet_seconds (3) without a change on
# the screen and two screenshots answered since (the second one shows a frame
# the game drew after it took the action).
#
# Helpers (all take the screen's name first, for the failure message):
#   find_window <pid> [--onlyvisible]      the game's first window, or nothing
#   move_to <x> <y>, click <x> <y>, press <x> <y> [<button>]
#   shoot                                  the next screenshot into $last
#   answered <count>                       that many screenshots, one after the other
#   wait_screen <name> <s> <action> <pts>  the action, given again only when
#                                          nothing changed, until the points show
#   click_until <name> <x> <y> <shown> <next>
#                                          clicks on screen <shown> until <next>
#   wait_for <name> <s> <command...>       runs the command until it succeeds
#   modified_since <file> <stamp>          whether the file changed since (for wait_for)
#   settled <shot> [<pixels>]              whether $last differs from the shot in
#                                          fewer pixels (the screen did not change)
#   escape_out <presses>                   Escape until the game ends ($rc)
#   write_save <name>                      on a save screen: the save written under the name
#   enter_tutorial, enter_first_tutorial, enter_second_tutorial
#   start_second, start_third, use_game 1|2|3
#                                          two or three games side by side
work="$(mktemp -d)"
xvfb_pid=""
kyv_pid=""
kyv1_pid=""
kyv2_pid=""
kyv3_pid=""
cleanup() {
  local pid
  for pid in "$kyv_pid" "$kyv1_pid" "$kyv2_pid" "$kyv3_pid"; do [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# nap <seconds>: waits without starting a process: read's timeout on a pipe
# that nobody writes to (this end holds it open for writing too). The waits
# poll every tenth of a second; a sleep process for each would cost a fork
# and an exec, which on a machine running many runs at once adds up.
exec {nap_fd}<> <(:)
nap() { read -r -t "$1" -u "$nap_fd" _ 2>/dev/null; return 0; }
wait_scale="${KYV_WAIT_SCALE:-3}"
# stretched <seconds>: the bound on this machine.
stretched() { echo $(($1 * wait_scale)); }
# KYV_RUN_SECONDS (ctest gives each window run its timeout less a margin): no
# wait goes past it, so that a step that does not come fails with its
# message before ctest would stop the run without one.
run_end=$((SECONDS + ${KYV_RUN_SECONDS:-86400}))
# until_after <seconds>: the time ($SECONDS) a wait of that many seconds,
# stretched, ends at.
until_after() {
  local end=$((SECONDS + $1 * wait_scale))
  echo $((end < run_end ? end : run_end))
}
quiet_seconds=3
# A screen that keeps moving (a running mission) never stands still: an action
# whose screen has not come after $lost_seconds is taken as lost and given again.
lost_seconds=$((12 * ${KYV_WAIT_SCALE:-3} / 3))
export XDG_RUNTIME_DIR="$work"
cp -r "$data/core" "$work/" || { echo "no built-in content in $data"; exit 1; }
cd "$work"

# A screen of its own: Xvfb picks a free display number and writes it to fd 3.
# A script that runs two games sets $screen_size wide enough for both side by side;
# one that reads the screen without a key press sets $keep_screen_file: the
# screen then lies in the work folder as the file Xvfb_screen0 (X window dump format).
# -noreset: the game closes its first connection (the renderer probe) before it
# opens the one its window lives on; a server that resets when its last client
# leaves can refuse that one, and the game then runs on without a window.
# A server that ends or does not answer before its bound is stopped and
# started again, up to three times; what the last one printed goes with the
# failure message.
for xvfb_try in 1 2 3; do
  : >display.txt
  Xvfb -displayfd 3 -screen 0 "${screen_size:-1024x768x24}" ${keep_screen_file:+-fbdir "$work"} \
    -noreset -nolisten tcp 3>display.txt >xvfb.txt 2>&1 &
  xvfb_pid=$!
  deadline=$(until_after 20)
  until [ -s display.txt ] || [ "$SECONDS" -ge "$deadline" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; do nap 0.1; done
  [ -s display.txt ] && break
  kill -KILL "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
  [ "$SECONDS" -ge "$run_end" ] && break
done
[ -s display.txt ] || { echo "Xvfb did not start (tried $xvfb_try times); it printed:"; tail -n 20 xvfb.txt; exit 1; }
export DISPLAY=":$(head -n1 display.txt)"
unset SDL_VIDEODRIVER
# The sound plays into SDL's dummy output; a script that sets $sound_output to
# "none" starts the game with no output device at all (its sound does not start).
if [ "${sound_output:-dummy}" = none ]; then export SDL_AUDIODRIVER=no-such-driver; else export SDL_AUDIODRIVER=dummy; fi

# find_window <pid> [--onlyvisible]: prints the game's first window once it is
# there (nothing when the game ends first or none came in 60 stretched seconds).
find_window() {
  local found="" until=$(until_after 60)
  while [ "$SECONDS" -lt "$until" ]; do
    xdotool search ${2:-} --pid "$1" >"$work/found" 2>/dev/null
    read -r found <"$work/found"
    [ -n "$found" ] && break
    kill -0 "$1" 2>/dev/null || break
    nap 0.1
  done
  echo "$found"
}
# A script that sets $kyv_settings (lines of the settings file) starts its games with them.
[ -n "${kyv_settings:-}" ] && printf '%s\n' "$kyv_settings" >kyv.cfg
LD_PRELOAD="${KYV_PRELOAD:-}" "$kyv" -window 2>debug.txt &
kyv_pid=$!
window="$(find_window "$kyv_pid")"
# The game's window may be made again after the first one was found (a display
# mode change): move_to <x> <y> moves the pointer over the visible one. Without
# a window manager the windows lie where the game put them, and a game takes the
# keyboard when its window opens; with two games ($window_left set) move_to
# also moves the window to x $window_left, so that it lies beside the other,
# and gives it the keyboard (keys go to the focused window).
window_left=""
# (xdotool's answers go through a file: a command substitution would start a
# subshell and a pipe's programs each time.)
move_to() {
  local line visible="" x="" focus=""
  xdotool search --onlyvisible --pid "$kyv_pid" >"$work/xdo" 2>/dev/null
  read -r visible <"$work/xdo"
  [ -n "$visible" ] && window="$visible"
  if [ -n "$window_left" ]; then
    xdotool getwindowgeometry --shell "$window" >"$work/xdo" 2>/dev/null
    while read -r line; do [ "${line#X=}" != "$line" ] && x="${line#X=}"; done <"$work/xdo"
    [ "$x" != "$window_left" ] && xdotool windowmove --sync "$window" "$window_left" 0 2>/dev/null
    xdotool getwindowfocus >"$work/xdo" 2>/dev/null
    read -r focus <"$work/xdo"
    [ "$focus" != "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null
  fi
  xdotool mousemove --window "$window" "$1" "$2"
}
# Screenshots: Print Screen writes core/screenshots/fkyv0000.jpg, fkyv0001.jpg,
# ... under the first free number; shoot presses it and sets $last to the
# newest shot once it is complete (it ends with the JPEG end-of-image marker),
# waiting while the game is busy (a screen being built takes the key only
# when it is done); it answers 1 when none came or the game ended. A shot
# that comes only after shoot gave up is passed over by the next one, which
# takes the newest. The game takes the key after every input given before
# it: a shot shows the game after that input was taken.
complete() {
  local end=""
  [ -f "$1" ] && tail -c 2 "$1" >"$work/shot_end" 2>/dev/null &&
    LC_ALL=C IFS= read -r -d '' -N 2 end <"$work/shot_end"
  [ "$end" = $'\xff\xd9' ]
}
taken=0
last=""
# count_shots: sets $shots to the screenshots there are (no subshell: shoot
# counts every twentieth of a second while it waits).
count_shots() {
  local file
  shots="$taken"
  while printf -v file 'core/screenshots/fkyv%04d.jpg' "$shots" && [ -f "$file" ]; do shots=$((shots + 1)); done
}
shoot() {
  local first newest until=$((SECONDS + 10 * wait_scale))
  [ "$until" -lt "$run_end" ] || until="$run_end"
  count_shots
  first="$shots"
  xdotool key Print 2>/dev/null
  while [ "$SECONDS" -lt "$until" ]; do
    count_shots
    if [ "$shots" -gt "$first" ]; then
      printf -v newest 'core/screenshots/fkyv%04d.jpg' $((shots - 1))
      if complete "$newest"; then
        count_shots
        taken="$shots"
        last="$newest"
        return 0
      fi
    fi
    kill -0 "$kyv_pid" 2>/dev/null || return 1
    nap 0.05
  done
  return 1
}
# settled <earlier-shot> [<pixels>]: whether $last differs from the earlier shot
# in fewer pixels than that (400 by default: the pointer, a caret, a counter).
settled() { [ -n "$1" ] && ! "$probe" "$last" --changed "$1" all "${2:-400}" >/dev/null 2>&1; }
# The main menu as the built-in content draws it in 800 x 600: the title's
# lettering (the left stroke of the C, the dark inside of the C, the I), the
# striped icon and the face of the first button, the face of the last one,
# and the dark ground below the buttons.
main_menu=(24,110=f8ac58 48,110=2c1a0c 74,110=f5ae54 570,72=e9a237 700,70=303539 740,300=383a3c
           700,450=0a0a0c tolerance=24)
# escape_out <presses>: Escape, one screen at a time, until the game has ended
# (the screens' count of presses, and as many again for presses a busy game
# let pass); then $rc is its exit code. Escape is pressed
# again only when the game answered a screenshot since and the screen has not
# changed for a while (the press was taken and did nothing). Answers 1 while
# the game still runs.
escape_out() {
  local presses=0 before="" acted=0 answered=0 until=$(until_after $((20 * $1)))
  while [ "$SECONDS" -lt "$until" ]; do
    kill -0 "$kyv_pid" 2>/dev/null || break
    # Every press taken (a press a busy game let pass counts too: up to twice
    # the presses) and nothing changed: no more to wait for.
    [ "$presses" -ge $((2 * $1)) ] && [ "$answered" -ge 2 ] && [ $((SECONDS - acted)) -ge "$quiet_seconds" ] && break
    if [ "$presses" -eq 0 ] || { [ "$presses" -lt $((2 * $1)) ] && [ "$answered" -ge 2 ] &&
      [ $((SECONDS - acted)) -ge "$quiet_seconds" ] && settled "$before"; }; then
      shoot && before="$last"
      kill -0 "$kyv_pid" 2>/dev/null || break
      xdotool key Escape 2>/dev/null
      presses=$((presses + 1)) acted=$SECONDS answered=0
    fi
    if shoot; then
      answered=$((answered + 1))
      settled "$before" || { before="$last" acted=$SECONDS answered=0; }
    fi
    nap 0.1
  done
  kill -0 "$kyv_pid" 2>/dev/null && return 1
  wait "$kyv_pid"
  rc=$?
  kyv_pid=""
  return 0
}

# Helpers of the scripts that play the game: they expect $probe (the
# screenshot probe) beside $kyv.
# A failing run keeps its last screenshot where KYV_FAIL_SHOTS names a folder.
fail() {
  echo "$1"
  if [ -n "${KYV_FAIL_SHOTS:-}" ] && [ -n "${last:-}" ] && [ -f "$last" ]; then
    mkdir -p "$KYV_FAIL_SHOTS" && cp "$last" "$KYV_FAIL_SHOTS/$(basename "$0" .sh)-$(date +%H%M%S).jpg" &&
      echo "last screenshot kept in $KYV_FAIL_SHOTS"
  fi
  echo "--- debug.txt"; tail -n 30 debug.txt; exit 1
}
alive() { kill -0 "$kyv_pid" 2>/dev/null || fail "kyv ended early (at: $1)"; }
# Clicks and keys go to the window under the pointer (no window manager).
click() { move_to "$1" "$2" && xdotool click 1; }
# answered <count>: the game answers that many screenshots, one after the
# other. The first shows that the game has taken every input given before it;
# each further one's key comes once the game has taken the one before, so a
# frame was drawn between them. Answers 1 when a shot did not come.
answered() { local n; for ((n = 0; n < $1; n++)); do shoot || return 1; done; }
# The world view takes a press and a release of the same frame for no click:
# its clicks hold the button a moment. press <x> <y> [<button>]
# Where $press_while names a command, a screenshot comes first and the press
# is given only when the command succeeds on it (the screen still takes the
# press); else press answers 1.
press() {
  if [ -n "${press_while:-}" ]; then shoot && "$press_while" || return 1; fi
  move_to "$1" "$2"; nap 0.1; xdotool mousedown "${3:-1}"; nap 0.15; xdotool mouseup "${3:-1}"
}

# Screens are told apart by the colours at a few points of a screenshot. The
# title column's buttons stand at x 550..790, 48 pixels apart from y 50; each
# face is grey at x 700 and has a lit marker at x 577.
single_menu=(700,214=393a3c 577,214=e0bc64 700,262=0f0b08 tolerance=32)
tutorial_menu=(700,262=393a3c 577,262=e0bc64 700,310=130f0c tolerance=32)
# In the mission: the HUD bar's menu button.
in_game=(768,581=717479 tolerance=24)
# act_and_check <name> <seconds> <action> <again> <check...>: gives the action
# and takes screenshots until the check (a command run on $last) succeeds.
# The action is given again only when the game has answered two screenshots
# since, nothing has changed on the screen for $quiet_seconds (a change moves
# the reference shot on) and the command <again> (may be empty) succeeds.
# Answers 1 when the stretched seconds ran out.
given=0
act_and_check() {
  local aac_name="$1" aac_seconds="$2" aac_action="$3" aac_again="$4"
  shift 4
  local aac_until=$(until_after "$aac_seconds") aac_before="" aac_acted=0 aac_moved=0 aac_answered=0
  given=0
  # The screen the action is given on: the last shot, else a new one.
  aac_before="$last"
  [ -n "$aac_action" ] && [ -z "$aac_before" ] && shoot && aac_before="$last"
  while [ "$SECONDS" -lt "$aac_until" ]; do
    alive "$aac_name"
    if [ -n "$aac_action" ] && { [ "$given" -eq 0 ] || { [ "$aac_answered" -ge 2 ] &&
      { { [ $((SECONDS - aac_moved)) -ge "$quiet_seconds" ] && settled "$aac_before"; } ||
        [ $((SECONDS - aac_acted)) -ge "$lost_seconds" ]; } &&
      { [ -z "$aac_again" ] || eval "$aac_again"; }; }; }; then
      eval "$aac_action"
      given=$((given + 1)) aac_acted=$SECONDS aac_moved=$SECONDS aac_answered=0
    fi
    if shoot; then
      "$@" && return 0
      aac_answered=$((aac_answered + 1))
      if [ -n "$aac_before" ] && ! settled "$aac_before"; then aac_before="$last" aac_moved=$SECONDS; fi
      [ -z "$aac_before" ] && aac_before="$last"
    fi
    nap 0.1
  done
  return 1
}
# shows <points...>: whether $last shows the points (the probe's answer in probe.txt).
shows() { "$probe" "$last" "$@" >probe.txt 2>&1; }
# wait_screen <name> <seconds> <action> <points...>: gives the action (may be
# empty), again only when nothing changed, until a screenshot shows the points
# (or, with --changed <shot> <area> <pixels>, differs so from the shot).
wait_screen() {
  local name="$1" seconds="$2" action="$3"
  shift 3
  act_and_check "$name" "$seconds" "$action" "" shows "$@" && return 0
  cat probe.txt 2>/dev/null
  fail "the $name did not show"
}

# click_until <name> <x> <y> <shown> <next>: clicks a button of the screen whose
# points are in the array named <shown> until the screen of the array <next>
# shows ($step_seconds, else 30 seconds at the most, stretched); a click is
# given again (three at the most) only when nothing changed since the last and
# the screen still shows <shown>: a click that landed while the screen was
# still settling.
click_until() {
  local name="$1" x="$2" y="$3"
  local -n shown_points="$4" next_points="$5"
  act_and_check "$name" "${step_seconds:-30}" "click $x $y" \
    '[ "$given" -lt 3 ] && "$probe" "$last" "${shown_points[@]}" >/dev/null 2>&1' shows "${next_points[@]}" && return 0
  cat probe.txt 2>/dev/null
  fail "the $name did not show"
}

# wait_for <name> <seconds> <command...>: runs the command (a file written, a
# sum changed) every tenth of a second until it succeeds, while the game runs.
wait_for() {
  local name="$1" until=$(until_after "$2")
  shift 2
  while [ "$SECONDS" -lt "$until" ]; do
    "$@" && return 0
    alive "$name"
    nap 0.1
  done
  "$@" && return 0
  fail "the $name did not come"
}

# modified_since <file> <stamp>: whether the file's modification time (stat %.9Y)
# is no longer the stamp. For wait_for, which runs its command anew each time:
# a "$(stat ...)" among its words would be read once, before the first try.
modified_since() { [ "$(stat -c %.9Y "$1" 2>/dev/null)" != "$2" ]; }

# write_save <name>: on a save screen (the game's or the world map's), its Save
# button (128 x 23 at 462,410) asks the name in a box at 250,250 whose name
# line (at 277,349) takes the keys once clicked; the name typed and Return
# write user/save/<name>.sav. The attempt is given again, once the game has
# answered three screenshots and the screen stands still, until the file is
# there; then $saved names it.
write_save() {
  local before answered until=$(until_after 40)
  saved=""
  while [ "$SECONDS" -lt "$until" ] && [ -z "$saved" ]; do
    alive "writing the save $1"
    click 526 421
    click 420 355
    xdotool key End
    xdotool key --repeat 32 BackSpace
    xdotool type --delay 30 "$1"
    xdotool key Return
    shoot && before="$last"
    answered=0
    until [ -n "$saved" ] || [ "$SECONDS" -ge "$until" ]; do
      saved="$(find . -ipath "*user/save/$1.sav" | head -n1)"
      [ -n "$saved" ] && break
      alive "writing the save $1"
      if shoot; then
        if settled "$before"; then answered=$((answered + 1)); else before="$last" answered=0; fi
        [ "$answered" -ge 3 ] && break
      fi
      nap 0.1
    done
  done
  [ -n "$saved" ] || fail "no saved game $1 was written"
}

# enter_tutorial [<button y>]: clicks through the intro, Single player and
# Tutorials into the tutorial mission of the button (71: the first, 119: the
# second).
enter_tutorial() {
  move_to 60 60
  # Clicks skip the intro's movies until the main menu shows.
  wait_screen "main menu" 40 "xdotool click 1" "${main_menu[@]}"
  click_until "single-player menu" 680 119 main_menu single_menu
  click_until "tutorial menu" 680 71 single_menu tutorial_menu
  click_until "mission" 680 "${1:-71}" tutorial_menu in_game
}
enter_first_tutorial() { enter_tutorial 71; }
# The wrist computer (points taken from a look at the screenshots): its console
# glass, the amber ring, a letter of the briefing in console green, the page
# buttons' face.
kadlet=(500,300=0d1a10 110,87=64543a 281,78=a0d092 60,332=837e58 tolerance=40)
# enter_second_tutorial: the second tutorial, which opens on the wrist
# computer's briefing; its start button closes it for the map view.
enter_second_tutorial() {
  move_to 60 60
  wait_screen "main menu" 40 "xdotool click 1" "${main_menu[@]}"
  click_until "single-player menu" 680 119 main_menu single_menu
  click_until "tutorial menu" 680 71 single_menu tutorial_menu
  click_until "wrist computer" 680 119 tutorial_menu kadlet
  briefing_shot="$last"
  click_until "map view" 500 425 kadlet in_game
}

# Two games on one screen. start_second moves the first game's window to the
# screen's left edge and starts another game beside it (x 820), with its own copy of the content and its own runtime folder (the
# single-instance lock lives there), in $work/second. use_game 1|2 makes the
# helpers above (move_to, click, shoot, wait_screen, escape_out, ...) speak to
# that game: it swaps the game's process, window, screenshot count and folder,
# puts the pointer over its window and gives it the keyboard (a game takes the
# focus when its window opens: keys go to the focused window, not to the one
# under the pointer).
declare -A game_state
save_game() {
  game_state[$current_game]="$kyv_pid|$window|$taken|$last|$window_left|$PWD"
  [ "$current_game" = 3 ] && kyv3_pid="$kyv_pid"
  [ "$current_game" = 2 ] && kyv2_pid="$kyv_pid"
  [ "$current_game" = 1 ] && kyv1_pid="$kyv_pid"
}
current_game=1
# start_another <number> <folder name> <x>: a further game at x, in $work/<folder name>.
start_another() {
  # The first game lies at the screen's left edge from now on.
  [ "$current_game" = 1 ] && window_left=0
  save_game
  mkdir -p "$work/$2"
  cp -r "$data/core" "$work/$2/" || fail "no built-in content in $data"
  [ -n "${kyv_settings:-}" ] && printf '%s\n' "$kyv_settings" >"$work/$2/kyv.cfg"
  (cd "$work/$2" && XDG_RUNTIME_DIR="$work/$2" LD_PRELOAD="${KYV_PRELOAD:-}" exec "$kyv" -window 2>debug.txt) &
  local pid=$! found
  [ "$1" = 2 ] && kyv2_pid=$pid
  [ "$1" = 3 ] && kyv3_pid=$pid
  found="$(find_window "$pid" --onlyvisible)"
  [ -n "$found" ] || { echo "the $2 game's window did not come up"; tail -n 30 "$work/$2/debug.txt"; exit 1; }
  game_state[$1]="$pid|$found|0||$3|$work/$2"
  use_game "$1"
}
start_second() { start_another 2 second 820; }
# A third game beside the second, on a screen wide enough for three (2460 pixels).
start_third() { start_another 3 third 1640; }
use_game() {
  save_game
  local pwd_
  IFS='|' read -r kyv_pid window taken last window_left pwd_ <<<"${game_state[$1]}"
  current_game="$1"
  cd "$pwd_" || exit 1
  move_to 400 300
}
