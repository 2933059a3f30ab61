#include "platform/frontends/terminal/terminal_codes.h"

#include <gtest/gtest.h>

#include "platform/frontends/terminal/terminfo.h"

namespace talmor::terminal {
namespace {

// The motion made without terminfo is the one terminfo makes from the same format, to every cell
// of the screen and past it (a terminal wider and taller than the PC's screen).
TEST(TerminalCodes, AnsiMotionIsWhatTerminfoMakesOfItsFormat) {
  const std::string format(kAnsiMotionFormat);
  for (int row = 0; row < 60; ++row) {
    for (int column = 0; column < 200; ++column) {
      ASSERT_EQ(AnsiMotion(row, column), TerminfoFormat(format, row, column))
          << "row " << row << " column " << column;
    }
  }
}

}  // namespace
}  // namespace talmor::terminal
