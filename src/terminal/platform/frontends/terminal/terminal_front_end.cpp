/*
 * Runs the program's idle turns against a terminal session. Each turn draws the screen, hands over
 * events already queued, and only then blocks for more input, which passes from the descriptor
 * through the decoder into the queue and on to the PC's keyboard or mouse. A redraw request
 * re-measures the terminal, and while it is too small a message replaces the screen and presenting
 * does nothing. Times are milliseconds since construction, so deadlines given to the idle call
 * must be on that same clock.
 */
#include "platform/frontends/terminal/terminal_front_end.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/short_text.h"
#include "platform/frontends/terminal/glyphs.h"
#include "platform/pc/display.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/mouse_input.h"

namespace talmor::terminal {

namespace {

InputDecoder::Options DecoderOptions(const TerminalCodes& codes) {
  InputDecoder::Options options;
  options.utf8 = codes.utf8;
  return options;
}

// Words of text broken into lines of at most `width` characters.
std::vector<std::string> Wrap(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(i, end - i);
    i = end + 1;
    while (static_cast<int>(word.size()) > width) {  // a word longer than the line is cut
      if (!line.empty()) lines.push_back(std::move(line));
      line.clear();
      lines.push_back(word.substr(0, static_cast<std::size_t>(width)));
      word.erase(0, static_cast<std::size_t>(width));
    }
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(TerminalSession& session)
    : session_(session),
      renderer_(session.codes()),
      decoder_(DecoderOptions(session.codes())),
      start_(std::chrono::steady_clock::now()) {
  session_.AddKeySequences(decoder_);
  // The session has just cleared the screen: no need to clear it again.
  Redraw(false);
}

std::uint64_t TerminalFrontEnd::NowMs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start_)
                                        .count());
}

void TerminalFrontEnd::Bell() {
  session_.Write(session_.codes().bell);
}

void TerminalFrontEnd::Present() {
  if (too_small_) return;
  const pc::HardwareCursor cursor = pc::Cursor();
  Frame frame;
  frame.cells = pc::DisplayedScreen();
  frame.monochrome = pc::MonochromeDisplay();
  frame.cursor_visible = cursor.visible;
  frame.cursor_row = cursor.row;
  frame.cursor_column = cursor.column;
  out_.clear();
  renderer_.Render(frame, out_);
  if (!out_.empty()) session_.Write(out_);
}

// The terminal's picture is unknown or its size changed: start again from a clear screen.
void TerminalFrontEnd::Redraw(bool clear) {
  const TerminalSize size = session_.Size();
  if (size.columns < pc::kScreenColumns || size.rows < pc::kScreenRows) {
    ShowTooSmall(size);
    return;
  }
  too_small_ = false;
  renderer_.SetTerminalColumns(size.columns);
  if (clear) {
    out_ = session_.codes().reset + session_.codes().clear;
    session_.Write(out_);
  }
  // Needed even without clearing, because the renderer would otherwise compare the next frame with
  // a picture that the terminal no longer shows.
  renderer_.Invalidate();
}

void TerminalFrontEnd::ShowTooSmall(TerminalSize size) {
  too_small_ = true;
  const TerminalCodes& codes = session_.codes();
  const auto dimensions = [](int columns, int rows) {
    return std::to_string(columns) + " x " + std::to_string(rows);
  };
  // In code page 437, one byte a cell, then written as the screen's characters are.
  const std::string message =
      "Terminal trop petit : "_t.Bytes() + dimensions(pc::kScreenColumns, pc::kScreenRows) +
      " nécessaires, "_t.Bytes() + dimensions(size.columns, size.rows) + " disponibles"_t.Bytes();
  out_ = codes.reset + codes.hide_cursor + codes.clear;
  // One byte is one cell here, so the byte counts in Wrap are widths on the screen; the lower
  // bound of 1 meets its precondition when the reported size is 0.
  const std::vector<std::string> lines = Wrap(message, std::max(size.columns, 1));
  for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < size.rows; ++i) {
    out_ += codes.move_to(static_cast<int>(i), 0);
    for (const char c : lines[i]) {
      const auto code = static_cast<std::uint8_t>(c);
      if (codes.utf8) {
        out_ += GlyphUtf8(code);
      } else {
        out_ += GlyphAscii(code);
      }
    }
  }
  session_.Write(out_);
  // The message has overwritten the cells and moved the cursor, so nothing remembered from the
  // last frame holds.
  renderer_.Invalidate();
}

