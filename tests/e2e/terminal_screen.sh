#!/usr/bin/env bash
# TALMOR in tmux shows, cell by cell with colours, what the headless run of the same keys ends
# with: at 80 x 25 on a 16-colour terminal, and at 120 x 40 on an 8-colour one (bright colours
# as bold, nothing outside the 80 x 25 screen).
source "$(dirname "$0")/lib/tmux_session.bash" "$1"

# The same keys in tmux's names and in the headless script's.
tmux_keys=(Down Up Tab BTab F2 Escape)
script_keys="Down Up Tab S-Tab F2 Esc"

for setup in "80 25 screen-256color 16" "120 40 screen 8"; do
  read -r columns rows term colours <<<"$setup"
  start_talmor "$columns" "$rows" "$term"
  expect_same_as_headless "$colours" ""
  # All keys but the last, one at a time, then compare.
  for key in "${tmux_keys[@]::${#tmux_keys[@]}-1}"; do
    t send-keys -t "$PANE" "$key"
    sleep 0.1
  done
  expect_same_as_headless "$colours" "${script_keys% *}"
done
echo "PASS"
