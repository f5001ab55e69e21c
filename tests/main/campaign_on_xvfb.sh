# Sourced after game_on_xvfb.sh by the window runs that play the campaign:
# the campaign's screens and its quick saves. Expects $kyvtool besides what
# game_on_xvfb.sh expects.
#
#   selection, world_map                    the screens' points
#   quick_save                              the campaign's quick save file, or nothing
#   quick_info <file> [<key>]               Alt+S on the world map (F6 in a mission) until the
#                                           quick save is written anew; its "kyvtool campaign
#                                           info" in the file
#   party <info>                            its "party x,y" line
#   near <info> <info>                      the two parties within 8 pixels of each other
#   marker_of <info>                        the screen point of the party's marker
#   map_still <name> [soft]                 screenshots until the screen stands still
#   date_of <info>                          the packed campaign's "date YYYY-MM-DD HH:MM" line

# Character selection (points taken from a look at the screenshot): the
# story's screen glass, the Select button's icon, the arrows' plate and the
# Modify button's face.
selection=(640,300=101a11 128,407=caa86b 400,430=282d29 570,407=3e3816 tolerance=32)
# The world map: the list's glass, the dark pane beyond the explored cells,
# the hazard strip and the Menu button's icon.
world_map=(720,250=2e2a27 330,400=000000 720,448=bf9d53 690,410=54494f tolerance=32)

quick_save() { find . -ipath '*user/save/quick*.sav' | head -n1; }
# quick_info <file> [<key>]: Alt+S (or the key) until the quick save is written anew (the saver
# renames the finished file into place, so a changed file is whole); the key
# is given again when two seconds brought no new file (a press the map let
# pass, or one in the saver's cooldown).
quick_info() {
  local before="" saved="" pressed=-10 until=$(until_after 20)
  saved="$(quick_save)"
  [ -n "$saved" ] && before="$(stat -c %Y.%s.%i "$saved")"
  while [ "$SECONDS" -lt "$until" ]; do
    alive "quick save"
    if [ $((SECONDS - pressed)) -ge 2 ]; then
      xdotool key "${2:-alt+s}"
      pressed=$SECONDS
    fi
    saved="$(quick_save)"
    [ -n "$saved" ] && [ "$(stat -c %Y.%s.%i "$saved" 2>/dev/null)" != "$before" ] && break
    sleep 0.1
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
    sleep 0.1
  done
  [ -n "${2:-}" ] && return 1
  fail "the screen did not stand still after the $1"
}
