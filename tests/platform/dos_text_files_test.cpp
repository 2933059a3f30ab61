/*
 * Drives the text-file calls of the DOS layer against real files in a temporary host folder that
 * stands for drive C:. The usual path is assign, open (reset, rewrite or append), transfer, close,
 * then IoResult for the outcome, with the host bytes compared where content matters. A failed call
 * leaves its code pending until IoResult returns and clears it, so where a test takes the result
 * decides which calls had any effect.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/dos_test_support.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/dos_text_files.h"

namespace talmor::testing {
namespace {

using namespace talmor::pc;

class DosTextFilesTest : public DosTest {
 protected:
  void SetUp() override {
    // The base fixture creates the temporary directory, and the file writes and the drive's host
    // path below are built from it, so it has to run first.
    DosTest::SetUp();
    WriteHostFile("c/lines.txt", "one\r\ntwo\r\n");
    WriteHostFile("c/manual.txt", "title\r\npage\r\n");
    // The manual is made read-only by the machine configuration, not by host permissions, so the
    // fixture itself can still write it.
    BootDos([&](MachineConfig& config) { config.read_only_host_paths = {Host("c/manual.txt")}; });
  }

  // Returns the lines of a file followed by "!" and the I/O result, so one comparison covers
  // content and errors: lines.txt gives {"one", "two", "!0"}. The result is taken after the close,
  // so an error pending from an earlier step shows too.
  std::vector<std::string> ReadLines(const char* path) {
    TextFile file;
    AssignText(file, Dos(path));
    ResetText(file);
    std::vector<std::string> lines;
    while (!EndOfText(file)) {
      ShortText line;
      ReadLineText(file, line);
      lines.push_back(line.Bytes());
    }
    CloseText(file);
    lines.push_back("!" + std::to_string(IoResult()));
    return lines;
  }
};

using Lines = std::vector<std::string>;

// WriteText leaves the line open, so "de" and "f" join into "def", and writing an empty text adds
// nothing. The host bytes also show that closing appends no end-of-file character.
TEST_F(DosTextFilesTest, WrittenLinesReadBack) {
  TextFile file;
  AssignText(file, Dos("C:\\OUT.TXT"));
  RewriteText(file);
  WriteLineText(file, Dos("abc"));
  WriteText(file, Dos("de"));
  WriteLineText(file, Dos("f"));
  WriteText(file, Dos(""));
  CloseText(file);
  EXPECT_EQ(IoResult(), 0);
  EXPECT_EQ(ReadHostFile("c/OUT.TXT"), "abc\r\ndef\r\n");
  EXPECT_EQ(ReadLines("C:\\OUT.TXT"), (Lines{"abc", "def", "!0"}));
}

TEST_F(DosTextFilesTest, LinesEndAtACarriageReturnOrTheEndOfFileCharacter) {
  struct Case {
    std::string content;
    Lines lines;
  };
  // In "x\ny\rz" the lone LF is content and the lone CR ends the line. An unfinished last line
  // still counts, and nothing after 1Ah is read. Of 300 characters the first 255 are kept and the
  // other 45 are dropped, not returned as a line of their own. The literal is split after \x1A
  // because "cd" would otherwise be taken as more hex digits.
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b", "!0"}},
      {"a\r\nb", {"a", "b", "!0"}},
      {"x\ny\rz", {"x\ny", "z", "!0"}},
      {"\r\n\r\nlast", {"", "", "last", "!0"}},
      {"ab\x1A"
       "cd\r\n",
       {"ab", "!0"}},
      {std::string(300, 'x') + "\r\nnext\r\n", {std::string(255, 'x'), "next", "!0"}},
      {"", {"!0"}},
  };
  for (const Case& c : cases) {
    WriteHostFile("c/case.txt", c.content);
    // The host file is case.txt, so the lookup has to match names whatever their case.
    EXPECT_EQ(ReadLines("C:\\CASE.TXT"), c.lines) << c.content;
  }
}

TEST_F(DosTextFilesTest, AppendWritesAtTheEndBeforeAnEndOfFileCharacter) {
  // The first append overwrites the trailing 1Ah, so "two" directly follows "one\r\n"; the second
  // finds no such character and goes on at the end. Left in place, it would hide the new lines
  // from readers.
  WriteHostFile("c/log.txt", "one\r\n\x1A");
  TextFile file;
  AssignText(file, Dos("LOG.TXT"));
  AppendText(file);
  WriteLineText(file, Dos("two"));
  CloseText(file);
  AppendText(file);
  WriteLineText(file, Dos("three"));
  CloseText(file);
  EXPECT_EQ(IoResult(), 0);
  EXPECT_EQ(ReadHostFile("c/log.txt"), "one\r\ntwo\r\nthree\r\n");
}

TEST_F(DosTextFilesTest, APendingResultStopsEveryOperationUntilTaken) {
  TextFile missing, present, output;
  AssignText(missing, Dos("C:\\MISSING.TXT"));
  AssignText(present, Dos("C:\\LINES.TXT"));
  AssignText(output, Dos("C:\\NEW.TXT"));
  ResetText(missing);
  // Pending 2: these do nothing, and the first result stays.
  ResetText(present);
  RewriteText(output);
  ShortText line = Dos("untouched");
  ReadLineText(present, line);
  CloseText(present);
  // A read refused because of a pending result still empties its target instead of leaving the old
  // text there.
  EXPECT_EQ(line.ToUtf8(), "");
  EXPECT_FALSE(HostExists("c/NEW.TXT"));
  EXPECT_EQ(IoResult(), kDosFileNotFound);
  // Taking the result clears it, so a second call gives 0.
  EXPECT_EQ(IoResult(), 0);
  // Taken: the next operations work again.
  ResetText(present);
  ReadLineText(present, line);
  EXPECT_EQ(line.ToUtf8(), "one");
  CloseText(present);
  EXPECT_EQ(IoResult(), 0);
}

TEST_F(DosTextFilesTest, AFailedWriteStaysPendingAndTheCloseStillGivesTheHandleBack) {
  BootDos([](MachineConfig& config) { config.full_drives = "C"; });  // takes no byte
  // Twice as many rounds as there are handles: if a failed close kept its handle, the table would
  // run out before the loop ends.
  for (int i = 0; i < 2 * kDosHandleCount; ++i) {
    SCOPED_TRACE(i);
    TextFile file;
    AssignText(file, Dos("C:\\FULL.TXT"));
    RewriteText(file);
    WriteLineText(file, Dos("lost"));
    CloseText(file);
    // Checked before IoResult is called, while the write error is still pending.
    EXPECT_EQ(DosOpenFileCount(), 0);
    EXPECT_EQ(IoResult(), kIoDiskWrite);
  }
}

TEST_F(DosTextFilesTest, ErrorCodesOfTheRunTimeAndOfDos) {
  struct Case {
    const char* what;
    std::function<void(TextFile&)> run;
    std::uint16_t code;
  };
  ShortText line;
  // Builds a step that assigns the path; the cases run it first so that the error comes from the
  // call that follows, not from a missing assignment.
  const auto assigned = [](const char* path) {
    return [path](TextFile& file) { AssignText(file, Dos(path)); };
  };
  const Case cases[] = {
      {"reset unassigned", [](TextFile& f) { ResetText(f); }, kIoNotAssigned},
      {"rewrite unassigned", [](TextFile& f) { RewriteText(f); }, kIoNotAssigned},
      {"read closed",
       [&](TextFile& f) {
         assigned("LINES.TXT")(f);
         ReadLineText(f, line);
       },
       kIoNotOpen},
      {"write closed",
       [&](TextFile& f) {
         assigned("LINES.TXT")(f);
         WriteText(f, line);
       },
       kIoNotOpen},
      {"close closed",
       [&](TextFile& f) {
         assigned("LINES.TXT")(f);
         CloseText(f);
       },
       kIoNotOpen},
      {"eof closed",
       [&](TextFile& f) {
         assigned("LINES.TXT")(f);
         EndOfText(f);
       },
       kIoNotOpen},
      {"read output",
       [&](TextFile& f) {
         assigned("NEW.TXT")(f);
         RewriteText(f);
         ReadLineText(f, line);
       },
       kIoNotOpenForInput},
      {"write input",
       [&](TextFile& f) {
         assigned("LINES.TXT")(f);
         ResetText(f);
         WriteText(f, line);
       },
       kIoNotOpenForOutput},
      {"reset missing",
       [&](TextFile& f) {
         assigned("NOPE.TXT")(f);
         ResetText(f);
       },
       kDosFileNotFound},
      {"reset missing dir",
       [&](TextFile& f) {
         assigned("NODIR\\A.TXT")(f);
         ResetText(f);
       },
       kDosPathNotFound},
      {"append missing",
       [&](TextFile& f) {
         assigned("NOPE.TXT")(f);
         AppendText(f);
       },
       kDosFileNotFound},
      {"rewrite read-only",
       [&](TextFile& f) {
         assigned("MANUAL.TXT")(f);
         RewriteText(f);
       },
       kDosAccessDenied},
      {"append read-only",
       [&](TextFile& f) {
         assigned("MANUAL.TXT")(f);
         AppendText(f);
       },
       kDosAccessDenied},
      {"erase read-only",
       [&](TextFile& f) {
         assigned("MANUAL.TXT")(f);
         EraseText(f);
       },
       kDosAccessDenied},
      {"erase unassigned", [](TextFile& f) { EraseText(f); }, kIoNotAssigned},
  };
  for (const Case& c : cases) {
    // A fresh file each time, so the "unassigned" cases really start without a name.
    TextFile file;
    c.run(file);
    EXPECT_EQ(IoResult(), c.code) << c.what;
    // "read output" and "write input" leave the file open. It is closed here, and the extra
    // IoResult drops whatever code is left, because a pending one would turn the next case's calls
    // into no-ops.
    if (file.mode != TextMode::kClosed) CloseText(file);
    IoResult();
  }
  // The refused rewrite, append and erase must not have changed the file.
  EXPECT_EQ(ReadHostFile("c/manual.txt"), "title\r\npage\r\n");
}

TEST_F(DosTextFilesTest, AReadOnlyManualIsStillRead) {
  EXPECT_EQ(ReadLines("C:\\MANUAL.TXT"), (Lines{"title", "page", "!0"}));
  std::uint16_t handle = 0;
  ASSERT_EQ(DosOpenFile(Dos("C:\\MANUAL.TXT"), kOpenRead, handle), 0);
  char buffer[5];
  std::uint16_t done = 0;
  EXPECT_EQ(DosReadFile(handle, buffer, 5, done), 0);
  // The buffer has no terminating zero, so the string is built from the count that was read.
  EXPECT_EQ(std::string(buffer, done), "title");
  DosCloseFile(handle);
}

TEST_F(DosTextFilesTest, EraseDeletesTheAssignedFile) {
  TextFile file;
  AssignText(file, Dos("LINES.TXT"));
  EraseText(file);
  EXPECT_EQ(IoResult(), 0);
  EXPECT_FALSE(HostExists("c/lines.txt"));
  // Erasing keeps the assignment, so the second call looks for the same name and fails with file
  // not found, not with not assigned.
  EraseText(file);
  EXPECT_EQ(IoResult(), kDosFileNotFound);
}

TEST_F(DosTextFilesTest, ReopeningClosesTheHandleFirst) {
  TextFile file;
  AssignText(file, Dos("LINES.TXT"));
  for (int i = 0; i < 40; ++i) ResetText(file);  // more than the handles a process has
  // One check after the loop is enough: the first failure would stay pending through the later
  // resets.
  EXPECT_EQ(IoResult(), 0);
  CloseText(file);
  EXPECT_EQ(IoResult(), 0);
}

}  // namespace
}  // namespace talmor::testing
