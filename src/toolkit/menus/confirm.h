// The button bar in the middle of a screen: line 25 cleared first, the bar run on the whole
// screen, and the caller's window and cursor position given back. The bar stays drawn.
#pragma once

#include <cstdint>

namespace talmor {

// 1 when the user cancels, 0 when the user validates (always 0 for the single bar).
std::uint8_t Confirm(bool single);

}  // namespace talmor
