#!/usr/bin/env bash
# Builds a DOS program with `make -C dos` and runs it in DOSBox, expecting an exit code and, when
# given, a line of its standard output.
# Exits 77 (a skipped test) when dosbox or the 32-bit C++ headers are not installed.
# Usage: dos_check.sh OUTPUT_FOLDER MAKE_TARGET PROGRAM.EXE EXIT_CODE [OUTPUT_LINE]
set -euo pipefail
out=$1 target=$2 program=$3 want=$4 want_line=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

command -v dosbox >/dev/null || { echo "dosbox is not installed: skipped"; exit 77; }
if ! echo '#include <bits/c++config.h>' | g++ -m32 -x c++ -E - >/dev/null 2>&1; then
  echo "the 32-bit C++ headers (g++-multilib) are not installed: skipped"
  exit 77
fi

make -s -j "${DOS_JOBS:-4}" -C "$root/dos" OUT="$out" "$target"
status=0
bash "$here/run_dosbox.sh" -t 120 -o "$out/$program.out" "$out/$program" || status=$?
cat "$out/$program.out"
if [ "$status" -ne "$want" ]; then
  echo "$program exited with $status, want $want"
  exit 1
fi
if [ -n "$want_line" ] && ! grep -qxF "$want_line" "$out/$program.out"; then
  echo "$program did not print \"$want_line\""
  exit 1
fi
