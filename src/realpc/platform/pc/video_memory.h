// The text screen of the real PC: the displayed video memory (B800h, or B000h in the
// monochrome mode 7) and the BIOS cursor of page 0.
#pragma once

#include <cstdint>

namespace talmor::pc::real {

struct Cell {
  int column = 0;  // 0-based screen cell
  int row = 0;
};

// The segment of the displayed text screen, from the BIOS video mode.
std::uint16_t ScreenSegment();

void WriteScreenCell(int column, int row, std::uint8_t character, std::uint8_t attribute);

// The BIOS cursor: read from the BIOS data area, set through interrupt 10h function 02h.
Cell BiosCursor();
void SetBiosCursor(Cell at);

// Interrupt 10h function 06h: scrolls the rectangle up by `lines` (0: clears it), filling with
// spaces in the attribute.
void ScrollUp(int left, int top, int right, int bottom, int lines, std::uint8_t attribute);

// The BIOS beep (teletype output of character 7, which does not move the cursor).
void Beep();

}  // namespace talmor::pc::real
