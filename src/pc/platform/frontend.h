// The seam between the emulated PC and the world around it. A front end shows video memory,
// feeds keys and mouse states into the PC, and supplies time. The PC calls it only when the
// program is idle, which is where the front end presents the screen and waits.
#pragma once

#include <cstdint>
#include <optional>

namespace talmor::pc {

enum class IdleKind {
  // A key poll found nothing (or the program spins reading an unchanged mouse): present the
  // screen, then wait for the next input and deliver it (at least one event, or time passes).
  // With a deadline the wait ends by then even when nothing came: the program paces itself and
  // only offers the user a turn (a script still gives its next event).
  kPoll,
  // The program waits for a moment of machine time (a timed wait or a delay): present the
  // screen, then return at the deadline or earlier when input arrived (delivered as usual).
  kWait,
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // Milliseconds of machine time since the PC was booted. Never goes back.
  virtual std::uint64_t NowMs() = 0;

  // See IdleKind. deadline_ms is in NowMs() time. Input is delivered through
  // pc::PushKey and pc::SetMouseInput. A headless front end may end the run from here by throwing
  // MachineStop (see machine.h).
  virtual void Idle(IdleKind kind, std::optional<std::uint64_t> deadline_ms) = 0;

  // The console wrote the bell character.
  virtual void Bell() {}
};

}  // namespace talmor::pc
