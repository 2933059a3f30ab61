// The TALMOR program's main menu: its lines (hot letters, help keys), what each opens, and the
// confirmation before leaving. Works with the keyboard and the mouse alike.
#pragma once

namespace talmor {

// Runs the main menu on a fresh screen until the user confirms leaving. The toolkit is ready
// (StartToolkit and StartMemory done).
void RunMainMenu();

}  // namespace talmor
