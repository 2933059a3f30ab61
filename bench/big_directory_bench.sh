#!/usr/bin/env bash
# TALMOR with many long names in the root of C:: the time from start to the main menu, and to
# the system screen opened from it, headless (`--drive C=DIR`), for several directory sizes, so
# that the growth with the size shows. Every name is a long one sharing its first characters
# ("Long file name 000001.text"), so each needs an alias of the same form. The program runs from
# a copy in that directory, as when it is installed there: it looks for its files in its folder.
# Usage: bench/big_directory_bench.sh path/to/talmor [path/to/another/talmor]
#   The second program (an older build, say) is measured side by side in the same run.
#   SIZES (default "10000 30000 100000"), RUNS (default 5, the median is shown) and TIMEOUT
#   (default 120 seconds a run) may be set in the environment.
set -euo pipefail
TALMOR=$(realpath "$1")
BASELINE=${2:+$(realpath "$2")}
SIZES=${SIZES:-10000 30000 100000}
RUNS=${RUNS:-5}
TIMEOUT=${TIMEOUT:-120}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# The median wall time of RUNS runs of a program on a drive with a script, in seconds; "-" when a
# run fails, ">TIMEOUT" when one takes longer.
measure() {
  local program=$1 drive=$2 keys=$3 times=() start end status
  for ((run = 0; run < RUNS; ++run)); do
    start=$(date +%s%N)
    status=0
    timeout "$TIMEOUT" "$program" --headless --drive "C=$drive" --keys "$keys" >/dev/null ||
      status=$?
    end=$(date +%s%N)
    if ((status == 124)); then
      echo ">$TIMEOUT"
      return
    elif ((status != 0)); then
      echo "-"
      return
    fi
    times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END {
    m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2; printf "%.3f\n", m / 1e6 }'
}

ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN {
    if (a ~ /^[0-9.]+$/ && b ~ /^[0-9.]+$/ && a > 0) printf "%.1f", b / a; else printf "-" }'
}

per_thousand() {
  awk -v t="$1" -v n="$2" 'BEGIN { if (t ~ /^[0-9.]+$/) printf "%.4f", t / n * 1000; else printf "-" }'
}

echo "TALMOR, headless, C: = a directory of N long names; median of $RUNS runs, seconds"
if [[ -n $BASELINE ]]; then
  printf '%8s  %10s %10s %8s  %10s %10s %8s\n' N "menu" "menu 2nd" "2nd/1st" \
    "system" "system 2nd" "2nd/1st"
else
  printf '%8s  %10s %10s  %12s %12s\n' N "menu" "system" "menu per 1k" "system per 1k"
fi
for size in $SIZES; do
  drive="$WORK/c$size"
  mkdir "$drive"
  python3 - "$drive" "$size" <<'EOF'
import os, sys
directory, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    os.close(os.open(os.path.join(directory, "Long file name %06d.text" % i), os.O_CREAT | os.O_WRONLY))
EOF
  cp "$TALMOR" "$drive/talmor"
  [[ -z $BASELINE ]] || cp "$BASELINE" "$drive/talmor-2nd"
  sleep 1 # as a directory left alone: a listing read while its times are recent is read again
  menu=$(measure "$drive/talmor" "$drive" "")
  system=$(measure "$drive/talmor" "$drive" "Enter")
  if [[ -n $BASELINE ]]; then
    old_menu=$(measure "$drive/talmor-2nd" "$drive" "")
    old_system=$(measure "$drive/talmor-2nd" "$drive" "Enter")
    printf '%8s  %10s %10s %8s  %10s %10s %8s\n' "$size" "$menu" "$old_menu" \
      "$(ratio "$menu" "$old_menu")" "$system" "$old_system" "$(ratio "$system" "$old_system")"
  else
    printf '%8s  %10s %10s  %12s %12s\n' "$size" "$menu" "$system" \
      "$(per_thousand "$menu" "$size")" "$(per_thousand "$system" "$size")"
  fi
  rm -rf "$drive"
done
