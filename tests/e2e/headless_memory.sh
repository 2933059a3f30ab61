#!/usr/bin/env bash
# A headless run prints each dump as it comes and keeps none: 200 000 dumps (5 000 000 lines of
# output) run in a fixed, small address space. A script that never ends (/dev/zero) is refused
# at its bound with exit code 2, whatever the memory.
set -euo pipefail

TALMOR=$(realpath "$1")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for _ in $(seq 200000); do echo dump; done >"$WORK/dumps.txt"

# The sanitizers reserve terabytes of address space: their build cannot run under a limit.
limit=""
if ! grep -q __asan_init "$TALMOR"; then
  limit="ulimit -v 102400;"  # 100 MiB: the dumps alone are 1.2 GB if kept
fi

lines=$(bash -c "$limit \"\$0\" --headless --script \"\$1\" --dump text | wc -l; exit \${PIPESTATUS[0]}" \
  "$TALMOR" "$WORK/dumps.txt" 2>"$WORK/err") || fail "exit code $?: $(head -c 500 "$WORK/err")"
[ "$lines" = 5000000 ] || fail "$lines lines of output, expected 5000000"

status=0
bash -c "$limit \"\$0\" --headless --script /dev/zero" "$TALMOR" >"$WORK/out" 2>"$WORK/err" ||
  status=$?
[ "$status" = 2 ] || fail "/dev/zero: exit code $status, expected 2: $(head -c 500 "$WORK/err")"
grep -q "is longer than 16777216 bytes" "$WORK/err" || fail "/dev/zero: $(head -c 500 "$WORK/err")"
[ ! -s "$WORK/out" ] || fail "/dev/zero: something was printed"
echo "ok"
