// The control strings of one terminal that drawing needs: cursor motion, attributes, colours,
// the alternate (line-drawing) set. Filled from terminfo for the real terminal (padding already
// applied: each string is written as it stands), or with the xterm forms for tests.
#pragma once

#include <array>
#include <functional>
#include <string>

namespace talmor::terminal {

struct TerminalCodes {
  std::function<std::string(int row, int column)> move_to;  // 0-based, absolute

  int colours = 0;                         // 0: none, 8, 16 or more
  std::array<std::string, 16> foreground;  // by ANSI colour number (8..15 bright, if colours >= 16)
  std::array<std::string, 8> background;

  std::string reset;  // all attributes off, default colours, normal character set
  std::string bold, blink, underline, reverse;
  std::string enter_alternate, exit_alternate;
  std::array<char, 128> alternate_map{};  // VT100 letter -> the terminal's byte (0: missing)

  std::string hide_cursor, show_cursor;
  std::string clear;  // whole screen, cursor home
  std::string bell;

  bool utf8 = true;  // the locale writes UTF-8
};

// The codes of an xterm-compatible terminal with the given number of colours.
TerminalCodes XtermCodes(int colours, bool utf8 = true);

}  // namespace talmor::terminal
