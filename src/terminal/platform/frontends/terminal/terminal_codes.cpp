/*
 * Builds the control strings of an xterm-compatible terminal from fixed literals, without
 * consulting terminfo, so the result depends only on the colour count and the locale flag passed
 * in.
 */
#include "platform/frontends/terminal/terminal_codes.h"

namespace talmor::terminal {

std::string AnsiMotion(int row, int column) {
  return "\x1B[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

TerminalCodes XtermCodes(int colours, bool utf8) {
  TerminalCodes c;
  c.move_to = AnsiMotion;
  c.carriage_return = "\r";
  c.cursor_down = "\n";
  c.erase_line = "\x1B[K";
  c.erase_characters = [](int count) { return "\x1B[" + std::to_string(count) + "X"; };
  c.erase_with_background = true;
  c.colours = colours;
  // Below 8 colours the loop body never runs and the colour strings stay empty. With 16, bright
  // colour 9 becomes Esc [ 91 m; backgrounds stop at 7.
  for (int i = 0; i < 8 && colours >= 8; ++i) {
    c.foreground[i] = "\x1B[3" + std::to_string(i) + "m";
    c.background[i] = "\x1B[4" + std::to_string(i) + "m";
    if (colours >= 16) c.foreground[i + 8] = "\x1B[9" + std::to_string(i) + "m";
  }
  c.reset = "\x1B[m";
  c.bold = "\x1B[1m";
  c.blink = "\x1B[5m";
  c.underline = "\x1B[4m";
  c.reverse = "\x1B[7m";
  c.enter_alternate = "\x1B(0";
  c.exit_alternate = "\x1B(B";
  for (char ch : std::string_view("`afgjklmnopqrstuvwxyz{|}~0+,-.")) c.alternate_map[ch] = ch;
  c.hide_cursor = "\x1B[?25l";
  c.show_cursor = "\x1B[?25h";
  c.clear = "\x1B[H\x1B[2J";
  c.bell = "\a";
  c.utf8 = utf8;
  return c;
}

}  // namespace talmor::terminal
