/*
 * Writes text cells straight into video memory, but leaves cursor moves, scrolling and the beep to
 * BIOS interrupt 10h. Cursor position and video mode are read from the BIOS data area.
 */
#include "platform/pc/video_memory.h"

#include "platform/pc/memory.h"
#include "platform/pc/real_mode.h"

namespace talmor::pc::real {

namespace {

constexpr std::uint16_t kBiosData = 0x0040;
constexpr std::uint16_t kVideoModeOffset = 0x49;
constexpr std::uint16_t kCursorPage0Offset = 0x50;  // column, then row
constexpr std::uint8_t kMonochromeMode = 7;
constexpr int kColumns = 80;

}  // namespace

// Reads the mode anew at each call, so a mode change is followed.
std::uint16_t ScreenSegment() {
  return FarReadByte(kBiosData, kVideoModeOffset) == kMonochromeMode ? kMonoTextSegment
                                                                     : kColourTextSegment;
}

void WriteScreenCell(int column, int row, std::uint8_t character, std::uint8_t attribute) {
  // Two bytes a cell: column 10, row 2 gives (160 + 10) * 2 = 340.
  const auto offset = static_cast<std::uint16_t>((row * kColumns + column) * 2);
  // The low byte is stored first, so the character precedes its attribute.
  FarWriteWord(ScreenSegment(), offset, static_cast<std::uint16_t>(attribute << 8 | character));
}

Cell BiosCursor() {
  const std::uint16_t word = FarReadWord(kBiosData, kCursorPage0Offset);
  // 0x0A05 is column 5, row 10.
  return Cell{word & 0xFF, word >> 8};
}

void SetBiosCursor(Cell at) {
  Registers r;
  r.set_ah(0x02);
  r.set_bh(0);
  r.set_dl(static_cast<std::uint8_t>(at.column));
  r.set_dh(static_cast<std::uint8_t>(at.row));
  RawInterrupt(0x10, r);
}

// Both corners are 0-based and belong to the rectangle.
void ScrollUp(int left, int top, int right, int bottom, int lines, std::uint8_t attribute) {
  Registers r;
  r.set_ah(0x06);
  r.set_al(static_cast<std::uint8_t>(lines));
  r.set_bh(attribute);
  r.set_cl(static_cast<std::uint8_t>(left));
  r.set_ch(static_cast<std::uint8_t>(top));
  r.set_dl(static_cast<std::uint8_t>(right));
  r.set_dh(static_cast<std::uint8_t>(bottom));
  RawInterrupt(0x10, r);
}

void Beep() {
  Registers r;
  r.set_ah(0x0E);
  r.set_al(7);
  r.set_bh(0);
  RawInterrupt(0x10, r);
}

}  // namespace talmor::pc::real
