#include "platform/frontends/terminal/recorded_screen.h"

#include "platform/pc/display.h"

namespace talmor::terminal {

RecordedScreen::RecordedScreen(CastWriter& cast)
    : cast_(cast), codes_(XtermCodes(256, true)), renderer_(codes_) {}

void RecordedScreen::Present(std::uint64_t now_ms) {
  out_.clear();
  if (!started_) {
    // As the terminal front end starts: no wrapping at the right edge, a clear screen.
    out_ = "\x1B[?7l" + codes_.reset + codes_.clear;
    started_ = true;
  }
  const pc::HardwareCursor cursor = pc::Cursor();
  Frame frame;
  frame.cells = pc::DisplayedScreen();
  frame.monochrome = pc::MonochromeDisplay();
  frame.cursor_visible = cursor.visible;
  frame.cursor_row = cursor.row;
  frame.cursor_column = cursor.column;
  renderer_.Render(frame, out_);
  cast_.Output(now_ms, out_);
}

}  // namespace talmor::terminal
