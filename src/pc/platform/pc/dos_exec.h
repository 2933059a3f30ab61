// Program execution (4B00h) and the child's exit code (4Dh). The programs that run are the
// built-in command interpreter (command_interpreter.h), named by a path whose file name is
// COMMAND.COM (such as the system drive's "Z:\COMMAND.COM") or by the value of COMSPEC, and the
// system drive's SUBST.EXE, which is the interpreter's SUBST command with the tail as its
// arguments. Nothing is ever run on the host: any other program gives error 2 (3 when its
// directory or drive is missing), and the command tail goes to the built-in programs alone.
#pragma once

#include <cstdint>

#include "base/short_text.h"
#include "platform/pc/dos_kernel.h"

namespace talmor::pc {

DosError DosExecute(const ShortText& program, const ShortText& tail);

// The last child's exit code in the low byte, how it ended in the high byte (0: normally). DOS
// gives it once: a second call gives 0.
std::uint16_t DosChildExitCode();

}  // namespace talmor::pc
