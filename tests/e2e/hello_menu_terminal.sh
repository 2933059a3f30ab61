#!/usr/bin/env bash
# HELLO, the example application, in a real terminal: its menu by keys and mouse, and leaving it
# gives the terminal back with exit code 0. hello_menu is built beside talmor.
source "$(dirname "$0")/lib/tmux_session.bash" "$1"
TALMOR=$(dirname "$TALMOR")/hello_menu
[ -x "$TALMOR" ] || fail "no hello_menu beside talmor"

mouse_report() { t send-keys -t "$PANE" -l $'\e[<'"$1;$2;$3$4"; }
click() {
  mouse_report "$1" "$2" "$3" M
  sleep 0.05
  mouse_report "$1" "$2" "$3" m
}

start_talmor 80 25 screen-256color
wait_for_text "Fichier BONJOUR.TXT" || fail "no menu: $(capture_text)"

t send-keys -t "$PANE" Enter
wait_for_text "Bonjour tout le monde" || fail "Enter did not open the greeting: $(capture_text)"
# The bar comes after a short pause; a click before it would find no bar to land on.
wait_for_text "Valider" || fail "no bar under the greeting"
click 0 41 25
wait_for_text "Au revoir" || fail "a click on Valider did not bring the menu back"

click 0 33 14  # the Question line
wait_for_text "Le mode texte vous" || fail "a click did not open the question: $(capture_text)"
t send-keys -t "$PANE" n
wait_for_text "Vous avez répondu non" || fail "no reply: $(capture_text)"
t send-keys -t "$PANE" Space
wait_without_text "Vous avez répondu" || fail "a key did not dismiss the reply"

t send-keys -t "$PANE" Escape
wait_for_text "Voulez-vous quitter HELLO" || fail "Esc did not ask to leave"
t send-keys -t "$PANE" o
wait_for_exit || fail "hello_menu did not end"
[ "$(cat "$RUN/exit")" = 0 ] || fail "exit code $(cat "$RUN/exit")"
diff "$RUN/stty.before" "$RUN/stty.after" >/dev/null || fail "terminal modes not given back"
echo "PASS"
