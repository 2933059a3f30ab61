/*
 * Draws the toolkit's text screens through the console. DetectVideo picks the video segment and
 * the colour scheme that later drawing relies on. WindowRecord is the window to come back to: the
 * status-line writers open the whole screen, draw, then reopen the recorded window, which moves
 * the cursor to its top-left cell. They also end in the normal colours, whatever was in force
 * before, so a caller that needs another position or colour sets it again afterwards.
 */
#include "screen/screen_layer.h"

#include <algorithm>

#include "dos/console_services.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"
#include "platform/pc/machine_config.h"
#include "platform/pc/memory.h"
#include "screen/toolkit_state.h"
#include "text/blanks.h"

namespace talmor {

namespace {

constexpr std::uint8_t kTopLeft = 218;
constexpr std::uint8_t kHorizontal = 196;
constexpr std::uint8_t kTopRight = 191;
constexpr std::uint8_t kVertical = 179;
constexpr std::uint8_t kBottomLeft = 192;
constexpr std::uint8_t kBottomRight = 217;

// Both Hercules pages enabled, graphics mode allowed.
constexpr std::uint8_t kHerculesFullConfig = 3;

bool EndsWithLineFeedReturn(const ShortText& text) {
  const int n = text.Length();
  return n >= 2 && text.AtIndex(n - 2) == 10 && text.AtIndex(n - 1) == 13;
}

void OpenRect(const ScreenRect& rect) {
  pc::OpenWindow(rect.left, rect.top, rect.right, rect.bottom);
}

void SetNormalColours() {
  SetColours(ColourScheme.NormalFg, ColourScheme.NormalBg);
}

void SetDialogColours() {
  SetColours(ColourScheme.DialogFg, ColourScheme.DialogBg);
}

}  // namespace

void DetectVideo() {
  const int adapter = pc::DetectAdapter();
  if (adapter == pc::kAdapterHercules) pc::PortWrite(pc::kHerculesConfigPort, kHerculesFullConfig);
  if (adapter == pc::kAdapterEgaMono || adapter == pc::kAdapterHercules) {
    VideoSegment = pc::kMonoTextSegment;
    SetMonoScheme();
  } else {
    VideoSegment = pc::kColourTextSegment;
    SetColourScheme();
  }
}

void SetColourScheme() {
  ColourScheme = kColourAdapterScheme;
}

void SetMonoScheme() {
  ColourScheme = kMonoAdapterScheme;
}

void SetColours(std::uint8_t fg, std::uint8_t bg) {
  pc::SetTextColour(fg);
  pc::SetTextBackground(bg);
}

void SetForeground(std::uint8_t fg) {
  pc::SetTextColour(fg);
}

void GetColours(std::uint8_t& fg, std::uint8_t& bg) {
  const std::uint8_t attribute = pc::TextAttr();
  // Attribute 0xCE gives fg 14 + 128 = 142 and bg 4; SetColours accepts this pair as it is, since
  // a foreground from 16 up means blinking.
  fg = static_cast<std::uint8_t>((attribute & 0x0F) | (attribute & 0x80));
  bg = static_cast<std::uint8_t>((attribute >> 4) & 0x07);
}

void ResetWindow() {
  WindowRecord = ScreenRect{1, 1, 80, 25};
  OpenRect(WindowRecord);
  FieldAreaMargin = -1;
  FieldAreaCentring = 0;
}

void RestoreWindow() {
  OpenRect(WindowRecord);
}

void FullWindow() {
  pc::OpenWindow(1, 1, 80, 25);
}

void MoveCursor(int column, int line) {
  pc::GotoXY(column, line);
}

void WriteHot(const ShortText& text, std::uint8_t bg, std::uint8_t fg, std::uint8_t hot_fg,
              std::uint8_t pos) {
  SetColours(fg, bg);
  if (pos < 1 || pos > text.Length()) {  // no hot letter to show
    pc::ConsoleWrite(text);
    return;
  }
  pc::ConsoleWrite(text.Sub(1, pos - 1));
  SetColours(hot_fg, bg);
  pc::ConsoleWrite(text.Sub(pos, 1));
  // Set back even when the hot letter is the last one, so that the caller's next write is not in
  // the hot colour.
  SetColours(fg, bg);
  pc::ConsoleWrite(text.Sub(pos + 1, ShortText::kMaxLength));
}

void WriteHotFirst(const ShortText& text, std::uint8_t bg, std::uint8_t fg, std::uint8_t hot_fg) {
  WriteHot(text, bg, fg, hot_fg, 1);
}

void CentreOnLine(std::uint8_t width, const ShortText& text) {
  ShortText line = text.Sub(1, 80);
  if (EndsWithLineFeedReturn(line)) line.SetLength(line.Length() - 2);
  // The final line feed and return are removed first, so they neither count in the width nor move
  // the cursor. With width 80, 11 characters start at column 69 / 2 + 1 = 35; a text wider than
  // width starts at column 1.
  const int column = line.Length() <= width ? (width - line.Length()) / 2 + 1 : 1;
  pc::GotoXY(column, pc::WhereY());
  pc::ConsoleWrite(line);
}

void CentreOnMiddleLine(std::uint8_t width, const ShortText& text) {
  const ShortText line = text.Sub(1, 80);
  // CentreOnLine keeps the cursor's line and chooses only the column, so the line has to be set
  // here.
  pc::GotoXY(1, 12);
  CentreOnLine(width, line);
}

ShortText CentreText(std::uint8_t width, const ShortText& text) {
  const ShortText trimmed = TrimLeft(TrimRight(text.Sub(1, 80)));
  int length = trimmed.Length();
  if (EndsWithLineFeedReturn(trimmed)) length -= 2;  // the two characters stay in the text
  int pad = (width - length) / 2;                    // truncated toward zero: a half is dropped
  if (pad < 0) pad = 0;
  // The surplus of blanks lets the cut fill the width, up to 80, so that writing the result also
  // erases what stood beside the text.
  const ShortText padded = Spaces(pad) + trimmed + Spaces(ShortText::kMaxLength);
  return padded.Sub(1, width).Sub(1, 80);
}

void WriteTopLine(const ShortText& text) {
  const ShortText line = text.Sub(1, 80);
  FullWindow();
  pc::GotoXY(1, 1);
  SetDialogColours();
  // The centred text already fills 80 columns, so CentreOnLine starts it at column 1 and the whole
  // line is repainted.
  CentreOnLine(80, CentreText(80, line));
  SetNormalColours();
  RestoreWindow();
}

void WriteLegendLine(const ShortText& text) {
  // The legend takes 70 characters, so at most the first 10 of text survive the cut to 80.
  WriteTopLine(LegendText + text.Sub(1, 80));
}

void WriteBottomLine() {
  FullWindow();
  pc::GotoXY(1, 25);
  SetDialogColours();
  const ShortText line =
      (NameText.Sub(1, 12) + TrimLeft(TrimRight(VersionText)) + ' ' + NoticeText.Sub(1, 23))
          .Sub(1, 80);
  // The fields come to at most 12 + 5 + 1 + 23 = 41 characters. With 41, pad is 19 and the text is
  // padded to 60, which makes 79 columns; the last cell is written apart to avoid a scroll.
  const int pad = (80 - line.Length()) / 2;
  pc::ConsoleWrite(Spaces(pad) + PadRight(line, 79 - pad));
  WriteCornerChar(' ');
  SetNormalColours();
  RestoreWindow();
}

void ClearAll() {
  if (IsNtFamily()) {
    // The NT DOS box is cleared by writing spaces, not by the BIOS scroll service.
    const ShortText blank_line = Spaces(80);
    // The 2000 blanks wrap and scroll as they go, so the cursor has to be sent home afterwards.
    for (int i = 0; i < 25; ++i) pc::ConsoleWrite(blank_line);
    pc::GotoXY(1, 1);
  } else {
    pc::ClearWindow();
  }
}

void ClearScreen() {
  // Window and colours come before the clearing: a smaller window would limit it, and the blanks
  // take the colours in force.
  ResetWindow();
  SetNormalColours();
  ClearAll();
  pc::GotoXY(1, 1);
}

void NewScreen(std::uint8_t kind) {
  ClearScreen();
  if (kind == 1 || kind == 3) WriteLegendLine(ShortText());
  if (kind == 2 || kind == 3) WriteBottomLine();
  pc::GotoXY(1, 2);
}

void DrawFrame(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom) {
  // Columns 10 to 20 give 9 horizontal characters between the corners; adjacent or reversed edges
  // give none.
  const ShortText inner = RepeatChar(std::max(right - left - 1, 0), kHorizontal);
  pc::GotoXY(left, top);
  pc::ConsoleWrite((ShortText::Of(kTopLeft) + inner + kTopRight).Sub(1, 80));
  for (int line = top + 1; line <= bottom - 1; ++line) {
    pc::GotoXY(left, line);
    pc::ConsoleWriteChar(kVertical);
    pc::GotoXY(right, line);
    pc::ConsoleWriteChar(kVertical);
  }
  pc::GotoXY(left, bottom);
  pc::ConsoleWrite((ShortText::Of(kBottomLeft) + inner + kBottomRight).Sub(1, 80));
}

void FillBox(std::uint8_t left, std::uint8_t top, std::uint8_t right, std::uint8_t bottom) {
  // Takes the same corners as DrawFrame and blanks only the inside: columns 10 to 20 clear 11 to
  // 19, leaving the frame intact.
  const ShortText blank = Spaces(std::max(right - left - 1, 0));
  for (int line = top + 1; line <= bottom - 1; ++line) {
    pc::GotoXY(left + 1, line);
    pc::ConsoleWrite(blank);
  }
}

}  // namespace talmor
