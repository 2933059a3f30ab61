// The window-relative text console of the real PC, writing straight into video memory. As on the
// emulated PC its state is the window and the attribute; the cursor is the BIOS cursor. A write
// moves a cursor of its own along and sets the BIOS cursor once at its end.
#include "platform/pc/console.h"

#include "platform/pc/video_memory.h"

namespace talmor::pc {

namespace {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

// The bounds are kept 1-based and inclusive; the four helpers below turn them into the 0-based
// cells the screen routines take.
ConsoleState g_console;

// The window in 0-based screen cells.
int Left() {
  return g_console.window.left - 1;
}
int Top() {
  return g_console.window.top - 1;
}
int Right() {
  return g_console.window.right - 1;
}
int Bottom() {
  return g_console.window.bottom - 1;
}

// At the bottom row the contents scroll up a line, in the current attribute, and the row stays.
// The column is left alone, so a lone 10 drops straight down.
void LineFeed(real::Cell& at) {
  if (++at.row > Bottom()) {
    at.row = Bottom();
    real::ScrollUp(Left(), Top(), Right(), Bottom(), 1, g_console.attribute);
  }
}

// Changes only `at` and the screen; the caller must store `at` as the BIOS cursor afterwards.
void Put(real::Cell& at, std::uint8_t character) {
  switch (character) {
    case 7:
      real::Beep();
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
      real::WriteScreenCell(at.column, at.row, character, g_console.attribute);
      // Wraps as soon as the last column is filled, so a character in the bottom right cell
      // scrolls the window at once.
      if (++at.column > Right()) {
        at.column = Left();
        LineFeed(at);
      }
      break;
  }
}

}  // namespace

void OpenWindow(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kScreenColumns || bottom > kScreenRows) return;
  if (left > right || top > bottom) return;
  g_console.window = TextWindow{left, top, right, bottom};
  real::SetBiosCursor(real::Cell{Left(), Top()});
}

TextWindow CurrentWindow() {
  return g_console.window;
}

void GotoXY(int column, int line) {
  if (column < 1 || line < 1) return;
  const TextWindow& window = g_console.window;
  if (column > window.right - window.left + 1 || line > window.bottom - window.top + 1) {
    return;
  }
  real::SetBiosCursor(real::Cell{Left() + column - 1, Top() + line - 1});
}

int WhereX() {
  return real::BiosCursor().column - Left() + 1;
}

int WhereY() {
  return real::BiosCursor().row - Top() + 1;
}

std::uint8_t TextAttr() {
  return g_console.attribute;
}

void SetTextAttr(std::uint8_t attribute) {
  g_console.attribute = attribute;
}

// Colours from 16 up set the blink bit, and the background bits stay: colour 30 over attribute 17h
// gives 9Eh.
void SetTextColour(int colour) {
  const std::uint8_t blink = colour >= 16 ? 0x80 : 0x00;
  g_console.attribute =
      static_cast<std::uint8_t>((g_console.attribute & 0x70) | blink | (colour & 0x0F));
}

// Only the low three bits of `colour` count, so 9 acts as 1; blink and text colour stay.
void SetTextBackground(int colour) {
  g_console.attribute =
      static_cast<std::uint8_t>((g_console.attribute & 0x8F) | ((colour & 0x07) << 4));
}

void ConsoleWriteChar(std::uint8_t character) {
  real::Cell at = real::BiosCursor();
  Put(at, character);
  if (character != 7) real::SetBiosCursor(at);
}

void ConsoleWrite(const ShortText& text) {
  if (text.Empty()) return;
  real::Cell at = real::BiosCursor();
  for (int i = 0; i < text.Length(); ++i) Put(at, text.AtIndex(i));
  real::SetBiosCursor(at);
}

void WriteLineEnd() {
  real::Cell at = real::BiosCursor();
  Put(at, 13);
  Put(at, 10);
  real::SetBiosCursor(at);
}

void ClearWindow() {
  real::ScrollUp(Left(), Top(), Right(), Bottom(), 0, g_console.attribute);
  real::SetBiosCursor(real::Cell{Left(), Top()});
}

void ClearToLineEnd() {
  const real::Cell at = real::BiosCursor();
  // Writes the cells directly rather than through Put, which would wrap and scroll at the last
  // column. The cursor does not move.
  for (int column = at.column; column <= Right(); ++column) {
    real::WriteScreenCell(column, at.row, ' ', g_console.attribute);
  }
}

}  // namespace talmor::pc
