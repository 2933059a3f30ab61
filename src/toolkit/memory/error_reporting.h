// The one way the toolkit reports a failure: the message on screen line 1 in the error colours
// (or at the top of a graphics screen), a beep, a wait for a key or a mouse button, and line 1
// given back. The free-memory check and the translation of I/O results into French texts are
// built on it.
//
// Display kinds: 0 or 1 the text screen, 2 the graphics screen; 3 and 4 the same after clearing
// the screen (only the text screen is cleared). CheckMemory and CheckIOResult take TextDisplay
// (1 or 0) and add 2.
#pragma once

#include <cstdint>

#include "base/run_state.h"
#include "base/short_text.h"

namespace talmor {

// Drawing colour of messages on a graphics screen; the toolkit never changes it.
inline std::uint8_t GraphTextColour = 0;
TALMOR_RESET_EACH_RUN(GraphTextColour);

// Shows at most 127 characters of the message and waits; with log, the message also goes to the
// program's error log.
void ShowError(std::uint8_t kind, bool log, const ShortText& message);

// True when size bytes (plus a margin of 200) are free: in total (which also needs a free block
// of 5000 bytes) or in one block. Otherwise "hors mémoire : " and the tag are reported and the
// result is false.
bool CheckMemory(std::uint8_t kind, bool total, std::int32_t size, const ShortText& tag);

// The French text of a DOS error code or file I/O result (not 0).
ShortText IoErrorText(std::uint16_t code);

// Takes the pending I/O result (which also becomes DosErrorCode), reports it when it is not 0,
// and returns it.
std::uint16_t CheckIOResult(std::uint8_t kind);

// A text drawn at a text cell (line, column) of the graphics screen over a blanked place.
void GraphText(double line, double column, const ShortText& text);

}  // namespace talmor
