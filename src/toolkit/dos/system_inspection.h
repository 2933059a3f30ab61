// What the toolkit learns about the system it runs under: the Windows and DOS versions, long
// names on a drive, and the target of a substituted drive.
#pragma once

#include <cstdint>

#include "base/short_text.h"

namespace talmor {

// "3.10", "4.00" ... from the multiplex interrupt's Windows identification; "" without Windows.
ShortText WindowsVersionText();

struct InterpreterVersion {
  ShortText version;        // at most 5 characters, "" when none was read
  bool nt_family = false;   // the output named a system of the NT family
  std::uint16_t error = 1;  // the run's DOS error; 1 when nothing was run
};

// The version that the command interpreter's version command writes, read back from a
// temporary file in the root of a writable drive.
InterpreterVersion InterpreterVersionText();

// The rules applied to the interpreter's last output line: "" for MS-DOS and for the NT
// family's 5.00.500, the number after "VERSION" otherwise ("[VERSION 5.1.2600]" gives "5.1").
// Sets nt_family when the line names a system of the NT family.
ShortText VersionFromLine(const ShortText& line, bool& nt_family);

// WindowsVersionText, or the interpreter's version when no Windows answers.
ShortText OsVersionText();

struct VolumeInformation {
  ShortText file_system;      // "" on error
  std::uint16_t flags = 0;    // bit 0 case-sensitive, 1 case kept, 2 Unicode, 14 long
                              // names, 15 compressed
  std::int32_t max_name = 0;  // largest name length (at most 32767)
  std::int32_t max_path = 0;  // largest path length (at most 32767)
  bool usable = false;        // the long-name services answer for the drive
  std::uint16_t error = 0;
};

// Drive numbers: 0 the current drive, 1 = A .. 26 = Z.
VolumeInformation VolumeInfo(int drive);
bool LongNamesOnDrive(int drive);
// LongNamesOnDrive of the command interpreter's drive ("COMSPEC"), or of the current drive.
bool LongNamesAvailable();

struct SubstAnswer {
  ShortText target;         // "" when the drive is not substituted
  std::uint16_t error = 1;  // the listing run's DOS error; 1 when nothing was run
};

// The directory a substituted drive stands for, from the system's listing of substituted
// drives. The last drive asked is remembered with its answer for the whole run: asking for that
// drive again runs nothing.
SubstAnswer SubstTarget(int drive);

// The target in one line of the substituted-drive listing: the text after its last '>' or '='.
ShortText TargetFromLine(const ShortText& line);

// Runs a program with a command tail through the DOS program-execution service, with the whole
// interrupt vector table saved before and written back after. The run's error goes to
// DosErrorCode.
void ExecSavingVectors(const ShortText& program, const ShortText& tail);

}  // namespace talmor
