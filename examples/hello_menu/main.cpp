// HELLO's entry point: the application in this terminal, or, with --headless SCRIPT, played by a
// script with its last screen printed (the script's items are those of talmor --headless), and
// with --screenshot FILE also written as a PNG picture.
//
//   ./build/hello_menu
//   ./build/hello_menu --headless 'Down Enter'
//   ./build/hello_menu --headless 'Down' --screenshot hello.png
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string>

#include "hello_menu.h"
#include "platform/frontends/headless/harness.h"
#include "platform/pc/machine_config.h"
#if TALMOR_HAS_TERMINAL
#include "platform/frontends/terminal/terminal_run.h"
#endif

namespace {

int RunHeadless(const std::string& script, const std::optional<std::string>& screenshot) {
  talmor::headless::RunOptions options;
  options.script = script;
  options.screenshot = screenshot;
  options.clock = std::nullopt;    // the host's time, as in the terminal
  options.keep_dumps = false;      // only the last screen is printed
  options.stop_on_signals = true;  // SIGTERM and the like end the run in order
  const talmor::headless::RunResult run =
      talmor::headless::RunProgram(options, hello::RunHelloMenu);
  if (run.script_faulty_lines > 0) {
    std::fputs(
        talmor::headless::FormatErrors(run.script_errors, run.script_faulty_lines, "--headless")
            .c_str(),
        stderr);
    return talmor::headless::kScriptErrorExitCode;
  }
  std::cout << run.final_screen.Dump(talmor::headless::DumpMode::kText) << std::flush;
  for (const std::string& error : run.picture_errors) std::cerr << "hello_menu: " << error << "\n";
  talmor::headless::EndByStopSignal(run);
  return run.picture_errors.empty() ? run.exit_code : 1;
}

int Main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--headless") return RunHeadless(argv[2], {});
  if (argc == 5 && std::string(argv[1]) == "--headless" && std::string(argv[3]) == "--screenshot")
    return RunHeadless(argv[2], argv[4]);
  if (argc != 1) {
    std::fputs("usage: hello_menu [--headless SCRIPT [--screenshot FILE]]\n", stderr);
    return 2;
  }
#if TALMOR_HAS_TERMINAL
  // The default machine: a colour adapter, a mouse, the host's files as drive C:.
  return talmor::terminal::RunInTerminal(talmor::pc::MachineConfig{}, hello::RunHelloMenu);
#else
  std::fputs("hello_menu: built without the terminal front end; use --headless SCRIPT\n", stderr);
  return 2;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  // Memory running out ends the run with a message rather than an abort.
  try {
    return Main(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("hello_menu: out of memory; run stopped\n", stderr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hello_menu: run stopped: %s\n", e.what());
  }
  return 1;
}
