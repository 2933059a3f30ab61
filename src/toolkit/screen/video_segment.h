// Segment of the text screen's memory: B000h on a monochrome adapter, B800h otherwise. Set by
// the adapter detection at start-up.
#pragma once

#include <cstdint>

#include "base/run_state.h"

namespace talmor {

inline std::uint16_t VideoSegment = 0xB800;
TALMOR_RESET_EACH_RUN(VideoSegment);

}  // namespace talmor
