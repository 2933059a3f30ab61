// The manual's block and line reader over small fixture files on a confined drive: both
// directions, pieces of long lines, both line-end forms, and the block boundaries.
#include "manual/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "dos/confined_drives.h"
#include "manual/manual_file.h"

namespace talmor {
namespace {

class LineReaderTest : public testing::ConfinedDrives {
 protected:
  std::uint16_t Open(const std::string& content) {
    WriteFile('C', "M.TXT", content);
    std::uint16_t handle = 0;
    EXPECT_EQ(OpenTextHandle("C:\\M.TXT"_t, handle), 0);
    return handle;
  }
};

struct Read {
  std::string line;
  ReadStatus status;
};

std::vector<Read> ReadAll(std::uint16_t handle, bool forward, int limit = 50) {
  std::vector<Read> reads;
  for (int i = 0; i < limit; ++i) {
    ShortText line;
    const ReadStatus status = forward ? ReadLineForward(handle, ManualBlockSize, line)
                                      : ReadLineBackward(handle, ManualBlockSize, line);
    reads.push_back({line.Bytes(), status});
    if (status == ReadStatus::ReadShort && line.Empty()) break;
  }
  return reads;
}

constexpr ReadStatus kComplete = ReadStatus::ReadComplete;
constexpr ReadStatus kShort = ReadStatus::ReadShort;

bool operator==(const Read& a, const Read& b) {
  return a.line == b.line && a.status == b.status;
}
void PrintTo(const Read& r, std::ostream* os) {
  *os << "{\"" << r.line << "\", " << static_cast<int>(r.status) << "}";
}

TEST_F(LineReaderTest, SmallFileBothWays) {
  const std::uint16_t handle = Open("a\r\nb\r\n");
  EXPECT_EQ(ReadAll(handle, true), (std::vector<Read>{{"a", kShort}, {"b", kShort}, {"", kShort}}));
  EXPECT_EQ(ReadAll(handle, false),
            (std::vector<Read>{{"b", kShort}, {"a", kShort}, {"", kShort}}));
  CloseTextHandle(handle);
}

TEST_F(LineReaderTest, LongLineComesInPiecesOfOneBlock) {
  const std::string hundred(100, 'x');
  const std::uint16_t handle = Open(hundred + "\r\nend\r\n");
  const auto reads = ReadAll(handle, true);
  ASSERT_GE(reads.size(), 3u);
  EXPECT_EQ(reads[0], (Read{std::string(90, 'x'), kComplete}));
  EXPECT_EQ(reads[1], (Read{std::string(10, 'x'), kShort}));
  EXPECT_EQ(reads[2], (Read{"end", kShort}));
  CloseTextHandle(handle);
}

// Lines that cross the 90-byte blocks, read forwards then backwards from the end: every line
// comes back whole both ways, LF CR counted as a line end, lone CR and LF kept as characters.
TEST_F(LineReaderTest, LinesAcrossBlockBoundaries) {
  std::string content;
  std::vector<std::string> lines;
  for (int i = 0; i < 12; ++i) {
    std::string line(static_cast<std::size_t>(20 + 7 * i % 60), static_cast<char>('a' + i));
    if (i == 3) line += "\f";
    if (i == 5) line = "";
    if (i == 7) line = "x\ry\nz";
    lines.push_back(line);
    content += line + (i == 4 ? "\n\r" : "\r\n");
  }
  const std::uint16_t handle = Open(content);
  std::vector<std::string> forward;
  for (const Read& r : ReadAll(handle, true)) forward.push_back(r.line);
  ASSERT_EQ(forward.size(), lines.size() + 1);
  forward.pop_back();
  EXPECT_EQ(forward, lines);

  std::vector<std::string> backward;
  for (const Read& r : ReadAll(handle, false)) backward.push_back(r.line);
  ASSERT_EQ(backward.size(), lines.size() + 1);
  backward.pop_back();
  std::reverse(backward.begin(), backward.end());
  EXPECT_EQ(backward, lines);
  CloseTextHandle(handle);
}

// From inside a line, reading backwards gives the part of it before the position and ends on
// the line end before it, so that the next read gives the whole line above.
TEST_F(LineReaderTest, BackwardsFromInsideALine) {
  const std::uint16_t handle = Open("ab\r\ncdef\r\n");
  ASSERT_EQ(MoveTextHandle(handle, 6, kNoMoveLimit), 0);
  ShortText line;
  EXPECT_EQ(ReadLineBackward(handle, ManualBlockSize, line), kShort);
  EXPECT_EQ(line, "cd"_t);
  std::int32_t position = -1;
  ASSERT_EQ(TextHandlePosition(handle, position), 0);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(ReadAll(handle, false), (std::vector<Read>{{"ab", kShort}, {"", kShort}}));
  CloseTextHandle(handle);
}

TEST_F(LineReaderTest, BlockReadsAndMoves) {
  const std::uint16_t handle = Open("0123456789");
  std::int32_t position = -1;
  ASSERT_EQ(MoveTextHandle(handle, 4, 10), 0);
  ASSERT_EQ(TextHandlePosition(handle, position), 0);
  EXPECT_EQ(position, 4);

  ShortText text;
  int n = 3;
  EXPECT_EQ(ReadTextBlock(handle, n, text), kComplete);
  EXPECT_EQ(text, "456"_t);
  n = 10;
  EXPECT_EQ(ReadTextBlockBefore(handle, n, text), kShort);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(text, "0123456"_t);
  ASSERT_EQ(TextHandlePosition(handle, position), 0);
  EXPECT_EQ(position, 0);

  // The move is kept within 0..limit - 1.
  EXPECT_EQ(MoveTextHandle(handle, 50, 10), 0);
  TextHandlePosition(handle, position);
  EXPECT_EQ(position, 9);
  EXPECT_EQ(MoveTextHandle(handle, -50, 10), 0);
  TextHandlePosition(handle, position);
  EXPECT_EQ(position, 0);

  n = 20;
  EXPECT_EQ(ReadTextBlock(handle, n, text), kShort);
  EXPECT_EQ(n, 10);
  CloseTextHandle(handle);
}

TEST_F(LineReaderTest, FailuresGiveReadFailedAndAnEmptyText) {
  std::uint16_t handle = 0;
  EXPECT_EQ(OpenTextHandle("C:\\NONE.TXT"_t, handle), 1);
  ShortText text = "old"_t;
  int n = 5;
  EXPECT_EQ(ReadTextBlock(99, n, text), ReadStatus::ReadFailed);
  EXPECT_TRUE(text.Empty());
  EXPECT_EQ(n, 5);
  EXPECT_EQ(ReadLineForward(99, ManualBlockSize, text), ReadStatus::ReadFailed);
  EXPECT_EQ(ReadLineBackward(99, ManualBlockSize, text), ReadStatus::ReadFailed);
  std::int32_t position = 0;
  EXPECT_EQ(TextHandlePosition(99, position), 1);
  EXPECT_EQ(MoveTextHandle(99, 1, 10), 1);
}

// A manual the user may read but not write opens all the same.
TEST_F(LineReaderTest, ReadOnlyHostFileOpens) {
  WriteFile('C', "RO.TXT", "a\r\n");
  std::filesystem::permissions(Host('C', "RO.TXT"), std::filesystem::perms::owner_read);
  std::uint16_t handle = 0;
  ASSERT_EQ(OpenTextHandle("C:\\RO.TXT"_t, handle), 0);
  ShortText line;
  ReadLineForward(handle, ManualBlockSize, line);
  EXPECT_EQ(line, "a"_t);
  CloseTextHandle(handle);
}

}  // namespace
}  // namespace talmor
