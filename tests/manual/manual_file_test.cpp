// The manual's line rules and its whole-file scans over fixture manuals.
#include "manual/manual_file.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/confined_drives.h"
#include "dos/program_paths.h"
#include "manual/manual_scans.h"
#include "platform/pc/display.h"

namespace talmor {
namespace {

ShortText Bytes(const std::string& s) {
  return ShortText::FromBytes(s);
}

TEST(ManualFileTest, LineRules) {
  // The form feed has to come last: with text behind it the line is no page break.
  EXPECT_TRUE(IsPageBreakLine(Bytes("x\f")));
  EXPECT_FALSE(IsPageBreakLine(Bytes("\fx")));
  EXPECT_TRUE(IsPageHeaderLine(Bytes("   VORNAX-LINE          page 3")));
  EXPECT_FALSE(IsPageHeaderLine(Bytes("   VORNAX-LINE")));
  // The mark is the first character after leading spaces, given as its code, so 0xFE comes back as
  // 254. A tab is not skipped and gives its own code 9; spaces alone give 0.
  EXPECT_EQ(MarkCharacter(Bytes("   \xFEx")), 254);
  EXPECT_EQ(MarkCharacter(Bytes("\t\xFEx")), 9);
  EXPECT_EQ(MarkCharacter(Bytes("    ")), 0);

  struct Case {
    std::string line;
    bool start;
    bool end;
    std::string key;
  };
  // Literals are split where the character after the mark is a hex digit, or the escape would
  // swallow it. The end word matches in capitals too, and the one character behind it is dropped
  // whatever it is, so "endSetup" yields "etup".
  const Case cases[] = {
      {"   \xF9Printing\xF9", true, false, "Printing"},
      {"\xF9Setup\xF9 Printing", true, false, "Setup"},
      {"\xF9Open", true, false, "Open"},
      {"\xF9"
       "2.1.Menus\xF9  ",
       true, false, "2.1.Menus"},
      {"\xAD"
       "end Setup\xAD",
       false, true, "Setup"},
      {"\xAD"
       "END.Setup",
       false, true, "Setup"},
      {"\xAD"
       "endSetup",
       false, true, "etup"},
      {"  \xAD"
       "end Setup\xAD rest",
       false, true, "Setup"},
      {"text \xF9Setup\xF9", false, false, ""},
  };
  for (const Case& c : cases) {
    ShortText key;
    EXPECT_EQ(TopicStartKey(Bytes(c.line), key), c.start) << c.line;
    if (c.start) {
      EXPECT_EQ(key.Bytes(), c.key) << c.line;
    }
    // Emptied so that a key left by the start test cannot pass for the result of the end test.
    key = ShortText();
    EXPECT_EQ(TopicEndKey(Bytes(c.line), key), c.end) << c.line;
    if (c.end) {
      EXPECT_EQ(key.Bytes(), c.key) << c.line;
    }
  }
}

class ManualScansTest : public testing::ConfinedDrives {};

TEST_F(ManualScansTest, FindTextLineOffsetsAndPageCounts) {
  // Lines of 5 and 3 characters before the third: 5 + 3 + 4 = 12.
  WriteFile('C', "M.TXT", "page\f\r\nabc\r\nfind me\r\nmore\r\nfind too\r\n");
  std::int32_t breaks = -1;
  EXPECT_EQ(FindTextLine("C:\\M.TXT"_t, "find"_t, 0, breaks), 12);
  EXPECT_EQ(breaks, 1);
  // Only lines starting at or past the given offset count, so 13 skips the match at 12. The next
  // one starts at 12 + (7 + 2) + (4 + 2) = 27.
  EXPECT_EQ(FindTextLine("C:\\M.TXT"_t, "find"_t, 13, breaks), 27);
  EXPECT_EQ(FindTextLine("C:\\M.TXT"_t, "too"_t, 0, breaks), 27);  // the last line
  // Case matters, and a failed search reports 0 breaks although it passed one.
  EXPECT_EQ(FindTextLine("C:\\M.TXT"_t, "FIND"_t, 0, breaks), -1);
  EXPECT_EQ(breaks, 0);
  EXPECT_EQ(FindTextLine("C:\\M.TXT"_t, "find"_t, 28, breaks), -1);
  EXPECT_EQ(FindTextLine("C:\\NONE.TXT"_t, "find"_t, 0, breaks), -1);
  // The empty text never reads the file.
  EXPECT_EQ(FindTextLine("C:\\NONE.TXT"_t, ""_t, 0, breaks), 0);
  EXPECT_EQ(breaks, 0);
}

// A character 26 ends the file for the scans; a line is taken up to 255 characters, the rest of
// it is skipped and the offsets count what was taken.
TEST_F(ManualScansTest, FindTextLineStopsAtCtrlZAndCutsLongLines) {
  // The cut at 255 characters keeps 253 letters and "he", so "aaaahe" matches and "head" does not.
  // The next line is counted from 255 + 2 = 257, the one after from 257 + 5 + 2 = 264.
  const std::string long_line = std::string(253, 'a') + "head" + std::string(40, 'b') + "tail";
  WriteFile('C', "M.TXT", long_line + "\r\nnext\f\r\nafter\r\n\x1A" + "hidden\r\n");
  struct Case {
    const char* text;
    std::int32_t offset;
    std::int32_t breaks;
  };
  for (const Case c : {Case{"head", -1, 0}, Case{"aaaahe", 0, 0}, Case{"tail", -1, 0},
                       Case{"next", 257, 0}, Case{"after", 264, 1}, Case{"hidden", -1, 0}}) {
    std::int32_t breaks = -1;
    EXPECT_EQ(FindTextLine("C:\\M.TXT"_t, ShortText::FromBytes(c.text), 0, breaks), c.offset)
        << c.text;
    EXPECT_EQ(breaks, c.breaks) << c.text;
  }
}

TEST_F(ManualScansTest, FindPageStart) {
  WriteFile('C', "M.TXT", "a\f\r\nbb\r\nc\f\r\nd\r\n");
  struct Case {
    std::int32_t n, offset, passed;
  };
  // The count goes in and out: with only two breaks in the file, asking for five gives back 2 and
  // the counted end, 12 + 1 + 2 = 15.
  for (const Case c : {Case{0, 0, 0}, Case{1, 4, 1}, Case{2, 12, 2}, Case{5, 15, 2}}) {
    std::int32_t n = c.n;
    EXPECT_EQ(FindPageStart("C:\\M.TXT"_t, n), c.offset) << c.n;
    EXPECT_EQ(n, c.passed) << c.n;
  }
  std::int32_t n = 3;
  EXPECT_EQ(FindPageStart("C:\\NONE.TXT"_t, n), 0);
  EXPECT_EQ(n, 0);
}

TEST_F(ManualScansTest, CheckManual) {
  ProgramDirectory = "C:\\"_t;
  EXPECT_EQ(ManualPath(), "C:\\VL.TXT"_t);
  EXPECT_EQ(CheckManual(), 0);  // missing: nothing said
  WriteFile('C', "VL.TXT", "first\r\n");
  EXPECT_EQ(CheckManual(), 0);
  // The path follows the base name as it stands at the call.
  ManualBaseName = "XY"_t;
  EXPECT_EQ(ManualPath(), "C:\\XY.TXT"_t);
}

}  // namespace
}  // namespace talmor
