// Reading a character straight from the text screen's memory.
#pragma once

#include <cstdint>

namespace talmor {

// The character half of the cell at line 1..25, column 1..80 of the 80 x 25 text screen, read
// from video memory whatever window, cursor or saved screen the screen layer keeps.
std::uint8_t ScreenCharAt(int line, int column);

}  // namespace talmor
