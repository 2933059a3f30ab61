// The program's pseudo-random generator: one 32-bit state that every draw moves on.
#pragma once

#include <cstdint>

#include "base/run_state.h"

namespace talmor {

inline std::uint32_t RandomSeed = 0;
TALMOR_RESET_EACH_RUN(RandomSeed);

// A number 0..range-1 (0 when range is 0), moving RandomSeed on.
std::uint32_t RandomNumber(std::uint32_t range);

}  // namespace talmor
