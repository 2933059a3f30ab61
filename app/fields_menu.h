// The "Champs" menu of the TALMOR program: a number dialog with a unit, a text of four lines and
// a marking field, each followed by what it gave.
#pragma once

namespace talmor {

// Runs the menu of the three field dialogs until one has been shown or the menu is left.
void RunFieldsMenu();

}  // namespace talmor
