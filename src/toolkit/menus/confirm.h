// The button bar in the middle of a screen: line 25 cleared first, the bar run on the whole
// screen, and the caller's window and cursor position given back. The bar stays drawn.
#pragma once

#include <cstdint>

namespace talmor {

// Returns 1 for a cancel and 0 for a validate; the one-button bar always returns 0.
std::uint8_t Confirm(bool single);

}  // namespace talmor
