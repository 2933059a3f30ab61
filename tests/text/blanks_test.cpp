/*
 * Checks the functions that trim, align, fill and pad texts, mostly through tables that pair an
 * input with its expected result. Tables that cover several functions hold a pointer to the
 * function in each row, so a new case is one more line. Separate checks take texts to 255
 * characters, the longest a ShortText holds here.
 */
#include "text/blanks.h"

#include <gtest/gtest.h>

namespace talmor {
namespace {

// Makes a text from raw bytes. A string_view with an explicit length is needed for a text that
// contains a zero byte, since a plain literal would end there.
ShortText Bytes(std::string_view s) {
  return ShortText::FromBytes(s);
}

struct OneTextCase {
  const char* name;
  ShortText (*op)(ShortText);
  ShortText in;
  ShortText out;
};

TEST(Blanks, TrimAlignAndZeroFill) {
  // Trimming shortens the text, while aligning moves the blanks to the other end and keeps the
  // length. ZeroFill replaces spaces wherever they stand, even before a sign: " -5" becomes "0-5".
  const OneTextCase cases[] = {
      {"TrimRight", TrimRight, ""_t, ""_t},
      {"TrimRight", TrimRight, "   "_t, ""_t},
      {"TrimRight", TrimRight, "a b  "_t, "a b"_t},
      {"TrimRight", TrimRight, "  a"_t, "  a"_t},
      {"TrimRight", TrimRight, Bytes("a\t"), Bytes("a\t")},  // only the space is blank
      {"TrimRight", TrimRight, Bytes(std::string_view("a \0", 3)),
       Bytes(std::string_view("a \0", 3))},
      {"TrimLeft", TrimLeft, ""_t, ""_t},
      {"TrimLeft", TrimLeft, "   "_t, ""_t},
      {"TrimLeft", TrimLeft, "  a b "_t, "a b "_t},
      {"TrimLeft", TrimLeft, Bytes("\ta"), Bytes("\ta")},
      {"AlignLeft", AlignLeft, "  12"_t, "12  "_t},
      {"AlignLeft", AlignLeft, " 12 "_t, "12  "_t},
      {"AlignLeft", AlignLeft, "   "_t, "   "_t},
      {"AlignLeft", AlignLeft, ""_t, ""_t},
      {"AlignLeft", AlignLeft, " a b"_t, "a b "_t},
      {"AlignRight", AlignRight, "12  "_t, "  12"_t},
      {"AlignRight", AlignRight, " 12 "_t, "  12"_t},
      {"AlignRight", AlignRight, "   "_t, "   "_t},
      {"AlignRight", AlignRight, "a b "_t, " a b"_t},
      {"ZeroFill", ZeroFill, " 7"_t, "07"_t},
      {"ZeroFill", ZeroFill, " -5"_t, "0-5"_t},
      {"ZeroFill", ZeroFill, "a b"_t, "a0b"_t},
      {"ZeroFill", ZeroFill, Bytes("\t1"), Bytes("\t1")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.op(c.in), c.out) << c.name << "('" << c.in.ToUtf8() << "')";
}

TEST(Blanks, AlignmentKeepsTheLengthOfAFullText) {
  // 3 + 250 + 2 = 255 characters, with y at 254. Aligning left moves two blanks to the end, so y
  // lands at 252; aligning right moves one to the front, so x lands at 4 and y at 255.
  const ShortText full = "  x"_t + Spaces(250) + "y "_t;
  ASSERT_EQ(full.Length(), 255);
  const ShortText left = AlignLeft(full);
  EXPECT_EQ(left.Length(), 255);
  EXPECT_EQ(left.Sub(1, 2), "x "_t);
  EXPECT_EQ(left.Sub(251, 5), " y   "_t);
  const ShortText right = AlignRight(full);
  EXPECT_EQ(right.Length(), 255);
  EXPECT_EQ(right.Sub(1, 4), "   x"_t);
  EXPECT_EQ(right.AtPosition(255), 'y');
}

TEST(Blanks, SpacesAndRepeatChar) {
  EXPECT_EQ(Spaces(0), ""_t);
  EXPECT_EQ(Spaces(3), "   "_t);
  EXPECT_EQ(Spaces(255).Length(), 255);
  EXPECT_EQ(TrimLeft(Spaces(255)), ""_t);
  EXPECT_EQ(RepeatChar(4, '~'), "~~~~"_t);
  EXPECT_EQ(RepeatChar(2, 0), Bytes(std::string_view("\0\0", 2)));
  // Counts callers never pass stay inside the text's range.
  EXPECT_EQ(Spaces(-1), ""_t);
  // The count is held at 255; cut to a byte, 300 would give 44.
  EXPECT_EQ(RepeatChar(300, 'a').Length(), 255);
}

TEST(Blanks, TrimARunOfACharacter) {
  struct Case {
    ShortText (*op)(ShortText, std::uint8_t);
    ShortText in;
    std::uint8_t ch;
    ShortText out;
  };
  // Only the unbroken run at the end in question goes: the inner ~ of "a~b~~" stays, and the
  // blanks after "12" shield it from a trim of zeros.
  const Case cases[] = {
      {TrimRightChar, "~~"_t, '~', ""_t},         {TrimRightChar, ""_t, '~', ""_t},
      {TrimRightChar, "a~b~~"_t, '~', "a~b"_t},   {TrimRightChar, "1200"_t, '0', "12"_t},
      {TrimRightChar, "12  "_t, '0', "12  "_t},   {TrimLeftChar, "00120"_t, '0', "120"_t},
      {TrimLeftChar, "000"_t, '0', ""_t},         {TrimLeftChar, ""_t, '0', ""_t},
      {TrimLeftChar, "\\\\a\\"_t, '\\', "a\\"_t},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.op(c.in, c.ch), c.out) << "'" << c.in.ToUtf8() << "' without '" << c.ch << "'";
}

TEST(Blanks, PaddingNeverShortens) {
  struct Case {
    ShortText in;
    int width;
    ShortText right;
    ShortText left;
  };
  // The width is a minimum, so a text already that long comes back whole, as it does for a zero or
  // negative width.
  const Case cases[] = {
      {"abc"_t, 2, "abc"_t, "abc"_t},  {"abc"_t, 3, "abc"_t, "abc"_t}, {""_t, 3, "   "_t, "   "_t},
      {"ab"_t, 4, "ab  "_t, "  ab"_t}, {"ab"_t, 0, "ab"_t, "ab"_t},    {"ab"_t, -5, "ab"_t, "ab"_t},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PadRight(c.in, c.width), c.right) << c.in.ToUtf8() << " to " << c.width;
    EXPECT_EQ(PadLeft(c.in, c.width), c.left) << c.in.ToUtf8() << " to " << c.width;
  }
  EXPECT_EQ(PadLeft("x"_t, 255).Length(), 255);
  EXPECT_EQ(PadLeft("x"_t, 255).AtPosition(255), 'x');
}

}  // namespace
}  // namespace talmor
