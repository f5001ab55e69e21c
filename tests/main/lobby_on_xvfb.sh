# Sourced after game_on_xvfb.sh by the scripts that play two games over
# 127.0.0.1 on one virtual X screen (screen_size 1700x700x24): the lobby's
# screens as the built-in content draws them and the steps that lead through
# them. Expects $probe; the steps wait $step_seconds (stretched) at the most.
#
#   type_into <x> <y> <text>     an edit box clicked, the text typed, Return
#   host_session <name> <pass>   main menu to the host's lobby
#   join_session <name> <pass>   main menu (or front screen) to the guest's lobby
#   ready_and_start              the guest's ready light, the host's Start, both
#                                squads of the stock character, both missions;
#                                $host_mission and $guest_mission are their shots
#   leave_mission                Escape, Leave Mission, Yes, the title screen
#   ink <rect> <colour> <tol>    whether $last has pixels of the colour there ($ink)

# Screens by the colours at a few points (taken from a look at the screenshots).
# The front screen: the Host button's icon, the empty name box and game list.
front=(308,456=e6a048 170,109=09140e 500,250=09140e 700,100=031612 tolerance=24)
# The host box over it: its plate where the game list was, the Host icon covered.
host_box=(500,250=616c6e 308,456=283138 tolerance=24)
# The front screen listing the locked session in its first row.
session_listed=(408,124=c8aa61 700,100=031612 tolerance=40)
# The password box: its edit field and the stripes beside its title.
pass_box=(413,354=07120a 270,288=c5933a tolerance=32)
# The lobby: the host's red colour mark in the first row; the host sees the Start
# button's icon, the guest its unlit ready light.
host_lobby=(535,464=e8bb68 270,203=f30a00 220,300=2e2a27 tolerance=32)
host_lobby_both=(535,464=e8bb68 270,203=f30a00 270,225=ffff3b tolerance=32)
guest_lobby_both=(270,203=f30a00 270,225=ffff36 626,421=203025 tolerance=32)
guest_ready=(270,225=ffff36 626,421=7fed8e tolerance=40)
# The host's list with the guest's yellow ready tick.
host_sees_ready=(535,464=e8bb68 270,225=ffff3b 41,217=feff94 37,217=f1f499 tolerance=48)
# The squad selection: its plate, the Exit icon and the lit add arrow beside the
# stock character, grey
# once the character is in the squad.
recruits=(427,111=c28029 600,300=2e3337 484,566=e8a03a tolerance=32)
recruited=(427,111=5b5c5e 600,300=2e3337 484,566=e8a03a tolerance=32)
# The in-game menu's panel and the leave question's box.
game_menu=(768,581=717479 250,160=34393d 500,250=1d262f tolerance=24)
leave_box=(768,581=717479 250,160=2a1900 500,250=111b12 tolerance=24)
# The message box over the mission: its dark glass, the slot in its top plate
# and its OK button's icon.
lost_box=(768,581=717479 260,260=101a11 500,300=101a11 400,223=847153 367,366=e1a439 tolerance=32)
# Each side plays with its squad, not as an observer: the squad bar shows its first member's tab, selected
# from the start, with the bright green of his hit points.
squad_tab=(250,493=1f9a26 276,493=1aa01d tolerance=40)

# ink <rectangle> <colour> <tolerance>: whether $last has pixels of the colour
# in the rectangle; $ink is then "<count> <x0> <y0> <x1> <y1>" of them (the
# probe's answer, its last line, is in probe.txt).
ink() {
  local lines line=""
  "$probe" "$last" --ink "$@" >probe.txt 2>&1
  mapfile -t lines <probe.txt
  [ "${#lines[@]}" -gt 0 ] && line="${lines[${#lines[@]} - 1]}"
  ink="${line#ink }"
  [ "${line%% *}" = ink ] && [ "${ink%% *}" -gt 0 ]
}

# The keys follow the click once the game has answered a screenshot: it has taken the click (the box has the keys).
type_into() { click "$1" "$2"; shoot; xdotool type --delay 40 "$3"; xdotool key Return; }

# host_session <name> <password>: from the game's start, the host's lobby.
host_session() {
  move_to 60 60
  wait_screen "main menu" 20 "xdotool click 1" "${main_menu[@]}"
  click_until "front screen" 680 166 main_menu front
  type_into 170 109 "$1"
  click_until "host box" 400 456 front host_box
  type_into 400 312 "$2"
  click_until "host's lobby" 330 427 host_box host_lobby
}

