/*
 * Checks how paths are classified, expanded against each drive's current directory and normalised,
 * and how drives and their current directories are reported. Every test runs twice, with and
 * without the long-name services, and expects the same answers both times. The fixture gives A:
 * the current directory X\Y and C: the current directory WORK, and the expected paths depend on
 * these.
 */
#include "dos/paths.h"

#include <gtest/gtest.h>

#include "dos/confined_drives.h"
#include "dos/files.h"
#include "dos/system_inspection.h"

namespace talmor {
namespace {

// The two ways through the paths: with the long-name services (the interpreter's drive has
// them) and without (the interpreter's drive does not exist, so no drive answers for it).
class PathsTest : public testing::ConfinedDrives, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ConfinedDrives::SetUp();
    AddDrive('A', "X\\Y");
    AddDrive('C', "WORK");
    MakeDirectory('A', "X/Y");
    MakeDirectory('C', "WORK");
    MakeDirectory('C', "A/C");
    WriteFile('C', "A/FILE.TXT");
    config_.environment["COMSPEC"] = GetParam() ? "C:\\COMMAND.COM" : "Q:\\COMMAND.COM";
    Boot();
    // Makes sure the machine really is in the state the parameter asks for; otherwise both runs
    // could take the same way through the code and still pass.
    ASSERT_EQ(LongNamesAvailable(), GetParam());
  }
};

INSTANTIATE_TEST_SUITE_P(LongNamesOnAndOff, PathsTest, ::testing::Bool());

struct KindCase {
  ShortText path;
  PathKind kind;
};

TEST_P(PathsTest, ClassifyPathTellsDirectoriesFilesAndPatterns) {
  // A file has no dot entries, so C:\A\FILE.TXT\. is missing. C:\.. is missing too, although
  // NormalisePath resolves the same step at a root by staying there.
  const KindCase cases[] = {
      {"C:\\A"_t, kPathDirectory},
      {"C:\\A\\"_t, kPathDirectory},
      {"c:\\a\\file.txt"_t, kPathFileOrPattern},
      {"C:\\A\\NONE.TXT"_t, kPathMissing},
      {"C:\\NODIR\\NONE.TXT"_t, kPathMissing},
      {"C:\\"_t, kPathDirectory},
      {"A:"_t, kPathDirectory},
      {"\\"_t, kPathDirectory},
      {"Q:\\"_t, kPathMissing},
      {"Q:\\X"_t, kPathMissing},
      // The search finds a directory's dot entries, as on DOS; a root has none.
      {"C:\\WORK\\.."_t, kPathDirectory},
      {"C:\\A\\C\\."_t, kPathDirectory},
      {"c:\\a\\..\\"_t, kPathDirectory},
      {"A:.."_t, kPathDirectory},
      {"C:\\NODIR\\.."_t, kPathMissing},
      {"C:\\A\\FILE.TXT\\."_t, kPathMissing},
      {"C:\\.."_t, kPathMissing},
      {"C:\\."_t, kPathMissing},
      // A pattern is never looked for, not even on a drive that does not exist.
      {"*.TXT"_t, kPathFileOrPattern},
      {"Q:\\NODIR\\?.X"_t, kPathFileOrPattern},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.path.ToUtf8());
    EXPECT_EQ(ClassifyPath(c.path), c.kind);
  }
}

TEST_P(PathsTest, CheckPathNameOutsideTheNtBoxIsZeroForAnyMissingPath) {
  // The answer is 0 for a missing path, 1 for a directory and 2 for a file. The overlong name and
  // the usable NEW.TXT give the same 0 here.
  EXPECT_EQ(CheckPathName(""_t), 0);
  EXPECT_EQ(CheckPathName("C:\\A"_t), 1);
  EXPECT_EQ(CheckPathName("C:\\A\\FILE.TXT"_t), 2);
  EXPECT_EQ(CheckPathName("C:\\A\\MUCHTOOLONGNAME.TEXT"_t), 0);
  EXPECT_EQ(CheckPathName("C:\\A\\NEW.TXT"_t), 0);
}

