# Sourced after game_on_xvfb.sh by the window runs that play the campaign:
# the campaign's screens and its quick saves. Expects $kyvtool besides what
# game_on_xvfb.sh expects.
#
#   selection, world_map, world_menu, leave_question
#                                           the screens' points
#   leave_from_world_menu                   Quit to Menu and Yes to the single-player menu
#   quick_save                              the campaign's quick save file, or nothing
#   quick_info <file> [<key>]               Alt+S on the world map (F6 in a mission) until the
#                                           quick save is written anew; its "kyvtool campaign
#                                           info" in the file
#   party <info>                            its "party x,y" line
#   near <info> <info>                      the two parties within 8 pixels of each other
#   marker_of <info>                        the screen point of the party's marker
#   map_still <name> [soft]                 screenshots until the screen stands still
#   date_of <info>                          the packed campaign's "date YYYY-MM-DD HH:MM" line
#   minutes <info>, header_minutes <info>   the campaign's date, the save header's date, in minutes
# In a mission:
#   mission_report <name>                   F6 until the quick save is written anew; its info in
#                                           <name>.txt, the mission's units in <name>.units
#   leader_at <units>                       the leader's x and z
#   on_leader, to_leader                    the view rests on the leader; key 1 until it does
#   view_point <x> <z>                      the screen point of a place while the view rests
#                                           on the leader at $vx,$vz
#   in_view <x> <z>                         the leader walks toward the place until the view,
#                                           brought to him, shows it; $vx,$vz set

# Character selection (points taken from a look at the screenshot): the
# story's screen glass, the Select button's icon, the arrows' plate and the
# Modify button's face.
selection=(640,300=101a11 128,407=caa86b 400,430=282d29 570,407=3e3816 tolerance=32)
# The world map: the list's glass, the dark pane beyond the explored cells,
# the hazard strip and the Menu button's icon.
world_map=(720,250=2e2a27 330,400=000000 720,448=bf9d53 690,410=54494f tolerance=32)
# The world menu (the map's Menu button at 690,410). Its buttons (points taken
# from a look at the screenshot: the rule under the title, the Options
# button's lit icon, the Save button's face, the title's glass) stand 50
# pixels apart: Save at 221, Load 271, Options 321, Quit to Menu 371, Back to
# Game 421.
world_menu=(400,160=ae874e 308,321=deb156 470,221=2a2f35 350,129=09130b tolerance=32)
# The question over the world menu whether to leave (points taken from a look
# at the screenshot): the lit icons of Yes (at 330,365) and No, and the text's
# glass.
leave_question=(283,365=e5ad62 448,365=f9ba75 300,300=101a11 tolerance=32)
# leave_from_world_menu: with the world menu open, its Quit to Menu and Yes
# until the single-player menu shows (the world map has no key that leaves).
leave_from_world_menu() {
  click_until "leave question" 400 371 world_menu leave_question
  click_until "single-player menu after leaving" 330 365 leave_question single_menu
}
# The question Ctrl+Q asks in a mission whether to leave it (the lit icon of
# its Yes, at 316,301, as the game menu's exit question shows it).
quit_question=(283,301=e5ad62 tolerance=32)
# quit_mission <name>: Ctrl+Q in the mission until its question shows, then Yes
# until the single-player menu shows (the campaign ends there).
quit_mission() {
  wait_screen "question whether to leave the mission" 30 "xdotool key ctrl+q" "${quit_question[@]}"
  click_until "$1" 316 301 quit_question single_menu
}

