#include "platform/frontends/terminal/terminal_run.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "platform/frontends/terminal/terminal_front_end.h"
#include "platform/frontends/terminal/terminal_session.h"
#include "platform/pc/machine.h"

namespace talmor::terminal {

int RunInTerminal(const pc::MachineConfig& config, const std::function<int()>& program,
                  const std::string& record_path) {
  // The session checks that standard input and output are a terminal.
  std::string error;
  std::unique_ptr<CastWriter> record;
  if (!record_path.empty()) {
    const char* term = std::getenv("TERM");
    record = CastWriter::Create(record_path, term ? term : "", std::time(nullptr), error);
    if (!record) {
      std::fprintf(stderr, "talmor: %s\n", error.c_str());
      return kNotATerminalExitCode;
    }
  }
  std::unique_ptr<TerminalSession> session = TerminalSession::Open(error, record.get());
  if (!session) {
    if (record) {
      record.reset();
      (void)std::remove(record_path.c_str());  // nothing was recorded
    }
    std::fprintf(stderr, "talmor: %s; use --headless to run a script\n", error.c_str());
    return kNotATerminalExitCode;
  }
  int exit_code = 0;
  {
    TerminalFrontEnd front_end(*session);
    pc::Boot(config, front_end);
    try {
      exit_code = program();
    } catch (const pc::MachineStop& stop) {
      exit_code = stop.exit_code;
    }
    pc::EndRun();
  }
  session->Restore();
  if (record && !record->Close(error)) std::fprintf(stderr, "talmor: %s\n", error.c_str());
  // What the program wrote to its standard output, now that the terminal is the user's again.
  std::fputs(pc::TakeStandardOutput().c_str(), stdout);
  std::fflush(stdout);
  // Stopped by a signal (SIGTERM, SIGHUP ...): the process ends by it, as it would have at once.
  if (const int signal_number = pc::TakeStopSignal()) {
    (void)std::raise(signal_number);
    return 128 + signal_number;
  }
  return exit_code;
}

}  // namespace talmor::terminal