struct ExpandCase {
  ShortText path, expanded;
};

TEST_P(PathsTest, ExpandPathUsesTheDrivesCurrentDirectories) {
  // A path without a leading backslash starts from its own drive's current directory: A: is in
  // X\Y, so A:..\Z goes up to X and gives A:\X\Z. D: is at its root, where .. has nowhere to go.
  // Repeated backslashes become one.
  const ExpandCase cases[] = {
      {"FILE"_t, "C:\\WORK\\FILE"_t}, {"sub\\file.txt"_t, "C:\\WORK\\SUB\\FILE.TXT"_t},
      {"\\TMP"_t, "C:\\TMP"_t},       {"A:.."_t, "A:\\X"_t},
      {"A:..\\Z"_t, "A:\\X\\Z"_t},    {"a:file"_t, "A:\\X\\Y\\FILE"_t},
      {"C:.\\X"_t, "C:\\WORK\\X"_t},  {"C:\\\\A\\\\\\B"_t, "C:\\A\\B"_t},
      {"D:FILE"_t, "D:\\FILE"_t},     {"D:.."_t, "D:\\"_t},
  };
  for (const ExpandCase& c : cases) {
    SCOPED_TRACE(c.path.ToUtf8());
    EXPECT_EQ(ExpandPath(c.path), c.expanded);
  }
}

TEST_P(PathsTest, NormalisePathResolvesPointsAndMarksDirectories) {
  // A backslash at the end marks an existing directory, and one typed after a file name is
  // dropped. C:\A\B does not exist, yet the .. after it still removes it, and a leading + is
  // dropped.
  const ExpandCase cases[] = {
      {"C:\\A\\B\\..\\C"_t, "C:\\A\\C\\"_t},  // C:\A\C is a directory
      {"C:\\A\\B\\..\\NEW"_t, "C:\\A\\NEW"_t},
      {"C:\\..\\..\\A\\FILE.TXT"_t, "C:\\A\\FILE.TXT"_t},
      {"C:\\A\\.\\..\\A\\FILE.TXT\\"_t, "C:\\A\\FILE.TXT"_t},
      {"+c:\\a"_t, "C:\\A\\"_t},
      {"C:\\A\\NEW.TXT"_t, "C:\\A\\NEW.TXT"_t},
      {"C:\\"_t, "C:\\"_t},
  };
  for (const ExpandCase& c : cases) {
    SCOPED_TRACE(c.path.ToUtf8());
    EXPECT_EQ(NormalisePath(c.path), c.expanded);
  }
}

TEST_P(PathsTest, CurrentDriveAndDirectories) {
  // Drive numbers count from A: as 1, with 0 for the current drive, so 3 is C:, 17 is Q: and 27
  // lies past Z:. CurrentDirectory gives no drive and no leading backslash, so a root, a missing
  // drive and an empty argument all read as empty text.
  EXPECT_EQ(CurrentDriveLetter(), 'C');
  EXPECT_EQ(CurrentDirectory("0"_t), "WORK"_t);
  EXPECT_EQ(CurrentDirectory("a"_t), "X\\Y"_t);
  EXPECT_EQ(CurrentDirectory("D:"_t), ""_t);
  EXPECT_EQ(CurrentDirectory("Q"_t), ""_t);
  EXPECT_EQ(CurrentDirectory(""_t), ""_t);
  EXPECT_TRUE(DriveExists(0));
  EXPECT_TRUE(DriveExists(3));
  EXPECT_FALSE(DriveExists(17));
  EXPECT_FALSE(DriveExists(27));
  EXPECT_TRUE(DriveLetterExists('d'));
  EXPECT_FALSE(DriveLetterExists('Q'));
  EXPECT_FALSE(DriveLetterExists('1'));
}

}  // namespace
}  // namespace talmor
