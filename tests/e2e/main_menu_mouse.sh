#!/usr/bin/env bash
# The main menu in a real terminal with the mouse (SGR reports, as the terminal sends them): the
# pointer over a line selects it, a left click chooses, a right click cancels; leaving asks first.
source "$(dirname "$0")/lib/tmux_session.bash" "$1"

# mouse_report BUTTON COLUMN ROW SUFFIX: one SGR mouse report (M pressed or moved, m released).
mouse_report() { t send-keys -t "$PANE" -l $'\e[<'"$1;$2;$3$4"; }
move_to() { mouse_report 35 "$1" "$2" M; }
click() {
  local button=$1 column=$2 row=$3
  mouse_report "$button" "$column" "$row" M
  sleep 0.05
  mouse_report "$button" "$column" "$row" m
}

start_talmor 80 25 screen-256color
wait_for_text "Menu principal" || fail "no main menu: $(capture_text)"

# Hovering selects "Informations" (row 12): the same screen as the headless run.
move_to 38 12
expect_same_as_headless 16 "mouse 38 12"

click 0 38 12
wait_for_text "Boîte à outils" || fail "a left click did not choose the line: $(capture_text)"
wait_for_text "Valider" || fail "no bar under the message"
click 0 41 25
wait_without_text "Boîte à outils" || fail "a click did not dismiss the message"
wait_for_text "Menu principal" || fail "not back in the menu"

click 2 20 5
wait_for_text "Voulez-vous quitter TALMOR" || fail "a right click did not ask to leave"
click 2 20 5
wait_without_text "Voulez-vous quitter" || fail "a right click did not cancel leaving"

click 2 20 5
wait_for_text "Voulez-vous quitter TALMOR" || fail "no second question"
click 0 32 15  # on "Oui"
wait_for_exit || fail "a left click on Oui did not end talmor"
[ "$(cat "$RUN/exit")" = 0 ] || fail "exit code $(cat "$RUN/exit")"
echo "PASS"
