#include "fields/field_painter.h"

#include <algorithm>

#include "platform/pc/console.h"
#include "platform/pc/registers.h"
#include "screen/mouse_layer.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"
#include "text/blanks.h"
#include "text/numbers.h"

namespace talmor {

namespace {

const ShortText kValider = "Valider"_t;
const ShortText kAnnuler = "Annuler"_t;

std::uint8_t Byte(int value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

constexpr std::uint8_t kVideo = 0x10;

// The characters the console acts on (bell, backspace, line feed, carriage return) rather than
// shows. A field's text may hold them: a work file made elsewhere, a caller's starting text.
bool IsConsoleControl(std::uint8_t ch) {
  return ch == 7 || ch == 8 || ch == 10 || ch == 13;
}

// The character in the current colours at the cursor, through the BIOS: shown as its glyph
// whatever it is, and never scrolling the window; the cursor stays.
void WriteCellAtCursor(std::uint8_t ch) {
  pc::Registers r;
  r.set_ah(0x09);
  r.set_al(ch);
  r.set_bh(0);
  r.set_bl(pc::TextAttr());
  r.cx = 1;
  pc::Interrupt(kVideo, r);
}

// Writes the text at the cursor in the current colours, every character as its glyph: the
// console's controls through the BIOS, the cursor then moved past them.
void WriteGlyphs(const ShortText& text) {
  bool plain = true;
  for (int i = 0; i < text.Length(); ++i) plain = plain && !IsConsoleControl(text.AtIndex(i));
  if (plain) {
    pc::ConsoleWrite(text);
    return;
  }
  for (int i = 0; i < text.Length(); ++i) {
    const std::uint8_t ch = text.AtIndex(i);
    if (!IsConsoleControl(ch)) {
      pc::ConsoleWriteChar(ch);
      continue;
    }
    WriteCellAtCursor(ch);
    pc::GotoXY(pc::WhereX() + 1, pc::WhereY());
  }
}

// Whether the pointer stands on the window cell.
bool PointerOn(int screen_column, int screen_line) {
  return PointerX() / 8 + 1 == screen_column && PointerY() / 8 + 1 == screen_line;
}

}  // namespace

void FieldPainter::NormalColours() const {
  SetColours(text_colour_, back_colour_);
}

// Writes in the current colours, each character as its glyph, cut at the window's right edge; a
// start outside the window writes nothing. The pointer is hidden around a text, and around one cell
// when it stands there.
void FieldPainter::Write(int column, int line, const ShortText& text) const {
  const pc::TextWindow window = pc::CurrentWindow();
  const int columns = window.right - window.left + 1;
  const int lines = window.bottom - window.top + 1;
  if (text.Empty() || column < 1 || line < 1 || column > columns || line > lines) return;
  // The console scrolls the window when its last cell is written: the screen's last cell is
  // left alone, and a smaller window's (a caption cut at a field area's corner) is written
  // through the BIOS.
  int room = columns - column + 1;
  if (line == lines && window.right == 80 && window.bottom == 25) room = std::min(room, 79);
  const ShortText part = text.Sub(1, room);
  const bool corner = line == lines && column + part.Length() - 1 == columns;
  const bool hide =
      part.Length() > 1 || PointerOn(column + g_.column_offset, line + g_.line_offset);
  if (hide) HidePointer();
  pc::GotoXY(column, line);
  if (corner) {
    WriteGlyphs(part.Sub(1, part.Length() - 1));
    pc::GotoXY(columns, line);
    WriteCellAtCursor(part.AtPosition(part.Length()));
  } else {
    WriteGlyphs(part);
  }
  if (hide) ShowPointer();
}

void FieldPainter::DrawBox() const {
  NormalColours();
  HidePointer();
  FillBox(Byte(g_.left), Byte(g_.top), Byte(g_.right), Byte(g_.bottom));
  DrawFrame(Byte(g_.left), Byte(g_.top), Byte(g_.right), Byte(g_.bottom));
  ShowPointer();
}

void FieldPainter::DrawButtons(int highlight) const {
  const ColourSchemeRecord& s = ColourScheme;
  const FieldButton* buttons[] = {&g_.valider, &g_.annuler};
  const ShortText* captions[] = {&kValider, &kAnnuler};
  for (int k = 0; k < 2; ++k) {
    const bool selected = highlight == k + 1;
    if (selected) {
      SetColours(s.DialogBg, s.DialogFg);
    } else {
      SetColours(s.DialogFg, s.DialogBg);
    }
    Write(buttons[k]->column, g_.button_line, captions[k]->Sub(1, buttons[k]->visible));
  }
}

void FieldPainter::DrawLabel() const {
  NormalColours();
  Write(g_.left + 1, g_.top + 1, g_.label);
}

void FieldPainter::DrawText(const ShortText& text) const {
  NormalColours();
  for (int k = 1; k <= g_.lines; ++k) {
    const int first = k == 1 ? 1 : g_.line_end[k - 2] + 1;
    // The last line holds every cell of the box, so a converted text one character longer than
    // the field shows where there is room, and never past the border.
    const int last = k == g_.lines ? k * g_.line_width - g_.label.Length() : g_.line_end[k - 1];
    const ShortText part = text.Sub(first, last - first + 1);
    const FieldCell cell = PositionCell(g_, first);
    Write(cell.column, cell.line, part);
  }
}

void FieldPainter::BlankText() const {
  NormalColours();
  Write(g_.left + g_.label.Length() + 1, g_.top + 1, Spaces(g_.line_end[0]));
  for (int k = 2; k <= g_.lines; ++k) Write(g_.left + 1, g_.top + k, Spaces(g_.line_width));
}

void FieldPainter::DrawCell(const ShortText& text, int p, bool cursor) const {
  const FieldCell cell = PositionCell(g_, p);
  if (!IsTextCell(g_, cell)) return;
  const std::uint8_t ch = p <= text.Length() ? text.AtPosition(p) : ' ';
  if (cursor && g_.lines > 1) {
    NormalColours();
    Write(g_.right - 3, g_.top, NumberToText(p, 3, 0));
  }
  if (cursor) {
    SetColours(back_colour_, text_colour_);
  } else {
    NormalColours();
  }
  Write(cell.column, cell.line, ShortText::Of(ch));
}

void FieldPainter::ClearAfter(const ShortText& text) const {
  const FieldCell cell = PositionCell(g_, text.Length() + 1);
  if (!IsTextCell(g_, cell)) return;
  NormalColours();
  Write(cell.column, cell.line, " "_t);
}

void FieldPainter::DrawUnit(const ShortText& unit) const {
  NormalColours();
  Write(g_.right - unit.Length(), g_.bottom, unit);
}

void FieldPainter::DrawTypingMode(bool insert) const {
  FullWindow();
  NormalColours();
  HidePointer();
  pc::GotoXY(69, 25);
  pc::ConsoleWrite(insert ? "Insert"_t : "Surimp"_t);
  ShowPointer();
  RestoreWindow();
}

}  // namespace talmor
