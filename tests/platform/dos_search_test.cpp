/*
 * Checks the two DOS directory searches, the 8.3 one that continues from the caller's record and
 * the long-name one that continues through a handle, over a small host tree seen as C:. The
 * fixture writes the tree and boots before each test. Find and FindLong run a search to its end
 * and turn it into a list of names closed by "!" and the error code, so one table row states the
 * matches, their order and how the search stopped. The other tests call the search functions
 * directly, to look at record fields, interleaved searches and the life of handles.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "platform/dos_test_support.h"
#include "platform/pc/dos_search.h"

namespace talmor::testing {
namespace {

using namespace talmor::pc;

// The tree has one entry for each rule under test: plain files, a directory, a dot file that DOS
// sees as hidden under the name HID~1, and a name too long for 8.3 that becomes LONGFI~1.TXT.
class DosSearchTest : public DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    WriteHostFile("c/file.txt", "0123456789");
    WriteHostFile("c/sub/a.txt", "a");
    WriteHostFile("c/sub/b.dat", "bb");
    WriteHostFile("c/sub/.hid", "");
    WriteHostFile("c/Long File Name.txt", "long");
    MakeDir("c/sub/inner");
    BootDos();
  }

  // Every name the search finds, "!" and the error ending it.
  std::vector<std::string> Find(const char* path, std::uint8_t mask) {
    // The error that ends the loop is kept as the last element. "!18" means no more files, whether
    // or not anything matched; "!3" means that the directory or drive in the path does not exist.
    std::vector<std::string> names;
    DosSearchRecord record;
    DosError error = DosFindFirst(Dos(path), mask, record);
    for (; error == kDosOk; error = DosFindNext(record)) names.push_back(record.name.ToUtf8());
    names.push_back("!" + std::to_string(error));
    return names;
  }

  // Lists each match as long name, slash, short name; the dot entries and the volume label have no
  // short name, hence "./" and "TALMOR/". Unlike Find, a search that matches nothing at all ends
  // in "!2", file not found, and "!18" comes only after a match.
  std::vector<std::string> FindLong(const char* path, std::uint8_t allowed, std::uint8_t required) {
    std::vector<std::string> names;
    DosLongFindRecord record;
    std::uint16_t handle = 0;
    DosError error = DosLongFindFirst(Dos(path), allowed, required, record, handle);
    // Remembered here because the loop overwrites the error. Only a successful first call gives a
    // handle to close, and handles left open would use up a limited supply.
    const bool opened = error == kDosOk;
    for (; error == kDosOk; error = DosLongFindNext(handle, record))
      names.push_back(record.long_name.ToUtf8() + "/" + record.short_name.ToUtf8());
    names.push_back("!" + std::to_string(error));
    if (opened) {
      EXPECT_EQ(DosLongFindClose(handle), 0);
    }
    return names;
  }
};

using Names = std::vector<std::string>;

TEST_F(DosSearchTest, FindFirstAndNextAnswerAsDos) {
  struct Case {
    const char* path;
    std::uint8_t mask;
    Names names;
  };
  // The mask lets entries in and does not pick them out: hidden (0x02), directory (0x10) and
  // volume label (0x08) entries appear only if their bit is set, while plain files appear even
  // with 0x00. The label is in the root only. A mask of exactly 0x08 is the exception and gives
  // the label alone.
  const Case cases[] = {
      {"C:\\SUB\\*.*", 0x3F, {".", "..", "HID~1", "A.TXT", "B.DAT", "INNER", "!18"}},
      {"C:\\SUB\\*.*", 0x00, {"A.TXT", "B.DAT", "!18"}},
      {"C:\\SUB\\*.*", 0x10, {".", "..", "A.TXT", "B.DAT", "INNER", "!18"}},
      {"C:\\SUB\\*.TXT", 0x3F, {"A.TXT", "!18"}},
      {"C:\\SUB\\?.*", 0x00, {"A.TXT", "B.DAT", "!18"}},
      {"c:/sub/*", 0x3F, {".", "..", "HID~1", "INNER", "!18"}},
      {"C:\\*.*", 0x3F, {"TALMOR", "LONGFI~1.TXT", "FILE.TXT", "SUB", "!18"}},
      {"C:\\*.*", 0x08, {"TALMOR", "!18"}},
      {"C:\\*.*", 0x16, {"LONGFI~1.TXT", "FILE.TXT", "SUB", "!18"}},
      {"C:\\SUB", 0x3F, {"SUB", "!18"}},
      {"C:\\SUB", 0x00, {"!18"}},
      {"C:\\Long File Name.txt", 0x00, {"LONGFI~1.TXT", "!18"}},
      {"C:\\SUB\\", 0x3F, {"!18"}},
      {"C:\\", 0x3F, {"!18"}},
      {"C:\\NOPE.TXT", 0x3F, {"!18"}},
      {"C:\\*.XYZ", 0x3F, {"!18"}},
      {"C:\\NODIR\\*.*", 0x3F, {"!3"}},
      {"C:\\FILE.TXT\\*.*", 0x3F, {"!3"}},
      {"Q:\\*.*", 0x3F, {"!3"}},
      // A path ending in a dot entry finds that entry of its directory; a root has none.
      {"C:\\SUB\\..", 0x3F, {"..", "!18"}},
      {"C:\\SUB\\.", 0x3F, {".", "!18"}},
      {"c:/sub/inner/..", 0x10, {"..", "!18"}},
      {"C:\\SUB\\INNER\\..\\..", 0x3F, {"..", "!18"}},
      {"C:\\SUB\\..\\..", 0x3F, {"!18"}},
      {"C:\\SUB\\..", 0x00, {"!18"}},
      {"C:\\..", 0x3F, {"!18"}},
      {"C:\\.", 0x3F, {"!18"}},
      {"C:\\SUB\\..\\", 0x3F, {"!18"}},
      {"C:\\NODIR\\..", 0x3F, {"!3"}},
      {"C:\\FILE.TXT\\..", 0x3F, {"!3"}},
      {"Q:\\SUB\\..", 0x3F, {"!3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Find(c.path, c.mask), c.names) << c.path;
}

// The end of a search is stable: asking again gives the same error, and so does a record that
// never began a search.
TEST_F(DosSearchTest, AfterTheLastEntryNothingMoreIsFound) {
  DosSearchRecord record;
  ASSERT_EQ(DosFindFirst(Dos("C:\\FILE.TXT"), 0x3F, record), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(DosFindNext(record), kDosNoMoreFiles);
  DosSearchRecord blank;
  EXPECT_EQ(DosFindNext(blank), kDosNoMoreFiles);
}

// Each record carries its own place, so starting or advancing one search must not move the other,
// even on the same drive.
TEST_F(DosSearchTest, SearchesRunSideBySide) {
  DosSearchRecord outer, inner;
  ASSERT_EQ(DosFindFirst(Dos("C:\\SUB\\*.*"), 0, outer), 0);
  ASSERT_EQ(DosFindFirst(Dos("C:\\*.*"), 0, inner), 0);
  EXPECT_EQ(outer.name.ToUtf8(), "A.TXT");
  EXPECT_EQ(inner.name.ToUtf8(), "LONGFI~1.TXT");
  ASSERT_EQ(DosFindNext(outer), 0);
  EXPECT_EQ(outer.name.ToUtf8(), "B.DAT");
  ASSERT_EQ(DosFindNext(inner), 0);
  EXPECT_EQ(inner.name.ToUtf8(), "FILE.TXT");
}

TEST_F(DosSearchTest, TheRecordCarriesAttributesSizeAndTime) {
  std::tm when{};
  // tm counts years from 1900 and months from 0, so 4 is May. The -1 in tm_isdst lets mktime work
  // out whether summer time applies, so the local hour stays 10.
  when.tm_year = 2020 - 1900;
  when.tm_mon = 4;
  when.tm_mday = 17;
  when.tm_hour = 10;
  when.tm_min = 20;
  when.tm_sec = 30;
  when.tm_isdst = -1;
  const timespec times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, Host("c/file.txt").c_str(), times, 0), 0);
  // Boots again because the list of read-only paths is part of the machine's configuration.
  BootDos([&](MachineConfig& config) { config.read_only_host_paths = {Host("c/file.txt")}; });

  DosSearchRecord record;
  ASSERT_EQ(DosFindFirst(Dos("C:\\FILE.TXT"), 0, record), 0);
  // Read-only (0x01) plus archive (0x20).
  EXPECT_EQ(record.attribute, 0x21);
  EXPECT_EQ(record.size, 10u);
  // DOS packs the date as years since 1980, month from 1 and day: 40, 5 and 17 give 0x50B1. The
  // time below has only five bits for seconds and stores them halved, so 30 becomes 15.
  EXPECT_EQ(record.date, ((2020 - 1980) << 9) | (5 << 5) | 17);
  EXPECT_EQ(record.time, (10 << 11) | (20 << 5) | 15);
  ASSERT_EQ(DosFindFirst(Dos("C:\\SUB"), 0x10, record), 0);
  EXPECT_EQ(record.attribute, 0x10);
  EXPECT_EQ(record.size, 0u);
  EXPECT_EQ(DosFindFirst(Dos("C:\\SUB\\HID~1"), 0x00, record), kDosNoMoreFiles);
  // The hidden file answers to its short alias and to its host name, but the record gives the
  // alias both times. Its attribute 0x22 is hidden plus archive.
  for (const char* name : {"C:\\SUB\\HID~1", "C:\\SUB\\.hid"}) {
    ASSERT_EQ(DosFindFirst(Dos(name), 0x02, record), 0) << name;
    EXPECT_EQ(record.name.ToUtf8(), "HID~1");
    EXPECT_EQ(record.attribute, 0x22);
  }
  ASSERT_EQ(DosFindFirst(Dos("C:\\*.*"), 0x08, record), 0);
  EXPECT_EQ(record.attribute, 0x08);
  EXPECT_EQ(record.size, 0u);
}

TEST_F(DosSearchTest, LongNameSearchMatchesLongAndShortNames) {
  struct Case {
    const char* path;
    std::uint8_t allowed;
    std::uint8_t required;
    Names names;
  };
  // A pattern may match either name, so "long*" and "LONGFI~1.*" find the same file. The bits in
  // allowed let entries in, as the mask of the short search does; those in required must be
  // present, so 0x10 leaves directories only.
  const Case cases[] = {
      {"C:\\SUB\\*",
       0x3F,
       0,
       {"./", "../", ".hid/HID~1", "a.txt/A.TXT", "b.dat/B.DAT", "inner/INNER", "!18"}},
      {"C:\\SUB\\*.*", 0x00, 0, {"a.txt/A.TXT", "b.dat/B.DAT", "!18"}},
      {"C:\\SUB\\*", 0x3F, 0x10, {"./", "../", "inner/INNER", "!18"}},
      {"C:\\long*", 0x3F, 0, {"Long File Name.txt/LONGFI~1.TXT", "!18"}},
      {"C:\\LONGFI~1.*", 0x3F, 0, {"Long File Name.txt/LONGFI~1.TXT", "!18"}},
      {"C:\\Long File Name.txt", 0x3F, 0, {"Long File Name.txt/LONGFI~1.TXT", "!18"}},
      {"C:\\*", 0x08, 0, {"TALMOR/", "!18"}},
      {"C:\\sub", 0x3F, 0, {"sub/SUB", "!18"}},
      {"C:\\nothing*", 0x3F, 0, {"!2"}},
      {"C:\\NODIR\\*", 0x3F, 0, {"!3"}},
      {"Q:\\*", 0x3F, 0, {"!3"}},
      {"C:\\sub\\..", 0x3F, 0, {"../", "!18"}},
      {"C:\\sub\\.", 0x3F, 0x10, {"./", "!18"}},
      {"C:\\sub\\..", 0x3F, 0x01, {"!2"}},
      {"C:\\..", 0x3F, 0, {"!2"}},
      {"C:\\NODIR\\..", 0x3F, 0, {"!3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(FindLong(c.path, c.allowed, c.required), c.names) << c.path;
}

TEST_F(DosSearchTest, HostNamesInOverlongUtf8AreNoDotEntries) {
  // Overlong forms of "..", "." and "A": each of their bytes is a character DOS cannot take.
  WriteHostFile("c/sub/\xC0\xAE\xC0\xAE", "");
  WriteHostFile("c/sub/\xE0\x80\xAE", "");
  WriteHostFile("c/\xC1\x81", "");
  BootDos();
  // One underscore stands for each byte: four for the first name, three for the second. Read as
  // dots, these files would pass for the directory's own "." and ".." entries.
  EXPECT_EQ(FindLong("C:\\SUB\\*", 0x3F, 0),
            (Names{"./", "../", ".hid/HID~1", "a.txt/A.TXT", "b.dat/B.DAT", "inner/INNER",
                   "____/____~1", "___/___~1", "!18"}));
  EXPECT_EQ(Find("C:\\SUB\\*.*", 0x3F),
            (Names{".", "..", "HID~1", "A.TXT", "B.DAT", "INNER", "____~1", "___~1", "!18"}));
  EXPECT_EQ(FindLong("C:\\__", 0x3F, 0), (Names{"__/__~1", "!18"}));
  // The two bytes C1 81 must not be taken for an "A" either, so no such file is found.
  EXPECT_EQ(FindLong("C:\\A", 0x3F, 0), (Names{"!2"}));
}

TEST_F(DosSearchTest, LongNameSearchHandles) {
  DosLongFindRecord record;
  std::uint16_t first = 0, second = 0;
  ASSERT_EQ(DosLongFindFirst(Dos("C:\\*"), 0x3F, 0, record, first), 0);
  ASSERT_EQ(DosLongFindFirst(Dos("C:\\*"), 0x3F, 0, record, second), 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(DosLongFindClose(first), 0);
  EXPECT_EQ(DosLongFindClose(first), kDosInvalidHandle);
  // A closed handle is refused for going on as well as for closing, while the second search, begun
  // with the same pattern, continues undisturbed.
  EXPECT_EQ(DosLongFindNext(first, record), kDosInvalidHandle);
  EXPECT_EQ(DosLongFindNext(second, record), 0);
  // The first match was the volume label, which 0x3F lets in, so the next one is this file.
  EXPECT_EQ(record.long_name.ToUtf8(), "Long File Name.txt");
  DosSearchRecord short_record;
  ASSERT_EQ(DosFindFirst(Dos("C:\\LONGFI~1.TXT"), 0, short_record), 0);
  // The long record holds both DOS stamps in one 32-bit value, the date in the high half and the
  // time in the low half.
  EXPECT_EQ(record.write_time, (std::uint32_t{short_record.date} << 16) | short_record.time);
  EXPECT_EQ(record.size, 4u);
  EXPECT_EQ(DosLongFindClose(0), kDosInvalidHandle);
  EXPECT_EQ(DosLongFindClose(second), 0);

  // Opens searches until one is refused, which relies on the number of handles being limited.
  // Closing a single one must be enough for the next search to start.
  std::vector<std::uint16_t> open;
  std::uint16_t handle = 0;
  while (DosLongFindFirst(Dos("C:\\*"), 0x3F, 0, record, handle) == kDosOk) open.push_back(handle);
  EXPECT_FALSE(open.empty());
  EXPECT_EQ(DosLongFindFirst(Dos("C:\\*"), 0x3F, 0, record, handle), kDosTooManyOpenFiles);
  EXPECT_EQ(DosLongFindClose(open.back()), 0);
  EXPECT_EQ(DosLongFindFirst(Dos("C:\\*"), 0x3F, 0, record, handle), 0);
}

}  // namespace
}  // namespace talmor::testing
