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

start_kyv &
first=$!

# Wait for the first copy to hold its lock.
for _ in $(seq 1 600); do
  [ -e "$runtime/Cindermarch Skirmark.lock" ] && break
  sleep 0.1
done
sleep 0.5
if ! kill -0 "$first" 2>/dev/null; then
  echo "first copy did not keep running"; exit 1
fi

start=$(date +%s)
timeout 20 env LD_PRELOAD="${KYV_PRELOAD:-}" "$kyv"
second=$?
end=$(date +%s)
if [ "$second" -ne 0 ]; then echo "second copy returned $second"; kill "$first"; exit 1; fi
if [ $((end - start)) -gt 10 ]; then echo "second copy did not return at once"; kill "$first"; exit 1; fi
if ! kill -0 "$first" 2>/dev/null; then echo "first copy died"; exit 1; fi

kill -TERM "$first"
wait "$first"
rc=$?
if [ "$rc" -ne 0 ]; then echo "first copy exited with $rc after SIGTERM"; exit 1; fi

# Once the first copy is gone, a new one starts and holds the lock again.
start_kyv &
third=$!
sleep 1
kill -0 "$third" 2>/dev/null || { echo "third copy did not start"; exit 1; }
kill -TERM "$third"; wait "$third" || { echo "third copy failed"; exit 1; }
echo "single instance: ok"
