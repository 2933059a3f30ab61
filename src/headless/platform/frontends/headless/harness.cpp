/*
 * Runs a program on a freshly booted PC with a script as its user, then gathers what the run left
 * behind, and compares captured screens for tests. RunProgram checks the script, boots the PC on a
 * new front end, calls the program and turns a MachineStop into an exit code. Only after that are
 * the final dump made and the results read, since they depend on it. The front end is held in a
 * global until the next run replaces it, so runs follow one another and do not overlap. The
 * comparisons build a report that stays empty when the screens agree.
 */
#include "platform/frontends/headless/harness.h"

#include <csignal>
#include <memory>

#include "base/cp437.h"
#include "platform/pc/display.h"
#include "platform/pc/machine.h"

namespace talmor::headless {

namespace {

// The front end of the last run. It outlives Run so that the PC, which keeps a reference to it,
// can still be looked at (and asked the time) until the next run.
std::unique_ptr<HeadlessFrontEnd> g_front_end;

// Splits into code points, so that an index counts screen columns and not bytes: a box-drawing
// character takes three bytes in UTF-8 but one cell.
std::vector<char32_t> Characters(const std::string& utf8) {
  std::vector<char32_t> out;
  std::size_t pos = 0;
  while (pos < utf8.size()) out.push_back(cp437::DecodeUtf8(utf8, pos));
  return out;
}

std::string Utf8(const std::vector<char32_t>& characters) {
  std::string out;
  for (char32_t c : characters) cp437::AppendUtf8(out, c);
  return out;
}

// The glyphs of `width` cells from (row, column), as a test writes them.
std::vector<char32_t> Glyphs(const CapturedScreen& screen, int row, int column, int width) {
  std::vector<char32_t> out;
  for (int c = column; c < column + width; ++c) {
    const bool inside = row >= 1 && row <= pc::kScreenRows && c >= 1 && c <= pc::kScreenColumns;
    // Char reads 0 outside the screen, which would pass for a space. The sign put there instead is
    // not in code page 437, so a row that runs over the edge shows up as a difference.
    out.push_back(inside ? cp437::kGlyphs[screen.Char(row, c)] : U'¤');
  }
  return out;
}

// While a run that stops on signals goes on, the signals that end a program ask the PC to stop,
// so that the program unwinds in order and the run ends as usual.
constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};

// Runs as a signal handler, so it only passes the number on; RunProgram picks it up afterwards
// with TakeStopSignal.
void OnStopSignal(int signal_number) {
  pc::RequestStop(signal_number);
}

// Holds the handlers for the length of a scope: the constructor saves the previous ones and the
// destructor puts them back, also when an exception leaves the scope. When not active, neither
// touches anything.
class StopSignals {
 public:
  explicit StopSignals(bool active) : active_(active) {
    if (!active_) return;
    // Zeroed flags mean no SA_RESTART, so a blocking system call that a signal interrupts can
    // return to the program instead of being resumed.
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
      sigaction(kStopSignals[i], &action, &previous_[i]);
  }
  ~StopSignals() {
    if (!active_) return;
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
      sigaction(kStopSignals[i], &previous_[i], nullptr);
  }
  // A copy would restore the saved handlers a second time, perhaps over newer ones.
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  bool active_;
  struct sigaction previous_[std::size(kStopSignals)] = {};
};

std::string Hex(std::uint8_t value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[value >> 4], kHex[value & 0x0F]};
}

}  // namespace

// An option that is set wins even when it holds false or 0: mono = false picks VGA whatever
// adapter the machine names. The clock is set by default, so machine.clock_start counts only when
// the caller clears the option.
pc::MachineConfig MachineFor(const RunOptions& options) {
  pc::MachineConfig config = options.machine;
  if (options.mouse) config.mouse_present = *options.mouse;
  if (options.mono) config.adapter = *options.mono ? pc::kAdapterHercules : pc::kAdapterVga;
  if (options.ems_pages) config.ems_pages = *options.ems_pages;
  if (options.drives) config.drives = *options.drives;
  if (options.clock) config.clock_start = *options.clock;
  return config;
}

