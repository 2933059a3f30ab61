#!/usr/bin/env bash
# --record in the terminal: the session's every write goes to an asciinema v2 file, with the
# header giving 80 x 25 and the terminal's TERM; the recording ends with the terminal given back.
source "$(dirname "$0")/lib/tmux_session.bash" "$1"

start_talmor 100 30 screen-256color --record "$WORK/session.cast"
expect_same_as_headless 256 ""
t send-keys -t "$PANE" Down
sleep 0.3
t send-keys -t "$PANE" Escape
sleep 0.3
t send-keys -t "$PANE" o
wait_for_exit || fail "talmor did not end"
[ "$(cat "$RUN/exit")" = 0 ] || fail "exit code $(cat "$RUN/exit")"

cast=$WORK/session.cast
header=$(head -1 "$cast")
case $header in
  '{"version": 2, "width": 80, "height": 25, "timestamp": '*', "env": {"TERM": "screen-256color"}}') ;;
  *) fail "header: $header" ;;
esac
# Every other line is one write: [seconds, "o", "..."], the first taking the alternate screen
# (ESC [ ? 1049 h), the last giving it back (ESC [ ? 1049 l), the times never going back.
tail -n +2 "$cast" | grep -qv '^\[[0-9]*\.[0-9]\{3\}, "o", ".*"\]$' && fail "a line is not an event"
sed -n 2p "$cast" | grep -q 'u001B\[?1049h' || fail "the first write does not take the screen"
tail -1 "$cast" | grep -q 'u001B\[?1049l' || fail "the last write does not give the screen back"
tail -n +2 "$cast" | cut -d, -f1 | tr -d '[' | sort -c -n || fail "times go back"
grep -q 'Menu principal' "$cast" || fail "the menu was not recorded"
echo "terminal_record: passed"
