// The PC's system drive: COMMAND.COM and SUBST.EXE in the kernel's memory, read-only, found
// along PATH and run by program execution; its letter moves when the configuration takes Z:.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_test_support.h"
#include "platform/pc/dos_drives.h"
#include "platform/pc/dos_environment.h"
#include "platform/pc/dos_exec.h"
#include "platform/pc/dos_file_system.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/dos_long_names.h"
#include "platform/pc/dos_paths.h"
#include "platform/pc/dos_search.h"
#include "platform/pc/dos_system_drive.h"

namespace talmor::testing {
namespace {

using namespace talmor::pc;

// A marker instead of an empty string, so that a failed comparison tells a missing variable from
// an empty one.
std::string Variable(const char* name) {
  ShortText value;
  if (!DosGetEnvironmentVariable(Dos(name), value)) return "<unset>";
  return value.ToUtf8();
}

// The host's environment is kept out so that PATH and COMSPEC hold only what the machine itself
// sets. The substituted S: is there for SUBST.EXE to list, and the directory behind it is made
// before booting.
class DosSystemDriveTest : public DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    MakeDir("c/work");
    BootDos([](MachineConfig& config) {
      config.inherit_environment = false;
      config.substs = {SubstConfig{'S', "C:\\WORK"}};
    });
  }
};

TEST_F(DosSystemDriveTest, FindFirstListsTheInterpreterAndSubst) {
  DosSearchRecord record;
  std::vector<std::string> names;
  // 0x16 lets in hidden, system and directory entries but not the volume label, so the two files
  // must be all there is.
  for (DosError error = DosFindFirst(Dos("Z:\\*.*"), 0x16, record); error == kDosOk;
       error = DosFindNext(record)) {
    names.push_back(record.name.ToUtf8());
    EXPECT_EQ(record.attribute, kAttributeArchive);
    EXPECT_EQ(record.date, kSystemFileDate);
    EXPECT_EQ(record.time, kSystemFileTime);
    EXPECT_GT(record.size, 0u);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"COMMAND.COM", "SUBST.EXE"}));
  ASSERT_EQ(DosFindFirst(Dos("Z:\\*.*"), kAttributeVolume, record), kDosOk);
  // The label comes back in the form of a file name, with a dot after its eighth character.
  EXPECT_EQ(record.name.ToUtf8(), "TALMOR_S.YS");
  EXPECT_EQ(DosFindFirst(Dos("Z:\\SUBST.EXE\\*.*"), 0x16, record), kDosPathNotFound);

  DosLongFindRecord found;
  std::uint16_t handle = 0;
  // A lower-case path finds the file, and the name comes back in the drive's own upper case.
  ASSERT_EQ(DosLongFindFirst(Dos("z:\\subst.exe"), 0x16, 0, found, handle), kDosOk);
  EXPECT_EQ(found.long_name.ToUtf8(), "SUBST.EXE");
  EXPECT_EQ(DosLongFindNext(handle, found), kDosNoMoreFiles);
  DosLongFindClose(handle);
}

