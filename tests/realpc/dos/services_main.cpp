// SERVICES.EXE: the real PC's DOS, BIOS, mouse and EMS services as the platform gives them,
// checked against what DOSBox 0.74 answers (the facts the emulated PC is built to). One line per
// check on the standard output, "ok NAME" or "FAIL NAME"; the exit code is the number of
// failures. Run from C:\ with C:\SUB\ present and TALMORKEYS set (run_services.sh).
#include <cstdint>

#include "base/short_text.h"
#include "platform/pc/clock.h"
#include "platform/pc/dos_drives.h"
#include "platform/pc/dos_environment.h"
#include "platform/pc/dos_exec.h"
#include "platform/pc/dos_file_system.h"
#include "platform/pc/dos_files.h"
#include "platform/pc/dos_long_names.h"
#include "platform/pc/dos_paths.h"
#include "platform/pc/dos_search.h"
#include "platform/pc/dos_temporary_files.h"
#include "platform/pc/dos_text_files.h"
#include "platform/pc/ems_handles.h"
#include "platform/pc/graphics.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/machine_config.h"
#include "platform/pc/memory.h"
#include "platform/pc/registers.h"

namespace talmor {
namespace {

using namespace pc;

int g_failures = 0;

// A failure is only counted, so the later checks still run. Many callers do their work inside the
// argument, so removing such a check also removes a step that later checks depend on.
void Check(bool ok, const char* name) {
  WriteStandardOutput(ok ? "ok " : "FAIL ");
  WriteStandardOutput(name);
  WriteStandardOutput("\r\n");
  if (!ok) ++g_failures;
}

void Environment() {
  ShortText value;
  Check(DosGetEnvironmentVariable("TALMORKEYS"_t, value) && value == "C:\\NOKEYS.TXT"_t,
        "environment variable");
  Check(!DosGetEnvironmentVariable("TALMORKEY"_t, value), "missing variable");
  Check(DosProgramPath() == "C:\\SERVICES.EXE"_t, "program path");
}

void DrivesAndNames() {
  Check(DosGetCurrentDrive() == 2, "current drive C");
  // The text starts as "x", so finding it empty proves that the call wrote the root's empty path.
  ShortText directory = "x"_t;
  Check(DosGetCurrentDirectory(0, directory) == 0 && directory.Empty(), "current directory root");
  // These calls count drives from 1 for A:, with 0 for the current drive, so 25 is Y:.
  // DosGetCurrentDrive counts from 0, where 2 is C:.
  Check(DosGetCurrentDirectory(25, directory) == kDosInvalidDrive, "current directory of Y: 0F");
  Check(DosGetDiskSpace(0).sectors_per_cluster != 0xFFFF, "disk space of C:");
  Check(DosGetDiskSpace(25).sectors_per_cluster == 0xFFFF, "disk space of Y: FFFF");
  ShortText name;
  // The current directory is the root, so "sub\.." cancels out and leaves C:\FILE.TXT in capitals.
  Check(DosTrueName("sub\\..\\file.txt"_t, name) == 0 && name == "C:\\FILE.TXT"_t, "truename");
  Check(DosTrueName("c:/sub/a.txt"_t, name) == 0 && name == "C:\\SUB\\A.TXT"_t, "truename slash");
}

void LongNames() {
  DosLongFindRecord record;
  std::uint16_t handle = 0;
  // 7100h is what a DOS without the long name functions answers.
  Check(DosLongFindFirst("C:\\*.*"_t, 0x3F, 0, record, handle) == 0x7100, "long find 7100");
  ShortText form;
  Check(DosGetPathForm("C:\\"_t, kPathFormShort, 0, form) == 0x7100, "path form 7100");
  DosVolumeInformation information;
  Check(DosGetVolumeInformation("C:\\"_t, information) == 0x7100, "volume information 7100");
}

// One file is created, moved into C:\SUB and deleted. Each step needs the one before, and the text
// file part below reuses C:\NEW.TXT, which must be gone by then.
void Files() {
  std::uint16_t handle = 0;
  Check(DosOpenFile("C:\\NONE.TXT"_t, kOpenRead, handle) == kDosFileNotFound, "open missing 02");
  // A missing last name gives 02, a missing directory on the way to it gives 03.
  Check(DosOpenFile("C:\\NODIR\\X.TXT"_t, kOpenRead, handle) == kDosPathNotFound,
        "open in missing directory 03");
  Check(DosOpenFile("C:\\SUB"_t, kOpenRead, handle) == kDosAccessDenied, "open directory 05");
  Check(DosCreateFile("C:\\NEW.TXT"_t, 0, handle) == 0, "create");
  std::uint16_t done = 0;
  Check(DosWriteFile(handle, "hello", 5, done) == 0 && done == 5, "write");
  Check(DosHandleWritable(handle) && !DosHandleIsDevice(handle), "writable file handle");
  std::uint32_t position = 0;
  Check(DosSeekFile(handle, 1, 0, position) == 0 && position == 1, "seek");
  char buffer[8] = {};
  // From position 1 only "ello" is left of "hello", so a request for 8 bytes succeeds with 4. The
  // end of the file is no error either: the next read succeeds with 0.
  Check(DosReadFile(handle, buffer, 8, done) == 0 && done == 4 && buffer[0] == 'e', "read");
  Check(DosReadFile(handle, buffer, 8, done) == 0 && done == 0, "read at the end");
  Check(DosCloseFile(handle) == 0, "close");
  // The variable still holds the old number, which DOS must no longer accept.
  Check(DosCloseFile(handle) == kDosInvalidHandle, "close twice 06");
  std::uint16_t nul = 0;
  Check(DosOpenFile("NUL"_t, kOpenReadWrite, nul) == 0 && DosHandleIsDevice(nul) &&
            DosCloseFile(nul) == 0,
        "NUL is a device");
  Check(DosRenameFile("C:\\NEW.TXT"_t, "C:\\SUB\\NEWER.TXT"_t) == 0, "rename");
  std::uint16_t attributes = 0;
  Check(DosGetAttributes("C:\\SUB"_t, attributes) == 0 && (attributes & 0x10) != 0,
        "attributes of a directory");
  Check(DosDeleteFile("C:\\SUB\\NEWER.TXT"_t) == 0, "delete");
  Check(DosDeleteFile("C:\\SUB\\NEWER.TXT"_t) == kDosFileNotFound, "delete again 02");

  TextFile text;
  AssignText(text, "C:\\NEW.TXT"_t);
  // Appending needs an existing file, and the rename and delete above have removed this one.
  AppendText(text);
  Check(IoResult() == 2, "append to a missing file 02");
  RewriteText(text);
  WriteLineText(text, "one"_t);
  CloseText(text);
  AppendText(text);
  // Written without a line end, so the second ReadLineText must also return a last line that just
  // stops at the end of the file.
  WriteText(text, "two"_t);
  CloseText(text);
  ResetText(text);
  ShortText first, second;
  ReadLineText(text, first);
  ReadLineText(text, second);
  Check(IoResult() == 0 && first == "one"_t && second == "two"_t && EndOfText(text),
        "text file written, appended, read");
  CloseText(text);
  EraseText(text);
  Check(IoResult() == 0, "text file erased");

  DosSearchRecord record;
  Check(DosFindFirst("C:\\SUB\\"_t, 0x3F, record) == kDosNoMoreFiles, "search trailing \\ 12");
  // The 10h bit in the mask 3Fh lets the search return directories as well as plain files.
  Check(DosFindFirst("C:\\SUB"_t, 0x3F, record) == 0 && record.attribute == 0x10 &&
            record.name == "SUB"_t,
        "search a directory by name");
}

// Runs a child program with its output redirected to a file, then reads that file back, which
// shows that the child really ran.
void Execute() {
  ShortText comspec;
  DosGetEnvironmentVariable("COMSPEC"_t, comspec);
  Check(DosExecute(comspec, " /C VER >C:\\VER.OUT"_t) == 0, "execute the command interpreter");
  TextFile out;
  AssignText(out, "C:\\VER.OUT"_t);
  ResetText(out);
  // The loop passes over empty lines and keeps the first one with text. It also ends at an input
  // error or the end of the file.
  ShortText line;
  while (IoResult() == 0 && line.Empty() && !EndOfText(out)) ReadLineText(out, line);
  CloseText(out);
  // Without its first letter the word matches both "Version" and "version".
  Check(line.Find("ersion"_t) > 0, "its output read back");
  DosDeleteFile("C:\\VER.OUT"_t);
  // The name is marked before the file is created, and the file is left in place here on purpose.
  Check(DosMarkTemporary("C:\\MARKED.TMP"_t) == 0, "file marked temporary");
  std::uint16_t handle = 0;
  DosCreateFile("C:\\MARKED.TMP"_t, 0, handle);
  DosCloseFile(handle);  // deleted by the end of the run (run_services.sh looks)
}

void Machine() {
  Registers version;
  // AX=3306h returns the true version, major number in BL and minor in BH.
  version.ax = 0x3306;
  Interrupt(0x21, version);
  Check(version.bl() == 5 && version.bh() == 0, "true version 5.00");
  Registers windows;
  // Windows would answer this call by changing AX, so an unchanged AX means that nothing took it.
  windows.ax = 0x160A;
  Interrupt(0x2F, windows);
  Check(windows.ax == 0x160A, "no Windows: 160Ah unchanged");
  const FarPtr ems = GetVector(0x67);
  char name[9] = {};
  // An EMS driver has its device name at offset 10 of the segment that vector 67h points to. The
  // ninth byte of the buffer stays zero and ends the text.
  CopyFromMemory(name, FarPtr{ems.segment, 10}, 8);
  Check(ShortText::FromBytes(name) == "EMMXXXX0"_t, "EMS manager's name");
  SetVector(0x60, FarPtr{0x1234, 0x5678});
  Check(GetVector(0x60) == FarPtr{0x1234, 0x5678}, "vector set and read");

  Registers counts;
  counts.set_ah(0x42);
  Interrupt(0x67, counts);
  // AH=42h returns the free pages in BX. Taking this figure first lets the checks work with any
  // amount of memory that has two pages to spare.
  const std::uint16_t free_pages = counts.bx;
  Registers allocate;
  allocate.set_ah(0x43);
  allocate.bx = 2;
  Interrupt(0x67, allocate);
  // The registers are set up afresh because the previous call left its results in them.
  Interrupt(0x67, counts = Registers{.ax = 0x4200});
  Check(allocate.ah() == 0 && counts.bx == free_pages - 2, "EMS pages allocated");
  // The handle from the allocation is not passed on, so the release has to find it by itself.
  ReleaseHeldEms();
  Interrupt(0x67, counts = Registers{.ax = 0x4200});
  Check(counts.bx == free_pages, "EMS pages the program holds given back");

  Registers mouse;
  // AX=0 resets the driver, which answers FFFFh when present and gives the number of buttons in
  // BX.
  Interrupt(0x33, mouse);
  Check(mouse.ax == 0xFFFF && (mouse.bx == 2 || mouse.bx == 3), "mouse driver reset");
  Check(DetectAdapter() == kAdapterVga, "VGA detected");
  // Equal figures mean that the free heap is a single block, without holes.
  Check(HeapTotalFree() > 200000 && HeapLargestFree() == HeapTotalFree(), "far heap");

  // The count of 2 holds only if no key was waiting before.
  Check(PushKey(0x1C, 13) && PushKey(0x01, 27) && BufferedKeyCount() == 2, "keys buffered");
  Registers read;
  // AH=0 takes the oldest key, with the scan code in AH and the character in AL: 1Ch and 13 make
  // 1C0Dh.
  Interrupt(0x16, read);
  Check(read.ax == 0x1C0D && BufferedKeyCount() == 1, "key read");
  // Takes the second key too, so that the buffer is left empty.
  Interrupt(0x16, read = Registers{});

  const DosTime time = GetTime();
  const DosDate date = GetDate();
  Check(time.hour < 24 && time.minute < 60 && date.year >= 1980 && date.month >= 1, "clock");
  const std::uint64_t start = NowMs();
  DelayMs(250);
  const std::uint64_t waited = NowMs() - start;
  // Waits from 160 to 999 ms pass, so only a delay far from 250 ms fails.
  Check(waited >= 160 && waited < 1000, "delay of 250 ms");
}

}  // namespace
}  // namespace talmor

int main() {
  talmor::Environment();
  talmor::DrivesAndNames();
  talmor::LongNames();
  talmor::Files();
  talmor::Execute();
  talmor::Machine();
  talmor::pc::Halt(talmor::g_failures);
}
