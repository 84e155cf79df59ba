#!/bin/bash
# Idle CPU of zumak while a script waits in WAITXY on a quiet line: the
# share of one core that the process uses over a window after the line has
# gone quiet. Not run in CI. Usage:
#   bench/zumak_idle_cpu.sh [BUILD_DIR] [SECONDS]
# With KORVAN_COM1 set (a pty of minitel-sim, a real device) it measures on
# that line; otherwise on the built-in simulated Minitel.
set -euo pipefail
build=${1:-build}
window=${2:-10}
zumak=$(realpath "$build/src/zumak")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf "DEFBOOL B\r\nB = WAITXY('JAMAIS', 0, 1, 60000)\r\n" >"$dir/wait.zmk"

cd "$dir"
"$zumak" --line wait.zmk >/dev/null &
pid=$!
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
sleep 6  # the set-up, the connection and the welcome page are over
before=$(ticks)
sleep "$window"
after=$(ticks)
kill -INT "$pid"
wait "$pid" || true
hz=$(getconf CLK_TCK)
awk -v d=$((after - before)) -v hz="$hz" -v w="$window" \
  'BEGIN { printf "zumak waiting in WAITXY: %.2f%% of a core over %d s (%d clock ticks)\n", 100 * d / hz / w, w, d }'