TEST_F(DosSystemDriveTest, ItsFilesReadButNothingOnItChanges) {
  struct Case {
    const char* what;
    DosError expected;
    DosError got;
  };
  std::uint16_t handle = 0, attributes = 0;
  // Gives only the error and closes what it opened, so that no row of the table leaves a handle
  // behind.
  const auto open = [&](const char* path, std::uint8_t mode) {
    const DosError error = DosOpenFile(Dos(path), mode, handle);
    if (error == kDosOk) DosCloseFile(handle);
    return error;
  };
  const auto create = [&](const char* path) {
    const DosError error = DosCreateFile(Dos(path), 0, handle);
    if (error == kDosOk) DosCloseFile(handle);
    return error;
  };
  // The calls run while this table is being filled, from top to bottom; the loop after it only
  // compares. That is also when attributes gets its value. In the open modes the low bits are the
  // access: 0x12 asks for reading and writing and is granted, 0x01 asks for writing alone and is
  // refused. Deleting a missing name reports that it is missing, not that access is denied.
  const Case cases[] = {
      {"open 0", kDosOk, open("Z:\\COMMAND.COM", 0x00)},
      {"open 2 (exists?)", kDosOk, open("z:\\subst.exe", 0x12)},
      {"open 1", kDosAccessDenied, open("Z:\\SUBST.EXE", 0x01)},
      {"open missing", kDosFileNotFound, open("Z:\\NONE.EXE", 0x00)},
      {"open below a file", kDosPathNotFound, open("Z:\\SUBST.EXE\\X", 0x00)},
      {"open root", kDosAccessDenied, open("Z:\\", 0x00)},
      {"create over", kDosAccessDenied, create("Z:\\COMMAND.COM")},
      {"create new", kDosAccessDenied, create("Z:\\NEW.TXT")},
      {"delete", kDosAccessDenied, DosDeleteFile(Dos("Z:\\SUBST.EXE"))},
      {"delete missing", kDosFileNotFound, DosDeleteFile(Dos("Z:\\NEW.TXT"))},
      {"attributes", kDosOk, DosGetAttributes(Dos("Z:\\COMMAND.COM"), attributes)},
      {"set attributes", kDosAccessDenied, DosSetAttributes(Dos("Z:\\COMMAND.COM"), 0x01)},
      {"make directory", kDosAccessDenied, DosMakeDirectory(Dos("Z:\\DIR"))},
      {"remove root", kDosAccessDenied, DosRemoveDirectory(Dos("Z:\\"))},
      {"change to a file", kDosPathNotFound, DosChangeDirectory(Dos("Z:\\SUBST.EXE"))},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  EXPECT_EQ(attributes, kAttributeArchive);

  ASSERT_EQ(DosOpenFile(Dos("Z:\\COMMAND.COM"), kOpenReadWrite, handle), kDosOk);
  std::uint8_t bytes[8];
  std::uint16_t done = 0;
  std::uint32_t size = 0;
  EXPECT_EQ(DosReadFile(handle, bytes, sizeof bytes, done), kDosOk);
  // Holds only while the first system file fits into the 8-byte buffer; with longer content this
  // read would stop at 8.
  EXPECT_EQ(done, SystemFiles()[0].content.size());
  // A seek of 0 from the end (origin 2) returns the file's size. It is compared before the writes
  // below, which are handed done again.
  EXPECT_EQ(DosSeekFile(handle, 0, 2, size), kDosOk);
  EXPECT_EQ(size, done);
  EXPECT_EQ(DosWriteFile(handle, "x", 1, done), kDosAccessDenied);
  // A write of no bytes would set the file's size, so it has to be refused like any other write.
  EXPECT_EQ(DosWriteFile(handle, nullptr, 0, done), kDosAccessDenied);
  DosCloseFile(handle);

  // Nothing of the drive has a host path, a missing or nested name included.
  for (const char* path : {"Z:\\", "Z:\\COMMAND.COM", "Z:\\NEW.TXT", "Z:\\A\\B\\..\\..\\etc"}) {
    ResolvedPath resolved;
    ASSERT_EQ(ResolveDosPath(Dos(path), NameForm::kLong, false, resolved), kDosOk) << path;
    EXPECT_TRUE(resolved.system_drive) << path;
    EXPECT_EQ(resolved.host_path, "") << path;
  }
}

TEST_F(DosSystemDriveTest, PathsDiskAndVolume) {
  ShortText text;
  // Without a backslash after the colon the path is relative to the drive's current directory,
  // here the root.
  ASSERT_EQ(DosTrueName(Dos("z:command.com"), text), kDosOk);
  EXPECT_EQ(text.ToUtf8(), "Z:\\COMMAND.COM");
  ASSERT_EQ(DosGetPathForm(Dos("z:\\subst.exe"), kPathFormLong, 0, text), kDosOk);
  EXPECT_EQ(text.ToUtf8(), "Z:\\SUBST.EXE");
  EXPECT_EQ(DosGetPathForm(Dos("Z:\\NONE.EXE"), kPathFormShort, 0, text), kDosFileNotFound);
  ASSERT_EQ(DosChangeDirectory(Dos("Z:\\")), kDosOk);

  // Drives are numbered from 1 for A:, so Z: is 26.
  const DosDiskSpace space = DosGetDiskSpace('Z' - 'A' + 1);
  EXPECT_EQ(space.free_clusters, 0);
  EXPECT_EQ(space.total_clusters, kSystemDriveClusters);
  EXPECT_EQ(space.bytes_per_sector, 512);
  DosVolumeInformation volume;
  EXPECT_EQ(DosGetVolumeInformation(Dos("Z:\\"), volume), kDosOk);
  EXPECT_FALSE(HostPathToDos("/", text));  // the system drive holds no host directory
}

TEST_F(DosSystemDriveTest, TheInterpreterRunsFromItAndListsTheSubstitutedDrives) {
  EXPECT_EQ(Variable("COMSPEC"), "Z:\\COMMAND.COM");
  EXPECT_EQ(Variable("PATH"), "Z:\\");
  const ShortText comspec = Dos(Variable("COMSPEC"));
  // The command's output is redirected to C:, where the test can read it as a host file; this
  // covers finding the program, running it and redirecting in one go.
  EXPECT_EQ(DosExecute(comspec, Dos("/C Z:\\SUBST.EXE >C:\\ABCDEFGH")), kDosOk);
  EXPECT_EQ(DosChildExitCode(), 0);
  EXPECT_EQ(ReadHostFile("c/ABCDEFGH"), "S:\\: => C:\\WORK\r\n");
  EXPECT_EQ(DosExecute(comspec, Dos("/C VER >C:\\VER.OUT")), kDosOk);
  EXPECT_EQ(ReadHostFile("c/VER.OUT"), "TALMOR PC version 1.0. Reported DOS version 5.00.\r\n");
  // Its SUBST.EXE runs by itself too; arguments are refused as the command refuses them.
  EXPECT_EQ(DosExecute(Dos("Z:\\SUBST.EXE"), Dos("\r")), kDosOk);
  EXPECT_EQ(DosChildExitCode(), 0);
  EXPECT_EQ(DosExecute(Dos("Z:\\SUBST.EXE"), Dos(" X: C:\\WORK\r")), kDosOk);
  // Running the program succeeded, so DosExecute reports no error; the refusal shows only in the
  // child's exit code. A program that is not there fails in DosExecute itself.
  EXPECT_EQ(DosChildExitCode(), 1);
  EXPECT_EQ(DosExecute(Dos("Z:\\OTHER.EXE"), Dos("")), kDosFileNotFound);
}

// Uses the plain fixture, because the other one's S: substitution would be added to the letters
// under test.
TEST_F(DosTest, TheSystemDriveTakesTheHighestFreeLetter) {
  MakeDir("c/bin");
  MakeDir("z");
  MakeDir("y");
  // Both host drives and substitutions take letters. With Z: and Y: as drives and X: as a
  // substitution, the highest one left is W:.
  const struct {
    std::vector<char> drives;  // besides C:
    std::vector<char> substs;
    char system;
  } cases[] = {
      {{}, {}, 'Z'},
      {{'Z'}, {}, 'Y'},
      {{'Z', 'Y'}, {'X'}, 'W'},
      {{}, {'Z'}, 'Y'},
  };
  for (const auto& c : cases) {
    BootDos([&](MachineConfig& config) {
      for (char letter : c.drives)
        config.drives.push_back(
            DriveConfig{letter, Host(std::string(1, static_cast<char>(letter + 32))), true, ""});
      for (char letter : c.substs) config.substs.push_back(SubstConfig{letter, "C:\\BIN"});
      config.inherit_environment = false;
    });
    const std::string system(1, c.system);
    SCOPED_TRACE(system);
    EXPECT_EQ(SystemDriveLetter(), c.system);
    EXPECT_EQ(Variable("COMSPEC"), system + ":\\COMMAND.COM");
    EXPECT_EQ(Variable("PATH"), system + ":\\");
    std::uint16_t handle = 0;
    // COMSPEC is only text; opening the file shows that the interpreter can be reached under the
    // new letter.
    ASSERT_EQ(DosOpenFile(Dos(system + ":\\COMMAND.COM"), kOpenReadWrite, handle), kDosOk);
    DosCloseFile(handle);
    // Each case with host drives includes Z:, which must then lead to the host directory and no
    // longer to the system files.
    if (!c.drives.empty()) {  // Z: is the configured host drive
      ResolvedPath resolved;
      ASSERT_EQ(ResolveDosPath(Dos("Z:\\"), NameForm::kShort, false, resolved), kDosOk);
      EXPECT_FALSE(resolved.system_drive);
      EXPECT_EQ(resolved.host_path, Host("z"));
    }
  }
}

}  // namespace
}  // namespace talmor::testing

