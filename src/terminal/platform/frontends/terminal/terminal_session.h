// The real terminal for the length of a run: its terminfo codes, raw input modes, the alternate
// screen, mouse reporting, signals and the restoring of all of it on every way out (normal end,
// exit(), SIGTERM, SIGHUP, fatal signals, a sanitizer's report). While the session is open, what
// the program writes to standard output and standard error is kept aside and printed after the
// terminal is restored, so messages written at the end are readable.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/frontends/terminal/cast_writer.h"
#include "platform/frontends/terminal/input_decoder.h"
#include "platform/frontends/terminal/terminal_codes.h"

namespace talmor::terminal {

struct TerminalSize {
  int columns = 0;
  int rows = 0;
};

class TerminalSession {
 public:
  // Takes over the terminal on standard input and output. Null with a reason when it cannot.
  // With `record`, everything written to the terminal until it is restored goes there too.
  static std::unique_ptr<TerminalSession> Open(std::string& error, CastWriter* record = nullptr);
  ~TerminalSession();

  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Gives the terminal back as it was, then prints what the program wrote meanwhile. Safe to
  // call more than once.
  void Restore();

  const TerminalCodes& codes() const { return codes_; }
  int input_fd() const { return input_fd_; }
  // Readable when a signal needs attention (resize, continue after a stop).
  int wake_fd() const;

  // Writes all of bytes to the terminal (one write unless the terminal takes less at a time).
  // False when the terminal is gone.
  bool Write(std::string_view bytes);

  TerminalSize Size() const;

  // Reads the signal notes: true when the terminal was resized or the program continued after a
  // stop (either way, its picture must be drawn again).
  bool TakeRedrawRequest();

  // The key sequences of this terminal's terminfo entry, for the decoder.
  void AddKeySequences(InputDecoder& decoder) const;

 private:
  // The terminfo strings that enter and leave the program's screen.
  struct ScreenStrings {
    std::string enter_screen = "\x1B[?1049h";
    std::string leave_screen = "\x1B[?1049l";
    std::string no_wrap = "\x1B[?7l";
    std::string wrap = "\x1B[?7h";
    std::string enable_alternate;
  };

  TerminalSession() = default;
  // Takes the terminal over, step by step; false with the reason when it cannot.
  bool Start(std::string& error);
  bool LoadCodes(ScreenStrings& screen, std::string& error);
  std::string EnterString(const ScreenStrings& screen) const;
  std::string LeaveString(const ScreenStrings& screen) const;
  bool PrepareEmergency(const std::string& enter, const std::string& leave,
                        std::string& error) const;
  bool OpenTerminal(std::string& error);
  void CaptureStandardOutput();
  void TakeTerminal() const;
  void Record(std::string_view bytes);

  TerminalCodes codes_;
  int input_fd_ = 0;
  int terminal_fd_ = -1;  // our own copy of the terminal on standard output
  bool restored_ = false;
  CastWriter* record_ = nullptr;
  std::chrono::steady_clock::time_point opened_;
};

// True when the user's locale writes UTF-8, as its name says (LC_ALL, LC_CTYPE or LANG:
// "fr_FR.UTF-8", "C.utf8").
bool LocaleIsUtf8();

}  // namespace talmor::terminal
