// Running a program on the emulated PC with a script instead of a user: what the tests of the
// toolkit use, and what an application's own tests can use.
//
//   const RunResult run = RunProgram({.script = "Down Enter"}, [] { return MyProgram(); });
//   EXPECT_EQ(run.exit_code, 0);
//   EXPECT_EQ(CompareText(run.final_screen, 3, 10, {"╔════════╗",
//                                                   "║ Ouvrir ║"}), "");
//
// RunProgram boots a fresh PC for each call, runs the program until it returns, halts, or polls for
// input after the last event of the script, and gives back the exit code and the screens. However
// the run ends, the temporary files the program marked are deleted (pc::EndRun). The
// PC stays as the program left it until the next run, so a test may look at it afterwards.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/frontends/headless/captured_screen.h"
#include "platform/frontends/headless/headless_front_end.h"
#include "platform/frontends/headless/screenshots.h"
#include "platform/frontends/headless/script.h"
#include "platform/pc/machine_config.h"

namespace talmor::headless {

// The exit code of a run whose script does not parse (nothing is run).
inline constexpr int kScriptErrorExitCode = 2;

struct RunOptions {
  std::string script;               // see script.h; empty: the run ends at the first poll
  DumpMode dump = DumpMode::kNone;  // how dumps are printed into RunResult::output
  std::FILE* echo = nullptr;        // dumps also go here as they happen
  // Every dump kept in RunResult::output and ::dumps. A long run that only prints its dumps
  // (to `echo`) turns this off, so that its memory does not grow with them.
  bool keep_dumps = true;
  // Shortcuts for the common settings; each, when set, wins over the same setting in `machine`.
  std::optional<bool> mouse;                           // a mouse driver answers
  std::optional<bool> mono;                            // Hercules (adapter 7) rather than VGA
  std::optional<int> ems_pages;                        // 0: no expanded memory manager
  std::optional<std::vector<pc::DriveConfig>> drives;  // the DOS drives and their host roots
  // Where the clock starts. Fixed by default so that runs repeat exactly; std::nullopt leaves
  // machine.clock_start (the host's time when that is unset too).
  std::optional<pc::DateTime> clock = pc::DateTime{};
  pc::MachineConfig machine;  // everything else
  StallLimits stall_limits;
  // While the run goes on, SIGTERM, SIGHUP, SIGINT and the like stop it in order (see
  // RunResult::stop_signal) rather than end the process at once.
  bool stop_on_signals = false;
  // The screen at the end of the run written as a PNG picture here (`screenshot` items of the
  // script write theirs during the run); both are drawn as `picture` says.
  std::optional<std::string> screenshot;
  PictureOptions picture;
  // Called with the machine time each time the program goes idle, and once at the end, as a
  // terminal front end presents the screen: to record the run as a terminal would show it.
  std::function<void(std::uint64_t now_ms)> presenter;
};

struct RunResult {
  int exit_code = 0;
  std::vector<ScriptError> script_errors;  // when the script did not parse (exit code 2): the first
  std::size_t script_faulty_lines = 0;     // faulty lines, and how many there are in all
  bool script_used_up = false;  // the run ended at a poll for input after the script's last event
  bool stalled = false;         // stopped by the stall limits (kStalledExitCode)
  std::string output;           // every dump as printed, in order (with keep_dumps)
  std::vector<CapturedScreen> dumps;  // the screen of every dump, the final one included (same)
  CapturedScreen final_screen;        // the screen when the run ended (dump mode or not)
  std::uint64_t machine_ms = 0;       // machine time at the end
  std::uint64_t bells = 0;
  std::uint64_t lost_keys = 0;  // keys the full BIOS buffer refused
  std::string standard_output;  // what the program wrote to its standard output (UTF-8)
  // The signal that stopped the run (exit code 128 + it), 0 for none. The run has ended in order
  // and its temporary files are gone; the caller ends the process by the same signal.
  int stop_signal = 0;
  std::vector<std::string> picture_errors;  // screenshots that could not be written, and why
};

// The machine configuration the options describe (what RunProgram boots).
pc::MachineConfig MachineFor(const RunOptions& options);

RunResult RunProgram(const RunOptions& options, const std::function<int()>& program);
// The same with every option at its default but the script.
RunResult RunProgram(const std::string& script, const std::function<int()>& program);

// When a signal stopped the run, ends the process by that signal, as the signal itself would
// have done; otherwise returns.
void EndByStopSignal(const RunResult& result);

// Screen comparisons. Each returns "" when the screen matches, otherwise a readable account of
// every differing row, so a test reads EXPECT_EQ(CompareText(...), "").
//
// The rows, given in UTF-8, are compared glyph by glyph from (row, column) on; character 0 and
// the space look alike and compare equal.
std::string CompareText(const CapturedScreen& screen, int row, int column,
                        const std::vector<std::string>& expected);
// An attribute map: each character of the rows stands for the attribute `legend` gives it;
// a space means "any attribute".
std::string CompareAttributes(const CapturedScreen& screen, int row, int column,
                              const std::vector<std::string>& expected,
                              const std::map<char, std::uint8_t>& legend);
// Two screens over the rectangle (inclusive, 1-based), characters and attributes.
std::string CompareRegion(const CapturedScreen& actual, const CapturedScreen& expected, int top,
                          int left, int bottom, int right);

}  // namespace talmor::headless
