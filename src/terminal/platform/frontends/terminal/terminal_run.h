// Running a program on the emulated PC in the terminal the process was started in.
#pragma once

#include <functional>
#include <string>

#include "platform/pc/machine_config.h"

namespace talmor::terminal {

// The exit code when standard input or output is not a terminal.
inline constexpr int kNotATerminalExitCode = 2;

// Boots the PC with `config` on the terminal front end, runs `program` and gives its exit code.
// The terminal is restored before this returns (and on every other way out); what the program
// wrote to standard output or error meanwhile is printed after that. Without a terminal on
// standard input and output, says so in one line and gives kNotATerminalExitCode. A signal that
// ends programs (SIGTERM, SIGHUP ...) stops the program in order at its next idle point; once
// its temporary files are deleted and the terminal restored, the process ends by that signal.
// With `record_path`, the session is also written there as an asciinema recording.
int RunInTerminal(const pc::MachineConfig& config, const std::function<int()>& program,
                  const std::string& record_path = "");

}  // namespace talmor::terminal
