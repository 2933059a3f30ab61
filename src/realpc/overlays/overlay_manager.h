// The resident overlay manager: overlays share one area of the code segment and are read from
// the program's .OVR file when code of theirs is entered (see overlay_entry.S).
#pragma once

#include <cstdint>

extern "C" {
// Opens and checks the overlay file; the start-up calls it before the static constructors.
// Ends the program with a message when the file is missing or belongs to another build.
void __ovl_start(std::uint16_t psp_segment);

// Calls `function` from code that no overlay's code called (the start-up's loop over the static
// constructors): its return then need not load the overlay that was current before, which
// saves a load per constructor in another overlay than the previous one's.
void __ovl_call_outermost(void (*function)());
}

namespace talmor::realpc {

// Overlays read from the file since the start.
std::uint32_t OverlayLoads();

}  // namespace talmor::realpc
