// The TALMOR program's "system" screen: what the toolkit found out about the system it runs on.
#pragma once

namespace talmor {

// Shows the start-up directories, the DOS and Windows versions, long-name support, the current
// drive's space and the substituted drives, and waits on a button bar. Needs a started toolkit.
void ShowSystemScreen();

}  // namespace talmor
