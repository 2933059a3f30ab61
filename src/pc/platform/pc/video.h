// The video adapter and its BIOS (interrupt 10h) in 80 x 25 text mode, display page 0.
//
// The adapter comes from MachineConfig::adapter: monochrome adapters (EGA with monochrome
// display, Hercules) show B000:0000, the others B800:0000. The cursor position and shape live in
// the BIOS data area, as on a real PC, so the console, the BIOS calls and the front ends all see
// the same cursor.
//
// Interrupt 10h functions answered (AH):
//   00h set mode (AL = 3 or 7: clears the screen, cursor home, shape 0607h)
//   01h cursor shape: CH start line (its 20h bit hides the cursor), CL end line
//   02h set cursor position: DH row, DL column (0-based)
//   03h cursor position and shape: DH/DL as 02h, CH/CL as 01h
//   05h select display page (only page 0 exists: ignored)
//   06h/07h scroll a window up/down: AL lines (0 = clear), BH fill attribute, CH/CL top left,
//           DH/DL bottom right
//   08h read character (AL) and attribute (AH) at the cursor
//   09h write character AL with attribute BL CX times at the cursor; the cursor does not move
//           and the screen never scrolls (the cells are cut at the end of the screen)
//   0Ah as 09h, keeping each cell's attribute
//   0Eh teletype: AL written at the cursor (7 bell, 8 backspace, 10 line feed, 13 carriage
//           return), the cursor advances, the screen scrolls up past the last line
//   0Fh video mode: AL mode (3 colour, 7 monochrome), AH columns (80), BH page (0)
// Other functions leave the registers unchanged.
#pragma once

#include <cstdint>

#include "platform/pc/registers.h"

namespace talmor::pc {

// The configured adapter number (see machine_config.h) and the segment of its text screen.
int VideoAdapter();
std::uint16_t TextSegment();

void VideoInterrupt(Registers& registers);

// Direct forms of the BIOS services, for the console and the other parts of the PC. Columns and
// rows are 0-based screen cells; out-of-range cells are ignored (reads give a blank cell).
struct CellPosition {
  int column = 0;
  int row = 0;
};
CellPosition CursorPosition();
void SetCursorPosition(int column, int row);  // clamped into the screen
std::uint16_t CursorShape();                  // start line * 256 + end line
void SetCursorShape(std::uint16_t shape);

std::uint8_t ReadCellCharacter(int column, int row);
std::uint8_t ReadCellAttribute(int column, int row);
void WriteCell(int column, int row, std::uint8_t character, std::uint8_t attribute);
// Count characters along a row from (column, row), all in attribute; the cells past the row's
// end are cut.
void WriteCells(int column, int row, const std::uint8_t* characters, int count,
                std::uint8_t attribute);

// Scrolls the rectangle (inclusive, 0-based) up or down by lines, filling the uncovered lines
// with spaces in attribute; lines of 0 or at least the height clears it.
void ScrollUp(int left, int top, int right, int bottom, int lines, std::uint8_t attribute);
void ScrollDown(int left, int top, int right, int bottom, int lines, std::uint8_t attribute);

// Sounds the bell: counted (BellCount) and passed to the front end.
void SoundBell();

}  // namespace talmor::pc
