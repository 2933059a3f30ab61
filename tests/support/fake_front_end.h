// A minimal front end for unit tests of the PC's services: time moves only when the program
// waits, and a poll for input with nothing scripted ends the run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/frontend.h"
#include "platform/pc/machine.h"

namespace talmor::testing {

class FakeFrontEnd : public pc::FrontEnd {
 public:
  std::uint64_t now_ms = 0;
  int polls = 0;
  int bells = 0;

  std::uint64_t NowMs() override { return now_ms; }
  void Idle(pc::IdleKind kind, std::optional<std::uint64_t> deadline_ms) override {
    if (kind == pc::IdleKind::kWait && deadline_ms && *deadline_ms > now_ms) {
      now_ms = *deadline_ms;
      if (on_wait) on_wait();
      return;
    }
    if (kind == pc::IdleKind::kPoll) {
      last_poll_deadline = deadline_ms;
      if (++polls > max_polls) throw pc::MachineStop{0};
    }
  }
  void Bell() override { ++bells; }

  int max_polls = 0;                                // polls tolerated before the run is ended
  std::optional<std::uint64_t> last_poll_deadline;  // of the last poll
  std::function<void()> on_wait;                    // called once a wait has moved the time on
};

}  // namespace talmor::testing
