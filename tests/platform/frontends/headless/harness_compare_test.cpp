/*
 * Checks the helpers that compare a captured 80 by 25 text screen with expected text, attributes
 * or another screen. They return an empty string on a match and a description of the difference
 * otherwise. Both tests start from one sample screen built as raw character and attribute bytes.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/frontends/headless/harness.h"

namespace talmor::headless {
namespace {

// A screen of spaces in attribute 07h with a framed word at row 2, column 3, in 1Fh.
CapturedScreen SampleScreen() {
  std::array<std::uint8_t, pc::kScreenBytes> bytes{};
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    bytes[i] = ' ';
    bytes[i + 1] = 0x07;
  }
  // Rows and columns count from 1 and a cell takes two bytes: row 3, column 4 is at ((3 - 1) * 80
  // + 4 - 1) * 2 = 326.
  const auto put = [&](int row, int column, std::uint8_t ch, std::uint8_t attr) {
    const std::size_t at = ((static_cast<std::size_t>(row) - 1) * 80 + column - 1) * 2;
    bytes[at] = ch;
    bytes[at + 1] = attr;
  };
  const std::uint8_t frame[3][6] = {{0xC9, 0xCD, 0xCD, 0xCD, 0xCD, 0xBB},
                                    {0xBA, 'O', 'u', 'i', ' ', 0xBA},
                                    {0xC8, 0xCD, 0xCD, 0xCD, 0xCD, 0xBC}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 6; ++c) put(2 + r, 3 + c, frame[r][c], 0x1F);
  }
  put(3, 4, 'O', 0x1E);  // the hot letter
  put(1, 1, 0, 0x07);    // a character 0 looks like a space
  return CapturedScreen(bytes.data());
}

TEST(ScreenCompare, MatchingTextAndAttributesGiveNothing) {
  const CapturedScreen s = SampleScreen();
  EXPECT_EQ(CompareText(s, 2, 3, {"╔════╗", "║Oui ║", "╚════╝"}), "");
  EXPECT_EQ(CompareText(s, 1, 1, {"  "}), "");
  // A space in the pattern leaves its cell unchecked: it is not in the legend, yet nothing is
  // reported.
  EXPECT_EQ(CompareAttributes(s, 2, 3, {"FFFFFF", "FHFFFF", "F    F"}, {{'F', 0x1F}, {'H', 0x1E}}),
            "");
  EXPECT_EQ(CompareRegion(s, s, 1, 1, 25, 80), "");
  EXPECT_EQ(s.Text(3, 3, 6), "║Oui ║");
  EXPECT_EQ(s.TrimmedText(3), "  ║Oui ║");
  EXPECT_EQ(s.Attributes(3).substr(0, 12), "07071F1E1F1F");
}

TEST(ScreenCompare, DifferencesAreDescribed) {
  const CapturedScreen s = SampleScreen();
  // The column reported is that of the screen, not the offset in the text: the text starts at
  // column 3 and its second character differs.
  EXPECT_EQ(CompareText(s, 3, 3, {"║Non ║"}),
            "row 3 differs from column 4:\n  expected: ║Non ║\n  actual:   ║Oui ║\n");
  // A row running past the right edge differs there.
  EXPECT_NE(CompareText(s, 1, 79, {"   "}), "");
  EXPECT_EQ(CompareAttributes(s, 3, 4, {"FF"}, {{'F', 0x1F}}),
            "row 3 attributes from column 4:\n  expected: 1F 1F \n  actual:   1E 1F \n");
  EXPECT_NE(CompareAttributes(s, 3, 4, {"X"}, {{'F', 0x1F}}).find("not in the legend"),
            std::string::npos);
  // A default screen holds attribute 00. The first argument is reported as the actual screen, the
  // second as the expected one.
  EXPECT_EQ(CompareRegion(s, CapturedScreen(), 25, 80, 25, 80),
            "row 25 column 80: expected ' ' 00, actual ' ' 07\n");
}

}  // namespace
}  // namespace talmor::headless