RunResult RunProgram(const RunOptions& options, const std::function<int()>& program) {
  RunResult result;
  // The script is checked whole before anything runs; the run then reads it a line at a time.
  Script script = ParseScript(options.script, false);
  if (!script.Ok()) {
    result.exit_code = kScriptErrorExitCode;
    result.script_errors = std::move(script.errors);
    result.script_faulty_lines = script.faulty_lines;
    return result;
  }

  auto front_end =
      std::make_unique<HeadlessFrontEnd>(ScriptReader(options.script), options.dump, options.echo,
                                         options.stall_limits, options.keep_dumps);
  // The reference stays good after the pointer moves into the global below, because the object
  // itself does not move.
  HeadlessFrontEnd& fe = *front_end;
  Photographer photographer(options.picture);
  const auto take_picture = [&](const std::string& file) {
    const std::string error =
        photographer.Take(CapturedScreen::Now(), pc::MonochromeDisplay(), file);
    if (!error.empty()) result.picture_errors.push_back(error);
  };
  fe.SetScreenshotTaker(take_picture);
  if (options.presenter) fe.SetPresenter(options.presenter);
  pc::Boot(MachineFor(options), fe);
  g_front_end = std::move(front_end);  // the previous run's front end is no longer referenced

  {
    // The handlers stay in place through EndRun, so a further stop signal does not end the process
    // while temporary files are being deleted.
    const StopSignals signals(options.stop_on_signals);
    try {
      result.exit_code = program();
    } catch (const pc::MachineStop& stop) {
      result.exit_code = stop.exit_code;
    }
    pc::EndRun();
  }
  result.stop_signal = pc::TakeStopSignal();
  // A run ended by the front end has already made its final dump, and FinalDump then does nothing;
  // it matters for a program that returned by itself. StopEcho comes after it and drops the
  // caller's stream, which the front end would otherwise still hold after the run.
  fe.Present();
  fe.FinalDump();
  fe.StopEcho();
  if (options.screenshot) take_picture(*options.screenshot);

  result.script_used_up = fe.ScriptUsedUp();
  result.stalled = fe.Stalled();
  result.output = fe.Output();
  result.dumps = fe.Dumps();
  result.final_screen = CapturedScreen::Now();
  result.machine_ms = fe.NowMs();
  result.bells = fe.Bells();
  result.lost_keys = fe.LostKeys();
  result.standard_output = pc::TakeStandardOutput();
  return result;
}

void EndByStopSignal(const RunResult& result) {
  // The default action is put back first; otherwise raise would only call whatever handler is
  // installed, and the process would go on.
  if (result.stop_signal == 0) return;
  (void)std::signal(result.stop_signal, SIG_DFL);
  (void)std::raise(result.stop_signal);
}

RunResult RunProgram(const std::string& script, const std::function<int()>& program) {
  RunOptions options;
  options.script = script;
  return RunProgram(options, program);
}

std::string CompareText(const CapturedScreen& screen, int row, int column,
                        const std::vector<std::string>& expected) {
  std::string report;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int r = row + static_cast<int>(i);
    const std::vector<char32_t> want = Characters(expected[i]);
    // The expected row sets the width, so a short row checks only that many cells and an empty one
    // matches anything.
    const std::vector<char32_t> got = Glyphs(screen, r, column, static_cast<int>(want.size()));
    if (want == got) continue;
    // Both rows have the same length and differ, so the search stops at a real difference: with
    // column 10 and the third glyph wrong, first is 2 and the report says column 12.
    std::size_t first = 0;
    while (first < want.size() && want[first] == got[first]) ++first;
    report += "row " + std::to_string(r) + " differs from column " +
              std::to_string(column + static_cast<int>(first)) + ":\n  expected: " + expected[i] +
              "\n  actual:   " + Utf8(got) + "\n";
  }
  return report;
}

std::string CompareAttributes(const CapturedScreen& screen, int row, int column,
                              const std::vector<std::string>& expected,
                              const std::map<char, std::uint8_t>& legend) {
  std::string report;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int r = row + static_cast<int>(i);
    std::string wanted_line, actual_line;
    bool differs = false;
    for (std::size_t k = 0; k < expected[i].size(); ++k) {
      const int c = column + static_cast<int>(k);
      const char letter = expected[i][k];
      const std::uint8_t actual = screen.Attr(r, c);
      actual_line += Hex(actual) + " ";
      if (letter == ' ') {
        // Three blanks take the place of two digits and a space, which keeps the expected line
        // aligned with the actual one.
        wanted_line += "   ";
        continue;
      }
      const auto it = legend.find(letter);
      if (it == legend.end()) {
        report += "row " + std::to_string(r) + ": letter '" + std::string(1, letter) +
                  "' is not in the legend\n";
        // The row is given up at an unknown letter, and clearing the flag keeps its half-built
        // lines out of the report. Later rows are still compared.
        differs = false;
        break;
      }
      wanted_line += Hex(it->second) + " ";
      if (it->second != actual) differs = true;
    }
    if (differs) {
      report +=
          "row " + std::to_string(r) + " attributes from column " + std::to_string(column) + ":\n";
      report += "  expected: " + wanted_line + "\n";
      report += "  actual:   " + actual_line + "\n";
    }
  }
  return report;
}

std::string CompareRegion(const CapturedScreen& actual, const CapturedScreen& expected, int top,
                          int left, int bottom, int right) {
  constexpr int kCellsShown = 20;  // enough to see the fault without a page of noise
  std::string report;
  int differing = 0;
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      if (actual.Char(r, c) == expected.Char(r, c) && actual.Attr(r, c) == expected.Attr(r, c))
        continue;
      // Counting goes on past the limit for the closing line: 25 differing cells give 20 lines and
      // "... and 5 more cells".
      if (++differing > kCellsShown) continue;
      report += "row " + std::to_string(r) + " column " + std::to_string(c) + ": expected '" +
                cp437::GlyphUtf8(expected.Char(r, c)) + "' " + Hex(expected.Attr(r, c)) +
                ", actual '" + cp437::GlyphUtf8(actual.Char(r, c)) + "' " + Hex(actual.Attr(r, c)) +
                "\n";
    }
  }
  if (differing > kCellsShown) {
    report += "... and " + std::to_string(differing - kCellsShown) + " more cells\n";
  }
  return report;
}

}  // namespace talmor::headless
