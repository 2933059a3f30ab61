// The script of a headless run: what the user does, one event per idle turn of the program.
//
// A script is text, one or more items per line separated by spaces; '#' starts a comment that
// runs to the end of the line. Items:
//   Enter Esc Tab S-Tab Bksp Up Down ... F1 C-F1 C-A ...   a key by name (see pc_keys.h)
//   "text"          each character typed as its key; UTF-8 in, CP437 out; \" and \\ escape
//   mouse COL ROW   the mouse moves to the cell (1-based: 1..80, 1..25)
//   press L|R|LR    buttons go down (and stay down)
//   release         every button goes up
//   click L|R       the button goes down, and up again on the next turn
//   wait SECONDS    machine time passes (decimals allowed: wait 0.25)
//   dump            the screen is dumped at this point (takes no turn)
//   screenshot FILE the screen is written to FILE as a PNG picture (takes no turn)
// Key names and words are not case-sensitive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/pc_keys.h"

namespace talmor::headless {

struct ScriptEvent {
  enum class Kind { kKey, kMouseMove, kButtons, kWait, kDump, kScreenshot };
  Kind kind = Kind::kKey;
  pc::PcKey key;              // kKey
  int x = 0, y = 0;           // kMouseMove: the driver's virtual pixels, 8 per cell
  std::uint16_t buttons = 0;  // kButtons: the buttons held from now on (pc::kMouseLeft ...)
  std::uint64_t wait_ms = 0;  // kWait
  std::string file;           // kScreenshot: the picture's path on the host
  int line = 0;               // where the item stands in the script (1-based)

  friend bool operator==(const ScriptEvent&, const ScriptEvent&) = default;
};

// The longest script and the longest line of a script: far beyond what a person writes, and a
// bound on what a run holds in memory.
inline constexpr std::size_t kMaxScriptBytes = std::size_t{16} * 1024 * 1024;
inline constexpr std::size_t kMaxScriptLineBytes = std::size_t{64} * 1024;
// The faulty lines a script keeps and reports; the others are only counted.
inline constexpr std::size_t kErrorsKept = 5;

struct ScriptError {
  int line = 0;         // 0: the script as a whole
  std::string message;  // input quoted in it is escaped and cut (quoted_input.h)
};

struct Script {
  std::vector<ScriptEvent> events;
  // The first kErrorsKept faulty lines; nothing is run when there is any.
  std::vector<ScriptError> errors;
  std::size_t faulty_lines = 0;  // all of them
  bool Ok() const { return faulty_lines == 0; }
};

// Every line's events, or only the faults when keep_events is false (a check before a run that
// reads the events with a ScriptReader).
Script ParseScript(std::string_view text, bool keep_events = true);

// The events of a script that parses, read a line at a time as a run asks for them: a run holds
// the script's text and one line's events, however many events the script has.
class ScriptReader {
 public:
  explicit ScriptReader(std::string text);
  // The next event, null when the script is used up.
  const ScriptEvent* Peek();
  // Moves past the next event.
  void Pop();

 private:
  std::string text_;
  std::size_t start_ = 0;  // where the next line starts
  int line_ = 0;
  std::uint16_t held_ = 0;           // the buttons held at the end of the line read
  std::vector<ScriptEvent> events_;  // the line's events
  std::size_t next_ = 0;
};

// "keys.txt: line 3: unknown key name 'Entr'", one error per line of text, then
// "keys.txt: ... and 4 more faulty lines" when `faulty_lines` is more than the errors given.
// The source name is printed as it is: the caller passes it quoted when it comes from the user.
std::string FormatErrors(const std::vector<ScriptError>& errors, std::size_t faulty_lines,
                         std::string_view source_name);
std::string FormatErrors(const std::vector<ScriptError>& errors, std::string_view source_name);

}  // namespace talmor::headless
