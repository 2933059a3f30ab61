// The video adapter, its text screen and its BIOS (interrupt 10h), display page 0 only.
#include "platform/pc/video.h"

#include <algorithm>

#include "platform/pc/display.h"
#include "platform/pc/machine.h"
#include "platform/pc/machine_state.h"
#include "platform/pc/memory.h"
#include "platform/pc/power_on.h"

namespace talmor::pc {

namespace {

// BIOS data area fields (offsets in segment 0040h).
constexpr std::uint16_t kEquipment = 0x10;
constexpr std::uint16_t kVideoMode = 0x49;
constexpr std::uint16_t kColumns = 0x4A;
constexpr std::uint16_t kPageBytes = 0x4C;
constexpr std::uint16_t kPageStart = 0x4E;
constexpr std::uint16_t kCursorPage0 = 0x50;  // column, then row
constexpr std::uint16_t kCursorShape = 0x60;  // end line, then start line
constexpr std::uint16_t kActivePage = 0x62;
constexpr std::uint16_t kCrtcPort = 0x63;
constexpr std::uint16_t kRowsLessOne = 0x84;
constexpr std::uint16_t kCharHeight = 0x85;

constexpr FarPtr kVideoBiosEntry{kBiosRomSegment, 0xF065};
constexpr std::uint16_t kStartShape = 0x0607;
constexpr std::uint8_t kBlankAttribute = 0x07;

FarPtr Bda(std::uint16_t offset) {
  return FarPtr{kBiosDataSegment, offset};
}

bool InScreen(int column, int row) {
  return column >= 0 && column < kScreenColumns && row >= 0 && row < kScreenRows;
}

// The segment times 16 is the offset in the machine's memory: B800h gives B8000h. The segment
// follows the configured adapter, so the pointer is worked out afresh on each call.
std::uint8_t* Screen() {
  return MemoryBase() + (static_cast<std::uint32_t>(TextSegment()) << 4);
}

// Cells counted from the top left corner (0-based column and row).
std::size_t CellIndex(int column, int row) {
  // Column 79 of row 24 gives 24 * 80 + 79 = 1999, the last of the 2000 cells.
  return static_cast<std::size_t>(row) * kScreenColumns + static_cast<std::size_t>(column);
}
constexpr std::size_t kScreenCells = std::size_t{kScreenColumns} * kScreenRows;

// A cell is two bytes, character first and attribute second. Nothing is checked here, so callers
// clip or test the position first.
std::uint8_t* Cell(int column, int row) {
  return Screen() + CellIndex(column, row) * 2;
}

// Count cells from `cell` set to spaces in attribute.
void FillBlank(std::uint8_t* cell, std::size_t count, std::uint8_t attribute) {
  for (std::size_t i = 0; i < count; ++i) {
    cell[i * 2] = ' ';
    cell[i * 2 + 1] = attribute;
  }
}

void ClearScreen() {
  FillBlank(Screen(), kScreenCells, kBlankAttribute);
}

// The cursor of page 0 in the BIOS data area: its column byte, then its row byte.
std::uint8_t* CursorBytes() {
  return MemoryBase() + (static_cast<std::uint32_t>(kBiosDataSegment) << 4) + kCursorPage0;
}

std::uint8_t ScreenMode() {
  return MonochromeDisplay() ? 7 : 3;
}

// Writes character (and attribute unless keep_attribute) count times from the cursor, cut at the
// end of the screen; the cursor stays.
void WriteRepeated(std::uint8_t character, std::uint8_t attribute, int count, bool keep_attribute) {
  // Cells of successive rows are adjacent in memory, so a long run continues on the next row. From
  // column 78 of row 24, first is 1998 and a count of 10 is cut to last = 2000: two cells are
  // written.
  const CellPosition at = CursorPosition();
  const std::size_t first = CellIndex(at.column, at.row);
  const std::size_t last =
      std::min(first + static_cast<std::size_t>(std::max(count, 0)), kScreenCells);
  std::uint8_t* screen = Screen();
  for (std::size_t i = first; i < last; ++i) {
    screen[i * 2] = character;
    if (!keep_attribute) screen[i * 2 + 1] = attribute;
  }
}

// Works on a copy of the cursor: each case moves the copy, then the shared end scrolls if needed
// and stores it. The bell returns early because it moves nothing.
void Teletype(std::uint8_t character) {
  CellPosition at = CursorPosition();
  switch (character) {
    case 7:
      SoundBell();
      return;
    case 8:
      // Backspace only moves the cursor; it erases nothing and does not go back to the previous
      // row.
      if (at.column > 0) --at.column;
      break;
    case 10:
      ++at.row;
      break;
    case 13:
      at.column = 0;
      break;
    default:
      // Only the character byte is written, so the text takes on the attribute already in the
      // cell.
      Cell(at.column, at.row)[0] = character;
      if (++at.column >= kScreenColumns) {
        at.column = 0;
        ++at.row;
      }
      break;
  }
  if (at.row >= kScreenRows) {
    // The row must come back into the screen before its cell is read. The new blank line takes the
    // attribute found on the last row at the cursor's column, read before the scroll moves it.
    at.row = kScreenRows - 1;
    ScrollUp(0, 0, kScreenColumns - 1, kScreenRows - 1, 1, Cell(at.column, at.row)[1]);
  }
  SetCursorPosition(at.column, at.row);
}

void ScrollWindow(const Registers& r, bool up) {
  // Top and left are not limited here: a corner beyond the screen leaves an empty rectangle, which
  // Scroll ignores.
  const int top = r.ch(), left = r.cl();
  const int bottom = std::min<int>(r.dh(), kScreenRows - 1);
  const int right = std::min<int>(r.dl(), kScreenColumns - 1);
  if (up) {
    ScrollUp(left, top, right, bottom, r.al(), r.bh());
  } else {
    ScrollDown(left, top, right, bottom, r.al(), r.bh());
  }
}

// Does the work for both directions: clips the rectangle, moves the rows that survive, then blanks
// the uncovered ones.
void Scroll(int left, int top, int right, int bottom, int lines, std::uint8_t attribute, bool up) {
  NoteServiceCall();  // screen output: the program is not only waiting
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, kScreenColumns - 1);
  bottom = std::min(bottom, kScreenRows - 1);
  if (left > right || top > bottom) return;
  const int height = bottom - top + 1;
  // With lines equal to the height the move loop below runs zero times and every row is blanked,
  // which is how 0 clears the window.
  if (lines <= 0 || lines > height) lines = height;
  const int width = right - left + 1;
  std::uint8_t* const corner = Cell(left, top);
  // Rows are a full screen width apart (160 bytes) even in a narrow window. Only width * 2 bytes
  // of each are copied, so the cells beside the window stay as they were.
  const auto row_at = [corner, top](int row) {
    return corner + static_cast<std::size_t>(row - top) * kScreenColumns * 2;
  };
  // The order keeps each source row intact until it has been read. Scrolling rows 0 to 24 up by 1
  // copies 1 to 0, then 2 to 1; scrolling down copies 23 to 24 first, then 22 to 23. The opposite
  // order would repeat one row over the whole window.
  for (int i = 0; i < height - lines; ++i) {
    const int to = up ? top + i : bottom - i;
    const int from = up ? to + lines : to - lines;
    std::copy_n(row_at(from), width * 2, row_at(to));
  }
  // One uncovered row made blank, then copied to the others.
  for (int i = 0; i < lines; ++i) {
    // Starts at the outer edge, the bottom row when scrolling up and the top row when scrolling
    // down, so the row blanked at i = 0 is the one the later passes copy.
    std::uint8_t* row = row_at(up ? bottom - i : top + i);
    if (i == 0) {
      FillBlank(row, static_cast<std::size_t>(width), attribute);
    } else {
      std::copy_n(row_at(up ? bottom : top), width * 2, row);
    }
  }
}

}  // namespace

