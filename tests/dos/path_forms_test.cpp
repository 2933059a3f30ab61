/*
 * Checks how a DOS path is turned into its true, short or long form, on a confined machine whose
 * C: has WORK as its current directory and whose S: stands for C:\WORK. Tables pair each path with
 * the answer and error code expected. The last test boots a machine without long-name services and
 * checks what the same calls fall back to.
 */
#include "dos/path_forms.h"

#include <gtest/gtest.h>

#include "dos/confined_drives.h"
#include "dos/system_inspection.h"

namespace talmor {
namespace {

class PathFormsTest : public testing::ConfinedDrives {
 protected:
  void SetUp() override {
    ConfinedDrives::SetUp();
    AddDrive('C', "WORK");
    WriteFile('C', "WORK/Long file name.text");
    WriteFile('C', "Long directory/A.TXT");
    // The substitution has to be in config_ before Boot, which starts the machine from it.
    config_.substs = {{'S', "C:\\WORK"}};
    Boot();
  }
};

struct FormCase {
  ShortText path;
  ShortText answer;
  std::uint16_t error;
};

TEST_F(PathFormsTest, TrueNameAsksTheSystem) {
  // Where the error is not 0, the path comes back as it was asked: Q:\X with 3, the empty path
  // with 2. C:\X.TXT exists nowhere, so a missing last name is no error.
  const FormCase cases[] = {
      {"C:\\"_t, "C:\\"_t, 0},  // asked as "C:\."
      {"C:"_t, "C:\\WORK"_t, 0},
      {"c:\\work\\..\\x.txt"_t, "C:\\X.TXT"_t, 0},
      {"C:\\WORK\\*.TXT"_t, "C:\\WORK\\*.TXT"_t, 0},
      {"C:\\*.*"_t, "C:\\*.*"_t, 0},
      {"Q:\\X"_t, "Q:\\X"_t, 3},
      {""_t, ""_t, 2},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.path.ToUtf8());
    const PathAnswer answer = TrueName(c.path);
    EXPECT_EQ(answer.path, c.answer);
    EXPECT_EQ(answer.error, c.error);
  }
}

TEST_F(PathFormsTest, LfnPathFormGivesEachForm) {
  const struct {
    ShortText path;
    int kind;
    std::uint8_t flags;
    ShortText answer;
    std::uint16_t error;
  } cases[] = {
      {"C:\\WORK\\Long file name.text"_t, kShortForm, 0, "C:\\WORK\\LONGFI~1.TEX"_t, 0},
      {"c:\\work\\longfi~1.tex"_t, kLongForm, 0, "C:\\WORK\\Long file name.text"_t, 0},
      {"C:\\LONGDI~1\\*.TXT"_t, kLongForm, 0, "C:\\Long directory\\*.TXT"_t, 0},
      {"S:\\LONGFI~1.TEX"_t, kLongForm, KeepSubstLetter, "S:\\Long file name.text"_t, 0},
      {"S:\\LONGFI~1.TEX"_t, kShortForm, 0, "C:\\WORK\\LONGFI~1.TEX"_t, 0},
      {"C:\\NONE\\X"_t, kShortForm, 0, "C:\\NONE\\X"_t, 3},
      // Flags other than 0 and KeepSubstLetter are refused before anything is asked.
      {"C:\\WORK"_t, kShortForm, 1, "C:\\WORK"_t, 1},
      {"C:\\WORK"_t, kShortForm, 0x81, "C:\\WORK"_t, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.ToUtf8());
    const PathAnswer answer = LfnPathForm(c.path, c.kind, c.flags);
    EXPECT_EQ(answer.path, c.answer);
    EXPECT_EQ(answer.error, c.error);
  }
  EXPECT_EQ(LongPathName("C:\\LONGDI~1\\A.TXT"_t, 0).path, "C:\\Long directory\\A.TXT"_t);
}

TEST_F(PathFormsTest, WithoutLongNamesThePathFormsFallBack) {
  // With the interpreter on a drive that does not exist, LfnPathForm hands the path back untouched
  // with error 0. PathForm does the same under KeepSubstLetter, but with flags 0 it still
  // resolves: c:\work\..\x becomes C:\X.
  config_.environment["COMSPEC"] = "Q:\\COMMAND.COM";
  Boot();
  ASSERT_FALSE(LongNamesAvailable());
  const PathAnswer unchanged = LfnPathForm("c:\\work\\x"_t, kShortForm, 0);
  EXPECT_EQ(unchanged.path, "c:\\work\\x"_t);
  EXPECT_EQ(unchanged.error, 0);
  EXPECT_EQ(PathForm("c:\\work\\x"_t, kLongForm, KeepSubstLetter).path, "c:\\work\\x"_t);
  const PathAnswer canonical = PathForm("c:\\work\\..\\x"_t, kLongForm, 0);
  EXPECT_EQ(canonical.path, "C:\\X"_t);
  EXPECT_EQ(canonical.error, 0);
}

}  // namespace
}  // namespace talmor
