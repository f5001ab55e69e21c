#!/usr/bin/env bash
# The game (given its data folder) runs its loop headless until told to quit; a second copy started
# meanwhile returns 0 at once.
set -u
kyv="$1"
# KYV_PRELOAD: libraries the game keeps loaded under the sanitizers (see CMakeLists.txt).
start_kyv() { LD_PRELOAD="${KYV_PRELOAD:-}" exec "$kyv" "$@"; } # in the background only
runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
# Start-up needs the built-in content: a copy of the data folder's "core".
if [ -n "${2:-}" ]; then cp -r "$2/core" "$runtime/" && cd "$runtime"; fi

# Waits (up to a minute on a loaded machine) until a copy has finished its
# start-up: its debug stream (standard error) shows the last start-up step.
wait_started() {
  for _ in $(seq 1 600); do
    grep -q "Done: new WWindowManager()" "$2" 2>/dev/null && return 0
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

start_kyv 2>"$runtime/first.txt" &
first=$!
wait_started "$first" "$runtime/first.txt"
if ! kill -0 "$first" 2>/dev/null; then
  echo "first copy did not keep running"; exit 1
fi

# The second copy returns 0 before its start-up goes anywhere near a window (judged by what it did, not by
# the wall clock, which a loaded machine stretches).
timeout 60 env LD_PRELOAD="${KYV_PRELOAD:-}" "$kyv" 2>"$runtime/second.txt"
second=$?
if [ "$second" -ne 0 ]; then echo "second copy returned $second"; cat "$runtime/second.txt"; kill "$first"; exit 1; fi
if grep -q "Done: new WWindowManager()" "$runtime/second.txt"; then
  echo "second copy did not return at once"; kill "$first"; exit 1
fi
if ! kill -0 "$first" 2>/dev/null; then echo "first copy died"; exit 1; fi

kill -TERM "$first"
wait "$first"
rc=$?
if [ "$rc" -ne 0 ]; then echo "first copy exited with $rc after SIGTERM"; cat "$runtime/first.txt"; exit 1; fi

# Once the first copy is gone, a new one starts and holds the lock again.
start_kyv 2>"$runtime/third.txt" &
third=$!
wait_started "$third" "$runtime/third.txt" || { echo "third copy did not start"; cat "$runtime/third.txt"; exit 1; }
kill -TERM "$third"; wait "$third" || { echo "third copy failed"; cat "$runtime/third.txt"; exit 1; }
echo "single instance: ok"
