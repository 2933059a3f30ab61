/*
 * Pins down ShortText as a text of one-byte code page 437 characters, at most 255 long.
 * Conversions from UTF-8 come first and last, with the length limit, searching and editing between
 * them. Positions count from 1 and 0 reports no match, whereas AtIndex counts from 0.
 */
#include "base/short_text.h"

#include <gtest/gtest.h>

namespace talmor {
namespace {

TEST(ShortText, LiteralIsCp437AtCompileTime) {
  constexpr ShortText t = "hors mémoire : ┌─┐"_t;
  static_assert(t.Length() == 18);
  EXPECT_EQ(t.AtIndex(6), 0x82);  // é
  EXPECT_EQ(t.AtIndex(15), 218);
  EXPECT_EQ(t.AtIndex(16), 196);
  EXPECT_EQ(t.AtIndex(17), 191);
  EXPECT_EQ(t.ToUtf8(), "hors mémoire : ┌─┐");
}

TEST(ShortText, AppendCutsAt255) {
  ShortText t;
  // The 45 appends past the limit are dropped without an error.
  for (int i = 0; i < 300; ++i) t += static_cast<std::uint8_t>('a');
  EXPECT_EQ(t.Length(), 255);
  EXPECT_EQ((t + "xyz"_t).Length(), 255);
}

// The needle's first character recurs before the needle, the needle ends the text, the search
// starts before, at and past a match, and the text is as long as a text can be.
TEST(ShortText, FindTextFromAPosition) {
  struct Case {
    const char* text;
    const char* needle;
    int from;
    int found;
  };
  // A start before the text acts as 1, and a match that begins before the start does not count:
  // "aab" sits at 2, so a search from 3 gives 0.
  const Case cases[] = {
      {"aaab", "aab", 1, 2},      {"aaab", "aab", 3, 0},   {"abcabc", "abc", 1, 1},
      {"abcabc", "abc", 2, 4},    {"abcabc", "abc", 4, 4}, {"abcabc", "abc", 5, 0},
      {"abcabc", "bc", -3, 2},    {"abc", "abcd", 1, 0},   {"abc", "abc", 1, 1},
      {"abc", "c", 3, 3},         {"abc", "c", 4, 0},      {"ab\r\n", "\r\n", 1, 3},
      {"a\nb\n\r", "\n\r", 1, 4}, {"", "a", 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortText::FromBytes(c.text).Find(ShortText::FromBytes(c.needle), c.from), c.found)
        << c.text << " / " << c.needle << " from " << c.from;
  }
  ShortText longest;
  // 253 fillers leave room for just "yz", which puts 'y' at 254 and 'z' at 255.
  for (int i = 0; i < ShortText::kMaxLength - 2; ++i) longest += static_cast<std::uint8_t>('x');
  longest += "yz"_t;
  EXPECT_EQ(longest.Find("yz"_t), ShortText::kMaxLength - 1);
  EXPECT_EQ(longest.Find("xy"_t), ShortText::kMaxLength - 2);
  EXPECT_EQ(longest.Find("zz"_t), 0);
  static_assert("abcabc"_t.Find("ca"_t) == 3);  // also when worked out while compiling
}

TEST(ShortText, OneBasedHelpers) {
  const ShortText t = "abcdef"_t;
  EXPECT_EQ(t.Sub(2, 3), "bcd"_t);
  EXPECT_EQ(t.Sub(5, 10), "ef"_t);
  EXPECT_EQ(t.Sub(7, 1), ""_t);
  EXPECT_EQ(t.Find("cd"_t), 3);
  EXPECT_EQ(t.Find("x"_t), 0);
  EXPECT_EQ(t.Find(""_t), 0);
  EXPECT_EQ(t.AtPosition(1), 'a');
  EXPECT_EQ(t.AtPosition(0), 0);
  ShortText u = t;
  // Takes out "bc"; the insert that follows then lands before the 'd' now at position 2.
  u.Delete(2, 2);
  EXPECT_EQ(u, "adef"_t);
  u.Insert("XY"_t, 2);
  EXPECT_EQ(u, "aXYdef"_t);
}

TEST(ShortText, FromUtf8ReplacesMissingCharacters) {
  // Code page 437 has no euro sign, so '?' stands in for it, while é becomes the single byte 0x82.
  EXPECT_EQ(ShortText::FromUtf8("a€é"), ShortText::FromBytes("a?\x82"));
}

}  // namespace
}  // namespace talmor
