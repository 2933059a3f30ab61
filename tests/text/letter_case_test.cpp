/*
 * Holds case conversion to the 26 plain letters, first on mixed texts in both directions, then on
 * each byte value through LowerChar alone.
 */
#include "text/letter_case.h"

#include <gtest/gtest.h>

namespace talmor {
namespace {

TEST(LetterCase, OnlyPlainLettersChange) {
  struct Case {
    ShortText in, upper, lower;
  };
  const Case cases[] = {
      {"été"_t, "éTé"_t, "été"_t},
      {"ÉTÉ"_t, "ÉTÉ"_t, "ÉtÉ"_t},
      {"Az09@[`{ç"_t, "AZ09@[`{ç"_t, "az09@[`{ç"_t},
      {""_t, ""_t, ""_t},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UpperCase(c.in), c.upper) << c.in.ToUtf8();
    EXPECT_EQ(LowerCase(c.in), c.lower) << c.in.ToUtf8();
  }
}

TEST(LetterCase, LowerCharOverEveryByte) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
  for (int ch = 0; ch < 256; ++ch) {
    const auto c = static_cast<std::uint8_t>(ch);
    const std::uint8_t expected = ch >= 'A' && ch <= 'Z' ? static_cast<std::uint8_t>(ch + 32) : c;
    EXPECT_EQ(LowerChar(c), expected) << ch;
  }
}

}  // namespace
}  // namespace talmor
