// TALMOR: starts the program in the terminal, or headless with --headless. Each front end has
// its function here; the program itself is RunTalmor (program.h).
// No C++ streams here: with them the C++ library would set up its standard streams and every
// locale facet, and carry their code, in the terminal's runs too, which more than doubles the
// program's resident code. Files and the standard output go through stdio.
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "platform/frontends/headless/harness.h"
#include "program.h"
#if TALMOR_HAS_TERMINAL
#include "platform/frontends/terminal/terminal_run.h"
#endif

namespace talmor {

namespace {

constexpr int kUsageExitCode = 2;
constexpr int kOutputErrorExitCode = 1;

// The manual and the program's other files sit in the app folder: the program is taken to be
// there.
std::string ProgramHostPath() {
  return std::string(TALMOR_APP_DIR) + "/TALMOR.EXE";
}

bool ReadFile(const std::string& path, std::string& text) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return false;
  text.clear();
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, got);
  const bool failed = std::ferror(in) != 0;
  (void)std::fclose(in);  // read only: nothing is lost if closing fails
  return !failed;
}

// Runs the program on the script, printing the dumps on the standard output.
int RunHeadless(const CommandLine& cl) {
  headless::RunOptions options;
  std::string source = "--keys";
  if (cl.script_file) {
    source = *cl.script_file;
    if (!ReadFile(*cl.script_file, options.script)) {
      std::fprintf(stderr, "talmor: cannot read the script '%s'\n", cl.script_file->c_str());
      return kUsageExitCode;
    }
  } else if (cl.keys) {
    options.script = *cl.keys;
  }
  options.dump = cl.dump;
  options.echo = stdout;
  options.clock = std::nullopt;  // the command line's --clock, or the host's time
  options.machine = cl.machine;
  options.stop_on_signals = true;

  const headless::RunResult result = headless::RunProgram(options, RunTalmor);
  // The dumps were written to the standard output as the run went (the echo): a failure of any
  // of those writes or of this one shows in ferror.
  (void)std::fwrite(result.standard_output.data(), 1, result.standard_output.size(), stdout);
  const bool written = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
  if (!result.script_errors.empty()) {
    std::fputs(headless::FormatErrors(result.script_errors, source).c_str(), stderr);
    return kUsageExitCode;
  }
  if (!written) {
    std::fputs("talmor: cannot write the standard output; the run's output is incomplete\n",
               stderr);
    return kOutputErrorExitCode;
  }
  if (result.stalled) {
    std::fputs("talmor: the program kept waiting without asking for input; run stopped\n", stderr);
  }
  headless::EndByStopSignal(result);
  return result.exit_code;
}

// Runs the program in this terminal.
int RunInTerminal(const CommandLine& cl) {
#if TALMOR_HAS_TERMINAL
  return terminal::RunInTerminal(cl.machine, RunTalmor);
#else
  (void)cl;
  std::fputs("talmor: built without the terminal front end; run with --headless\n", stderr);
  return kUsageExitCode;
#endif
}

}  // namespace

}  // namespace talmor

int main(int argc, char** argv) {
  using namespace talmor;
  std::string error;
  std::optional<CommandLine> cl =
      ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!cl) {
    std::fprintf(stderr, "talmor: %s\n%s", error.c_str(), kUsage);
    return kUsageExitCode;
  }
  if (cl->help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  cl->machine.program_host_path = ProgramHostPath();
  return cl->headless ? RunHeadless(*cl) : RunInTerminal(*cl);
}
