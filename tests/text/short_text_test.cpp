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
  for (int i = 0; i < 300; ++i) t += static_cast<std::uint8_t>('a');
  EXPECT_EQ(t.Length(), 255);
  EXPECT_EQ((t + "xyz"_t).Length(), 255);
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
  u.Delete(2, 2);
  EXPECT_EQ(u, "adef"_t);
  u.Insert("XY"_t, 2);
  EXPECT_EQ(u, "aXYdef"_t);
}

TEST(ShortText, FromUtf8ReplacesMissingCharacters) {
  EXPECT_EQ(ShortText::FromUtf8("a€é"), ShortText::FromBytes("a?\x82"));
}

}  // namespace
}  // namespace talmor
