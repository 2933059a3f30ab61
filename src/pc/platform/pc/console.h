// The text console the toolkit draws through: a window on the 80 x 25 screen, a cursor relative
// to it, a current attribute, and writes that wrap at the window's right edge and scroll the
// window when its last cell is written.
//
// Coordinates: OpenWindow takes 1-based screen columns and lines; GotoXY, WhereX and WhereY are
// 1-based and relative to the current window. The cursor is the BIOS cursor (video.h), so a
// cursor moved through interrupt 10h is seen here too. Writes go straight into the displayed
// video memory.
//
// Characters written: 7 sounds the bell, 8 moves back one cell (never past the window's left
// edge), 10 moves down one line (scrolling the window at its bottom), 13 returns to the window's
// left edge; every other byte is shown as its code page 437 glyph.
#pragma once

#include <cstdint>

#include "base/short_text.h"
#include "platform/pc/console_state.h"

namespace talmor::pc {

// Makes the rectangle the current window and puts the cursor in its top-left cell. Ignored when
// it does not fit the screen or is inverted (left > right or top > bottom).
void OpenWindow(int left, int top, int right, int bottom);
TextWindow CurrentWindow();

// Cursor relative to the window; GotoXY outside the window is ignored.
void GotoXY(int column, int line);
int WhereX();
int WhereY();

// Attribute byte used by later writes (07h after boot): blink in bit 7, background in bits 6..4,
// foreground in bits 3..0. SetTextColour(c) with c >= 16 turns blink on and keeps c's low nibble;
// c < 16 turns it off. SetTextBackground keeps the low three bits of its argument.
std::uint8_t TextAttr();
void SetTextAttr(std::uint8_t attribute);
void SetTextColour(int colour);
void SetTextBackground(int colour);

void ConsoleWrite(const ShortText& text);
void ConsoleWriteChar(std::uint8_t character);
// Carriage return and line feed.
void WriteLineEnd();

// Fills the window with spaces in the current attribute and puts the cursor in its top-left cell.
void ClearWindow();
// Fills from the cursor to the window's right edge with spaces in the current attribute; the
// cursor stays.
void ClearToLineEnd();

}  // namespace talmor::pc
