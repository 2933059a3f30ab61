#!/usr/bin/env bash
# The Champs menu in a real terminal: the text field typed on the keyboard and validated with a
# click on "Valider", the marking field marked with the right button; each shows what it gave.
source "$(dirname "$0")/lib/tmux_session.bash" "$1"

mouse_report() { t send-keys -t "$PANE" -l $'\e[<'"$1;$2;$3$4"; }
click() {
  local button=$1 column=$2 row=$3
  mouse_report "$button" "$column" "$row" M
  sleep 0.05
  mouse_report "$button" "$column" "$row" m
}

start_talmor 80 25 screen-256color
wait_for_text "Menu principal" || fail "no main menu: $(capture_text)"

t send-keys -t "$PANE" c
wait_for_text "Marquage" || fail "no Champs menu: $(capture_text)"
t send-keys -t "$PANE" t
wait_for_text "Un texte de quatre lignes" || fail "no text field: $(capture_text)"
t send-keys -t "$PANE" -l "Bonjour"
wait_for_text "│Bonjour" || fail "the typed text is not in the box: $(capture_text)"
# The same screen as the headless run of the same keys.
expect_same_as_headless 16 '"c" "t" "Bonjour"'
click 0 36 12  # "Valider", under the box of four lines
wait_for_text "7 caractères" || fail "a click on Valider did not validate: $(capture_text)"
t send-keys -t "$PANE" Enter
wait_for_text "Menu principal" || fail "not back in the menu: $(capture_text)"

t send-keys -t "$PANE" c
wait_for_text "Marquage" || fail "no Champs menu the second time"
t send-keys -t "$PANE" m
wait_for_text "btD-Marquer" || fail "no marking field: $(capture_text)"
wait_until_stable || fail "the screen kept changing"
click 2 25 11
wait_for_text "│    \*" || fail "a right click did not mark the cell: $(capture_text)"
t send-keys -t "$PANE" Enter
wait_for_text "'   \*" || fail "the marked field was not shown: $(capture_text)"
t send-keys -t "$PANE" Enter
wait_for_text "Menu principal" || fail "not back in the menu after marking"

t send-keys -t "$PANE" Escape
wait_for_text "Voulez-vous quitter TALMOR" || fail "Esc did not ask to leave"
t send-keys -t "$PANE" o
wait_for_exit || fail "talmor did not end"
[ "$(cat "$RUN/exit")" = 0 ] || fail "exit code $(cat "$RUN/exit")"
echo "PASS"
