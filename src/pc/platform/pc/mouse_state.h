// The mouse driver's part of the machine's state (mouse.cpp).
#pragma once

#include <cstdint>

#include "platform/pc/memory.h"
#include "platform/pc/mouse_input.h"

namespace talmor::pc {

inline constexpr int kMouseVirtualWidth = 640;
inline constexpr int kMouseVirtualHeight = 200;

struct MouseRange {
  int min = 0;
  int max = 0;
};

struct MouseState {
  bool present = false;
  int button_count = 2;
  std::uint16_t button_mask = kMouseLeft | kMouseRight;

  int x = kMouseVirtualWidth / 2;
  int y = kMouseVirtualHeight / 2;
  std::uint16_t buttons = 0;  // as last delivered by the front end, masked
  MouseRange x_range{0, kMouseVirtualWidth - 1};
  MouseRange y_range{0, kMouseVirtualHeight - 1};
  int counter = -1;  // visible at 0

  // The cell the pointer is drawn on, and what was there before.
  bool drawn = false;
  FarPtr drawn_cell;
  std::uint8_t saved_character = 0;
  std::uint8_t saved_attribute = 0;

  // What the last function 3 returned, how many reads in a row returned the same, and the
  // machine's counts of timed waits and of other services at that read.
  int read_x = -1, read_y = -1;
  std::uint16_t read_buttons = 0;
  int unchanged_reads = 0;
  std::uint64_t waits_at_read = 0;
  std::uint64_t services_at_read = 0;
};

}  // namespace talmor::pc
