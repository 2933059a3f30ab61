// The graphics library's part of the machine's state (graphics.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/pc/graphics.h"

namespace talmor::pc {

struct GraphicsState {
  std::map<std::uint16_t, std::uint8_t> ports;  // the last value written to each port
  int colour = 0;
  LineStyle line_style;
  int x = 0;
  int y = 0;
  std::vector<DrawnText> texts;
};

}  // namespace talmor::pc