void PowerOnVideo(const MachineConfig& config) {
  // The adapter comes first: ScreenMode and ClearScreen below look it up to choose the mode number
  // and the text segment.
  Machine().video.adapter = config.adapter;
  const bool mono = IsMonochrome(config.adapter);
  // Bits 4 and 5 hold the initial video mode: both set for monochrome, 20h for 80-column colour.
  // The other bits describe other equipment and are kept.
  std::uint16_t equipment = PeekWord(Bda(kEquipment)) & ~0x30;
  PokeWord(Bda(kEquipment), equipment | (mono ? 0x30 : 0x20));
  PokeByte(Bda(kVideoMode), ScreenMode());
  PokeWord(Bda(kColumns), kScreenColumns);
  PokeWord(Bda(kPageBytes), 0x1000);
  PokeWord(Bda(kPageStart), 0);
  PokeByte(Bda(kActivePage), 0);
  PokeWord(Bda(kCrtcPort), mono ? 0x3B4 : 0x3D4);
  PokeByte(Bda(kRowsLessOne), kScreenRows - 1);
  PokeWord(Bda(kCharHeight), 16);
  // A lone IRET gives the vector a valid handler that returns at once if it is ever reached as
  // code.
  PokeByte(kVideoBiosEntry, 0xCF);  // IRET
  SetVector(0x10, kVideoBiosEntry);
  ClearScreen();
  SetCursorPosition(0, 0);
  SetCursorShape(kStartShape);
}

int VideoAdapter() {
  return Machine().video.adapter;
}

std::uint16_t TextSegment() {
  return IsMonochrome(VideoAdapter()) ? kMonoTextSegment : kColourTextSegment;
}

const std::uint8_t* DisplayedScreen() {
  return Screen();
}

bool MonochromeDisplay() {
  return IsMonochrome(VideoAdapter());
}