# join_session <name> <password>: from the guest's main menu (the intro
# before it), the session listed at 127.0.0.1 and joined.
join_session() {
  move_to 60 60
  wait_screen "guest's main menu" 20 "xdotool click 1" "${main_menu[@]}"
  click_until "guest's front screen" 680 166 main_menu front
  type_into 170 109 "$1"
  type_into 665 391 127.0.0.1
  # The list is filled by the search's answer: it is only waited for.
  wait_screen "session list" 20 "" "${session_listed[@]}"
  # Join is given with the row picked again each time: a pick that landed while the list was still being
  # filled leaves Join without a session.
  act_and_check "password box" 20 "click 500 125; click 660 456" '[ "$given" -lt 3 ]' shows "${pass_box[@]}" ||
    { cat probe.txt; fail "the password box did not show"; }
  # The password typed, the box's Ok joins (Return in its edit box does nothing). The first click
  # outside the editing field only ends the edit; the second presses Ok.
  click 413 354; shoot; xdotool type --delay 40 "$2"; shoot
  click 300 392; shoot
  click 300 392
  wait_screen "guest's lobby" 20 "" "${guest_lobby_both[@]}"
}

# What shows on a game's screen only for a moment can pass while the script
# speaks to the other game: a script that starts two games sets
# $keep_screen_file (see game_on_xvfb.sh), and watchers read the X server's own
# copy of the screen, where each game's window lies at its place (the host's at
# x 0, the guest's at 820).
# watch_screen <name> <command...>: in the background, runs the command twice
# a second with $last naming the screen's copy, until it succeeds; then
# writes $watch/<name> ($watch_said, when the command set it). A watcher ends
# with the script.
# seen <name>: whether that watcher's command has succeeded.
# shows_at <left> <points...>: whether $last shows the points of the game
# whose window lies at x <left>.
watch="$work/watch"
watch_screen() {
  local name="$1"
  shift
  mkdir -p "$watch/$name.d"
  (
    cd "$watch/$name.d" || exit 1
    last="$work/Xvfb_screen0"
    watch_said=""
    while [ -d "$watch" ] && kill -0 "$$" 2>/dev/null; do
      "$@" && { echo "${watch_said:-seen}" >"$watch/$name"; exit 0; }
      nap 0.5
    done
  ) &
}
seen() { [ -s "$watch/$1" ]; }
shows_at() {
  local left="$1" point shifted=()
  shift
  for point in "$@"; do
    if [[ "$point" == *,*=* ]]; then shifted+=("$((${point%%,*} + left)),${point#*,}"); else shifted+=("$point"); fi
  done
  "$probe" "$last" "${shifted[@]}" >probe.txt 2>&1
}

# ready_and_start [<mission>]: the guest gets ready, the host starts, both take
# the stock character and enter the mission, each with his squad (not as an
# observer): its first member's tab in the squad bar. Each player's squad comes
# once both have entered; a mission's script may end it soon after (the trigger
# test's does), so the squads are watched for from the moment each enters.
# $host_mission and $guest_mission are shots of the games once both squads showed.
ready_and_start() {
  use_game 2
  click_until "guest's ready light" 626 421 guest_lobby_both guest_ready
  use_game 1
  wait_screen "guest's ready tick" 20 "" "${host_sees_ready[@]}"
  click_until "host's squad selection" 628 464 host_sees_ready recruits
  click_until "host's squad" 427 111 recruits recruited
  use_game 2
  wait_screen "guest's squad selection" 20 "" "${recruits[@]}"
  click_until "guest's squad" 427 111 recruits recruited
  local who game
  for who in host:1 guest:2; do
    IFS=: read -r who game <<<"$who"
    use_game "$game"
    watch_screen "${who}_squad" shows_at "$window_left" "${squad_tab[@]}"
    # The mission's HUD, or his squad already seen (the mission may have gone on past it).
    act_and_check "$who's mission" 20 "click 713 565" '[ "$given" -lt 3 ] && "$probe" "$last" "${recruited[@]}" >/dev/null 2>&1' \
      eval 'shows "${in_game[@]}" || seen '"${who}_squad" || { cat probe.txt; fail "the $who's mission did not show"; }
  done
  wait_for "host's squad${1:+ in $1}" 20 seen host_squad
  wait_for "guest's squad${1:+ in $1}" 20 seen guest_squad
  shoot && guest_mission="$work/second/$last"
  use_game 1
  shoot && host_mission="$work/$last"
}

# leave_mission: Escape, Leave Mission, Yes, back to the title screen.
leave_mission() {
  wait_screen "in-game menu" 20 "xdotool key Escape" "${game_menu[@]}"
  click_until "leave question" 400 337 game_menu leave_box
  click_until "title screen after the mission" 333 301 leave_box main_menu
}
