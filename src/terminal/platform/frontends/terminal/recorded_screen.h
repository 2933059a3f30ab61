// The terminal output of a run without a terminal: the PC's screen drawn, whenever it is
// presented, as the terminal front end draws it on an xterm-256color terminal in UTF-8, and
// written to a recording with the machine's times. A scripted run so becomes a recording that
// comes out the same each time.
#pragma once

#include <cstdint>
#include <string>

#include "platform/frontends/terminal/cast_writer.h"
#include "platform/frontends/terminal/screen_renderer.h"
#include "platform/frontends/terminal/terminal_codes.h"

namespace talmor::terminal {

// The terminal a recording without one stands for.
inline constexpr const char* kRecordedTerm = "xterm-256color";

class RecordedScreen {
 public:
  explicit RecordedScreen(CastWriter& cast);

  // Draws what changed on the PC's screen since the last time, as written at `now_ms`.
  void Present(std::uint64_t now_ms);

 private:
  CastWriter& cast_;
  TerminalCodes codes_;
  ScreenRenderer renderer_;
  bool started_ = false;
  std::string out_;
};

}  // namespace talmor::terminal
