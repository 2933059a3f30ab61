/*
 * Compares a program path with the built-in programs, runs a match inside the emulator and stores
 * its result in the machine state, where DosChildExitCode picks it up. The interpreter test comes
 * first, so a COMSPEC match wins before the path is resolved for SUBST. A DosExecute that fails
 * leaves the stored exit code as it was.
 */
#include "platform/pc/dos_exec.h"

#include "platform/pc/command_interpreter.h"
#include "platform/pc/dos_environment.h"
#include "platform/pc/dos_names.h"
#include "platform/pc/dos_paths.h"
#include "platform/pc/dos_system_drive.h"
#include "platform/pc/machine_state.h"

namespace talmor::pc {

namespace {

std::uint16_t& ExitCode() {
  return Machine().exec.exit_code;
}

ShortText FileName(const ShortText& path) {
  // Positions count from 1: in Z:\COMMAND.COM the last separator is at 3, so the name starts at 4.
  // A path without a separator comes back whole.
  int start = 1;
  for (int i = 1; i <= path.Length(); ++i)
    if (path.AtPosition(i) == '\\' || path.AtPosition(i) == '/' || path.AtPosition(i) == ':')
      start = i + 1;
  return path.Sub(start, ShortText::kMaxLength);
}

bool IsInterpreter(const ShortText& program) {
  // The file name alone decides here, before any directory is looked at.
  if (DosUpper(FileName(program)) == ShortText::FromBytes(kInterpreterName)) return true;
  ShortText comspec, program_name, comspec_name;
  return DosGetEnvironmentVariable(ShortText::FromBytes("COMSPEC"), comspec) &&
         DosTrueName(program, program_name) == kDosOk &&
         DosTrueName(comspec, comspec_name) == kDosOk && program_name == comspec_name;
}

}  // namespace

DosError DosExecute(const ShortText& program, const ShortText& tail) {
  if (IsInterpreter(program)) {
    ExitCode() = RunCommandInterpreter(tail);
    return kDosOk;
  }
  ResolvedPath resolved;
  const DosError error = ResolveDosPath(program, NameForm::kShort, false, resolved);
  if (error == kDosOk && resolved.system_drive && resolved.exists && !resolved.IsRoot() &&
      resolved.short_names.back() == ShortText::FromBytes(kSubstProgramName)) {
    // The tail of a program starts with its blank and ends at its carriage return.
    const int end = tail.Find('\r');
    // With the tail " /D\r" the return is at position 4, so three characters stay and the command
    // is "SUBST /D". A tail without a return is used whole.
    ExitCode() = RunInterpreterCommand(ShortText::FromBytes("SUBST") +
                                       (end == 0 ? tail : tail.Sub(1, end - 1)));
    return kDosOk;
  }
  if (error == kDosPathNotFound || (error == kDosOk && !resolved.parent_exists))
    return kDosPathNotFound;
  return kDosFileNotFound;
}

std::uint16_t DosChildExitCode() {
  const std::uint16_t code = ExitCode();
  ExitCode() = 0;
  return code;
}

}  // namespace talmor::pc
