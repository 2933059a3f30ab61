#include "dos/program_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "dos/confined_drives.h"
#include "platform/frontends/headless/harness.h"

namespace talmor {
namespace {

class ProgramPathsTest : public testing::ConfinedDrives {
 protected:
  void SetUp() override {
    ConfinedDrives::SetUp();
    WriteFile('C', "BIN/TALMOR.EXE");
    config_.program_host_path = Host('C', "BIN/TALMOR.EXE").string();
    config_.environment["PATH"] = "C:\\NONE;D:\\OVL";
  }
};

TEST_F(ProgramPathsTest, RecordsStartAndProgramDirectories) {
  MakeDirectory('D', "WORK");
  AddDrive('D', "WORK");
  config_.current_drive = 'D';
  WriteFile('D', "OVL/TALMOR.OVR");
  Boot();
  InitProgramPaths();
  EXPECT_EQ(StartDrive, 'D');
  EXPECT_EQ(StartDirectory, "D:\\WORK\\"_t);
  EXPECT_EQ(ProgramDirectory, "C:\\BIN\\"_t);
  EXPECT_EQ(OverlayDirectory, "D:\\OVL\\"_t);
}

TEST_F(ProgramPathsTest, RootAndOverlayBesideTheProgramOrNowhere) {
  Boot();
  InitProgramPaths();
  EXPECT_EQ(StartDirectory, "C:\\"_t);
  EXPECT_EQ(OverlayDirectory, "C:\\BIN\\"_t);  // found nowhere: the directory asked

  WriteFile('D', "OVL/TALMOR.OVR");
  WriteFile('C', "BIN/TALMOR.OVR");
  Boot();
  InitProgramPaths();
  EXPECT_EQ(OverlayDirectory, "C:\\BIN\\"_t);  // beside the program comes first
}

TEST(ProgramPathsOfARun, AreThoseOfTheRunningExecutable) {
  // A headless run of the test program itself, with one drive over its directory and one
  // leaving it out (the program then sits on a drive of its own, below the system drive Z:).
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  // An empty directory of its own, which cannot hold the test program wherever it was built.
  std::string elsewhere =
      (std::filesystem::temp_directory_path() / "talmor-elsewhere-XXXXXX").string();
  ASSERT_NE(mkdtemp(elsewhere.data()), nullptr);
  const struct {
    std::string drive_c;
    const char* expected;
  } cases[] = {
      {self.parent_path().string(), "C:\\"},
      {elsewhere, "Y:\\"},
  };
  for (const auto& c : cases) {
    headless::RunOptions options;
    options.drives = std::vector<pc::DriveConfig>{{'C', c.drive_c, true, ""}};
    ShortText directory;
    headless::RunProgram(options, [&] {
      InitProgramPaths();
      directory = ProgramDirectory;
      return 0;
    });
    EXPECT_EQ(directory.ToUtf8(), c.expected) << c.drive_c;
  }
  std::filesystem::remove(elsewhere);
}

}  // namespace
}  // namespace talmor
