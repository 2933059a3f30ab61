/*
 * Checks what the program finds out about the system it runs on: the Windows and interpreter
 * versions, volume details, long-name support and the targets of substituted drives. Some answers
 * come from running a command whose output goes to a file and is read back, so several tests also
 * count directory entries to show that the file is gone. Settings are changed in config_ and take
 * effect at the next Boot. The last test checks that running a program puts the interrupt vectors
 * back.
 */
#include "dos/system_inspection.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include "dos/confined_drives.h"
#include "dos/files.h"
#include "dos/path_forms.h"
#include "platform/pc/dos_temporary_files.h"
#include "platform/pc/machine.h"
#include "platform/pc/memory.h"

namespace talmor {
namespace {

class SystemInspectionTest : public testing::ConfinedDrives {};

TEST_F(SystemInspectionTest, WindowsVersionFromTheMultiplexInterrupt) {
  // The high byte is the major version and the low byte the minor, written in decimal with two
  // digits: 0x030A gives 3.10 and 0x0A0B gives 10.11. Without Windows the value is 0 and the text
  // empty.
  const struct {
    std::uint16_t windows;
    ShortText text;
  } cases[] = {
      {0, ""_t},
      {0x030A, "3.10"_t},
      {0x0400, "4.00"_t},
      {0x0A0B, "10.11"_t},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.windows);
    config_.windows_version = c.windows;
    Boot();
    EXPECT_EQ(WindowsVersionText(), c.text);
  }
}

TEST_F(SystemInspectionTest, VersionLineRules) {
  // The number after the word version is taken up to its second point and to at most five
  // characters, so 5.00.2195 gives 5.00 and 12.345 gives 12.34. Blanks inside it are skipped. The
  // NT answer is separate from the text: MS-DOS Version 5.00.500 yields no version but still
  // counts as NT.
  const struct {
    ShortText line;
    ShortText version;
    bool nt;
  } cases[] = {
      {"[Version 5.1.2600]"_t, "5.1"_t, false},
      {"Microsoft Windows XP [Version 5.1.2600]"_t, "5.1"_t, true},
      {"Microsoft Windows 2000 [Version 5.00.2195]"_t, "5.00"_t, true},
      {"Windows NT Version 4.0"_t, "4.0"_t, true},
      {"Windows 98 [Version 4.10.2222]"_t, "4.10"_t, false},
      {"MS-DOS Version 6.22"_t, ""_t, false},
      {"MS-DOS Version 5.00.500"_t, ""_t, true},
      {"   TALMOR PC version 1.0. Reported DOS version 5.00.   "_t, "1.0"_t, false},
      {"Version 7"_t, "7"_t, false},
      {"VERSION 12.345"_t, "12.34"_t, false},
      {"VERSION  3 .1"_t, "3.1"_t, false},
      {"VERSION 123456789"_t, "12345"_t, false},
      {"Bad command or file name"_t, ""_t, false},
      {""_t, ""_t, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.ToUtf8());
    // Starts at false for each line, so that the answer for one line cannot pass for that of the
    // next.
    bool nt = false;
    EXPECT_EQ(VersionFromLine(c.line, nt), c.version);
    EXPECT_EQ(nt, c.nt);
  }
}

TEST_F(SystemInspectionTest, InterpreterVersionIsReadBackAndItsFileErased) {
  const InterpreterVersion plain = InterpreterVersionText();
  EXPECT_EQ(plain.version, "1.0"_t);
  EXPECT_FALSE(plain.nt_family);
  EXPECT_EQ(plain.error, 0);
  // This fixture puts nothing on C:, so an output file left behind would show as an entry.
  EXPECT_EQ(EntriesIn('C'), 0);

  config_.true_version_minor = 50;  // the DOS box of the NT family
  Boot();
  const InterpreterVersion nt = InterpreterVersionText();
  EXPECT_EQ(nt.version, ""_t);
  EXPECT_TRUE(nt.nt_family);
  EXPECT_EQ(EntriesIn('C'), 0);
}

TEST_F(SystemInspectionTest, AnInterpreterThatDoesNotRunGivesNoVersion) {
  // With no interpreter named there is nothing to run: the version stays empty, the error is set,
  // and still no file may remain.
  config_.environment["COMSPEC"] = "";
  Boot();
  const InterpreterVersion none = InterpreterVersionText();
  EXPECT_EQ(none.version, ""_t);
  EXPECT_NE(none.error, 0);
  EXPECT_EQ(EntriesIn('C'), 0);
}

TEST_F(SystemInspectionTest, OsVersionPrefersWindows) {
  // Without Windows the interpreter's 1.0 is the answer; once Windows reports a version, that one
  // is given instead.
  EXPECT_EQ(OsVersionText(), "1.0"_t);
  config_.windows_version = 0x0400;
  Boot();
  EXPECT_EQ(OsVersionText(), "4.00"_t);
}

TEST_F(SystemInspectionTest, VolumeInfoAndLongNames) {
  const VolumeInformation c = VolumeInfo(0);
  EXPECT_EQ(c.error, 0);
  EXPECT_TRUE(c.usable);
  EXPECT_FALSE(c.file_system.Empty());
  EXPECT_NE(c.flags & 0x4000, 0);
  EXPECT_GT(c.max_path, 0);
  EXPECT_LE(c.max_name, 32767);

  const VolumeInformation q = VolumeInfo(17);
  EXPECT_NE(q.error, 0);
  EXPECT_FALSE(q.usable);
  EXPECT_TRUE(q.file_system.Empty());
  EXPECT_TRUE(LongNamesOnDrive(4));
  EXPECT_FALSE(LongNamesOnDrive(17));

  // The drive named in COMSPEC decides, not the file: C: is empty here, and c:\command.com still
  // gives true.
  const struct {
    std::string comspec;
    bool available;
  } cases[] = {
      {"c:\\command.com", true},
      {"Q:\\COMMAND.COM", false},
      {"COMMAND.COM", true},  // no drive: the current drive's
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.comspec);
    config_.environment["COMSPEC"] = k.comspec;
    Boot();
    EXPECT_EQ(LongNamesAvailable(), k.available);
  }
}

