// The mouse, over the DOS mouse driver (interrupt 33h): detection, the pointer shown and hidden
// by the driver's counter, position and buttons, moving and confining the pointer, and whether it
// lies in a rectangle. Positions are the driver's virtual pixels of the text screen, eight per
// cell: cell (c, r) starts at ((c - 1) * 8, (r - 1) * 8). When MousePresent is false no driver
// call is made: positions and buttons read 0 and moves do nothing.
#pragma once

#include <cstdint>

#include "base/run_state.h"

namespace talmor {

inline constexpr std::uint16_t ScreenPixelWidth = 640;
inline constexpr std::uint16_t ScreenPixelHeight = 200;

// Set at start-up.
inline bool MousePresent = false;
TALMOR_RESET_EACH_RUN(MousePresent);
inline std::uint16_t PointerMaxX = 639;
TALMOR_RESET_EACH_RUN(PointerMaxX);
inline std::uint16_t PointerMaxY = 199;
TALMOR_RESET_EACH_RUN(PointerMaxY);

// Button state bits of MouseButtons.
inline constexpr std::uint8_t kLeftButton = 1;
inline constexpr std::uint8_t kRightButton = 2;
inline constexpr std::uint8_t kMiddleButton = 4;

// Both reset the driver (which hides the pointer); MouseDetect tells whether a driver answered.
void MouseReset();
bool MouseDetect();

void ShowPointer();
void HidePointer();

std::uint16_t PointerX();
std::uint16_t PointerY();
std::uint8_t MouseButtons();

void MovePointer(std::uint16_t x, std::uint16_t y);
void LimitPointerX(std::uint16_t min, std::uint16_t max);
void LimitPointerY(std::uint16_t min, std::uint16_t max);

// True when x1 <= x < x2 and y1 <= y < y2 for the pointer's position (the corners may come in
// either order): the right and bottom edges are outside, so cell (c, r) is the box
// ((c - 1) * 8, (r - 1) * 8, c * 8, r * 8).
bool PointerInBox(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2);

}  // namespace talmor
