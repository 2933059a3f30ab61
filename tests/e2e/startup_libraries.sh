#!/usr/bin/env bash
# At its main menu in a terminal, TALMOR has mapped none of the picture libraries (libpng, zlib):
# only a picture needs them.
source "$(dirname "$0")/lib/tmux_session.bash" "$1"

start_talmor 80 25 screen-256color
expect_same_as_headless 16 ""
pid=$(talmor_pid)
[ -n "$pid" ] || fail "no talmor process"
maps=$(cat "/proc/$pid/maps")
for library in libpng libz.so; do
  if grep -q "$library" <<<"$maps"; then
    fail "$library is mapped at the main menu: $(grep "$library" <<<"$maps" | head -1)"
  fi
done
t send-keys -t "$PANE" Escape
sleep 0.3
t send-keys -t "$PANE" o
wait_for_exit || fail "talmor did not end"
echo "PASS"