HardwareCursor Cursor() {
  const CellPosition at = CursorPosition();
  const std::uint16_t shape = CursorShape();
  HardwareCursor cursor;
  cursor.column = at.column;
  cursor.row = at.row;
  cursor.visible = (shape & 0x2000) == 0;
  cursor.start_line = static_cast<std::uint8_t>((shape >> 8) & 0x1F);
  cursor.end_line = static_cast<std::uint8_t>(shape & 0x1F);
  return cursor;
}

std::uint64_t BellCount() {
  return Machine().video.bells;
}

void SoundBell() {
  ++Machine().video.bells;
  // The count rises in any case, but the front end is told only once the machine has booted.
  if (IsBooted()) TheFrontEnd().Bell();
}

CellPosition CursorPosition() {
  const std::uint8_t* cursor = CursorBytes();
  return CellPosition{cursor[0], cursor[1]};
}

void SetCursorPosition(int column, int row) {
  std::uint8_t* cursor = CursorBytes();
  // Clamped before the cast to a byte: column 300 becomes 79, where the cast alone would give 44,
  // and -1 becomes 0 instead of 255.
  cursor[0] = static_cast<std::uint8_t>(std::clamp(column, 0, kScreenColumns - 1));
  cursor[1] = static_cast<std::uint8_t>(std::clamp(row, 0, kScreenRows - 1));
}

std::uint16_t CursorShape() {
  return PeekWord(Bda(kCursorShape));
}

void SetCursorShape(std::uint16_t shape) {
  PokeWord(Bda(kCursorShape), shape);
}

std::uint8_t ReadCellCharacter(int column, int row) {
  return InScreen(column, row) ? Cell(column, row)[0] : ' ';
}

std::uint8_t ReadCellAttribute(int column, int row) {
  return InScreen(column, row) ? Cell(column, row)[1] : kBlankAttribute;
}

void WriteCell(int column, int row, std::uint8_t character, std::uint8_t attribute) {
  WriteCells(column, row, &character, 1, attribute);
}

void WriteCells(int column, int row, const std::uint8_t* characters, int count,
                std::uint8_t attribute) {
  NoteServiceCall();  // screen output: the program is not only waiting
  if (row < 0 || row >= kScreenRows) return;
  if (column < 0) {
    // Column is negative here, so this moves the text pointer forward past the hidden part: column
    // -3 with count 10 skips 3 characters and writes 7 from column 0.
    characters -= column;
    count += column;
    column = 0;
  }
  // A start past the right edge makes the count negative (column 85 gives at most -5), and the
  // loop then writes nothing.
  count = std::min(count, kScreenColumns - column);
  std::uint8_t* cell = Cell(column, row);
  for (int i = 0; i < count; ++i, cell += 2) {
    cell[0] = characters[i];
    cell[1] = attribute;
  }
}

void ScrollUp(int left, int top, int right, int bottom, int lines, std::uint8_t attribute) {
  Scroll(left, top, right, bottom, lines, attribute, true);
}

void ScrollDown(int left, int top, int right, int bottom, int lines, std::uint8_t attribute) {
  Scroll(left, top, right, bottom, lines, attribute, false);
}

// Dispatches on AH and leaves results in the caller's registers. The functions share the cursor in
// the BIOS data area, so a position set by 02h is where 08h, 09h and 0Eh work.
void VideoInterrupt(Registers& r) {
  switch (r.ah()) {
    case 0x00:
      // The mode number in AL is not stored; function 0Fh goes on reporting the mode that belongs
      // to the adapter.
      if ((r.al() & 0x80) == 0) ClearScreen();  // bit 7 keeps the screen's contents
      SetCursorPosition(0, 0);
      SetCursorShape(kStartShape);
      break;
    case 0x01:
      SetCursorShape(r.cx);
      break;
    case 0x02:
      // A position for another page is ignored, so it cannot disturb page 0's cursor.
      if (r.bh() == 0) SetCursorPosition(r.dl(), r.dh());
      break;
    case 0x03: {
      const CellPosition at = CursorPosition();
      r.set_dl(static_cast<std::uint8_t>(at.column));
      r.set_dh(static_cast<std::uint8_t>(at.row));
      r.cx = CursorShape();
      break;
    }
    case 0x05:
      break;
    case 0x06:
    case 0x07:
      ScrollWindow(r, r.ah() == 0x06);
      break;
    case 0x08: {
      const CellPosition at = CursorPosition();
      r.set_al(ReadCellCharacter(at.column, at.row));
      r.set_ah(ReadCellAttribute(at.column, at.row));
      break;
    }
    case 0x09:
    case 0x0A:
      // CX may be as high as 65535; WriteRepeated cuts it at the end of the screen, and 0 writes
      // nothing.
      WriteRepeated(r.al(), r.bl(), r.cx, r.ah() == 0x0A);
      break;
    case 0x0E:
      Teletype(r.al());
      break;
    case 0x0F:
      r.set_al(ScreenMode());
      r.set_ah(kScreenColumns);
      r.set_bh(0);
      break;
    default:
      break;
  }
}

}  // namespace talmor::pc
