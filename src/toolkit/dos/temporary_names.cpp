/*
 * Builds eight-letter names from the shared random generator, seeded by the clock and an attempt
 * number, and draws again until one is free in the directory.
 */
#include "dos/temporary_names.h"

#include "dos/files.h"
#include "dos/random_numbers.h"
#include "platform/pc/clock.h"

namespace talmor {

ShortText RandomName8(std::uint16_t n) {
  const pc::DosTime now = pc::GetTime();
  // Adding n keeps draws within the same hundredth apart: 01:02:03.04 gives 372305 with n = 1 and
  // 372306 with n = 2.
  const std::uint32_t seed =
      now.hour * 360000u + now.minute * 6000u + now.second * 100u + now.hundredths + n;

  const std::uint32_t saved = RandomSeed;
  RandomSeed = seed;
  ShortText name;
  for (int i = 0; i < 8; ++i) name += static_cast<std::uint8_t>('A' + RandomNumber(26));
  RandomSeed = saved;
  return name;
}

ShortText UniqueFileNameIn(const ShortText& directory) {
  ShortText prefix = directory;
  // A directory that already ends in a backslash gets no second one.
  if (prefix.AtPosition(prefix.Length()) != '\\') prefix += "\\"_t;
  ShortText name;
  // n is 16 bits; a directory where every draw exists gives the last name drawn.
  for (std::uint32_t n = 1; n <= 0xFFFF; ++n) {
    name = RandomName8(static_cast<std::uint16_t>(n));
    if (!PathExists(prefix + name)) break;
  }
  return name;
}

}  // namespace talmor