bool TerminalFrontEnd::Deliver() {
  bool delivered = false;
  while (!queue_.empty()) {
    const InputEvent& e = queue_.front();
    if (e.kind == InputEvent::Kind::kKey) {
      if (!pc::PushKey(e.key.scan_code, e.key.character)) break;  // the buffer is full: later
      queue_.pop_front();
      delivered = true;
      continue;
    }
    const bool buttons_change = e.mouse.buttons != buttons_;
    // A change of the buttons is handed over alone, so the program sees each press and release.
    if (buttons_change && delivered) break;
    pc::SetMouseInput(e.mouse.x, e.mouse.y, e.mouse.buttons);
    buttons_ = e.mouse.buttons;
    queue_.pop_front();
    delivered = true;
    if (buttons_change) break;
  }
  return delivered;
}

void TerminalFrontEnd::WaitAndRead(int timeout_ms) {
  pollfd fds[2] = {{session_.input_fd(), POLLIN, 0}, {session_.wake_fd(), POLLIN, 0}};
  const int ready = poll(fds, 2, timeout_ms);
  if (ready < 0) return;  // a signal: the caller looks at the time and loops
  if (fds[1].revents & POLLIN) {
    if (session_.TakeRedrawRequest()) {
      Redraw(true);
      Present();
    }
  }
  const std::uint64_t now = NowMs();
  // A hang-up or error also leads to the read, whose result of 0 or a lasting error ends the
  // program; an interrupted or empty read just falls through.
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    char buffer[4096];
    const ssize_t n = read(session_.input_fd(), buffer, sizeof buffer);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
      throw pc::MachineStop{kHangUpExitCode};  // the terminal is gone
    }
    if (n > 0) decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), now, decoded_);
  }
  // Runs after a timeout too, since the wait may have ended for the decoder's own deadline and not
  // for new bytes.
  decoder_.Expire(now, decoded_);
  queue_.insert(queue_.end(), decoded_.begin(), decoded_.end());
  decoded_.clear();
}

void TerminalFrontEnd::Idle(pc::IdleKind kind, std::optional<std::uint64_t> deadline_ms) {
  Present();
  if (Deliver()) return;
  for (;;) {
    if (pc::StopRequested()) return;  // a signal: the PC stops the program once back there
    const std::uint64_t now = NowMs();
    // A timed wait with no deadline has nothing to wait for, so it returns before it could block
    // without limit.
    if (kind == pc::IdleKind::kWait && !deadline_ms) return;
    if (deadline_ms && now >= *deadline_ms) return;
    std::optional<std::uint64_t> wake = deadline_ms;
    // The earlier deadline wins: at 100, with the caller's at 500 and the decoder's at 150, the
    // poll lasts 50 ms and the loop then goes on waiting.
    if (const auto esc = decoder_.Deadline()) wake = wake ? std::min(*wake, *esc) : *esc;
    int timeout = -1;
    // A time already past gives 0, as the unsigned subtraction would wrap; the cap keeps the value
    // within an int, and the loop resumes a longer wait.
    if (wake)
      timeout = static_cast<int>(std::min<std::uint64_t>(*wake > now ? *wake - now : 0, 1u << 30));
    WaitAndRead(timeout);
    if (Deliver()) return;
  }
}

}  // namespace talmor::terminal
