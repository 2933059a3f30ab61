/*
 * Checks reading, writing and appending DOS text files, and the way errors are reported. A failing
 * call leaves a result pending, and TakeIoResult hands it over and clears it. While one is pending
 * further calls do nothing, so the tests take the result at each point where they check it. The
 * file contents show where lines end and how text is stored.
 */
#include "dos/text_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/confined_drives.h"

namespace talmor {
namespace {

class TextFilesTest : public testing::ConfinedDrives {
 protected:
  // Every line of the file with the pending result after each call, "!" and the result of the
  // close at the end.
  std::vector<std::string> ReadAll(const ShortText& path) {
    std::vector<std::string> lines;
    TextFile file;
    OpenTextForReading(file, path);
    EXPECT_EQ(TakeIoResult(), 0);
    // The end is asked for before each read, so an empty file gives no line at all, only the
    // result of the close.
    while (!AtEndOfText(file)) {
      lines.push_back(ReadTextLine(file).Bytes());
      EXPECT_EQ(TakeIoResult(), 0);
    }
    CloseTextFile(file);
    lines.push_back("!" + std::to_string(TakeIoResult()));
    return lines;
  }
};

using Lines = std::vector<std::string>;

TEST_F(TextFilesTest, AFileThatCannotBeOpenedLeavesItsErrorPending) {
  WriteFile('C', "HERE.TXT", "here\r\n");
  const struct {
    ShortText path;
    bool append;
    std::uint16_t error;
  } cases[] = {
      {"C:\\MISSING.TXT"_t, false, 2},
      {"C:\\MISSING.TXT"_t, true, 2},
      {"C:\\NODIR\\HERE.TXT"_t, false, 3},
      {"C:\\NODIR\\HERE.TXT"_t, true, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.ToUtf8() + (c.append ? " appending" : " reading"));
    TextFile file;
    if (c.append)
      OpenTextForAppending(file, c.path);
    else
      OpenTextForReading(file, c.path);
    // Pending, nothing else happens: this open does nothing.
    TextFile other;
    // The path is good, so only the pending error can stop this open. Once that error is taken,
    // reading from other gives kIoNotOpen, which proves the open was skipped rather than failed.
    OpenTextForReading(other, "C:\\HERE.TXT"_t);
    EXPECT_EQ(TakeIoResult(), c.error);
    EXPECT_EQ(DosErrorCode, c.error);
    EXPECT_EQ(TakeIoResult(), 0) << "the result is taken once";
    EXPECT_EQ(ReadTextLine(other), ""_t);
    EXPECT_EQ(TakeIoResult(), pc::kIoNotOpen) << "the second open was not done";
  }
}

TEST_F(TextFilesTest, LinesEndAtACarriageReturnOrAnEndOfFileCharacter) {
  // A carriage return ends a line and takes one line feed with it: in one\r\n\ntwo the second line
  // feed stays as the first character of the next line. A last line without an ending still
  // counts, and nothing after the character 0x1A is read.
  const struct {
    std::string content;
    Lines lines;
  } cases[] = {
      {"one\r\ntwo\r\n", {"one", "two", "!0"}},
      {"one\r\ntwo", {"one", "two", "!0"}},
      {"\r\n\r\nend\r\n", {"", "", "end", "!0"}},
      // A line feed alone does not end a line.
      {"one\ntwo\n", {"one\ntwo\n", "!0"}},
      {"one\r\n\ntwo\r\n", {"one", "\ntwo", "!0"}},
      {"one\r\n\x1Ahidden\r\n", {"one", "!0"}},
      {"", {"!0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.content));
    WriteFile('C', "LINES.TXT", c.content);
    EXPECT_EQ(ReadAll("C:\\LINES.TXT"_t), c.lines);
  }
}

TEST_F(TextFilesTest, WrittenAndAppendedLinesReadBack) {
  WriteFile('C', "OUT.TXT", "old content that goes\r\n");
  TextFile file;
  // Opening for writing empties the file, so none of the old content may show in the bytes
  // compared below.
  OpenTextForWriting(file, "C:\\OUT.TXT"_t);
  WriteTextLine(file, "été"_t);
  WriteText(file, "de"_t);
  WriteTextLine(file, "f"_t);
  CloseTextFile(file);
  EXPECT_EQ(TakeIoResult(), 0);
  // The é is stored as the single byte 0x82 of the DOS code page. WriteText adds no line end, so
  // de and f share one line.
  EXPECT_EQ(ReadFile('C', "OUT.TXT"), "\x82t\x82\r\ndef\r\n");

  OpenTextForAppending(file, "C:\\OUT.TXT"_t);
  WriteTextLine(file, "g"_t);
  CloseTextFile(file);
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(ReadAll("C:\\OUT.TXT"_t), (Lines{"\x82t\x82", "def", "g", "!0"}));
}

TEST_F(TextFilesTest, CallsOnAFileInTheWrongStateLeaveARunTimeCode) {
  WriteFile('C', "IN.TXT", "in\r\n");
  TextFile file;
  OpenTextForReading(file, "C:\\IN.TXT"_t);
  WriteTextLine(file, "x"_t);
  EXPECT_EQ(TakeIoResult(), pc::kIoNotOpenForOutput);
  // The refused write neither closed the file nor changed it: this close succeeds, and the content
  // is compared below.
  CloseTextFile(file);
  EXPECT_EQ(TakeIoResult(), 0);
  CloseTextFile(file);
  EXPECT_EQ(TakeIoResult(), pc::kIoNotOpen) << "closed twice";
  EXPECT_EQ(ReadFile('C', "IN.TXT"), "in\r\n");

  OpenTextForWriting(file, "C:\\NEW.TXT"_t);
  EXPECT_EQ(ReadTextLine(file), ""_t);
  EXPECT_EQ(TakeIoResult(), pc::kIoNotOpenForInput);
  // The end is reported as reached when the file is not open for reading, so a loop that reads
  // until the end stops instead of running for ever.
  EXPECT_TRUE(AtEndOfText(file));
  EXPECT_EQ(TakeIoResult(), pc::kIoNotOpenForInput);
  CloseTextFile(file);
  EXPECT_EQ(TakeIoResult(), 0);

  TextFile never_opened;
  WriteText(never_opened, "x"_t);
  EXPECT_EQ(TakeIoResult(), pc::kIoNotOpen);
}

TEST_F(TextFilesTest, OpeningAnewClosesTheFileHeldBefore) {
  WriteFile('C', "A.TXT", "a\r\n");
  WriteFile('C', "B.TXT", "b\r\n");
  TextFile file;
  OpenTextForWriting(file, "C:\\C.TXT"_t);
  WriteText(file, "c"_t);
  // The variable still holds C.TXT, open for writing with its text not yet closed. Opening another
  // file through it must first write that text out, which the check of C.TXT below proves.
  OpenTextForReading(file, "C:\\A.TXT"_t);
  EXPECT_EQ(ReadTextLine(file), "a"_t);
  OpenTextForReading(file, "C:\\B.TXT"_t);
  EXPECT_EQ(ReadTextLine(file), "b"_t);
  CloseTextFile(file);
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(ReadFile('C', "C.TXT"), "c");
  // More opens than the PC has handles: each one gave its handle back.
  for (int i = 0; i < 40; ++i) {
    OpenTextForReading(file, "C:\\A.TXT"_t);
    ASSERT_EQ(TakeIoResult(), 0) << i;
  }
  CloseTextFile(file);
  EXPECT_EQ(TakeIoResult(), 0);
}

}  // namespace
}  // namespace talmor
