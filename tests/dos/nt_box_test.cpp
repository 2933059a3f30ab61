// The DOS services in the DOS box of the NT family (true version 5.50).
#include <gtest/gtest.h>

#include "dos/confined_drives.h"
#include "dos/environment.h"
#include "dos/path_forms.h"
#include "dos/paths.h"
#include "dos/system_inspection.h"

namespace talmor {
namespace {

// Every test starts from a machine booted a second time, because the version set in SetUp takes
// effect only at Boot. Tests that change config_ further must boot once more themselves.
class NtBoxTest : public testing::ConfinedDrives {
 protected:
  void SetUp() override {
    ConfinedDrives::SetUp();
    config_.true_version_minor = 50;
    MakeDirectory('C', "A");
    Boot();
  }
};

TEST_F(NtBoxTest, CheckPathNameWithoutLongNamesHoldsNewPathsTo83) {
  config_.environment["COMSPEC"] = "Q:\\COMMAND.COM";  // no long names
  Boot();
  // The result 1 covers two things: the path exists, or a new path breaks the limits.
  // "MUCHTOOLONG" has 11 letters where 8 are allowed, "TEXT" has 4 where 3 are, and directories
  // are held to the same rule. Odd characters such as a comma or a bar do not lead to 1.
  const struct {
    ShortText path;
    int result;
  } cases[] = {
      {"C:\\A"_t, 1},  // exists: a directory
      {"C:\\A\\NEW.TXT"_t, 0},
      {"C:\\A\\MUCHTOOLONG.TXT"_t, 1},
      {"C:\\A\\NAME.TEXT"_t, 1},
      {"C:\\TOOLONGDIR\\X"_t, 1},
      {"C:\\A\\TOOLONGDIR\\"_t, 1},
      {("C:\\"_t + ShortText::FromBytes(std::string(65, 'A').c_str())).Sub(1, 68),
       1},  // 68 characters
      {"C:\\A\\X,Y"_t, 0},
      {"C:\\A\\\\X"_t, 0},
      {"C:\\A\\X:\\Y"_t, 0},
      {"C:\\A\\X|Y"_t, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.ToUtf8());
    EXPECT_EQ(CheckPathName(c.path), c.result);
  }
  // With long names, a missing path is 0 whatever its length.
  config_.environment.erase("COMSPEC");
  Boot();
  EXPECT_EQ(CheckPathName("C:\\A\\MUCHTOOLONG.TXT"_t), 0);
}

TEST_F(NtBoxTest, PathListAddsTheSystemDirectoriesThatExist) {
  MakeDirectory('C', "WINNT/SYSTEM32");
  config_.environment["PATH"] = "C:\\DOS";
  config_.environment["SYSTEMROOT"] = "C:\\WINNT";
  Boot();
  PathEntries list;
  ASSERT_EQ(PathList(list), 2);
  EXPECT_EQ(list[0], "C:\\DOS"_t);
  // The entry is built from SYSTEMROOT and comes after those of PATH; its lower case still matches
  // the directory made as SYSTEM32.
  EXPECT_EQ(list[1], "C:\\WINNT\\system32"_t);
}

TEST_F(NtBoxTest, CanonicalPathGoesThroughTheSubstitutedDrivesTarget) {
  MakeDirectory('C', "WORK");
  WriteFile('D', "DOS/SUBST.EXE");
  config_.environment["PATH"] = "D:\\DOS";
  config_.substs = {{'S', "C:\\WORK"}};
  Boot();
  // Neither "new" nor "x.txt" exists. The step up cancels "new" by text alone, S: is replaced by
  // C:\WORK, and the result is in upper case.
  const PathAnswer answer = CanonicalPath("s:\\new\\..\\x.txt"_t);
  EXPECT_EQ(answer.path, "C:\\WORK\\X.TXT"_t);
  EXPECT_EQ(answer.error, 0);
}

}  // namespace
}  // namespace talmor
