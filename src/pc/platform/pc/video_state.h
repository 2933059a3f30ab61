// The video adapter's part of the machine's state (video.cpp). The screen, the cursor and the
// rest of the BIOS's video data live in memory.
#pragma once

#include <cstdint>

#include "platform/pc/machine_config.h"

namespace talmor::pc {

struct VideoState {
  int adapter = kAdapterVga;
  std::uint64_t bells = 0;  // sounded since boot
};

}  // namespace talmor::pc
