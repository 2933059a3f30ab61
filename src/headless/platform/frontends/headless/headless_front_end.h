// The headless front end: the user is a script, time is virtual.
//
// Machine time starts at 0 when the PC boots (the clock adds the configured start) and moves
// only when the program waits or the script says `wait`. Each time the program polls for input
// and finds none, the front end delivers the next event of the script: one key, one mouse move,
// one change of the buttons, or one wait; `dump` items are handled on the way and take no turn.
// An input turn with a deadline (the program only offers one) is taken the same way.
// A timed wait of the program jumps to its deadline and leaves the script alone.
//
// When the program polls and the script has nothing left, the final screen is dumped and the
// run ends with exit code 0 (MachineStop). A program that keeps waiting on the clock without ever
// polling for input is stopped after a bound of idle turns or of machine time, with
// kStalledExitCode, so that no run hangs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/frontend.h"
#include "platform/frontends/headless/captured_screen.h"
#include "platform/frontends/headless/script.h"

namespace talmor::headless {

// The exit code of a run stopped because the program never asked for input again.
inline constexpr int kStalledExitCode = 124;

struct StallLimits {
  std::uint64_t idle_turns = 1'000'000;         // timed waits in a row without a poll for input
  std::uint64_t machine_ms = 24 * 3600'000ULL;  // machine time passed without a poll for input
};

class HeadlessFrontEnd : public pc::FrontEnd {
 public:
  // Dumps are printed in `mode` and written to `echo` when it is given, as they happen. With
  // `keep_dumps` each dump is also kept, as a screen in Dumps() and printed in Output(), for a
  // test to look at afterwards; without it nothing grows with the number of dumps.
  HeadlessFrontEnd(ScriptReader script, DumpMode mode, std::FILE* echo = nullptr,
                   StallLimits limits = {}, bool keep_dumps = true);

  std::uint64_t NowMs() override { return now_ms_; }
  void Idle(pc::IdleKind kind, std::optional<std::uint64_t> deadline_ms) override;
  void Bell() override { ++bells_; }

  // Dumps the screen as it is at the end of the run, once. Skipped when the script's last item
  // was a `dump` and nothing happened since (that dump is the final one).
  void FinalDump();
  void StopEcho() { echo_ = nullptr; }

  // Called with each `screenshot` item's file, when the script reaches it.
  void SetScreenshotTaker(std::function<void(const std::string& file)> taker) {
    screenshot_taker_ = std::move(taker);
  }
  // Called with the machine time whenever the program goes idle, where a terminal front end
  // presents the screen.
  void SetPresenter(std::function<void(std::uint64_t now_ms)> presenter) {
    presenter_ = std::move(presenter);
  }
  void Present() {
    if (presenter_) presenter_(now_ms_);
  }

  bool ScriptUsedUp() const { return script_used_up_; }
  bool Stalled() const { return stalled_; }
  const std::vector<CapturedScreen>& Dumps() const { return dumps_; }
  const std::string& Output() const { return output_; }
  std::uint64_t Bells() const { return bells_; }
  // Keys the full BIOS buffer refused (the program was not reading keys); they are lost, as on a
  // PC.
  std::uint64_t LostKeys() const { return lost_keys_; }

 private:
  void Deliver(const ScriptEvent& event);
  void DumpNow();
  [[noreturn]] void Stop(int exit_code);

  ScriptReader script_;
  std::function<void(const std::string&)> screenshot_taker_;
  std::function<void(std::uint64_t)> presenter_;
  DumpMode mode_;
  std::FILE* echo_;
  StallLimits limits_;
  bool keep_dumps_;

  std::uint64_t now_ms_ = 0;
  // The mouse as the user holds it: the driver's reset position (cell 41, 13) until moved.
  int mouse_x_ = 320;
  int mouse_y_ = 100;
  std::uint16_t buttons_ = 0;

  std::uint64_t waits_since_poll_ = 0;
  std::uint64_t last_poll_ms_ = 0;
  bool dumped_since_event_ = false;  // a `dump` with no event or time passed since
  std::uint64_t last_dump_ms_ = 0;
  bool final_dumped_ = false;
  bool script_used_up_ = false;
  bool stalled_ = false;

  std::vector<CapturedScreen> dumps_;
  std::string output_;
  std::uint64_t bells_ = 0;
  std::uint64_t lost_keys_ = 0;
};

}  // namespace talmor::headless
