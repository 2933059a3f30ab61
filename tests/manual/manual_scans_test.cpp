// The whole-file scans, which walk the manual in large blocks, against the plain way of reading
// it: a text file read line by line, each line looked at whole. Tricky files, every block size
// that moves a boundary across them, and a seeded sweep of random files.
#include "manual/manual_scans.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dos/confined_drives.h"
#include "dos/files.h"
#include "dos/text_files.h"
#include "manual/manual_file.h"
#include "manual/manual_scans_lines.h"

namespace talmor {
namespace {

// The scans as a text file's line reads give them.
struct Answer {
  // Counted offset of a line start, -1 when a text search finds nothing.
  std::int32_t offset;
  // Page break lines passed before that offset.
  std::int32_t breaks;
  std::uint16_t error;
  bool operator==(const Answer&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Answer& a) {
  return out << "{offset " << a.offset << ", breaks " << a.breaks << ", error " << a.error << "}";
}

// The reference answer for a text search. The match is tested before the line's own page break is
// counted, so a break that ends the found line is not included.
Answer ModelFindTextLine(const ShortText& path, const ShortText& text, std::int32_t from) {
  TextFile file;
  OpenTextForReading(file, path);
  std::int32_t offset = 0;
  std::int32_t passed = 0;
  std::int32_t found = -1;
  while (!AtEndOfText(file)) {
    const ShortText line = ReadTextLine(file);
    if (line.Find(text) > 0 && offset >= from) {
      found = offset;
      break;
    }
    // Two is added for the line end whatever the file really holds there, so the count can differ
    // from the byte position. For "a\r\nb\f" it ends at 3 + 4 = 7, though the file has 5 bytes.
    offset += line.Length() + 2;
    if (IsPageBreakLine(line)) ++passed;
  }
  CloseTextFile(file);
  // Taking the result also clears it; left pending, it would make the next file read as empty.
  const std::uint16_t error = TakeIoResult();
  return {found, found >= 0 ? passed : std::int32_t{0}, error};
}

Answer ModelFindPageStart(const ShortText& path, std::int32_t n) {
  TextFile file;
  OpenTextForReading(file, path);
  std::int32_t offset = 0;
  std::int32_t passed = 0;
  // The count is tested before anything is read, so 0 or a negative n gives offset 0. With too few
  // breaks the loop runs to the end of the file and returns what it passed.
  while (passed < n && !AtEndOfText(file)) {
    const ShortText line = ReadTextLine(file);
    offset += line.Length() + 2;
    if (IsPageBreakLine(line)) ++passed;
  }
  CloseTextFile(file);
  const std::uint16_t error = TakeIoResult();
  return {offset, passed, error};
}

Answer WalkFindTextLine(const ShortText& path, const ShortText& text, std::int32_t from,
                        int block) {
  LineScan scan;
  scan.text = text;
  scan.from = from;
  const LineScanStop stop = ScanManualLines(path, scan, block);
  // A scan that ran out without a match is put in the model's form for "not found", whatever
  // offset and count it ended with.
  if (!stop.stopped) return {-1, 0, stop.failure};
  return {stop.offset, stop.breaks, stop.failure};
}

Answer WalkFindPageStart(const ShortText& path, std::int32_t n, int block) {
  LineScan scan;
  scan.stop_at_breaks = true;
  scan.breaks = n;
  // Unlike the text search, this does not look at whether the scan stopped: running out of breaks
  // is a valid answer too, with the counted end and the breaks passed.
  const LineScanStop stop = ScanManualLines(path, scan, block);
  return {stop.offset, stop.breaks, stop.failure};
}

std::string Repeat(char c, int n) {
  return std::string(static_cast<std::size_t>(n), c);
}

class ManualScansWalkTest : public testing::ConfinedDrives {
 protected:
  // Every text at every `from` and every page count, at each block size, as the model says.
  void ExpectSameAnswers(const std::string& bytes, const std::vector<std::string>& texts,
                         const std::vector<int>& blocks) {
    WriteFile('C', "M.TXT", bytes);
    const ShortText path = "C:\\M.TXT"_t;
    // Start offsets are gathered from the model's own matches: each match start, which must still
    // find that line, and the place one past it, which must not. Every text is then tried from all
    // of them, also those found for other texts.
    std::vector<std::int32_t> froms = {0, 1};
    for (const std::string& text : texts)
      for (std::int32_t from = 0; from >= 0;) {
        const Answer found = ModelFindTextLine(path, ShortText::FromBytes(text), from);
        if (found.offset < 0) break;
        froms.push_back(found.offset);
        from = found.offset + 1;
        froms.push_back(from);
      }
    struct Query {
      ShortText text;
      std::int32_t from;
      Answer answer;
    };
    // The expected answers do not depend on the block size, so the slow line reads are done once,
    // before the loop over the blocks.
    std::vector<Query> queries;
    for (const std::string& text : texts)
      for (const std::int32_t from : froms) {
        const ShortText needle = ShortText::FromBytes(text);
        queries.push_back({needle, from, ModelFindTextLine(path, needle, from)});
      }
    std::vector<Answer> pages;
    for (std::int32_t n = -1; n <= 6; ++n) pages.push_back(ModelFindPageStart(path, n));
    for (const int block : blocks) {
      for (const Query& q : queries)
        ASSERT_EQ(WalkFindTextLine(path, q.text, q.from, block), q.answer)
            << "text '" << q.text.Bytes() << "' from " << q.from << " block " << block;
      // The answers were stored from n = -1 upwards, hence the index n + 1.
      for (std::int32_t n = -1; n <= 6; ++n)
        ASSERT_EQ(WalkFindPageStart(path, n, block), pages[static_cast<std::size_t>(n + 1)])
            << "pages " << n << " block " << block;
    }
  }
};

// Block sizes that put a block boundary at every place of a short file, and large ones.
std::vector<int> AllSmallBlocks() {
  std::vector<int> blocks;
  for (int b = 1; b <= 70; ++b) blocks.push_back(b);
  // Sizes just around 128 and around the 255 characters a line can keep, then the size the scans
  // use themselves.
  for (const int b : {89, 90, 127, 128, 129, 254, 255, 256, 257, 300, 511, 4096, ScanBlockBytes()})
    blocks.push_back(b);
  return blocks;
}

TEST_F(ManualScansWalkTest, TrickyFilesGiveTheSameAnswersAsReadingLineByLine) {
  // One character short of the 255 that are kept: an "X" after it is still found, a "Y" after that
  // is cut off. Likewise a form feed straight after it makes a page break, but one after the "X"
  // is lost.
  const std::string head254 = Repeat('h', 254);
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> texts;
  };
  // Several texts occur in the raw bytes but in no single line. In "ab\r\ncd\r\n\ncd\r\n" the
  // bytes of "\ncd" first appear at 3, across a line end, while the line that really starts with a
  // line feed is counted from 4 + 4 = 8.
  const std::vector<Case> cases = {
      {"plain lines and page breaks",
       "page one\f\r\nabc\r\nfind me\r\n\f\r\nmore find\r\n\fstart\r\nfind too\r\n",
       {"find", "f", "\f", "me", "find too", "abc\r", "zzz", "e\f"}},
      {"the last line without a line end", "first\r\nsecond\r\nlast find", {"find", "last", "d"}},
      {"the last line a page break without a line end", "a\r\nb\f", {"b", "\f"}},
      {"no line at all", "", {"a"}},
      {"only line ends", "\r\n\r\n\r\n", {"a", "\n"}},
      {"a lone CR counts two bytes, a lone LF is a character",
       "one\rtwo\r\nth\nree\n\rfour\r\r\nfive\n\r\nsix",
       {"two", "ree", "\nree", "four", "\nf", "six", "\n", "\r", "five\n", "e\nf"}},
      {"a text starting with a line feed is not found across the line end",
       "ab\r\ncd\r\n\ncd\r\n",
       {"\ncd", "cd", "b\r\nc"}},
      {"an end-of-file character ends the file, even inside a line",
       "one\r\ntwo\x1a"
       "after\r\nthree\r\n",
       {"two", "after", "three", "\x1a"}},
      {"an end-of-file character right after a CR", "one\r\x1a\nzz\r\n", {"one", "zz", "\n"}},
      {"lines at the head's length and past it",
       head254 + "X\r\n" + head254 + "XY\r\n" + head254 + "X\f\r\n" + head254 + "\f\r\n" +
           Repeat('w', 300) + "tail\r\nend\r\n",
       {"X", "XY", "hX", "hXY", "Y", "\f", "X\f", "h\f", "tail", "end", "w", Repeat('h', 250)}},
      {"a form feed as the 255th character of a long line",
       head254 + "\f" + Repeat('z', 40) + "\r\nnext\r\n",
       {"next", "z", "\f"}},
      {"a long line as the last one", Repeat('q', 600) + "find", {"find", "q"}},
      {"runs of CRs", "a\r\r\r\nb\r\r\n\r\nc", {"b", "c", "\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectSameAnswers(c.bytes, c.texts, AllSmallBlocks());
  }
}

TEST_F(ManualScansWalkTest, TextAcrossEveryBlockBoundaryOfALargeFile) {
  // Lines of every length up to 100 in turn, so that the text and the line ends fall on every
  // place of a block; a page break every 7 lines.
  std::string bytes;
  // About 155,000 bytes in all, so even blocks of 60,000 are crossed twice. The letters run from a
  // to t: "zzzz" cannot occur, while "t\f" does, first on the line with i = 59.
  for (int i = 0; i < 3000; ++i) {
    std::string line = Repeat(static_cast<char>('a' + i % 20), i % 101);
    if (i % 7 == 3) line += '\f';
    if (i == 2500) line += "NEEDLE";
    bytes += line + "\r\n";
  }
  // A second match on a last line without a line end, which a scan must still look at.
  bytes += "NEEDLE at the end";
  ExpectSameAnswers(bytes, {"NEEDLE", "NEEDLE at", "t\f", "zzzz"},
                    {16384, 16385, 60000, ScanBlockBytes()});
}

TEST_F(ManualScansWalkTest, SeededRandomFiles) {
  // The fixed seed and the plain remainder in pick give the same files on each run; the standard's
  // distributions may differ between libraries.
  std::mt19937 random(20261225);
  const std::string alphabet = "ab \f\r\n";
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 120; ++round) {
    std::string bytes;
    const int lines = pick(40);
    for (int i = 0; i < lines; ++i) {
      // One line in ten has 200 to 399 characters, so that some pass the 255 kept; the others have
      // 0 to 11.
      const int length = pick(10) == 0 ? 200 + pick(200) : pick(12);
      for (int j = 0; j < length; ++j)
        bytes += alphabet[static_cast<std::size_t>(pick(pick(8) == 0 ? 6 : 3))];
      if (pick(60) == 0) bytes += '\x1a';
      const int end = pick(10);
      // Seven in ten end with CR LF; the rest get a lone CR, LF CR, or nothing, which runs the
      // line into the next.
      bytes += end < 7 ? "\r\n" : end == 7 ? "\r" : end == 8 ? "\n\r" : "";
    }
    std::vector<std::string> texts = {"ab", "\na", "a\f", "aaaa"};
    // With no bytes pick would divide by zero. The text cut from the file may itself contain line
    // ends.
    if (!bytes.empty()) {
      const auto at = static_cast<std::size_t>(pick(static_cast<int>(bytes.size())));
      texts.push_back(bytes.substr(at, 1 + static_cast<std::size_t>(pick(6))));
    }
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectSameAnswers(bytes, texts, {1 + pick(7), 50 + pick(300), ScanBlockBytes()});
    // A failed assertion in the helper leaves only the helper, so the sweep has to be ended here.
    if (HasFatalFailure()) return;
  }
}

TEST_F(ManualScansWalkTest, EmptyTextMissingFileAndPendingResult) {
  std::int32_t breaks = 5;
  EXPECT_EQ(FindTextLine("C:\\NONE.TXT"_t, ""_t, 0, breaks), 0);
  EXPECT_EQ(breaks, 0);
  // A stale value, so that the 2 (DOS's "file not found") must come from the call itself.
  DosErrorCode = 7;
  EXPECT_EQ(FindTextLine("C:\\NONE.TXT"_t, "a"_t, 0, breaks), -1);
  EXPECT_EQ(DosErrorCode, 2);
  std::int32_t n = 3;
  EXPECT_EQ(FindPageStart("C:\\NONE.TXT"_t, n), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(DosErrorCode, 2);
  // A result left pending by an earlier call: the file reads as empty, the result is taken.
  WriteFile('C', "M.TXT", "a\f\r\nb\r\n");
  TextFile other;
  // The failed open leaves its result pending, which the next search runs into.
  OpenTextForReading(other, "C:\\NONE.TXT"_t);
  EXPECT_EQ(FindTextLine("C:\\M.TXT"_t, "b"_t, 0, breaks), -1);
  EXPECT_EQ(DosErrorCode, 2);
  EXPECT_EQ(FindTextLine("C:\\M.TXT"_t, "b"_t, 0, breaks), 4);
  EXPECT_EQ(breaks, 1);
  EXPECT_EQ(DosErrorCode, 0);
  OpenTextForReading(other, "C:\\NONE.TXT"_t);
  n = 1;
  EXPECT_EQ(FindPageStart("C:\\M.TXT"_t, n), 0);
  EXPECT_EQ(n, 0);
  // Set again because the call before wrote 0 into it, and asking for 0 breaks would stop at
  // offset 0.
  n = 1;
  EXPECT_EQ(FindPageStart("C:\\M.TXT"_t, n), 4);
  EXPECT_EQ(n, 1);
}

}  // namespace
}  // namespace talmor