TEST_F(SystemInspectionTest, TargetFromListingLines) {
  const struct {
    ShortText line, target;
  } cases[] = {
      {"S:\\: => C:\\WORK"_t, "C:\\WORK"_t},
      {"s: = c:\\work\\  "_t, "C:\\WORK"_t},
      {"S:\\: => C:\\"_t, "C:"_t},
      {"no arrow"_t, "NO ARROW"_t},
      {""_t, ""_t},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.ToUtf8());
    EXPECT_EQ(TargetFromLine(c.line), c.target);
  }
}

class SubstTest : public testing::ConfinedDrives {
 protected:
  // PATH names D:\DOS alone, so the listing program there is the one found, and a test can take it
  // away by removing that file.
  void SetUp() override {
    ConfinedDrives::SetUp();
    MakeDirectory('C', "WORK");
    WriteFile('D', "DOS/SUBST.EXE");
    config_.environment["PATH"] = "D:\\DOS";
    config_.substs = {{'S', "C:\\WORK"}};
    Boot();
  }
  // Drive numbers count from A: as 1, which makes S: 19.
  static constexpr int kDriveS = 'S' - 'A' + 1;
};

TEST_F(SubstTest, TargetOfASubstitutedDrive) {
  // Three outcomes are told apart: a substituted drive gives its target, an ordinary drive an
  // empty target with error 0, and a missing drive an empty target with error 1.
  const SubstAnswer s = SubstTarget(kDriveS);
  EXPECT_EQ(s.target, "C:\\WORK"_t);
  EXPECT_EQ(s.error, 0);
  EXPECT_EQ(EntriesIn('C'), 1);  // only WORK: the output file is gone

  const SubstAnswer c = SubstTarget(3);
  EXPECT_EQ(c.target, ""_t);
  EXPECT_EQ(c.error, 0);

  const SubstAnswer q = SubstTarget(17);
  EXPECT_EQ(q.target, ""_t);
  EXPECT_EQ(q.error, 1);
}

// A signal that asks the program to end, arriving at each of the waits of the command runs (the
// output file is there from the first): the run stops at once, and once it has ended no output
// file is left on any drive.
TEST_F(SubstTest, ASignalDuringACommandRunLeavesNoOutputFile) {
  const std::function<void()> runs[] = {
      [] { InterpreterVersionText(); },
      [] { SubstTarget(kDriveS); },
  };
  // Counts everything below the directory that holds all the host drives, so a leftover is seen
  // whichever drive it is on.
  const auto host_entries = [&] {
    const auto all = std::filesystem::recursive_directory_iterator(root_);
    return std::distance(begin(all), end(all));
  };
  const auto entries_at_start = host_entries();
  for (std::size_t run = 0; run < std::size(runs); ++run) {
    int stopped_with_output = 0;  // stops that came while the output file was there
    bool finished = false;
    // Each round sends the signal one wait later than the round before. A run with n waits is
    // stopped in rounds 1 to n and gets through in round n + 1, which ends the loop. The limit of
    // 100 keeps a run that never finishes from looping for ever.
    for (int signal_at = 1; !finished; ++signal_at) {
      SCOPED_TRACE(std::to_string(run) + " signal at wait " + std::to_string(signal_at));
      ASSERT_LT(signal_at, 100);
      Boot();
      int waits = 0;
      front_end_.on_wait = [&] {
        if (++waits == signal_at) pc::RequestStop(SIGTERM);
      };
      try {
        runs[run]();
        finished = true;
      } catch (const pc::MachineStop& stop) {
        EXPECT_EQ(stop.exit_code, 128 + SIGTERM);
        // Counted before EndRun, while the output file may still be there; the checks that nothing
        // is left come after it.
        if (host_entries() > entries_at_start) ++stopped_with_output;
      }
      // The callback refers to waits, which belongs to this round alone, so it must be gone before
      // the round ends.
      front_end_.on_wait = nullptr;
      pc::EndRun();
      EXPECT_EQ(pc::TakeStopSignal(), finished ? 0 : SIGTERM);
      EXPECT_EQ(host_entries(), entries_at_start);
      EXPECT_EQ(pc::MarkedTemporaryCount(), 0);
    }
    // At least one stop has to come while the output file exists; otherwise the checks above would
    // pass without any file having needed removal.
    EXPECT_GT(stopped_with_output, 0) << run;
  }
}

