#!/usr/bin/env bash
# Resizing: a terminal smaller than 80 x 25 shows the size needed and the size it has; the screen
# comes back, exact, once the terminal is large enough; resizes in quick succession and keys in
# between leave no garbage.
source "$(dirname "$0")/lib/tmux_session.bash" "$1"

resize() { t resize-window -t talmor -x "$1" -y "$2"; }

# Started too small: the message at once, the screen when enlarged.
start_talmor 70 20 screen-256color
wait_for_text "70 x 20 disponibles" || fail "no message when started at 70 x 20: $(capture_text)"
resize 100 30
wait_without_text "Terminal trop petit" || fail "the screen did not come back"
expect_same_as_headless 16 ""

for size in "60 20" "79 25" "80 24"; do
  read -r columns rows <<<"$size"
  resize "$columns" "$rows"
  wait_for_text "$columns x $rows disponibles" ||
    fail "no message for $columns x $rows: $(capture_text)"
  capture_text | tr '\n' ' ' | grep -q "Terminal trop petit : 80 x 25 nécessaires" ||
    fail "the size needed is not shown"
done

resize 80 25
wait_without_text "Terminal trop petit" || fail "the screen did not come back"
expect_same_as_headless 16 ""

# A burst of resizes with keys in between, ending large.
for size in "90 30" "40 10" "81 26" "120 50" "70 30" "80 25" "100 35"; do
  read -r columns rows <<<"$size"
  resize "$columns" "$rows"
  t send-keys -t "$PANE" Down
done
wait_without_text "Terminal trop petit" || fail "the screen did not come back after the burst"
expect_same_as_headless 16 "Down Down Down Down Down Down Down"
kill -0 "$(talmor_pid)" 2>/dev/null || fail "talmor is gone"
echo "PASS"
