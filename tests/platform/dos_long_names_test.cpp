/*
 * Checks how paths turn into their canonical, short and long forms, and what a drive reports about
 * its support for long names. The canonical form is worked out from the text, the current
 * directory and the substituted drives, and does not need the file to exist. The short and long
 * forms are looked up on the host and fail when the name is not there.
 */
#include <string>

#include "platform/dos_test_support.h"
#include "platform/pc/dos_long_names.h"

namespace talmor::testing {
namespace {

using namespace talmor::pc;

TEST_F(DosTest, PathFormsCanonicalShortAndLong) {
  WriteHostFile("c/sub/a.txt", "a");
  WriteHostFile("c/Program Files/Long Name.text", "x");
  BootDos([](MachineConfig& config) {
    // S: stands for C:\Program Files. By default an answer names the real drive, as in
    // C:\PROGRA~1\LONGNA~1.TEX; with kPathKeepSubstLetter it stays S:\LONGNA~1.TEX.
    config.substs = {SubstConfig{'S', "C:\\Program Files"}};
    config.drives[0].current_directory = "SUB";
  });
  struct Case {
    const char* path;
    std::uint8_t form;
    std::uint8_t flags;
    DosError error;
    const char* answer;
  };
  // A missing name in an existing directory gives file not found, a missing directory gives path
  // not found. Wildcards pass in the canonical form but are not found in the short one. An alias
  // takes six characters without spaces, a tilde with a number, and three characters of the
  // extension: Long Name.text becomes LONGNA~1.TEX.
  const Case cases[] = {
      {"c:\\sub\\a.txt", kPathFormCanonical, 0, 0, "C:\\SUB\\A.TXT"},
      {"a.txt", kPathFormCanonical, 0, 0, "C:\\SUB\\A.TXT"},
      {"c:\\nodir\\Some Long Name.txt", kPathFormCanonical, 0, 0, "C:\\NODIR\\SOME LONG NAME.TXT"},
      {"c:\\sub\\*.txt", kPathFormCanonical, 0, 0, "C:\\SUB\\*.TXT"},
      {"C:\\Program Files\\Long Name.text", kPathFormShort, 0, 0, "C:\\PROGRA~1\\LONGNA~1.TEX"},
      {"C:\\program files\\long name.TEXT", kPathFormLong, 0, 0,
       "C:\\Program Files\\Long Name.text"},
      {"C:\\PROGRA~1\\LONGNA~1.TEX", kPathFormLong, 0, 0, "C:\\Program Files\\Long Name.text"},
      {"C:\\PROGRA~1\\..\\sub\\.\\A.TXT", kPathFormLong, 0, 0, "C:\\sub\\a.txt"},
      {"C:\\", kPathFormShort, 0, 0, "C:\\"},
      {"C:", kPathFormLong, 0, 0, "C:\\sub"},
      {"S:\\Long Name.text", kPathFormShort, 0, 0, "C:\\PROGRA~1\\LONGNA~1.TEX"},
      {"S:\\Long Name.text", kPathFormShort, kPathKeepSubstLetter, 0, "S:\\LONGNA~1.TEX"},
      {"S:\\LONGNA~1.TEX", kPathFormLong, 0, 0, "C:\\Program Files\\Long Name.text"},
      {"S:\\LONGNA~1.TEX", kPathFormLong, kPathKeepSubstLetter, 0, "S:\\Long Name.text"},
      {"S:\\x.txt", kPathFormCanonical, 0, 0, "C:\\PROGRAM FILES\\X.TXT"},
      {"C:\\sub\\missing.txt", kPathFormShort, 0, kDosFileNotFound, ""},
      {"C:\\nodir\\missing.txt", kPathFormLong, 0, kDosPathNotFound, ""},
      {"C:\\sub\\*.txt", kPathFormShort, 0, kDosFileNotFound, ""},
      {"Q:\\", kPathFormShort, 0, kDosPathNotFound, ""},
      {"", kPathFormCanonical, 0, kDosFileNotFound, ""},
      {"C:\\sub\\a.txt", 3, 0, kDosInvalidFunction, ""},
  };
  for (const Case& c : cases) {
    ShortText answer;
    EXPECT_EQ(DosGetPathForm(Dos(c.path), c.form, c.flags, answer), c.error)
        << c.path << " form " << int{c.form};
    if (c.error == 0) {
      EXPECT_EQ(answer.ToUtf8(), c.answer) << c.path << " form " << int{c.form};
    }
  }
}

TEST_F(DosTest, VolumeInformationSaysLongNamesAreSupported) {
  BootDos();
  DosVolumeInformation information;
  for (const char* root : {"C:\\", "c:\\", "C:"}) {
    ASSERT_EQ(DosGetVolumeInformation(Dos(root), information), 0) << root;
    EXPECT_EQ(information.file_system.ToUtf8(), "FAT");
    EXPECT_EQ(information.flags & kVolumeLongNames, kVolumeLongNames);
    EXPECT_EQ(information.flags & 0x0001, 0);  // searches ignore case
    EXPECT_EQ(information.max_name, 255);
    EXPECT_EQ(information.max_path, 260);
  }
  // The path has to name the root of a drive: an unknown letter is an invalid drive, while a
  // directory below the root or an empty path is path not found.
  EXPECT_EQ(DosGetVolumeInformation(Dos("Q:\\"), information), kDosInvalidDrive);
  EXPECT_EQ(DosGetVolumeInformation(Dos("C:\\SUB"), information), kDosPathNotFound);
  EXPECT_EQ(DosGetVolumeInformation(Dos(""), information), kDosPathNotFound);
}

}  // namespace
}  // namespace talmor::testing
