#!/usr/bin/env bash
# Ctrl+C does not stop TALMOR, nor do Alt+O and Alt+Enter; every way out (its own end, SIGTERM,
# SIGHUP, a fatal signal) gives the terminal back as it was: the same stty modes, the normal
# screen, mouse reporting off, the cursor shown; so does a stop, until the program continues.
# Without a terminal, talmor says so in one line and exits with 2.
source "$(dirname "$0")/lib/tmux_session.bash" "$1"

expect_terminal_restored() {
  local how=$1 want_exit=$2
  wait_for_exit || fail "$how: talmor did not end"
  [ "$(cat "$RUN/exit")" = "$want_exit" ] ||
    fail "$how: exit code $(cat "$RUN/exit"), expected $want_exit"
  diff "$RUN/stty.before" "$RUN/stty.after" >/dev/null ||
    fail "$how: terminal modes differ: $(diff "$RUN/stty.before" "$RUN/stty.after")"
  local flags
  flags=$(t display -p -t "$PANE" '#{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag} #{mouse_standard_flag} #{cursor_flag}')
  [ "$flags" = "0 0 0 0 1" ] ||
    fail "$how: alternate screen, mouse modes, cursor are '$flags', expected '0 0 0 0 1'"
}

# Ctrl+C is a key like any other, then Esc and "o" (yes, leave) end the program.
start_talmor 80 25 screen-256color
t send-keys -t "$PANE" C-c
sleep 0.3
kill -0 "$(talmor_pid)" 2>/dev/null || fail "Ctrl+C stopped talmor"
expect_same_as_headless 16 "C-C"
# Alt+O and Alt+Enter come as Esc and the key in one write: Alt keys, not Esc and then "Oui".
t send-keys -t "$PANE" M-o
sleep 0.2
t send-keys -t "$PANE" M-Enter
sleep 0.3
kill -0 "$(talmor_pid)" 2>/dev/null || fail "Alt+O or Alt+Enter ended talmor"
expect_same_as_headless 16 "C-C A-O"
t send-keys -t "$PANE" Escape
sleep 0.3
t send-keys -t "$PANE" o
expect_terminal_restored "Esc" 0

# Stopped by a signal, talmor gives the terminal back; continued, it takes it and redraws.
start_talmor 80 25 screen-256color
wait_until_stable
kill -s TSTP "$(talmor_pid)"
for _ in $(seq 100); do
  [ "$(t display -p -t "$PANE" '#{alternate_on} #{mouse_any_flag} #{cursor_flag}')" = "0 0 1" ] && break
  sleep 0.05
done
[ "$(t display -p -t "$PANE" '#{alternate_on} #{mouse_any_flag} #{cursor_flag}')" = "0 0 1" ] ||
  fail "stopped: the terminal was not given back"
kill -s CONT "$(talmor_pid)"
expect_same_as_headless 16 ""

for signal in TERM HUP SEGV; do
  start_talmor 80 25 screen-256color
  wait_until_stable
  kill -s "$signal" "$(talmor_pid)"
  want=$((128 + $(kill -l "$signal")))
  # A sanitizer build reports the fault itself (after the terminal is restored) and exits with 1.
  if [ "$signal" = SEGV ] && wait_for_exit && [ "$(cat "$RUN/exit")" = 1 ]; then
    wait_for_text "AddressSanitizer" || fail "SIGSEGV: exit code 1 without a sanitizer's report"
    want=1
  fi
  expect_terminal_restored "SIG$signal" "$want"
done

# Not a terminal: one line that suggests --headless, exit code 2.
set +e
"$TALMOR" </dev/null >"$WORK/out" 2>"$WORK/err"
code=$?
set -e
[ "$code" = 2 ] || fail "without a terminal: exit code $code, expected 2"
[ "$(wc -l <"$WORK/err")" = 1 ] && grep -q -- "--headless" "$WORK/err" ||
  fail "without a terminal: expected one line suggesting --headless, got: $(cat "$WORK/err")"
echo "PASS"
