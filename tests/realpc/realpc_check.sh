#!/usr/bin/env bash
# The real PC's platform in DOSBox (skipped, exit 77, without dosbox or the 32-bit C++ headers).
# Usage: realpc_check.sh OUTPUT_FOLDER probe|services|screens [TALMOR_BINARY]
#   probe     PROBE.EXE with the probe's keys and C: drive: its screen dump must equal
#             expected_probe_screen.txt, the screen the emulated PC gives (platform_probe_test.cpp)
#   services  SERVICES.EXE: every check prints "ok" and the exit code is 0; the file it marked
#             temporary is gone after the run
#   screens   TALMOR.EXE with TALMOR.OVR and the manual, for each case of screen_cases.txt: the
#             screens dumped in DOSBox equal, cell by cell, those of `TALMOR_BINARY --headless`
#             with the same keys
set -euo pipefail
out=$1 what=$2 talmor=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

command -v dosbox >/dev/null || { echo "dosbox is not installed: skipped"; exit 77; }
if ! echo '#include <bits/c++config.h>' | g++ -m32 -x c++ -E - >/dev/null 2>&1; then
  echo "the 32-bit C++ headers (g++-multilib) are not installed: skipped"
  exit 77
fi

case $what in
  probe) target=probe ;;
  services) target=services ;;
  screens) target=TALMOR ;;
  *) echo "realpc_check.sh: unknown check $what" >&2; exit 2 ;;
esac
if [ "$what" = screens ]; then
  make -s -j "${DOS_JOBS:-4}" -C "$root/dos" OUT="$out" "$out/TALMOR.EXE"
else
  make -s -j "${DOS_JOBS:-4}" -C "$root/dos" OUT="$out" "$target"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

dumps_as_text() {  # the folder's SCREENnn.BIN files in order, as the headless runner prints them
  for dump in "$1"/SCREEN*.BIN; do
    [ -f "$dump" ] && python3 "$root/tools/dos/screen_dump.py" --both "$dump"
  done
  return 0
}

mask_rows() {  # mask_rows "ROW ...": those rows' cells from column 33 on become '?' in every dump
  python3 -c '
import sys
rows = {int(r) for r in sys.argv[1].split()}
lines = sys.stdin.read().splitlines()
for i, line in enumerate(lines):
    k = i % 50  # a dump is 25 rows of characters, then 25 rows of attributes (2 hex digits a cell)
    if k < 25 and k + 1 in rows:
        line = line[:32] + "?" * (len(line) - 32)
    elif k >= 25 and k - 24 in rows:
        line = line[:64] + "?" * (len(line) - 64)
    print(line)
' "$1"
}

run() {  # run FOLDER PROGRAM.EXE KEYS_VARIABLE: the exit code in $status
  status=0
  bash "$here/run_dosbox.sh" -d "$1" -t 120 -o "$work/stdout.txt" -e "TALMORKEYS=$3" "$2" ||
    status=$?
}

case $what in
  probe)
    c=$work/c
    cp -r "$here/probe_drive" "$c"
    cp "$here/probe_keys.txt" "$c/KEYS.TXT"
    run "$c" "$out/PROBE.EXE" 'C:\KEYS.TXT'
    [ "$status" -eq 0 ] || { echo "PROBE.EXE exited with $status"; cat "$work/stdout.txt"; exit 1; }
    dumps_as_text "$c" > "$work/screen.txt"
    diff "$here/expected_probe_screen.txt" "$work/screen.txt" || { echo "the probe's screen differs"; exit 1; }
    echo "the probe's screen in DOSBox is the emulated PC's"
    ;;
  services)
    c=$work/c
    mkdir -p "$c/SUB"
    run "$c" "$out/SERVICES.EXE" 'C:\NOKEYS.TXT'
    cat "$work/stdout.txt"
    [ "$status" -eq 0 ] || { echo "SERVICES.EXE exited with $status"; exit 1; }
    grep -q '^ok ' "$work/stdout.txt" || { echo "no check ran"; exit 1; }
    if grep -v '^ok ' "$work/stdout.txt"; then echo "unexpected output"; exit 1; fi
    [ ! -e "$c/MARKED.TMP" ] || { echo "the file marked temporary outlived the run"; exit 1; }
    ;;
  screens)
    [ -x "$talmor" ] || { echo "realpc_check.sh screens needs the talmor binary" >&2; exit 2; }
    failed=0
    while IFS='|' read -r name keys masked; do
      case $name in ''|'#'*) continue ;; esac
      c=$work/$name
      mkdir -p "$c"
      cp "$out/TALMOR.OVR" "$root/app/VL.TXT" "$c/"
      printf '%s\n' "$keys" > "$c/KEYS.TXT"
      run "$c" "$out/TALMOR.EXE" 'C:\KEYS.TXT'
      dumps_as_text "$c" | mask_rows "$masked" > "$work/$name.dos.txt"
      # The program in the root of C: on both machines, so that its directory and its manual's
      # are the same.
      h=$work/$name.host
      mkdir -p "$h"
      cp "$root/app/VL.TXT" "$talmor" "$h/"
      (cd "$h" && "./$(basename "$talmor")" --headless --keys "$keys" --dump both --drive "C=$h") |
        mask_rows "$masked" > "$work/$name.host.txt"
      if [ "$status" -eq 0 ] && cmp -s "$work/$name.host.txt" "$work/$name.dos.txt"; then
        echo "$name: the same screens ($(grep -c '' "$work/$name.dos.txt") lines)"
      else
        echo "$name: exit code $status; the screens differ (< headless, > DOSBox):"
        diff "$work/$name.host.txt" "$work/$name.dos.txt" | head -40 || true
        failed=1
      fi
    done < "$here/screen_cases.txt"
    exit $failed
    ;;
esac
