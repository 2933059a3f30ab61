// The terminal front end: the PC's screen, keyboard and mouse in a real terminal.
//
// When the program goes idle, the screen is presented (only the cells that changed since the last
// presentation, in one write), then the front end blocks in poll() on the terminal until input
// arrives, a signal asks for a redraw, or the deadline of a timed wait (or of a lone Esc) comes:
// an idle program costs no CPU and no wake-ups. Keys go into the BIOS buffer; mouse reports set
// the mouse driver's state, one change of the buttons per turn so the program sees every press
// and release. The 80 x 25 screen sits at the top left of a larger terminal; a smaller one shows
// what size is needed until it is large enough again.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/frontend.h"
#include "platform/frontends/terminal/input_decoder.h"
#include "platform/frontends/terminal/screen_renderer.h"
#include "platform/frontends/terminal/terminal_session.h"

namespace talmor::terminal {

// The exit code when the terminal goes away under the program (hang-up): 128 + SIGHUP.
inline constexpr int kHangUpExitCode = 129;

class TerminalFrontEnd : public pc::FrontEnd {
 public:
  explicit TerminalFrontEnd(TerminalSession& session);

  std::uint64_t NowMs() override;
  void Idle(pc::IdleKind kind, std::optional<std::uint64_t> deadline_ms) override;
  void Bell() override;

 private:
  void Present();
  // Starts again from a blank screen, clearing the terminal first when `clear` is set.
  void Redraw(bool clear);
  void ShowTooSmall(TerminalSize size);
  // Hands queued events to the PC; true when it handed any.
  bool Deliver();
  // Waits up to timeout_ms (-1: no limit) and reads what came.
  void WaitAndRead(int timeout_ms);

  TerminalSession& session_;
  ScreenRenderer renderer_;
  InputDecoder decoder_;
  std::chrono::steady_clock::time_point start_;
  std::deque<InputEvent> queue_;
  std::vector<InputEvent> decoded_;
  std::string out_;
  bool too_small_ = false;
  std::uint16_t buttons_ = 0;
};

}  // namespace talmor::terminal