TEST_F(SubstTest, TheLastDriveAskedIsAnsweredWithoutRunningAgain) {
  EXPECT_EQ(SubstTarget(kDriveS).target, "C:\\WORK"_t);
  // With the listing program gone, only the remembered answer can still name the target.
  std::filesystem::remove(Host('D', "DOS/SUBST.EXE"));
  EXPECT_EQ(SubstTarget(kDriveS).target, "C:\\WORK"_t);
  // Another drive replaces the remembered one; S is then asked again, and finds nothing.
  EXPECT_EQ(SubstTarget(3).error, 1);
  const SubstAnswer again = SubstTarget(kDriveS);
  EXPECT_EQ(again.target, ""_t);
  EXPECT_EQ(again.error, 1);
}

TEST_F(SystemInspectionTest, TheSystemDrivesListingProgramServesByDefault) {
  // No listing program on the host drives and the system's own PATH: the one on the system
  // drive is found along it and run by its name.
  MakeDirectory('C', "WORK");
  // Two substitutions with different targets show that the answer is taken from the line of the
  // drive asked, not simply from the first line listed.
  MakeDirectory('D', "DATA");
  config_.substs = {{'S', "C:\\WORK"}, {'T', "D:\\DATA"}};
  Boot();
  const SubstAnswer s = SubstTarget('S' - 'A' + 1);
  EXPECT_EQ(s.target, "C:\\WORK"_t);
  EXPECT_EQ(s.error, 0);
  const SubstAnswer t = SubstTarget('T' - 'A' + 1);
  EXPECT_EQ(t.target, "D:\\DATA"_t);
  EXPECT_EQ(t.error, 0);
  EXPECT_EQ(SubstTarget(4).target, ""_t);
  EXPECT_EQ(EntriesIn('C'), 1);
  EXPECT_EQ(EntriesIn('D'), 1);
}

TEST_F(SubstTest, SubstResolvedPathPutsTheTargetInPlaceOfTheDrive) {
  // The path has no backslash after its colon, so one is put between the target and the rest. S:
  // alone gives the target with a backslash at its end.
  const PathAnswer file = SubstResolvedPath("s:A\\B.TXT"_t);
  EXPECT_EQ(file.path, "C:\\WORK\\A\\B.TXT"_t);
  EXPECT_EQ(file.error, 0);
  EXPECT_EQ(SubstResolvedPath("S:"_t).path, "C:\\WORK\\"_t);
  EXPECT_EQ(CanonicalPath("S:\\A"_t).path, "C:\\WORK\\A"_t);
}

TEST_F(SubstTest, ExecSavingVectorsPutsEveryVectorBack) {
  // Gives one vector a recognisable value before the copy is made, so that the comparison covers a
  // vector set by the program as well as those the machine set.
  pc::SetVector(0x60, {0x1234, 0x5678});
  std::array<pc::FarPtr, 256> before;
  for (int i = 0; i < 256; ++i) before[i] = pc::GetVector(static_cast<std::uint8_t>(i));
  ExecSavingVectors("C:\\COMMAND.COM"_t, "/C VER"_t);
  EXPECT_EQ(DosErrorCode, 0);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(pc::GetVector(static_cast<std::uint8_t>(i)), before[i]);
  // A program that cannot be found leaves 2 in DosErrorCode, so the 0 checked above shows that the
  // interpreter was really started.
  ExecSavingVectors("C:\\NONE.EXE"_t, ""_t);
  EXPECT_EQ(DosErrorCode, 2);
}

}  // namespace
}  // namespace talmor
