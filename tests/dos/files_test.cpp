/*
 * A small tree on drive C, with files of differing write permission, is queried, searched, renamed
 * and deleted through the DOS file services. Results are checked in the return value, in
 * DosErrorCode, and on the host through Exists. SetUp builds the tree anew for each test, so a
 * test may destroy it, but within a test the order of calls matters.
 */
#include "dos/files.h"

#include <gtest/gtest.h>

#include "dos/confined_drives.h"
#include "dos/directory_search.h"

namespace talmor {
namespace {

class FilesTest : public testing::ConfinedDrives {
 protected:
  void SetUp() override {
    // The base SetUp must run first, since it creates the temporary root the files are written
    // under. It also boots, but the protected paths are added to config_ later, hence the second
    // Boot at the end.
    ConfinedDrives::SetUp();
    WriteFile('C', "DATA/FILE.TXT", std::string(1234, 'a'));
    WriteFile('C', "DATA/MANUAL.TXT", "manual");
    WriteFile('C', "DATA/LOCKED.TXT", "locked");
    WriteFile('C', "DATA/NOWRITE.TXT", "no write bits");
    MakeDirectory('C', "DATA/SUB");
    MakeDirectory('C', "EMPTY");
    // As root every host file is writable: the kernel is told to see the manual as an installed
    // file this user may only read, and LOCKED.TXT as carrying the read-only attribute.
    // NOWRITE.TXT has no write permission bits on the host, which is read-only for anyone.
    config_.write_protected_host_paths = {Host('C', "DATA/MANUAL.TXT").string()};
    config_.read_only_host_paths = {Host('C', "DATA/LOCKED.TXT").string()};
    std::filesystem::permissions(Host('C', "DATA/NOWRITE.TXT"),
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read);
    Boot();
  }
};

// FileExists is narrower than PathExists: directories and wildcards are refused here, though
// PathExists accepts "C:\DATA" and "C:\DATA\*.TXT". Each probe must also clear its own I/O error,
// or the next file operation would pick it up.
TEST_F(FilesTest, FileExistsForFilesThatCanBeOpened) {
  const struct {
    ShortText path;
    bool exists;
  } cases[] = {
      {""_t, false},
      {"C:\\DATA\\FILE.TXT"_t, true},
      {"c:\\data\\file.txt"_t, true},
      {"C:\\DATA\\MANUAL.TXT"_t, true},   // this user may only read it: still found
      {"C:\\DATA\\LOCKED.TXT"_t, false},  // the read-only attribute counts as missing
      {"C:\\DATA\\NOWRITE.TXT"_t, false},
      {"C:\\DATA\\NONE.TXT"_t, false},
      {"C:\\DATA\\SUB"_t, false},
      {"C:\\DATA"_t, false},
      {"C:\\DATA\\*.TXT"_t, false},
      {"Q:\\FILE.TXT"_t, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.ToUtf8());
    EXPECT_EQ(FileExists(c.path), c.exists);
    EXPECT_EQ(TakeIoResult(), 0) << "nothing left pending";
  }
}

TEST_F(FilesTest, PathExistsSkipsPointEntries) {
  const struct {
    ShortText path;
    bool exists;
  } cases[] = {
      {"C:\\DATA"_t, true},          {"C:\\DATA\\SUB"_t, true},        {"C:\\DATA\\*.TXT"_t, true},
      {"C:\\DATA\\*.*"_t, true},     {"C:\\EMPTY\\*.*"_t, false},  // only "." and ".."
      {"C:\\DATA\\NONE.*"_t, false}, {"C:\\NODIR\\FILE.TXT"_t, false}, {"Q:\\"_t, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.ToUtf8());
    EXPECT_EQ(PathExists(c.path), c.exists);
  }
}

TEST_F(FilesTest, FileSizeFromTheSearch) {
  EXPECT_EQ(FileSize("C:\\DATA\\FILE.TXT"_t), 1234);
  // A missing file also has a size, 0, so a caller has to look at DosErrorCode to learn that the
  // search found nothing.
  EXPECT_EQ(FileSize("C:\\DATA\\NONE.TXT"_t), 0);
  EXPECT_EQ(DosErrorCode, 0x12);
}

TEST_F(FilesTest, DeleteFileRemovesOnlyWhatMayBeWritten) {
  DeleteFile("C:\\DATA\\FILE.TXT"_t);
  EXPECT_FALSE(Exists('C', "DATA/FILE.TXT"));
  // MANUAL.TXT can be read but not written by this user, so it survives. The wildcard call after
  // it must leave the subdirectory alone.
  DeleteFile("C:\\DATA\\MANUAL.TXT"_t);
  EXPECT_TRUE(Exists('C', "DATA/MANUAL.TXT"));
  DeleteFile("C:\\DATA\\*.*"_t);
  EXPECT_TRUE(Exists('C', "DATA/SUB"));
}

TEST_F(FilesTest, RenameFileOntoAFreeNameOfTheSameDrive) {
  const struct {
    const char* from;
    const char* to;
    std::uint16_t error;
  } cases[] = {
      {"C:\\DATA\\NONE.TXT", "C:\\DATA\\X.TXT", 2},
      {"C:\\DATA\\FILE.TXT", "C:\\NOWHERE\\X.TXT", 3},
      {"C:\\DATA\\FILE.TXT", "C:\\DATA\\MANUAL.TXT", 5},  // the new name exists
      {"C:\\DATA\\LOCKED.TXT", "C:\\DATA\\X.TXT", 5},
      {"C:\\DATA\\SUB", "C:\\DATA\\SUB2", 5},
      {"C:\\DATA\\FILE.TXT", "D:\\X.TXT", 0x11},
      {"C:\\DATA\\FILE.TXT", "C:\\EMPTY\\MOVED.TXT", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RenameFile(ShortText::FromBytes(c.from), ShortText::FromBytes(c.to)), c.error)
        << c.from << " -> " << c.to;
  }
  EXPECT_FALSE(Exists('C', "DATA/FILE.TXT"));
  EXPECT_TRUE(Exists('C', "EMPTY/MOVED.TXT"));
  EXPECT_TRUE(Exists('C', "DATA/MANUAL.TXT"));
}

TEST_F(FilesTest, DosSearchFillsTheEntryAndGoesOn) {
  DirEntry entry;
  const SearchResult first = FindFirstEntry("C:\\DATA\\*.TXT"_t, kAttrAnyEntry, entry);
  EXPECT_EQ(first.error, 0);
  EXPECT_EQ(first.handle, 0);
  ShortText names = entry.name;
  while (FindNextEntry(entry) == 0) names += " "_t + entry.name;
  EXPECT_EQ(DosErrorCode, 0x12);
  EXPECT_EQ(names, "FILE.TXT LOCKED.TXT MANUAL.TXT NOWRITE.TXT"_t);
  EXPECT_EQ(CloseSearch(first.handle), 0);
}

TEST_F(FilesTest, LongNameSearchGivesShortNames) {
  WriteFile('C', "DATA/A long file name.text", "12345");
  Boot();
  DirEntry entry;
  const SearchResult found =
      LfnFindFirst("C:\\DATA\\A long file name.text"_t, kAttrAnyEntry, entry);
  ASSERT_EQ(found.error, 0);
  // The short name drops the blanks, takes six letters in upper case plus "~1", and keeps three
  // letters of the extension: "A long file name.text" becomes "ALONGF~1.TEX".
  EXPECT_EQ(entry.name, "ALONGF~1.TEX"_t);
  EXPECT_EQ(entry.size, 5);
  EXPECT_EQ(entry.attributes & kAttrDirectory, 0);
  EXPECT_EQ(CloseSearch(found.handle), 0);

  // A trailing backslash still finds the directory itself, not its contents. Each search that
  // succeeds has its handle closed before the next one starts.
  const SearchResult directory = LfnFindFirst("C:\\DATA\\SUB\\"_t, kAttrAnyEntry, entry);
  ASSERT_EQ(directory.error, 0);
  EXPECT_EQ(entry.name, "SUB"_t);
  EXPECT_NE(entry.attributes & kAttrDirectory, 0);
  CloseSearch(directory.handle);

  EXPECT_NE(LfnFindFirst("C:\\DATA\\NONE"_t, kAttrAnyEntry, entry).error, 0);
}

}  // namespace
}  // namespace talmor
