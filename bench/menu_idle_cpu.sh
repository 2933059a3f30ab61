#!/usr/bin/env bash
# Host CPU that TALMOR's dialogue loops take while they wait for the user: the main menu, a
# box with buttons and the button bar, each left alone for SECONDS in a real terminal (tmux).
# Usage: bench/menu_idle_cpu.sh path/to/talmor [SECONDS]
set -euo pipefail
TALMOR=$(realpath "$1")
SECONDS_EACH=${2:-10}
WORK=$(mktemp -d)
SOCK="$WORK/tmux.sock"
t() { tmux -S "$SOCK" "$@"; }
trap 't kill-server 2>/dev/null || true; rm -rf "$WORK"' EXIT

t -f /dev/null new-session -d -s bench -x 80 -y 25 \
  "env TERM=screen-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 '$TALMOR'; sleep 600"
sleep 1
pid=$(pgrep -P "$(t display -p -t bench '#{pane_pid}')" -x talmor)
ticks_per_second=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
measure() {
  local what=$1 before after
  sleep 1
  before=$(cpu_ticks)
  sleep "$SECONDS_EACH"
  after=$(cpu_ticks)
  awk -v w="$what" -v d=$((after - before)) -v hz="$ticks_per_second" -v s="$SECONDS_EACH" \
    'BEGIN { printf "%-34s %6.2f s of CPU in %d s (%.2f%%)\n", w, d / hz, s, 100 * d / hz / s }'
}

t send-keys -t bench -l $'\e[<35;38;13M'  # the pointer rests on a line
measure "main menu, pointer on a line"
t send-keys -t bench Escape
measure "quit box (Oui/Non)"
t send-keys -t bench n
sleep 0.5
t send-keys -t bench i
measure "button bar under a message"
