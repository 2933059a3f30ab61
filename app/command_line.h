// The options of the `talmor` command.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/frontends/headless/captured_screen.h"
#include "platform/pc/machine_config.h"

namespace talmor {

struct CommandLine {
  bool help = false;
  bool headless = false;
  std::optional<std::string> script_file;  // --script FILE
  std::optional<std::string> keys;         // --keys "..."
  headless::DumpMode dump = headless::DumpMode::kText;
  bool bells = false;         // --bells: the count of beeps printed after the dumps
  pc::MachineConfig machine;  // --no-mouse, --mono, --ems-pages, --drive, --clock
};

// Reads the arguments after the program name. On a bad option, `error` tells what is wrong and
// the result is empty.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments,
                                            std::string& error);

extern const char* const kUsage;

}  // namespace talmor
