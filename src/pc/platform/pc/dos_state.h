// The DOS kernel's smaller parts of the machine's state, each used by one service: the console
// device (dos_devices.cpp), the environment (dos_environment.cpp), program execution
// (dos_exec.cpp), the disk transfer area (dos_interrupt.cpp) and the text files' pending result
// (dos_text_files.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/short_text.h"
#include "platform/pc/dos_environment.h"
#include "platform/pc/memory.h"

namespace talmor::pc {

struct ConsoleDeviceState {
  std::string typed;  // the rest of the line read last from CON
};

// Filled by booting from the host and the configuration.
struct EnvironmentState {
  std::vector<EnvironmentVariable> variables;
  ShortText program_path;
};

struct ExecState {
  std::uint16_t exit_code = 0;  // of the last child, until the program asks for it
};

// Where the DOS search writes what it finds, and where the next search looks.
inline constexpr FarPtr kDefaultDta{kDosDataSegment, 0x0080};
struct DiskTransferState {
  FarPtr dta = kDefaultDta;
};

struct TextFilesState {
  std::uint16_t io_result = 0;  // pending until the program asks for it
};

}  // namespace talmor::pc
