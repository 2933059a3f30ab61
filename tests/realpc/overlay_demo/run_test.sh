#!/bin/bash
# Builds the overlay demo for DOS and for the host, runs it in DOSBox beside its overlay file,
# with the file along PATH, without it and with a file of another build, and compares.
# Exit 77 (skipped) without dosbox or without the 16-bit compiler.
# Usage: run_test.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
out=${1:?build dir}/overlay_demo
CXX=${CXX_DOS:-g++}
command -v dosbox > /dev/null || { echo "no dosbox: skipped"; exit 77; }
echo 'int f(int x) { return x; }' | $CXX -m16 -x c++ -c - -o /dev/null 2> /dev/null \
  || { echo "no g++ -m16: skipped"; exit 77; }

rm -rf "$out" && mkdir -p "$out/obj" "$out/host"
# The 32-bit multilib's C++ configuration header, as dos/Makefile finds it.
cxxconfig32=$(echo '#include <bits/c++config.h>' | $CXX -m32 -x c++ -M - 2> /dev/null \
  | tr ' ' '\n' | grep '/bits/c++config.h$' | sed 's|/bits/c++config.h$||')
flags="-m16 -march=i386 -Os -ffreestanding -fno-exceptions -fno-rtti
  -fno-asynchronous-unwind-tables -fno-threadsafe-statics -fno-pic -fno-stack-protector
  -mregparm=3 -mpreferred-stack-boundary=2 -fno-jump-tables -ffunction-sections -fdata-sections
  -std=c++20 -Wall -Wextra -Werror -isystem $cxxconfig32 -I$root/src/realpc
  -I$root/src/realpc/overlays ${DEMO_ROUNDS:+-DDEMO_ROUNDS=$DEMO_ROUNDS}
  ${DEMO_PAD:+-DDEMO_PAD=\"$DEMO_PAD\"}"
stack_size=16384
# The run time's start-up first, then the demo, the overlay manager and the rest of the run time.
objects=()
for source in "$root"/src/realpc/runtime/crt0.S "$here"/demo_main.cpp "$here"/demo_dos.cpp \
    "$here"/demo_alpha.cpp "$here"/demo_beta.cpp "$here"/demo_gamma.cpp \
    "$root"/src/realpc/overlays/*.cpp "$root"/src/realpc/overlays/*.S \
    "$root"/src/realpc/runtime/*.cpp; do
  object="$out/obj/$(basename "${source%.*}").o"
  $CXX $flags -c "$source" -o "$object"
  objects+=("$object")
done

# One link: EXE and OVR into DIR, from the grouping CONFIG.
link() {
  local dir=$1 config=$2
  mkdir -p "$dir"
  python3 "$root/tools/dos/overlay_link.py" prepare --config "$config" \
    --template "$root/dos/small.ld" --out "$dir/link" "${objects[@]}"
  $CXX $flags -c "$dir/link/overlay_stubs.S" -o "$dir/link/overlay_stubs.o"
  ld -m elf_i386 --gc-sections -q --defsym=__stack_size=$stack_size -T "$dir/link/overlays.ld" -o "$dir/demo.elf" $(cat "$dir/link/objects.list") \
    "$dir/link/overlay_stubs.o"
  python3 "$root/tools/dos/overlay_link.py" finish --elf "$dir/demo.elf" --ovr "$dir/DEMO.OVR" \
    --exe-elf "$dir/exe.elf" --config "$config" --data-reserve $stack_size
  python3 "$root/tools/dos/mz_link.py" "$dir/exe.elf" "$dir/DEMO.EXE" > /dev/null
}
link "$out/one" "$here/overlays.conf"
# Another build of the same program: a changed resident object, the static constructors
# resident.
$CXX $flags -DDEMO_OTHER_BUILD -c "$here/demo_main.cpp" -o "$out/obj/demo_main.o"
(echo 'constructors = resident' && cat "$here/overlays.conf") > "$out/resident_constructors.conf"
link "$out/other" "$out/resident_constructors.conf" > /dev/null
# Calls nested deeper than the return stack, and a depth it holds.
for depth in 100 200; do
  $CXX $flags -DDEMO_DEEP=$depth -c "$here/demo_main.cpp" -o "$out/obj/demo_main.o"
  link "$out/deep$depth" "$here/overlays.conf" > /dev/null
done

# A link whose resident part and largest overlay do not fit in one code segment fails, saying so.
printf '%s\n' '.code16' '.section .text.huge,"ax",@progbits' '.globl Huge' 'Huge: .fill 63000,1,0x90' \
  '.section .note.GNU-stack,"",@progbits' \
  > "$out/huge.S"
$CXX -m16 -c "$out/huge.S" -o "$out/obj/huge.o"
printf '[huge]\nhuge.S\n' > "$out/huge.conf"
mkdir -p "$out/huge"
python3 "$root/tools/dos/overlay_link.py" prepare --config "$out/huge.conf" \
  --template "$root/dos/small.ld" --out "$out/huge" \
  "${objects[@]}" "$out/obj/huge.o" > /dev/null
$CXX $flags -c "$out/huge/overlay_stubs.S" -o "$out/huge/overlay_stubs.o"
ld -m elf_i386 --defsym=__stack_size=$stack_size -T "$out/huge/overlays.ld" -o "$out/huge/demo.elf" $(cat "$out/huge/objects.list") \
  "$out/huge/overlay_stubs.o" --undefined=Huge
if python3 "$root/tools/dos/overlay_link.py" finish --elf "$out/huge/demo.elf" \
    --ovr "$out/huge/DEMO.OVR" --exe-elf "$out/huge/exe.elf" > "$out/huge/log" 2>&1 \
    || ! grep -q 'the code segment overflows: resident [0-9]* + largest overlay 63000' \
      "$out/huge/log"; then
  echo "FAIL: an overflowing code segment is not refused"
  cat "$out/huge/log"
  exit 1
fi

host() {  # output name, extra flags
  g++ -std=c++20 -O1 -Wall -Wextra -Werror ${2:-} -o "$out/host/demo" "$here"/demo_main.cpp \
    "$here"/demo_alpha.cpp "$here"/demo_beta.cpp "$here"/demo_gamma.cpp "$here"/demo_host.cpp
  "$out/host/demo" | tr -d '\r' | grep -v '^loads-\|ticks' > "$out/host/$1"
}
host out.txt
host other.txt -DDEMO_OTHER_BUILD

# The C: drive: A beside, B along PATH, D in the root (an empty PATH entry), M missing,
# X another build's overlay file, R the other build with its own, S and T calls nested 100 and
# 200 deep.
c="$out/c"
mkdir -p "$c/A" "$c/B" "$c/OVL" "$c/D" "$c/M" "$c/X" "$c/R" "$c/S" "$c/T"
cp "$out/one/DEMO.EXE" "$out/one/DEMO.OVR" "$c/A/"
cp "$out/one/DEMO.EXE" "$c/B/" && cp "$out/one/DEMO.OVR" "$c/OVL/"
cp "$out/one/DEMO.EXE" "$c/D/" && cp "$out/one/DEMO.OVR" "$c/"
cp "$out/one/DEMO.EXE" "$c/M/"
cp "$out/other/DEMO.EXE" "$c/X/" && cp "$out/one/DEMO.OVR" "$c/X/"
cp "$out/other/DEMO.EXE" "$out/other/DEMO.OVR" "$c/R/"
cp "$out/deep100/DEMO.EXE" "$out/deep100/DEMO.OVR" "$c/S/"
cp "$out/deep200/DEMO.EXE" "$out/deep200/DEMO.OVR" "$c/T/"
printf '%s\r\n' '@echo off' \
  'set PATH=C:\NOPE' 'C:\A\DEMO.EXE > C:\A.TXT' \
  'set PATH=C:\NOPE;C:\OVL\' 'C:\B\DEMO.EXE > C:\B.TXT' \
  'set PATH=C:\NOPE;;' 'C:\D\DEMO.EXE > C:\D.TXT' \
  'set PATH=C:\NOPE' 'C:\R\DEMO.EXE > C:\R.TXT' 'C:\M\DEMO.EXE > C:\M.TXT' 'if errorlevel 255 echo exit 255 >> C:\M.TXT' \
  'C:\X\DEMO.EXE > C:\X.TXT' 'if errorlevel 255 echo exit 255 >> C:\X.TXT' \
  'C:\S\DEMO.EXE > C:\S.TXT' 'C:\T\DEMO.EXE > C:\T.TXT' \
  'if errorlevel 255 echo exit 255 >> C:\T.TXT' > "$c/RUN.BAT"
cat > "$out/dosbox.conf" << 'CONF'
[sdl]
output=surface
[dosbox]
memsize=4
[cpu]
core=normal
cycles=fixed 20000
[mixer]
nosound=true
[speaker]
pcspeaker=false
CONF
if ! SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout ${DOSBOX_TIMEOUT:-30} dosbox -conf "$out/dosbox.conf" \
    -c "mount c $c" -c "c:" -c "call RUN.BAT" -c "exit" > "$out/dosbox.log" 2>&1; then
  echo "FAIL: DOSBox did not finish (a program hung?); outputs so far:"
  tail -n 3 "$c"/*.TXT
  exit 1
fi

status=0
check() {  # name, expected text, file
  if ! diff -u <(printf '%s\n' "$2") <(tr -d '\r' < "$3" | sed 's/ *$//'); then
    echo "FAIL: $1"
    status=1
  fi
}
results() { grep -av '^loads-\|ticks' "$1" | tr -d '\r'; }
check "R: resident constructors: the same results" "$(cat "$out/host/other.txt")" \
  <(results "$c/R.TXT")
for run in A B D; do
  check "$run: the same results as the host build" "$(cat "$out/host/out.txt")" \
    <(results "$c/$run.TXT")
done
# Loads: the static constructors of beta and gamma load each once; the chain loads at each of its 13 calls and 12 returns into overlay code, and the
# caller's overlay (gamma) once it is back (26); calls into the current overlay load nothing,
# into another one twice (there and back); each ping-pong round loads beta and alpha again
# (10000), plus alpha and gamma once.
check "A: overlay loads" "$(printf '%s\n' 'loads-start 2' 'loads-chain 26' 'loads-same-overlay 0' \
  'loads-other-overlay 2' "loads-ping-pong $((2 * ${DEMO_ROUNDS:-5000} + 2))")" <(grep -a '^loads-[cpso]' "$c/A.TXT" | tr -d '\r')
check "M: missing overlay file" "$(printf '%s\n' 'DEMO.OVR introuvable.' 'exit 255')" "$c/M.TXT"
check "X: overlay file of another build" \
  "$(printf '%s\n' "DEMO.OVR ne correspond pas $(printf '\x85') DEMO.EXE." 'exit 255')" "$c/X.TXT"
check "S: calls nested 100 deep" 'deep 00000064' "$c/S.TXT"
check "T: calls nested 200 deep: the return stack is full" \
  "$(printf '%s\n' "Trop d'appels imbriqu$(printf '\x82')s entre recouvrements." 'exit 255')" "$c/T.TXT"
grep -a 'ticks\|^loads-total' "$c/A.TXT" | tr -d '\r'
exit $status
