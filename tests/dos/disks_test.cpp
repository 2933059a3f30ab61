/*
 * Disk services are asked about drives that exist as temporary directories and about Q, which does
 * not. Drives go by number (0 the current one, 1 for A, 3 for C) or by letter in either case.
 */
#include "dos/disks.h"

#include <gtest/gtest.h>

#include "dos/confined_drives.h"

namespace talmor {
namespace {

class DisksTest : public testing::ConfinedDrives {};

TEST_F(DisksTest, SpaceOfExistingAndRefusedDrives) {
  EXPECT_GT(DiskSize(3), 0);
  EXPECT_GE(DiskFree(3), 0);
  EXPECT_LE(DiskFree(3), DiskSize(3));
  EXPECT_EQ(DiskSize(0), DiskSize(3));
  EXPECT_EQ(DiskFree(17), -1);
  EXPECT_EQ(DiskSize(17), -1);
}

TEST_F(DisksTest, DriveNotWritableLeavesNoProbeBehind) {
  EXPECT_FALSE(DriveNotWritable('C'));
  EXPECT_FALSE(DriveNotWritable('d'));
  EXPECT_EQ(EntriesIn('C'), 0);
  EXPECT_EQ(EntriesIn('D'), 0);
  EXPECT_TRUE(DriveNotWritable('Q'));
}

TEST_F(DisksTest, FindWritableDrivePrefersDrivesAfterB) {
  AddDrive('A');
  Boot();
  const struct {
    int drive;
    std::int32_t minimum;
    int found;
  } cases[] = {
      {4, 0, 4},   // D, as asked
      {0, 0, 3},   // the current drive C
      {1, 0, 3},   // A is writable, but C..Z come first
      {17, 0, 3},  // Q does not exist
      {4, 0x7FFFFFFF, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drive);
    EXPECT_EQ(FindWritableDrive(c.drive, c.minimum), c.found);
  }
}

TEST_F(DisksTest, FindWritableDriveFallsBackToAAndB) {
  // Without C and D only A and B remain, and A wins although B is current.
  config_.drives.clear();
  AddDrive('A');
  AddDrive('B');
  config_.current_drive = 'B';
  Boot();
  EXPECT_EQ(FindWritableDrive(0, 0), 1);
}

}  // namespace
}  // namespace talmor
