#!/usr/bin/env bash
# SIGTERM or SIGHUP at any moment after Enter on the system screen's line (while the probes run,
# while the screen waits for the command output, once it is shown) ends TALMOR by that signal
# with the terminal given back and no temporary file left on its drive or in the temporary
# directory; so does closing the terminal under it.
source "$(dirname "$0")/lib/tmux_session.bash" "$1"

export TMPDIR="$WORK/tmp"
mkdir -p "$TMPDIR"

# A fresh drive for the next run, in $DRIVE.
new_drive() {
  DRIVE="$WORK/drive$RUNS.$1"
  mkdir -p "$DRIVE"
}

expect_nothing_left() {
  local how=$1 left
  left=$(ls -A "$DRIVE" "$TMPDIR")
  [ -z "$(ls -A "$DRIVE")" ] && [ -z "$(ls -A "$TMPDIR")" ] ||
    fail "$how: files left behind: $left"
}

# Enter on the main menu's first line (Système), then the signal after a delay.
open_system_screen() {
  wait_for_text "Menu principal" || fail "no main menu: $(capture_text)"
  t send-keys -t "$PANE" Enter
}

for signal in TERM HUP; do
  for delay in 0 0.1 0.25 0.4 0.55 0.7 0.9 1.1 1.4 2; do
    new_drive "$signal"
    start_talmor 80 25 screen-256color --drive "C=$DRIVE"
    open_system_screen
    sleep "$delay"
    kill -s "$signal" "$(talmor_pid)"
    wait_for_exit || fail "SIG$signal after $delay s: talmor did not end"
    want=$((128 + $(kill -l "$signal")))
    [ "$(cat "$RUN/exit")" = "$want" ] ||
      fail "SIG$signal after $delay s: exit code $(cat "$RUN/exit"), expected $want"
    [ "$(t display -p -t "$PANE" '#{alternate_on}')" = 0 ] ||
      fail "SIG$signal after $delay s: the terminal was not given back"
    expect_nothing_left "SIG$signal after $delay s"
  done
done

# The terminal window closed under it: the pane's processes get SIGHUP and the terminal is gone.
for delay in 0.1 0.4 0.8 1.2; do
  new_drive closed
  start_talmor 80 25 screen-256color --drive "C=$DRIVE"
  open_system_screen
  pid=$(talmor_pid)
  sleep "$delay"
  t kill-pane -t "$PANE"
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$pid" 2>/dev/null && fail "terminal closed after $delay s: talmor did not end"
  expect_nothing_left "terminal closed after $delay s"
done
echo "PASS"