quick_save() { find . -ipath '*user/save/quick*.sav' | head -n1; }
# quick_info <file> [<key> [<ready>]]: Alt+S (or the key) until the quick save is written anew (the saver
# renames the finished file into place, so a changed file is whole); the key
# is given again when two seconds brought no new file (a press the map let
# pass, or one in the saver's cooldown). <ready>, a function, says when the
# key may be given: 0 now, 1 not yet, 2 never (quick_info then returns 1).
quick_info() {
  local before="" saved="" pressed=-10 until=$(until_after 20) ready
  saved="$(quick_save)"
  [ -n "$saved" ] && before="$(stat -c %Y.%s.%i "$saved")"
  while [ "$SECONDS" -lt "$until" ]; do
    alive "quick save"
    ready=0
    [ -n "${3:-}" ] && { "$3"; ready=$?; }
    [ "$ready" = 2 ] && return 1
    if [ "$ready" = 0 ] && [ $((SECONDS - pressed)) -ge 2 ]; then
      xdotool key "${2:-alt+s}"
      pressed=$SECONDS
    fi
    saved="$(quick_save)"
    [ -n "$saved" ] && [ "$(stat -c %Y.%s.%i "$saved" 2>/dev/null)" != "$before" ] && break
    nap 0.1
  done
  [ -n "$saved" ] && [ "$(stat -c %Y.%s.%i "$saved" 2>/dev/null)" != "$before" ] || fail "no quick save was written"
  "$kyvtool" campaign info "$saved" >"$1" 2>&1 || { cat "$1"; fail "kyvtool cannot read the quick save"; }
}
party() { grep -o '^party [0-9.,]*' "$1"; }
# near <info> <info>: the two parties stand within 8 pixels of each other (travel stops short of its goal).
near() {
  awk -v a="$(party "$1")" -v b="$(party "$2")" 'BEGIN {
    split(substr(a, 7), p, ","); split(substr(b, 7), q, ",");
    dx = p[1] - q[1]; dy = p[2] - q[2]; exit !(dx * dx + dy * dy <= 64) }'
}
# marker_of <info>: the party's marker on the screen (the travel view lies at 27,23 and
# shows the map from the view's corner).
marker_of() {
  sed -n 's/^party \([0-9.]*\),\([0-9.]*\) view \([0-9.]*\),\([0-9.]*\).*/\1 \2 \3 \4/p' "$1" |
    awk '{ printf "%d %d\n", 27 + int($1) - int($3), 23 + int($2) - int($4) }'
}
date_of() { grep -m1 '^date [0-9]' "$1"; }
# Dates. The calendar has years of 365 days in the usual months;
# calendar(y, m, d, h, n) in awk: the date in minutes.
calendar='function calendar(y, m, d, h, n,   l, days, i) { split("31 28 31 30 31 30 31 31 30 31 30 31", l, " ")
  days = y * 365 + d; for (i = 1; i < m; ++i) days += l[i]; return (days * 24 + h) * 60 + n }'
# minutes <info>: the packed campaign's date in the info in minutes.
minutes() { date_of "$1" | awk "$calendar"'{ split($2, d, "-"); split($3, t, ":"); print calendar(d[1], d[2], d[3], t[1], t[2]) }'; }
# header_minutes <info>: the save header's date ("Apr 10 2209.  09:00") in minutes.
header_minutes() {
  sed -n 's/^date "\(.*\)"$/\1/p' "$1" | tr -d '.' | awk "$calendar"'{ split($4, t, ":")
      m = index("JanFebMarAprMayJunJulAugSepOctNovDec", $1); if (m == 0 || (m - 1) % 3) exit 1
      print calendar($3, (m + 2) / 3, $2, t[1], t[2]) }'
}

# map_still <name> [soft]: screenshots until the screen has stood still for
# $quiet_seconds (the party arrived, the clock's spinner stopped; in a
# mission: nobody moves). The bound fails the run, or with "soft" answers 1.
map_still() {
  local reference="" since=$SECONDS until=$(until_after 30)
  shoot && reference="$last"
  while [ "$SECONDS" -lt "$until" ]; do
    alive "$1"
    if shoot; then
      settled "$reference" || { reference="$last" since=$SECONDS; }
      [ $((SECONDS - since)) -ge "$quiet_seconds" ] && return 0
    fi
    nap 0.1
  done
  [ -n "${2:-}" ] && return 1
  fail "the screen did not stand still after the $1"
}

