/*
 * Stored bytes and a key go through Descramble, and the result is compared with the expected plain
 * text, then with what another key gives.
 */
#include "dos/descramble.h"

#include <gtest/gtest.h>

namespace talmor {
namespace {

ShortText Bytes(std::initializer_list<std::uint8_t> bytes) {
  ShortText t;
  for (std::uint8_t b : bytes) t += b;
  return t;
}

TEST(Descramble, TurnsStoredBytesIntoPlainText) {
  const ShortText key = "31-41-5926"_t;
  EXPECT_EQ(Descramble(Bytes({0x4A, 0x8C, 0x73, 0xA8, 0x98, 0x60, 0x98}), key), "COMSPEC"_t);
  EXPECT_EQ(Descramble(Bytes({0x5D, 0x82, 0x78, 0x75, 0x86}), key), "VER >"_t);
}

// The third key has other characters in places 3 and 6 and three more after the tenth, yet still
// yields the plain text.
TEST(Descramble, KeepsLengthAndDependsOnKey) {
  const ShortText scrambled = Bytes({0x4A, 0x8C, 0x73, 0xA8, 0x98, 0x60, 0x98});
  const ShortText other = Descramble(scrambled, "27-18-2818"_t);
  EXPECT_EQ(other.Length(), scrambled.Length());
  EXPECT_NE(other, "COMSPEC"_t);
  EXPECT_EQ(Descramble(""_t, "31-41-5926"_t), ""_t);
  // Only characters 1..2, 4..5 and 7..10 of the key count.
  EXPECT_EQ(Descramble(scrambled, "31x41y5926zzz"_t), "COMSPEC"_t);
}

}  // namespace
}  // namespace talmor
