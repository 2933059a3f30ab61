// The environment of the running program: the host's variables (when the configuration inherits
// them) with their names in upper case and their values in code page 437, then the
// configuration's own variables, which add or override. PATH is shown in DOS form: each host
// directory becomes its path on a mapped drive, and a directory no drive holds is dropped; the
// system drive's root comes last ("...;Z:\", or "Z:\" alone without a host PATH). COMSPEC
// names the built-in command interpreter on the system drive ("Z:\COMMAND.COM"), which program
// execution recognises. A PATH or COMSPEC of the configuration replaces these values whole.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/short_text.h"
#include "platform/pc/machine_config.h"

namespace talmor::pc {

// Name and value, both code page 437 bytes, in the order DOS keeps them.
using EnvironmentVariable = std::pair<std::string, std::string>;
const std::vector<EnvironmentVariable>& DosEnvironment();

// The value of a variable (names compare exactly, as DOS compares them; values past 255
// characters are cut). False when it is not set.
bool DosGetEnvironmentVariable(const ShortText& name, ShortText& value);

// The DOS path of the running program: its host directory on its drive (dos_drives.h) and its
// DOS name (running_program.h), such as C:\BUILD\TALMOR.EXE; empty when the host does not tell
// which file runs.
ShortText DosProgramPath();

// The file name of the built-in command interpreter.
inline constexpr char kInterpreterName[] = "COMMAND.COM";

// Kernel: builds the environment (after the drives).
void PowerOnEnvironment(const MachineConfig& config);

}  // namespace talmor::pc
