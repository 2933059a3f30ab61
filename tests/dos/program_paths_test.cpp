#include "dos/program_paths.h"

#include <gtest/gtest.h>

#include "dos/confined_drives.h"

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

}  // namespace
}  // namespace talmor
