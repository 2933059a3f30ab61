// The program's pseudo-random generator: one 32-bit state that every draw moves on.
#pragma once

#include <cstdint>

namespace talmor {

inline std::uint32_t RandomSeed = 0;

// A number 0..range-1 (0 when range is 0), moving RandomSeed on.
std::uint32_t RandomNumber(std::uint32_t range);

}  // namespace talmor
