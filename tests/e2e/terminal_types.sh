#!/usr/bin/env bash
# The terminal types TALMOR meets in tmux (screen-256color, tmux-256color), on the Linux console
# (linux) and on old terminals (vt100, whose entry pads its strings with "$<5>"), each in a UTF-8
# and in the C locale: the main menu shows what video memory holds, frames drawn as lines (in the
# C locale through the terminal's line-drawing set, never as its letters), no control string
# shown; after the end the shell's text is plain text on a screen without leftovers.
source "$(dirname "$0")/lib/tmux_session.bash" "$1"

for setup in "screen-256color 16" "tmux-256color 16" "linux 8" "vt100 0"; do
  read -r term colours <<<"$setup"
  for locale in C.UTF-8 C; do
    how="TERM=$term LANG=$locale"
    characters=utf8
    [ "$locale" = C ] && characters=ascii
    LOCALE=$locale start_talmor 80 25 "$term"
    wait_for_text "Menu principal" || fail "$how: no main menu: $(capture_text)"
    expect_same_as_headless "$colours" "" "$characters"
    capture_text | grep -q '\$<' && fail "$how: padding on the screen: $(capture_text)"

    t send-keys -t "$PANE" Escape
    wait_for_text "Voulez-vous quitter" || fail "$how: Esc did not ask to leave: $(capture_text)"
    t send-keys -t "$PANE" o
    wait_for_exit || fail "$how: talmor did not end"
    wait_for_text "$SHELL_TEXT" || fail "$how: the shell did not print: $(capture_text)"
    after=$(t capture-pane -p -e -t "$PANE")
    # Plain text: no line-drawing set selected (SO), no padding, nothing of TALMOR's screen.
    [[ "$after" == *$'\x0E'* ]] && fail "$how: the line-drawing set is left selected"
    [[ "$after" == *'$<'* || "$after" == *"Menu principal"* ]] &&
      fail "$how: leftovers on the shell's screen: $(capture_text)"
    flags=$(t display -p -t "$PANE" '#{mouse_any_flag} #{cursor_flag}')
    [ "$flags" = "0 1" ] || fail "$how: mouse reporting and cursor are '$flags', expected '0 1'"
  done
done
echo "PASS"
