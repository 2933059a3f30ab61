#!/bin/bash
# Time per overlay load in DOSBox (emulated time, cycles fixed at 20000): the overlay demo's
# ping-pong between two overlays (two stub calls and two loads a round) against the same number
# of stub calls that load nothing, timed with the BIOS clock ticks (55 ms). Several runs.
# Usage: bench/dos_overlay_loads.sh [ROUNDS] [RUNS] [PAD]  (PAD: bytes added to one of the two
# overlays, so that each round loads one small and one PAD-byte overlay)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-40000}
runs=${2:-3}
pad=${3:-}
out=$(mktemp -d)
for run in $(seq "$runs"); do
  DEMO_ROUNDS=$rounds DEMO_PAD=$pad DOSBOX_TIMEOUT=120 bash "$root/tests/realpc/overlay_demo/run_test.sh" \
    "$out" > "$out/log" 2>&1 || { cat "$out/log"; exit 1; }
  ping=$(tr -d '\r' < "$out/overlay_demo/c/A.TXT" | awk '/^ping-pong-ticks/ {print $2}')
  calls=$(tr -d '\r' < "$out/overlay_demo/c/A.TXT" | awk '/^stub-calls-ticks/ {print $2}')
  awk -v p="$ping" -v c="$calls" -v r="$rounds" 'BEGIN {
    printf "run: %d rounds, ping-pong %d ticks, stub calls %d ticks, %.1f us per load\n",
      r, p, c, (p - c) * 54925.0 / (2 * r) }'
done
rm -rf "$out"
