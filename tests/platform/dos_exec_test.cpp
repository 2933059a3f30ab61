/*
 * Runs command lines through DosExecute and checks what the built-in interpreter does with them.
 * The fixture boots a machine with substituted drives and a read-only file, and its helper takes
 * the interpreter's path from COMSPEC. Two results matter: DosExecute tells whether a program
 * could be started, and DosChildExitCode tells how the command ended. Output is mostly redirected
 * to a file on drive C: and compared through the host's copy, byte for byte.
 */
#include <string>

#include "platform/dos_test_support.h"
#include "platform/pc/command_interpreter.h"
#include "platform/pc/display.h"
#include "platform/pc/dos_environment.h"
#include "platform/pc/dos_exec.h"

namespace talmor::testing {
namespace {

using namespace talmor::pc;

class DosExecTest : public DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    MakeDir("c/work");
    MakeDir("c/Long Dir");
    WriteHostFile("c/dos/subst.exe", "");
    // A shell script as bait: if a command ever reached the host, the script would leave a file
    // named "hacked", which later tests look for.
    WriteHostFile("c/bin/ls", "#!/bin/sh\ntouch hacked\n");
    WriteHostFile("c/locked.out", "keep");
    BootDos([&](MachineConfig& config) {
      // T: is configured before S:, yet the listing is expected with S: first, so the order is by
      // drive letter and not by configuration.
      config.substs = {SubstConfig{'T', "C:\\Long Dir"}, SubstConfig{'S', "C:\\WORK"}};
      config.read_only_host_paths = {Host("c/locked.out")};
    });
  }

  // Runs the interpreter through COMSPEC's path and gives the exit code.
  int Run(const std::string& tail) {
    ShortText comspec;
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_TRUE(DosGetEnvironmentVariable(Dos("COMSPEC"), comspec));
    EXPECT_EQ(DosExecute(comspec, Dos(tail)), 0) << tail;
    return DosChildExitCode();
  }
};

TEST_F(DosExecTest, VerWritesOneLineIntoTheRedirectedFile) {
  EXPECT_EQ(Run("/C VER >C:\\VER.OUT"), 0);
  EXPECT_EQ(ReadHostFile("c/VER.OUT"), "TALMOR PC version 1.0. Reported DOS version 5.00.\r\n");
  EXPECT_EQ(InterpreterVersionLine().ToUtf8(), "TALMOR PC version 1.0. Reported DOS version 5.00.");
}

TEST_F(DosExecTest, VerInTheDosBoxOfTheNtFamily) {
  // This boot replaces the fixture's machine; the true version 5.50 selects the other VER text.
  BootDos([](MachineConfig& config) {
    config.true_version_major = 5;
    config.true_version_minor = 50;
  });
  EXPECT_EQ(Run(" /c ver > c:\\work\\ver.txt"), 0);
  EXPECT_EQ(ReadHostFile("c/work/ver.txt"), "MS-DOS Version 5.00.500\r\n");
}

TEST_F(DosExecTest, SubstListsTheSubstitutedDrives) {
  // SUBST.EXE is an empty host file, so the listing can only come from the interpreter, which
  // knows the command by its name with or without path and extension.
  EXPECT_EQ(Run("/C C:\\DOS\\SUBST.EXE >C:\\S.OUT"), 0);
  EXPECT_EQ(ReadHostFile("c/S.OUT"), "S:\\: => C:\\WORK\r\nT:\\: => C:\\LONGDI~1\r\n");
  EXPECT_EQ(Run("/C subst >>C:\\S.OUT"), 0);
  EXPECT_EQ(ReadHostFile("c/S.OUT"),
            "S:\\: => C:\\WORK\r\nT:\\: => C:\\LONGDI~1\r\n"
            "S:\\: => C:\\WORK\r\nT:\\: => C:\\LONGDI~1\r\n");
  // With arguments the command is refused: the message goes into the redirected file and the exit
  // code is 1.
  EXPECT_EQ(Run("/C SUBST X: C:\\WORK >C:\\S.OUT"), 1);
  EXPECT_EQ(ReadHostFile("c/S.OUT"), "Invalid parameter\r\n");
}

