/*
 * Checks the making of names for temporary files: eight random capitals, drawn without disturbing
 * the program's own random sequence, and not yet in use in the directory given.
 */
#include "dos/temporary_names.h"

#include <gtest/gtest.h>

#include "dos/confined_drives.h"
#include "dos/random_numbers.h"

namespace talmor {
namespace {

class TemporaryNamesTest : public testing::ConfinedDrives {};

bool AllCapitals(const ShortText& name) {
  for (int i = 0; i < name.Length(); ++i)
    if (name.AtIndex(i) < 'A' || name.AtIndex(i) > 'Z') return false;
  return true;
}

TEST_F(TemporaryNamesTest, RandomName8LeavesTheProgramsGeneratorAlone) {
  RandomSeed = 12345;
  // Draws the next number in advance and puts the seed back. The same draw after RandomName8 must
  // then give the same number, which shows that the program's sequence was not moved on.
  const std::uint32_t expected_next = [] {
    const std::uint32_t saved = RandomSeed;
    const std::uint32_t draw = RandomNumber(1000);
    RandomSeed = saved;
    return draw;
  }();
  const ShortText a = RandomName8(1);
  EXPECT_EQ(a.Length(), 8);
  EXPECT_TRUE(AllCapitals(a));
  EXPECT_EQ(RandomSeed, 12345u);
  EXPECT_EQ(RandomNumber(1000), expected_next);
  EXPECT_NE(RandomName8(1), RandomName8(2));
}

TEST_F(TemporaryNamesTest, UniqueFileNameInAvoidsExistingNames) {
  // Whatever the draw, a directory crowded with the first names drawn still gives a new one.
  for (std::uint16_t n = 1; n <= 3; ++n) WriteFile('C', RandomName8(n).Bytes());
  const ShortText name = UniqueFileNameIn("C:\\"_t);
  EXPECT_EQ(name.Length(), 8);
  EXPECT_TRUE(AllCapitals(name));
  EXPECT_FALSE(Exists('C', name.Bytes()));
  // A directory given without its final backslash is accepted too.
  EXPECT_EQ(UniqueFileNameIn("C:"_t).Length(), 8);
}

}  // namespace
}  // namespace talmor
