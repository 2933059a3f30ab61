#!/usr/bin/env bash
# Runs a DOS program in DOSBox without a window or sound, and gives back its exit code and what
# it wrote to the standard output.
#
# Usage: run_dosbox.sh [-d FOLDER] [-t SECONDS] [-o FILE] [-e NAME=VALUE]... PROGRAM.EXE [ARGS...]
#   -d FOLDER   the folder mounted as C: (kept afterwards; files the program needs go there);
#               default a temporary folder, removed afterwards
#   -t SECONDS  time limit for the whole DOSBox run (default 60)
#   -o FILE     where the program's standard output goes (default: printed on this standard output)
#   -e NAME=VALUE  an environment variable for the program (SET before it runs); repeatable
# The program is copied into the C: folder under its own name in capitals and run from C:\ with
# its output redirected to a file. Exit code: the program's (0..255); 124 when DOSBox ran past the
# time limit, 125 when the program's exit code could not be read (DOSBox failed to start or the
# program hung the machine), 2 on wrong usage.
set -euo pipefail

folder=""
limit=60
output=""
settings=()
while getopts "d:t:o:e:" option; do
  case $option in
    d) folder=$OPTARG ;;
    t) limit=$OPTARG ;;
    o) output=$OPTARG ;;
    e) settings+=("$OPTARG") ;;
    *) sed -n '4,13p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -lt 1 ] || [ ! -f "$1" ]; then
  sed -n '4,13p' "$0" >&2
  exit 2
fi
program=$1
shift
command -v dosbox >/dev/null || { echo "run_dosbox.sh: dosbox is not installed" >&2; exit 2; }

work=$(mktemp -d)
keep_folder=1
if [ -z "$folder" ]; then
  folder=$work/c
  keep_folder=0
fi
mkdir -p "$folder"
trap 'rm -rf "$work"' EXIT

name=$(basename "$program" | tr '[:lower:]' '[:upper:]')
cp "$program" "$folder/$name"
rm -f "$folder/STDOUT.TXT" "$folder/EXITCODE.TXT"

# RUN.BAT runs the program and reads its exit code back with IF ERRORLEVEL (true for that code
# or more), one line per code, the last one true winning: too long for DOSBox's autoexec, so a
# batch file on C:. (A redirection on a line runs even when its IF is false, hence the variable.)
{
  printf '@echo off\r\n'
  for setting in "${settings[@]}"; do printf 'set %s\r\n' "$setting"; done
  printf '%s %s > STDOUT.TXT\r\n' "$name" "$*"
  for code in $(seq 0 255); do
    printf 'if errorlevel %d set EXITCODE=%d\r\n' "$code" "$code"
  done
  printf 'echo %%EXITCODE%%> EXITCODE.TXT\r\nexit\r\n'
} > "$folder/RUN.BAT"
cat > "$work/dosbox.conf" <<CONF
[sdl]
fullscreen=false
output=surface
[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=${DOSBOX_CORE:-auto}
cycles=${DOSBOX_CYCLES:-max}
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
disney=false
[sblaster]
sbtype=none
[gus]
gus=false
[midi]
mpu401=none
mididevice=none
[joystick]
joysticktype=none
[serial]
serial1=disabled
serial2=disabled
serial3=disabled
serial4=disabled
[dos]
ems=true
xms=true
[autoexec]
mount c "$folder"
c:
RUN.BAT
CONF

status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 "$limit" \
  dosbox -conf "$work/dosbox.conf" -exit > "$work/dosbox.log" 2>&1 || status=$?

if [ -f "$folder/STDOUT.TXT" ]; then
  if [ -n "$output" ]; then
    tr -d '\r' < "$folder/STDOUT.TXT" > "$output"
  else
    tr -d '\r' < "$folder/STDOUT.TXT"
  fi
fi
code=""
[ -f "$folder/EXITCODE.TXT" ] && code=$(tr -dc '0-9' < "$folder/EXITCODE.TXT")
rm -f "$folder/STDOUT.TXT" "$folder/EXITCODE.TXT" "$folder/RUN.BAT"
[ "$keep_folder" -eq 1 ] || rm -rf "$folder"
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
  echo "run_dosbox.sh: $name ran past $limit seconds" >&2
  exit 124
fi
if [ -z "$code" ]; then
  echo "run_dosbox.sh: no exit code from $name; DOSBox said:" >&2
  tail -5 "$work/dosbox.log" >&2
  exit 125
fi
exit "$code"
