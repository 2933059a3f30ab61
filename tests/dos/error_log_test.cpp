#include "dos/error_log.h"

#include <gtest/gtest.h>

#include "dos/confined_drives.h"
#include "dos/disks.h"
#include "dos/files.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/dos_text_files.h"
#include "screen/toolkit_state.h"

namespace talmor {
namespace {

class ErrorLogTest : public testing::ConfinedDrives {
 protected:
  void SetUp() override {
    ConfinedDrives::SetUp();
    MakeDirectory('C', "WORK");
    AddDrive('C', "WORK");
    config_.clock_start = pc::DateTime{1980, 3, 5, 9, 7, 3};
    Boot();
    ProgramName = "TALMOR"_t;
  }
  // The log's host file, whatever case the kernel gave its name.
  std::string LogText() {
    for (const auto& e : std::filesystem::directory_iterator(Host('C', "WORK")))
      return ReadFile('C', "WORK/" + e.path().filename().string());
    return "";
  }
};

TEST_F(ErrorLogTest, CreatesTheLogThenAppendsLines) {
  AppendErrorLog("x"_t);
  EXPECT_EQ(DosErrorCode, 0);
  EXPECT_EQ(EntriesIn('C', "WORK"), 1);
  EXPECT_EQ(LogText(), "05/03/1980 \x85 09:07:03: x\r\n");  // "à" in code page 437

  AppendErrorLog("second"_t);
  const std::string text = LogText();
  EXPECT_EQ(text.substr(0, 26), "05/03/1980 \x85 09:07:03: x\r\n");
  EXPECT_EQ(text.substr(text.size() - 10), ": second\r\n");
  EXPECT_EQ(text.size(), 26u + 31u);
}

TEST_F(ErrorLogTest, AWriteErrorEndsInDosErrorCodeOnly) {
  WriteFile('C', "WORK/TALMOR.ERR", "old\r\n");
  config_.read_only_host_paths = {Host('C', "WORK/TALMOR.ERR").string()};
  Boot();
  ProgramName = "TALMOR"_t;  // a fresh machine starts a fresh program
  AppendErrorLog("x"_t);
  EXPECT_EQ(DosErrorCode, 5);
  EXPECT_EQ(ReadFile('C', "WORK/TALMOR.ERR"), "old\r\n");
  EXPECT_EQ(TakeIoResult(), 0);
}

TEST_F(ErrorLogTest, AFailedWriteStillClosesTheLog) {
  config_.full_drives = "C";  // the drive shows free space but takes no byte
  Boot();
  ProgramName = "TALMOR"_t;
  for (int i = 0; i < 2 * pc::kDosHandleCount; ++i) {
    SCOPED_TRACE(i);
    AppendErrorLog("x"_t);
    EXPECT_EQ(DosErrorCode, pc::kIoDiskWrite);
    EXPECT_EQ(pc::DosOpenFileCount(), 0);
  }
  EXPECT_EQ(TakeIoResult(), 0);
}

TEST_F(ErrorLogTest, NothingIsWrittenOnADriveWithLessThan400BytesFree) {
  // The system drive has no free space at all: the log is not even tried there.
  config_.current_drive = 'Z';
  Boot();
  ProgramName = "TALMOR"_t;
  ASSERT_EQ(DiskFree(0), 0);
  DosErrorCode = 77;
  AppendErrorLog("x"_t);
  EXPECT_EQ(DosErrorCode, 77);
  EXPECT_EQ(TakeIoResult(), 0);
}

}  // namespace
}  // namespace talmor
