// Bottom-line buttons: either one "Valider" that goes away on any key or click, or a
// "Valider"/"Annuler" pair selected with the mouse or the keys.
#pragma once

#include <cstdint>

namespace talmor {

// Draws the bar at line 25 of the current window and waits. Gives 1 when the user cancels (Esc,
// F10, A, a right click, a left click on "Annuler"), 0 otherwise; the single bar always gives 0.
// The double bar also leaves its result in LastChoice. The pointer is hidden on return and
// stays confined to the bar.
std::uint8_t RunButtonBar(bool single);

}  // namespace talmor
