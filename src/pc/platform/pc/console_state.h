// The console's part of the machine's state (console.cpp): its window and attribute. The cursor
// is the BIOS cursor, in memory.
#pragma once

#include <cstdint>

namespace talmor::pc {

struct TextWindow {
  int left = 1;  // 1-based screen columns and lines, inclusive
  int top = 1;
  int right = 80;
  int bottom = 25;
};

struct ConsoleState {
  TextWindow window;  // the whole screen at power-on
  std::uint8_t attribute = 0x07;
};

}  // namespace talmor::pc
