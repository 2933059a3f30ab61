#include "dos/random_numbers.h"

namespace talmor {

std::uint32_t RandomNumber(std::uint32_t range) {
  // A linear congruential step; the draw is the high half of seed x range, so every value of
  // the range comes from an equal share of seeds.
  RandomSeed = RandomSeed * 134775813u + 1u;
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(RandomSeed) * range) >> 32);
}

}  // namespace talmor
