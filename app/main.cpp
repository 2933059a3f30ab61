// TALMOR: starts the program in the terminal, or headless with --headless. Each front end has
// its function here; the program itself is RunTalmor (program.h).
// No C++ streams here: with them the C++ library would set up its standard streams and every
// locale facet, and carry their code, in the terminal's runs too, which more than doubles the
// program's resident code. Files and the standard output go through stdio.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "command_line.h"
#include "manual_reader.h"
#include "platform/frontends/headless/harness.h"
#include "platform/frontends/headless/quoted_input.h"
#include "program.h"
#if TALMOR_HAS_TERMINAL
#include "platform/frontends/terminal/cast_writer.h"
#include "platform/frontends/terminal/recorded_screen.h"
#include "platform/frontends/terminal/terminal_run.h"
#endif

namespace talmor {

namespace {

constexpr int kUsageExitCode = 2;
constexpr int kOutputErrorExitCode = 1;
constexpr int kOutOfMemoryExitCode = 1;

// Reads the script file, at most headless::kMaxScriptBytes of it; false with the reason when it
// cannot.
bool ReadScript(const std::string& path, std::string& text, std::string& error) {
  const std::string name = headless::QuotedInput(path, headless::kQuotedPathCharacters);
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    error = errno == ENOENT ? "the script " + name + " is not found"
                            : "cannot read the script " + name + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    error = "the script " + name + " is a directory";
    return false;
  }
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) {
    error = "cannot read the script " + name + ": " + std::strerror(errno);
    return false;
  }
  text.clear();
  char buffer[4096];
  std::size_t got = 0;
  // One byte past the bound tells a script that is too long (/dev/zero never ends).
  while (text.size() <= headless::kMaxScriptBytes &&
         (got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
    text.append(buffer, got);
  const int read_error = std::ferror(in) != 0 ? errno : 0;
  (void)std::fclose(in);  // read only: nothing is lost if closing fails
  if (read_error != 0) {
    error = "cannot read the script " + name + ": " + std::strerror(read_error);
    return false;
  }
  if (text.size() > headless::kMaxScriptBytes) {
    error = "the script " + name + " is longer than " + std::to_string(headless::kMaxScriptBytes) +
            " bytes";
    return false;
  }
  return true;
}

// TALMOR, or the viewer on the file of --manual.
std::function<int()> ProgramOf(const CommandLine& cl) {
  if (!cl.manual) return RunTalmor;
  return [path = *cl.manual] { return RunManualReader(path); };
}

// Runs the program on the script, printing the dumps on the standard output.
int RunHeadless(const CommandLine& cl) {
  headless::RunOptions options;
  // Each script error starts with the program and the script it is in.
  std::string source = "talmor: --keys";
  if (cl.script_file) {
    source = "talmor: " + headless::QuotedInput(*cl.script_file, headless::kQuotedPathCharacters);
    std::string error;
    if (!ReadScript(*cl.script_file, options.script, error)) {
      std::fprintf(stderr, "talmor: %s\n", error.c_str());
      return kUsageExitCode;
    }
  } else if (cl.keys) {
    options.script = *cl.keys;
  }
  options.dump = cl.dump;
  options.echo = stdout;  // each dump is printed as it comes, and nothing of it is kept
  options.keep_dumps = false;
  options.clock = std::nullopt;  // the command line's --clock, or the host's time
  options.machine = cl.machine;
  options.stop_on_signals = true;
  options.screenshot = cl.screenshot;
  options.picture = cl.picture;

#if TALMOR_HAS_TERMINAL
  // The recording: what the terminal front end would write, at the machine's times.
  std::unique_ptr<terminal::CastWriter> cast;
  std::unique_ptr<terminal::RecordedScreen> recorded;
  if (cl.record) {
    std::string error;
    cast = terminal::CastWriter::Create(*cl.record, terminal::kRecordedTerm, std::nullopt, error);
    if (!cast) {
      std::fprintf(stderr, "talmor: %s\n", error.c_str());
      return kOutputErrorExitCode;
    }
    recorded = std::make_unique<terminal::RecordedScreen>(*cast);
    options.presenter = [&](std::uint64_t now_ms) { recorded->Present(now_ms); };
  }
#else
  if (cl.record) {
    std::fputs("talmor: built without the terminal front end, which recordings need\n", stderr);
    return kUsageExitCode;
  }
#endif

  const headless::RunResult result = headless::RunProgram(options, ProgramOf(cl));
  // Pictures and the recording that could not be written: the run's output is incomplete.
  bool files_written = result.picture_errors.empty();
  for (const std::string& error : result.picture_errors) {
    std::fprintf(stderr, "talmor: %s\n", error.c_str());
  }
#if TALMOR_HAS_TERMINAL
  if (cast) {
    std::string error;
    if (!cast->Close(error)) {
      std::fprintf(stderr, "talmor: %s\n", error.c_str());
      files_written = false;
    }
  }
#endif
  // The dumps were written to the standard output as the run went (the echo): a failure of any
  // of those writes or of this one shows in ferror.
  (void)std::fwrite(result.standard_output.data(), 1, result.standard_output.size(), stdout);
  if (cl.bells) std::printf("bells: %llu\n", static_cast<unsigned long long>(result.bells));
  const bool written = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
  if (result.script_faulty_lines > 0) {
    std::fputs(
        headless::FormatErrors(result.script_errors, result.script_faulty_lines, source).c_str(),
        stderr);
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
  if (!files_written) return kOutputErrorExitCode;
  return result.exit_code;
}

// Runs the program in this terminal.
int RunInTerminal(const CommandLine& cl) {
#if TALMOR_HAS_TERMINAL
  return terminal::RunInTerminal(cl.machine, ProgramOf(cl), cl.record.value_or(""));
#else
  (void)cl;
  std::fputs("talmor: built without the terminal front end; run with --headless\n", stderr);
  return kUsageExitCode;
#endif
}

int Main(const std::vector<std::string>& arguments) {
  std::string error;
  std::optional<CommandLine> cl = ParseCommandLine(arguments, error);
  if (!cl) {
    std::fprintf(stderr, "talmor: %s\n%s", error.c_str(), Usage().c_str());
    return kUsageExitCode;
  }
  if (cl->help || cl->version) {
    std::fputs(cl->help ? Usage().c_str() : kVersion, stdout);
    return std::fflush(stdout) == 0 ? 0 : kOutputErrorExitCode;
  }
  return cl->headless ? RunHeadless(*cl) : RunInTerminal(*cl);
}

}  // namespace

}  // namespace talmor

int main(int argc, char** argv) {
  // Memory running out anywhere ends the run with a message, not an abort; the terminal is given
  // back on the way out.
  try {
    return talmor::Main(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    std::fputs("talmor: out of memory; run stopped\n", stderr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "talmor: run stopped: %s\n", e.what());
  }
  return talmor::kOutOfMemoryExitCode;
}