TEST_F(DosExecTest, CommandsTheInterpreterDoesNotKnowRunNothing) {
  struct Case {
    const char* tail;
    int exit_code;
    const char* output;
  };
  // The cases also fix the parsing: a pipe fails without output, a ">" inside quotes is plain
  // text, double spaces are kept, and an option before /C is passed over.
  const Case cases[] = {
      {"/C C:\\BIN\\LS >C:\\O.TXT", 1, "Bad command or file name\r\n"},
      {"/C ls; touch hacked >C:\\O.TXT", 1, "Bad command or file name\r\n"},
      {"/C VER | more >C:\\O.TXT", 1, ""},
      {"/C ECHO hello  world >C:\\O.TXT", 0, "hello  world\r\n"},
      {"/C ECHO \"a > b\" >C:\\O.TXT", 0, "\"a > b\"\r\n"},
      {"/C REM >C:\\O.TXT", 0, ""},
      {"/E:1024 /C VER >C:\\O.TXT", 0, "TALMOR PC version 1.0. Reported DOS version 5.00.\r\n"},
  };
  for (const Case& c : cases) {
    // Emptied before each run, so that the last case's output cannot pass for this one's, and a
    // case without output reads as empty.
    WriteHostFile("c/O.TXT", "");
    EXPECT_EQ(Run(c.tail), c.exit_code) << c.tail;
    EXPECT_EQ(ReadHostFile("c/O.TXT"), c.output) << c.tail;
  }
  EXPECT_FALSE(HostExists("c/hacked"));
  EXPECT_FALSE(HostExists("c/bin/hacked"));
}

TEST_F(DosExecTest, OnlyTheInterpreterRuns) {
  EXPECT_EQ(DosExecute(Dos("C:\\BIN\\LS"), Dos("")), kDosFileNotFound);
  EXPECT_EQ(DosExecute(Dos("C:\\DOS\\SUBST.EXE"), Dos("")), kDosFileNotFound);
  EXPECT_EQ(DosExecute(Dos("C:\\NOPE.EXE"), Dos("")), kDosFileNotFound);
  // A missing directory or drive gives "path not found"; a file that is missing or is not the
  // interpreter gives "file not found".
  EXPECT_EQ(DosExecute(Dos("C:\\NODIR\\X.EXE"), Dos("")), kDosPathNotFound);
  EXPECT_EQ(DosExecute(Dos("Q:\\X.EXE"), Dos("")), kDosPathNotFound);
  EXPECT_EQ(DosExecute(Dos(""), Dos("")), kDosFileNotFound);
  EXPECT_FALSE(HostExists("c/hacked"));
  // Any path to COMMAND.COM is the interpreter; without /C it ends at once.
  EXPECT_EQ(DosExecute(Dos("D:\\ELSEWHERE\\command.com"), Dos("")), 0);
  EXPECT_EQ(DosChildExitCode(), 0);
}

TEST_F(DosExecTest, TheChildExitCodeIsGivenOnce) {
  // The unknown command fails, but DosExecute still gives 0 because the interpreter itself
  // started. The first read of the exit code resets it to 0.
  EXPECT_EQ(DosExecute(Dos("C:\\COMMAND.COM"), Dos("/C NOSUCHCOMMAND >NUL.TXT")), 0);
  EXPECT_EQ(DosChildExitCode(), 1);
  EXPECT_EQ(DosChildExitCode(), 0);
}

TEST_F(DosExecTest, ComspecNamesTheInterpreter) {
  BootDos([](MachineConfig& config) {
    // The test puts no file at this path: the name in COMSPEC is enough, in any case of letters.
    config.environment = {{"COMSPEC", "C:\\WINDOWS\\SYSTEM32\\CMD.EXE"}};
  });
  EXPECT_EQ(DosExecute(Dos("c:\\windows\\system32\\cmd.exe"), Dos("/C VER >C:\\V.TXT")), 0);
  EXPECT_EQ(ReadHostFile("c/V.TXT"), "TALMOR PC version 1.0. Reported DOS version 5.00.\r\n");
}

TEST_F(DosExecTest, AFileThatCannotBeCreatedGetsNoOutput) {
  EXPECT_EQ(Run("/C VER >C:\\LOCKED.OUT"), 1);
  EXPECT_EQ(ReadHostFile("c/locked.out"), "keep");
  EXPECT_EQ(Run("/C VER >C:\\NODIR\\V.TXT"), 1);
  EXPECT_EQ(Run("/C VER >..\\..\\..\\V.TXT"), 0);  // the drive's root: the parent of the root
  EXPECT_TRUE(HostExists("c/V.TXT"));
  EXPECT_FALSE(HostExists("V.TXT"));
}

TEST_F(DosExecTest, OutputWithoutRedirectionShowsOnTheConsole) {
  EXPECT_EQ(Run("/C VER"), 0);
  const std::uint8_t* screen = DisplayedScreen();
  std::string first_line;
  // A screen cell takes two bytes with the character first, so column 79 is read at offset 158.
  for (int column = 0; column < 80; ++column)
    first_line.push_back(static_cast<char>(screen[column * 2]));
  const std::string text = "TALMOR PC version 1.0. Reported DOS version 5.00.";
  EXPECT_EQ(first_line, text + std::string(80 - text.size(), ' '));
}

}  // namespace
}  // namespace talmor::testing
