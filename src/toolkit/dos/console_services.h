// Thin wrappers over BIOS and DOS calls: a non-blocking key poll, the cursor shape, writing at a
// screen position (the corner cell included), clock-based pauses, and detection of an NT-family
// DOS box.
#pragma once

#include <cstdint>

#include "base/run_state.h"
#include "base/short_text.h"

namespace talmor {

// Set by each PollKey that found a key. Plain keys are their character (1..255); keys without a
// character (arrows, function keys, Alt combinations) are 256 + scan code, with LastKeyExtended
// set.
inline std::uint16_t LastKey = 0;
TALMOR_RESET_EACH_RUN(LastKey);
inline bool LastKeyExtended = false;
TALMOR_RESET_EACH_RUN(LastKeyExtended);

// A reading of the DOS clock.
struct ClockReading {
  std::uint8_t hours = 0;
  std::uint8_t minutes = 0;
  std::uint8_t seconds = 0;
  std::uint8_t hundredths = 0;
};

// The key waiting in the keyboard buffer (taken out of it), 0 when none is waiting.
std::uint16_t PollKey();

// True when a key waits in the keyboard buffer; the key stays there.
bool KeyWaiting();

// A line typed at the cursor, of at most max_length characters, each echoed in the current
// colours. Backspace takes back the last character, Esc all of them; Enter ends the line without
// moving to the next one (a prompt on the last screen line does not scroll the screen). Waits by
// polling the keyboard, so the machine idles meanwhile.
ShortText ReadConsoleLine(int max_length);

// Records the hardware cursor's shape (display page 0); SetCursorVisible(true) gives it back and
// SetCursorVisible(false) hides the cursor.
void SaveCursorShape();
void SetCursorVisible(bool show);

// Fills the bottom-right cell with a character in the colour of the cell left of it, without
// scrolling; nothing at all inside the NT DOS box. The cursor is left on that cell.
void WriteCornerChar(std::uint8_t character);

// Writes the text at (column, line) of the current window in the current colours; the cursor
// goes back where it was.
void WriteAt(int line, int column, const ShortText& text);

ClockReading ReadClock();
// Seconds from one reading to a later one; an hour going back counts as one hour (midnight).
double ElapsedSeconds(const ClockReading& start, const ClockReading& now);
// Holds the program until the clock shows the given number of seconds gone.
void WaitSeconds(double seconds);
// The platform's millisecond delay; always false.
bool DelayMs(std::uint16_t milliseconds);

// True inside the DOS box of the NT family (true version 5.50).
bool IsNtFamily();

}  // namespace talmor
