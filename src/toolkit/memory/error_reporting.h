// Failure reports. ShowError overwrites the top line with the message in the error colours (or
// writes it on a graphics screen), beeps, waits for a key or a click, then puts the top line
// back. CheckMemory and CheckIOResult are built on it: they test free memory or the I/O result
// and phrase the problem in French.
//
// The display argument: 0/1 text screen, 2 graphics screen, 3/4 the same but clear the screen
// first (the text screen only). CheckMemory and CheckIOResult pass TextDisplay (1 or 0) plus 2.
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

// Collects the I/O result (copied into DosErrorCode); a non-zero one is shown through ShowError.
// Returns the result either way.
std::uint16_t CheckIOResult(std::uint8_t kind);

// A text drawn at a text cell (line, column) of the graphics screen over a blanked place.
void GraphText(double line, double column, const ShortText& text);

}  // namespace talmor
