// The TALMOR program itself, as it runs on the emulated PC: the same for every front end.
#pragma once

namespace talmor {

// Runs the program on the booted PC and gives its exit code.
int RunTalmor();

}  // namespace talmor
