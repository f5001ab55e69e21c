#!/bin/bash
# The saves kyvtool writes on the game's load screen: a campaign saved headless after the outpost and a mission
# saved headless, each listed with its preview, thumbnail, the leader's portrait, the leader and the date
# (main_menu_tests' ToolSaveOnLoadScreenTest, which must run, not skip).
#   kyvtool_save_pictures_test.sh <kyvtool> <data-folder> <work-folder> <route-folder> <main_menu_tests>
set -eu
kyvtool=$1
data=$2
work=$3
routes=$4
screenTests=$5
rm -rf "$work"
mkdir -p "$work/home"
cd "$data/core"
fail() { echo "$*" >&2; exit 1; }

# The campaign's user folders (its current game and its save) are made in a folder of the test's own, searched
# ahead of the built content: the built content stays as built for the test programs that read it meanwhile.
save=user/save/save-pictures-outpost.sav
printf 'leader characters/multiplayer/ashgrove.chr\nmission core_outpost 1300 %s\nsave %s\n' \
    "$routes/outpost-commands.txt" "$save" >"$work/route.txt"
"$kyvtool" play --campaign "$work/route.txt" --data "$work/home;." >"$work/run.txt" 2>"$work/errors.txt" ||
    fail "the outpost did not play through: $(tail -n 5 "$work/errors.txt")"
cp "$work/home/$save" "$work/campaign.sav"
"$kyvtool" play --mission missions/demo/demo.mis --squad entities/actors/armed/member1.ent \
    entities/squad/demo/soldier_2.ent --ticks 20 --save "$work/mission.sav" >"$work/mission-run.txt"
KYV_TOOL_SAVES="$work/campaign.sav;$work/mission.sav" \
    "$screenTests" --gtest_filter='ToolSaveOnLoadScreenTest.*' >"$work/load-screen.txt" 2>&1 ||
    fail "the load screen does not show the saves: $(tail -n 30 "$work/load-screen.txt")"
grep -q '^\[  PASSED  \] 1 test' "$work/load-screen.txt" && ! grep -q '^\[  SKIPPED \]' "$work/load-screen.txt" ||
    fail "the load screen's test did not run"
echo "save pictures: ok"
