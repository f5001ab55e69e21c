#!/usr/bin/env bash
# The game starts headless on a copy of the built-in content: it writes the
# "Done: ..." lines in order to the debug stream, opens its display, creates
# the user folders, and on SIGTERM quits cleanly and saves its settings. A
# start with the window option keeps 800 x 600 at depth 0 in the settings.
set -u
kyv="$1"
data="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work"
cp -r "$data/core" "$work/" || { echo "no built-in content in $data"; exit 1; }
cd "$work"

expected='Done: fileManager.create()
Done: fileManager.setSearchPath()
Done: options.loadConfig()
Done: eventManager.create()
Done: timeManager.create()
Done: displayManager.create()
Done: imageFormatManager.create()
Done: renderManager.create()
Done: styleManager.create()
Done: gameCursors.create()
Done: gameData.create()
Done: displayManager.createDisplay()
Done: display->setMode()
Done: renderManager.createRender()
Done: new WWindowManager()'

# Runs the game with the arguments until its user folders exist and its debug
# stream shows its start-up done, then asks it to quit.
run() {
  rm -f debug.txt
  # KYV_PRELOAD: libraries the game keeps loaded under the sanitizers (see CMakeLists.txt).
  LD_PRELOAD="${KYV_PRELOAD:-}" "$kyv" "$@" 2>debug.txt &
  local pid=$!
  # Until the start-up is done: the user folders made and the debug stream's
  # last start-up step written (a minute at the most: a loaded machine
  # stretches the start-up).
  local started=""
  for _ in $(seq 1 600); do
    [ -f 'core/user/$$current$$/warning.txt' ] && grep -q '^Done: new WWindowManager()$' debug.txt && started=1 && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"; echo "kyv $* ended by itself ($?):"; cat debug.txt; exit 1
  fi
  [ -n "$started" ] || { kill -KILL "$pid"; echo "kyv $* did not finish its start-up:"; cat debug.txt; exit 1; }
  kill -TERM "$pid"
  wait "$pid"
  local rc=$?
  if [ "$rc" -ne 0 ]; then echo "kyv $* exited with $rc after SIGTERM:"; cat debug.txt; exit 1; fi
}

run
got="$(grep '^Done: ' debug.txt)"
if [ "$got" != "$expected" ]; then
  echo "progress lines differ:"; diff <(echo "$expected") <(echo "$got"); exit 1
fi
for folder in core/user core/user/save core/user/char 'core/user/$$current$$'; do
  [ -d "$folder" ] || { echo "missing user folder $folder"; exit 1; }
done
# The scratch folder is emptied when the game ends.
[ -z "$(ls -A 'core/user/$$current$$')" ] || { echo "scratch folder not emptied"; exit 1; }
[ -f kyv.cfg ] || { echo "settings not saved"; exit 1; }

run -w
for pair in width:800 height:600 bpp:0; do
  key="display.${pair%%:*}"; value="${pair##*:}"
  grep -Eq "\{?${key}\}? *= *\{?${value}\}?" kyv.cfg || { echo "kyv.cfg lacks $key = $value:"; cat kyv.cfg; exit 1; }
done
echo "headless start: ok"
