# Helpers for the end-to-end tests: TALMOR in a private tmux server, driven by send-keys and read
# back with capture-pane. Source this file; $1 of the test script is the talmor binary.
set -euo pipefail

TALMOR=$(realpath "$1")
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(mktemp -d)
RUNS=0
PANE=talmor:0.0

command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

cleanup() {
  stop_tmux
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

t() { tmux -S "$RUN/tmux.sock" "$@"; }

# Ends the tmux server of the last run.
stop_tmux() {
  [ -n "${RUN:-}" ] && tmux -S "$RUN/tmux.sock" kill-server 2>/dev/null || true
}

# What the shell prints once talmor has ended: letters that the line-drawing set would turn into
# lines, had talmor left it selected.
SHELL_TEXT="shell: lqqk"

# [LOCALE=...] start_talmor COLUMNS ROWS TERM [talmor options...]
# Runs talmor in a new tmux server with one pane of that size, with that TERM and the locale
# $LOCALE (C.UTF-8 unless set), its files in a directory $RUN of its own. Before talmor starts
# the pane saves `stty -a` in $RUN/stty.before; after it ends, its exit code goes to $RUN/exit,
# `stty -a` to $RUN/stty.after, the shell prints $SHELL_TEXT, and the pane stays open for
# inspection.
start_talmor() {
  local columns=$1 rows=$2 term=$3 locale=${LOCALE:-C.UTF-8}
  shift 3
  stop_tmux
  RUNS=$((RUNS + 1))
  RUN="$WORK/run$RUNS"
  mkdir "$RUN"
  local args=""
  for a in "$@"; do args+=" $(printf '%q' "$a")"; done
  cat >"$RUN/run.sh" <<SCRIPT
stty -a >"$RUN/stty.before"
$(printf '%q' "$TALMOR")$args
echo \$? >"$RUN/exit.tmp"
stty -a >"$RUN/stty.after"
echo "$SHELL_TEXT"
mv "$RUN/exit.tmp" "$RUN/exit"
exec sleep 600
SCRIPT
  t -f /dev/null new-session -d -s talmor -x "$columns" -y "$rows" \
    "env TERM=$term LANG=$locale LC_ALL=$locale bash $RUN/run.sh"
  t set-option -g remain-on-exit on >/dev/null
  # Taken: talmor has drawn its first screen (on the alternate screen, where the terminal has
  # one). A taken terminal that is still blank is not enough: a slow start (a loaded machine, the
  # sanitizers) would then compare an empty screen that looks stable.
  for _ in $(seq 400); do
    [ -n "$(capture_text | tr -d ' \n')" ] && return 0
    sleep 0.05
  done
  fail "talmor did not take the terminal: $(capture_text)"
}

capture_text() { t capture-pane -p -t "$PANE"; }
capture_colours() { t capture-pane -p -e -N -t "$PANE"; }

# wait_for_text PATTERN: true once the pane shows it (within 10 seconds), lines joined by spaces.
wait_for_text() {
  for _ in $(seq 200); do
    capture_text | tr '\n' ' ' | grep -q -- "$1" && return 0
    sleep 0.05
  done
  return 1
}

# wait_without_text PATTERN: true once the pane no longer shows it (within 10 seconds).
wait_without_text() {
  for _ in $(seq 200); do
    capture_text | tr '\n' ' ' | grep -q -- "$1" || return 0
    sleep 0.05
  done
  return 1
}

# wait_until_stable: waits until the pane has stopped changing.
wait_until_stable() {
  local last="" now
  for _ in $(seq 100); do
    sleep 0.1
    now=$(capture_colours)
    [ "$now" = "$last" ] && return 0
    last=$now
  done
  return 1
}

wait_for_exit() {
  for _ in $(seq 200); do
    [ -f "$RUN/exit" ] && return 0
    sleep 0.05
  done
  return 1
}

talmor_pid() { pgrep -P "$(t display -p -t "$PANE" '#{pane_pid}')" -x talmor || true; }

# expect_same_as_headless COLOURS "HEADLESS SCRIPT" [CHARACTERS]: the pane shows, cell by cell,
# what the headless run of the same script ends with (COLOURS and CHARACTERS as
# compare_screen.pl takes them).
# A screen that is still being redrawn (a loaded machine, the sanitizers, a resize) can look stable
# for a moment: the comparison is tried again for a few seconds before it counts as a failure.
expect_same_as_headless() {
  local colours=$1 script=$2 characters=${3:-utf8}
  "$TALMOR" --headless --dump both --keys "$script" >"$RUN/dump" ||
    fail "the headless run failed"
  for _ in $(seq 25); do
    wait_until_stable || fail "the screen kept changing"
    capture_colours >"$RUN/capture"
    perl "$E2E_DIR/compare_screen.pl" "$RUN/capture" "$RUN/dump" "$colours" "$characters" \
      >"$RUN/compare" 2>&1 && return 0
    sleep 0.2
  done
  cat "$RUN/compare"
  fail "the terminal does not show what video memory holds (script: $script)"
}
