// The window-relative text console. Its state is the window and the attribute; the cursor is the
// BIOS cursor, shared with interrupt 10h.
#include "platform/pc/console.h"

#include <algorithm>

#include "platform/pc/display.h"
#include "platform/pc/machine_state.h"
#include "platform/pc/video.h"

namespace talmor::pc {

namespace {

ConsoleState& State() {
  return Machine().console;
}

// The window in 0-based screen cells.
int Left() {
  return State().window.left - 1;
}
int Top() {
  return State().window.top - 1;
}
int Right() {
  return State().window.right - 1;
}
int Bottom() {
  return State().window.bottom - 1;
}

void LineFeed(CellPosition& at) {
  if (++at.row > Bottom()) {
    at.row = Bottom();
    ScrollUp(Left(), Top(), Right(), Bottom(), 1, State().attribute);
  }
}

}  // namespace

void OpenWindow(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kScreenColumns || bottom > kScreenRows) return;
  if (left > right || top > bottom) return;
  State().window = TextWindow{left, top, right, bottom};
  SetCursorPosition(Left(), Top());
}

TextWindow CurrentWindow() {
  return State().window;
}

void GotoXY(int column, int line) {
  if (column < 1 || line < 1) return;
  const TextWindow& window = State().window;
  if (column > window.right - window.left + 1 || line > window.bottom - window.top + 1) {
    return;
  }
  SetCursorPosition(Left() + column - 1, Top() + line - 1);
}

int WhereX() {
  return CursorPosition().column - Left() + 1;
}

int WhereY() {
  return CursorPosition().row - Top() + 1;
}

std::uint8_t TextAttr() {
  return State().attribute;
}

void SetTextAttr(std::uint8_t attribute) {
  State().attribute = attribute;
}

void SetTextColour(int colour) {
  ConsoleState& console = State();
  const std::uint8_t blink = colour >= 16 ? 0x80 : 0x00;
  console.attribute =
      static_cast<std::uint8_t>((console.attribute & 0x70) | blink | (colour & 0x0F));
}

void SetTextBackground(int colour) {
  ConsoleState& console = State();
  console.attribute =
      static_cast<std::uint8_t>((console.attribute & 0x8F) | ((colour & 0x07) << 4));
}

void ConsoleWriteChar(std::uint8_t character) {
  CellPosition at = CursorPosition();
  switch (character) {
    case 7:
      SoundBell();
      return;
    case 8:
      if (at.column > Left()) --at.column;
      break;
    case 10:
      LineFeed(at);
      break;
    case 13:
      at.column = Left();
      break;
    default:
      WriteCell(at.column, at.row, character, State().attribute);
      if (++at.column > Right()) {
        at.column = Left();
        LineFeed(at);
      }
      break;
  }
  SetCursorPosition(at.column, at.row);
}

bool IsConsoleControl(std::uint8_t character) {
  // Bell, backspace, line feed and carriage return: bits 7, 8, 10 and 13.
  constexpr unsigned kControls = (1u << 7) | (1u << 8) | (1u << 10) | (1u << 13);
  return character < 14 && ((kControls >> character) & 1u) != 0;
}

void ConsoleWrite(const ShortText& text) {
  // Characters that only take a cell go to the screen a run at a time, up to the window's right
  // edge or the next control character: the same cells and cursor as one at a time.
  const std::uint8_t* characters = text.Data();
  const int length = text.Length();
  int i = 0;
  while (i < length) {
    if (IsConsoleControl(characters[i])) {
      ConsoleWriteChar(characters[i++]);
      continue;
    }
    CellPosition at = CursorPosition();
    int run = 1;
    const int most = std::min(std::max(Right() - at.column + 1, 1), length - i);
    while (run < most && !IsConsoleControl(characters[i + run])) ++run;
    WriteCells(at.column, at.row, characters + i, run, State().attribute);
    i += run;
    at.column += run;
    if (at.column > Right()) {
      at.column = Left();
      LineFeed(at);
    }
    SetCursorPosition(at.column, at.row);
  }
}

void WriteLineEnd() {
  ConsoleWriteChar(13);
  ConsoleWriteChar(10);
}

void ClearWindow() {
  ScrollUp(Left(), Top(), Right(), Bottom(), 0, State().attribute);
  SetCursorPosition(Left(), Top());
}

void ClearToLineEnd() {
  const CellPosition at = CursorPosition();
  for (int column = at.column; column <= Right(); ++column) {
    WriteCell(column, at.row, ' ', State().attribute);
  }
}

}  // namespace talmor::pc
