// A rectangle of screen cells: columns 1..80 and lines 1..25, edges included.
#pragma once

#include <cstdint>

namespace talmor {

struct ScreenRect {
  std::uint8_t left = 0;
  std::uint8_t top = 0;
  std::uint8_t right = 0;
  std::uint8_t bottom = 0;
  friend constexpr bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

}  // namespace talmor
