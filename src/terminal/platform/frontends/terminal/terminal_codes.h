// The control strings of one terminal that drawing needs: cursor motion, erasing, attributes,
// colours, the alternate (line-drawing) set. Filled from terminfo for the real terminal (padding
// already applied: each string is written as it stands), or with the xterm forms for tests.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace talmor::terminal {

struct TerminalCodes {
  std::function<std::string(int row, int column)> move_to;  // 0-based, absolute
  std::string carriage_return;                              // to the row's first column
  std::string cursor_down;  // one row down, the same column (not from the last row)

  // Blank cells from the cursor on, the cursor staying where it is: to the end of the row, or
  // `count` cells (an empty function when the terminal cannot). The erased cells take the
  // current background when `erase_with_background` (terminfo's bce), else the default one;
  // never bold, blinking, underlined, reversed or in the alternate set.
  std::string erase_line;
  std::function<std::string(int count)> erase_characters;
  bool erase_with_background = false;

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

// The cursor motion of ANSI terminals, Esc [ row ; column H (1-based on the wire): what terminfo's
// "\E[%i%p1%d;%p2%dH" makes, most terminals' own.
inline constexpr std::string_view kAnsiMotionFormat = "\x1B[%i%p1%d;%p2%dH";
std::string AnsiMotion(int row, int column);

}  // namespace talmor::terminal
