// The host file of the running program, as the process itself tells it (not a path fixed when
// the program was built): the toolkit's programs find their own files beside it wherever they
// were built or installed.
#pragma once

#include <string>

#include "base/short_text.h"
#include "platform/pc/machine_config.h"

namespace talmor::pc {

// The resolved host path of this process's executable; empty when the host does not tell.
std::string RunningProgramHostPath();

// The program the PC runs: MachineConfig::program_host_path, or the running executable when that
// is empty.
std::string ProgramHostPath(const MachineConfig& config);

// The host directory holding the program's file; empty when there is no program path.
std::string ProgramHostDirectory(const MachineConfig& config);

// The program's DOS file name: the host name without its extension, in the characters a short
// name may hold (any other becomes '_'), upper case, cut to 8, followed by ".EXE" ("talmor" and
// "talmor.bin" give TALMOR.EXE, "hello_menu" HELLO_ME.EXE).
ShortText DosProgramName(const std::string& host_name);

}  // namespace talmor::pc
