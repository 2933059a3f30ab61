// Mouse access through interrupt 33h: detecting the driver, show/hide (the driver counts them),
// reading position and buttons, moving the pointer and limiting its range, and hit tests.
// Coordinates are the driver's text-mode pixels, 8 per cell, so cell (c, r) begins at pixel
// ((c - 1) * 8, (r - 1) * 8). Without a driver (MousePresent false) nothing calls it: reads
// return 0 and moves are ignored.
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

// Returns once no button is down (at once without a mouse). A click that chose something ends
// here, so that whatever comes next does not take the button still held for a click of its own.
void WaitMouseRelease();

void MovePointer(std::uint16_t x, std::uint16_t y);
void LimitPointerX(std::uint16_t min, std::uint16_t max);
void LimitPointerY(std::uint16_t min, std::uint16_t max);

// Hit test of the pointer against a half-open rectangle [x1, x2) x [y1, y2); the corners may be
// given in any order. One cell (c, r) is therefore ((c - 1) * 8, (r - 1) * 8, c * 8, r * 8).
bool PointerInBox(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2);

}  // namespace talmor
