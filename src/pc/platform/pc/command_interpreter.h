// The built-in command interpreter, run by program execution in place of COMMAND.COM. It knows
// a few commands, enough for what programs ask of it:
//   VER    one line: "TALMOR PC version 1.0. Reported DOS version 5.00." (the form of the DOS
//          box of a PC emulator), or on a PC whose true version is 5.50 (the DOS box of the NT
//          family) "MS-DOS Version 5.00.500", as that box's COMMAND.COM prints it.
//   SUBST  (also as a path to SUBST, SUBST.EXE or SUBST.COM, such as the system drive's
//          "Z:\SUBST.EXE") one line per substituted drive, "S:\: => C:\WORK"; with arguments
//          it prints "Invalid parameter" and ends with 1.
//   ECHO text, REM, EXIT.
// Anything else prints "Bad command or file name" and ends with exit code 1. Output goes to the
// console, or with "> file" (">> file" appends) to a DOS file; "< file" is accepted and ignored.
// Lines end with CR LF. The tail is "/C command" (other switches before /C are skipped);
// without /C the interpreter has nothing to read and ends at once with 0.
#pragma once

#include <cstdint>

#include "base/short_text.h"

namespace talmor::pc {

// Runs a command tail; returns the exit code.
std::uint8_t RunCommandInterpreter(const ShortText& tail);

// Runs one command line without redirections, its output on the console; returns the exit code.
// Program execution runs the system drive's SUBST.EXE through it.
std::uint8_t RunInterpreterCommand(const ShortText& command_line);

// The line VER prints.
ShortText InterpreterVersionLine();

}  // namespace talmor::pc
