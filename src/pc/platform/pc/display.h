// What a front end shows: the text screen the adapter displays and the hardware cursor.
#pragma once

#include <cstdint>

namespace talmor::pc {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr int kScreenBytes = kScreenColumns * kScreenRows * 2;

// The kScreenBytes bytes of the displayed text screen (B800:0000, or B000:0000 on a monochrome
// adapter): character then attribute, line by line.
const std::uint8_t* DisplayedScreen();
bool MonochromeDisplay();

struct HardwareCursor {
  int column = 0;  // 0-based
  int row = 0;
  bool visible = true;  // false when the cursor shape hides it
  std::uint8_t start_line = 6;
  std::uint8_t end_line = 7;
};
HardwareCursor Cursor();

// Number of bells the console has sounded since boot (also passed to FrontEnd::Bell).
std::uint64_t BellCount();

}  // namespace talmor::pc
