// The running program's own path: its directory on the drive that holds it, or on a
// write-protected drive of its own when the configured drives leave it out.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/dos_test_support.h"
#include "platform/pc/dos_drives.h"
#include "platform/pc/dos_environment.h"
#include "platform/pc/dos_file_system.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/running_program.h"

namespace talmor::testing {
namespace {

using namespace talmor::pc;

TEST_F(DosTest, TheProgramPathIsItsDirectoryAndItsDosName) {
  MakeDir("c/bin");
  MakeDir("outside");
  // Components past the 127 characters of a DOS path: nothing but a drive of its own reaches it.
  std::string deep = "c";
  for (int i = 0; i < 16; ++i) deep += "/dir" + std::to_string(10000 + i);
  MakeDir(deep);
  struct Case {
    std::string host;
    const char* dos;
  };
  const Case cases[] = {
      {Host("c/bin/talmor"), "C:\\BIN\\TALMOR.EXE"},
      {Host("c/bin/talmor.bin"), "C:\\BIN\\TALMOR.EXE"},  // the file need not be there
      {Host("c/bin/hello_menu"), "C:\\BIN\\HELLO_ME.EXE"},
      {Host("c/bin/my prog+"), "C:\\BIN\\MY_PROG_.EXE"},
      {Host("c/bin/.x"), "C:\\BIN\\_X.EXE"},
      {Host("c/bin/été"), "C:\\BIN\\\x82T\x82.EXE"},  // code page 437; DOS folds ASCII only
      {Host("outside/talmor"), "Y:\\TALMOR.EXE"},     // Z: is the system drive
      {Host(deep + "/talmor"), "Y:\\TALMOR.EXE"},
      {Host("missing/talmor"), "TALMOR.EXE"},  // no directory: no drive either
  };
  for (const Case& c : cases) {
    BootDos([&](MachineConfig& config) { config.program_host_path = c.host; });
    EXPECT_EQ(DosProgramPath(), ShortText::FromBytes(c.dos)) << c.host;
  }
}

TEST_F(DosTest, WithoutAConfiguredPathTheRunningExecutableIsTheProgram) {
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(RunningProgramHostPath(), self.string());
  // A drive over the test program's own directory: the program sits in its root.
  BootDos([&](MachineConfig& config) { config.drives[0].host_directory = self.parent_path(); });
  EXPECT_EQ(ProgramDriveLetter(), 0);
  EXPECT_EQ(DosProgramPath(), "C:\\"_t + DosProgramName(self.filename().string()));
  // The test program lies outside the temporary drive C:.
  BootDos();
  EXPECT_EQ(ProgramDriveLetter(), 'Y');
  EXPECT_EQ(DosProgramPath(), "Y:\\"_t + DosProgramName(self.filename().string()));
}

TEST_F(DosTest, TheProgramDriveIsReadAndNeverWritten) {
  WriteHostFile("prog/talmor", "exe");
  WriteHostFile("prog/TALMOR.TXT", "manual");
  MakeDir("prog/sub");
  BootDos([&](MachineConfig& config) { config.program_host_path = Host("prog/talmor"); });
  ASSERT_EQ(ProgramDriveLetter(), 'Y');

  std::uint16_t handle = 0, done = 0;
  ASSERT_EQ(DosOpenFile(Dos("Y:\\TALMOR.TXT"), kOpenRead, handle), kDosOk);
  char buffer[16];
  ASSERT_EQ(DosReadFile(handle, buffer, sizeof buffer, done), kDosOk);
  EXPECT_EQ(std::string(buffer, done), "manual");
  DosCloseFile(handle);
  // Opened for reading and writing, it reads, and refuses the write.
  ASSERT_EQ(DosOpenFile(Dos("Y:\\TALMOR.TXT"), kOpenReadWrite, handle), kDosOk);
  EXPECT_EQ(DosWriteFile(handle, "!", 1, done), kDosAccessDenied);
  DosCloseFile(handle);

  const struct {
    const char* what;
    DosError error;
  } refused[] = {
      {"open for writing", DosOpenFile(Dos("Y:\\TALMOR.TXT"), kOpenWrite, handle)},
      {"create over", DosCreateFile(Dos("Y:\\TALMOR.TXT"), 0, handle)},
      {"create new", DosCreateFile(Dos("Y:\\NEW.TXT"), 0, handle)},
      {"delete", DosDeleteFile(Dos("Y:\\TALMOR.TXT"))},
      {"set attributes", DosSetAttributes(Dos("Y:\\TALMOR.TXT"), kAttributeReadOnly)},
      {"make directory", DosMakeDirectory(Dos("Y:\\NEWDIR"))},
      {"remove directory", DosRemoveDirectory(Dos("Y:\\SUB"))},
  };
  for (const auto& r : refused) EXPECT_EQ(r.error, kDosAccessDenied) << r.what;
  EXPECT_EQ(ReadHostFile("prog/TALMOR.TXT"), "manual");
  EXPECT_FALSE(HostExists("prog/NEW.TXT"));
  EXPECT_FALSE(HostExists("prog/NEWDIR"));
  EXPECT_TRUE(HostExists("prog/sub"));
  EXPECT_EQ(DosGetDiskSpace(25).free_clusters, 0);  // so no temporary file is put there
  EXPECT_GT(DosGetDiskSpace(25).total_clusters, 0);
}

}  // namespace
}  // namespace talmor::testing
