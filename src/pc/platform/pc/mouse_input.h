// What a front end tells the mouse driver: where the mouse is and which buttons are held.
#pragma once

#include <cstdint>

namespace talmor::pc {

inline constexpr std::uint16_t kMouseLeft = 1;
inline constexpr std::uint16_t kMouseRight = 2;
inline constexpr std::uint16_t kMouseMiddle = 4;

// Position in the driver's virtual pixels (640 x 200 in text mode, 8 per cell); buttons held as
// a mask of kMouseLeft, kMouseRight, kMouseMiddle. The driver clamps into its ranges and moves
// its pointer.
void SetMouseInput(int x_pixels, int y_pixels, std::uint16_t buttons);

}  // namespace talmor::pc
