// The options of the `talmor` command.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/frontends/headless/captured_screen.h"
#include "platform/frontends/headless/screenshots.h"
#include "platform/pc/machine_config.h"

namespace talmor {

struct CommandLine {
  bool help = false;
  bool version = false;
  std::optional<std::string> manual;  // --manual FILE: its absolute host path
  bool headless = false;
  std::optional<std::string> script_file;  // --script FILE
  std::optional<std::string> keys;         // --keys "..."
  headless::DumpMode dump = headless::DumpMode::kText;
  bool bells = false;                     // --bells: the count of beeps printed after the dumps
  pc::MachineConfig machine;              // --no-mouse, --mono, --ems-pages, --drive, --clock,
                                          // --manual's directory
  std::optional<std::string> screenshot;  // --screenshot FILE (with --headless)
  headless::PictureOptions picture;       // --font, --phosphor
  std::optional<std::string> record;      // --record FILE.cast
};

// One option of the command line, as the usage shows it.
struct OptionInfo {
  const char* name;   // "--keys"
  const char* value;  // what follows it ("FILE"), or "" for a flag
  const char* help;
};

// Every option the parser accepts, in the order the usage lists them: the parser takes no
// other, and the usage is made from this table.
const std::vector<OptionInfo>& Options();

// Reads the arguments after the program name. On a bad option, `error` tells what is wrong and
// the result is empty.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments,
                                            std::string& error);

// The usage text, one line per option of Options().
std::string Usage();

extern const char* const kVersion;

}  // namespace talmor