namespace talmor::testing {
namespace {

// With the default drives (the host as C:), the host's temporary directory is a scratch drive on
// the letter below the system drive: a user who may not write the host's root still has a drive
// for temporary files, and host paths keep their C: form.
TEST_F(DosTest, TheDefaultLayoutHasAScratchDriveForTemporaryFiles) {
  MakeDir("tmp");
  const char* old = std::getenv("TMPDIR");
  // Copied, because the setenv below may invalidate the text that getenv returned. Afterwards old
  // serves only to tell whether the variable was set.
  const std::string saved = old != nullptr ? old : "";
  setenv("TMPDIR", Host("tmp").c_str(), 1);
  // A plain configuration with no drives filled in, so that the default layout is what boots.
  MachineConfig config;
  config.inherit_environment = false;
  Boot(config, front_end_);
  // TMPDIR is needed only while booting and is put back at once, before any check can end the test
  // early; the drive keeps the directory it was given.
  if (old != nullptr)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");

  ASSERT_EQ(SystemDriveLetter(), 'Z');
  ASSERT_EQ(ScratchDriveLetter(), 'Y');
  std::uint16_t handle = 0;
  ASSERT_EQ(DosCreateFile(Dos("Y:\\ABCDEFGH"), 0, handle), kDosOk);
  DosCloseFile(handle);
  EXPECT_TRUE(std::filesystem::exists(Host("tmp/ABCDEFGH")));
  // Going up from the scratch drive's root must not lead into the host's directories above it.
  EXPECT_NE(DosOpenFile(Dos("Y:\\..\\..\\etc\\passwd"), kOpenRead, handle), kDosOk);

  ShortText dos;
  // The directory can be reached through both C: and Y:, and the C: form must win.
  ASSERT_TRUE(HostPathToDos(Host("tmp"), dos));
  EXPECT_EQ(dos.AtPosition(1), 'C');

  config.scratch_drive = false;
  Boot(config, front_end_);
  // A letter of 0 means that there is no such drive.
  EXPECT_EQ(ScratchDriveLetter(), 0);
}

}  // namespace
}  // namespace talmor::testing