# mission_report <name> [<ready>]: F6 (while <ready> allows, see quick_info;
# 1 when it never will) until the quick save is written anew (its info in
# <name>.txt), unpacked, and the mission's units listed ("kyvtool play" report
# lines: "unit <i> <class> player <p> control <c> team <t> at <x> <y> <z> hp
# <hp>/<max> posture <p> ...") in <name>.units, the whole report in <name>.report.
mission_report() {
  quick_info "$1.txt" F6 "${2:-}" || return 1
  rm -rf unpacked
  "$kyvtool" campaign unpack "$(quick_save)" unpacked >/dev/null || fail "the mission's save does not unpack"
  # The mission's state: the pending mission's file (outpost.sav, random.sav,
  # a marked spot's own file).
  local file
  file="$(sed -n 's/^pending mission "user\/\$\$current\$\$\/\(.*\)" kind .*/\1/p' "$1.txt")"
  [ -n "$file" ] && [ -f "unpacked/$file" ] || { cat "$1.txt"; ls unpacked; fail "the mission's save holds no mission"; }
  (cd core && "$kyvtool" play --load "../unpacked/$file" --ticks 0 --report --data . 2>/dev/null) >"$1.report"
  grep '^unit ' "$1.report" >"$1.units"
  [ -s "$1.units" ] || fail "kyvtool reports no unit of the mission"
}
leader_at() { awk '$9 == 1 && $5 == 1 && $17 != "Death" { print $11, $13; exit }' "$1"; }
# The view rests on the leader once his selection's white ring (about 41 x 21
# pixels, around his feet: at 379..420,244..264 where the view is centred on
# him, taken from the screenshots) shows in the view's middle part in the same
# place on two screenshots one after the other (the view no longer glides).
# Near the map's edge the view stops short of centring him: $ring_shift holds
# how far his ring lies off the middle, and view_point counts from there. Key
# 1 (pressed again) brings the view to him.
ring_seen="" ring_shift=""
on_leader() {
  local ring
  ring="$("$probe" "$last" --ink 300,180,500,330 ffffff 40 2>/dev/null |
    awk '$1 == "ink" && $5 - $3 >= 30 && $5 - $3 <= 52 && $6 - $4 >= 12 && $6 - $4 <= 28 {
      printf "%d %d\n", ($3 + $5) / 2 - 399, ($4 + $6) / 2 - 254 }')"
  if [ -n "$ring" ] && [ -n "$ring_seen" ] && awk -v a="$ring" -v b="$ring_seen" 'BEGIN { split(a, p, " "); split(b, q, " ")
      exit !((p[1] - q[1]) ^ 2 <= 4 && (p[2] - q[2]) ^ 2 <= 4) }'; then
    ring_shift="$ring"
    return 0
  fi
  ring_seen="$ring"
  return 1
}
to_leader() {
  ring_seen="" ring_shift=""
  act_and_check "view on the leader" 20 "xdotool key 1" "" on_leader || fail "the view did not come to the leader"
}
# view_point <x> <z>: the point of a place on the ground while the view rests
# on the leader at ($vx, $vz) (his ring $ring_shift off the middle): a world
# unit along x moves 24 pixels right and 12 up, along z 24 left and 12 up.
view_point() { awk -v x="$1" -v z="$2" -v a="$vx" -v b="$vz" -v s="${ring_shift:-0 0}" 'BEGIN { split(s, o, " ")
  printf "%d %d\n", 400 + o[1] + 24 * ((x - a) - (z - b)), 252 + o[2] - 12 * ((x - a) + (z - b)) }'; }
# in_view <x> <z>: a quick save tells where the leader stands; the view is
# brought to him ($vx, $vz set) and, while the place lies beyond the view's
# middle part, he walks up to 6 units toward it, until it lies there. Up to 8 walks.
in_view() {
  local walk sx sy wx wz
  for walk in 0 1 2 3 4 5 6 7 8; do
    mission_report near
    read -r vx vz < <(leader_at near.units)
    [ -n "${vx:-}" ] || { cat near.units; fail "the leader does not stand"; }
    xdotool key 1
    to_leader
    read -r sx sy < <(view_point "$1" "$2")
    [ "$sx" -gt 60 ] && [ "$sx" -lt 740 ] && [ "$sy" -gt 70 ] && [ "$sy" -lt 430 ] && return 0
    read -r wx wz < <(awk -v x="$1" -v z="$2" -v a="$vx" -v b="$vz" 'BEGIN { d = sqrt((x - a) ^ 2 + (z - b) ^ 2)
      s = d > 6 ? 6 : d; printf "%f %f\n", a + (x - a) / d * s, b + (z - b) / d * s }')
    press $(view_point "$wx" "$wz")
    map_still "walk toward $1,$2"
  done
  fail "the leader did not come near $1,$2"
}
