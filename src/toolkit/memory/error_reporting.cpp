/*
 * Reports failures to the user and waits for an acknowledgement. CheckMemory and CheckIOResult
 * each test one condition and phrase it in French, then hand it to ShowError, which picks the text
 * or graphics routine from the display number. The mouse pointer is hidden around either routine,
 * and the error log is written only after the user has answered.
 */
#include "memory/error_reporting.h"

#include <array>
#include <cmath>

#include "dos/console_services.h"
#include "dos/error_log.h"
#include "dos/files.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"
#include "platform/pc/memory.h"
#include "screen/mouse_layer.h"
#include "screen/screen_layer.h"
#include "text/blanks.h"
#include "text/numbers.h"
#include "text/screen_char.h"

namespace talmor {

namespace {

constexpr std::uint8_t kFullBlock = 219;
constexpr std::uint8_t kBell = 7;
constexpr double kPauseAfterReport = 0.17;

// Until a key is pending (it is taken) or a mouse button is down.
void WaitForKeyOrButton() {
  while (PollKey() == 0 && MouseButtons() == 0) {
  }
}

// Cursor, colours and window are the caller's, so they are noted before anything is drawn and put
// back at the end.
void ShowOnTextScreen(bool clear, const ShortText& message) {
  const int x = pc::WhereX();
  const int y = pc::WhereY();
  std::uint8_t fg = 0;
  std::uint8_t bg = 0;
  GetColours(fg, bg);
  FullWindow();
  if (clear) NewScreen(0);
  SetColours(ColourScheme.ErrorFg, ColourScheme.ErrorBg);

  ShortText line1;
  // Row 1 is read before the message covers it, and after any clearing, so a cleared screen gets
  // its cleared row back.
  for (int column = 1; column <= 80; ++column) line1.Append(ScreenCharAt(1, column));
  WriteAt(1, 1, PadRight(message, 80));
  WriteBottomLine();
  FullWindow();
  pc::ConsoleWriteChar(kBell);
  WaitForKeyOrButton();
  WaitSeconds(kPauseAfterReport);

  SetColours(ColourScheme.NormalFg, ColourScheme.NormalBg);
  WriteAt(1, 1, line1);
  RestoreWindow();
  // The cursor position was read in the caller's window, so it is set only once that window is
  // restored.
  pc::GotoXY(x, y);
  SetColours(fg, bg);
}

void ShowOnGraphicsScreen(const ShortText& message) {
  pc::SetDrawColour(GraphTextColour);
  pc::SetLineStyle(pc::LineStyle{pc::kSolidLine, 0xFFFF, pc::kNormalWidth});
  // GraphText draws in the current colour, hence the colour set above. At 8 pixels a cell, 90
  // characters blank a strip 720 pixels wide.
  GraphText(1, 1, PadRight(message, 90));
  pc::ConsoleWriteChar(kBell);
  WaitForKeyOrButton();
  WaitSeconds(kPauseAfterReport);
}

}  // namespace

void ShowError(std::uint8_t kind, bool log, const ShortText& message) {
  const ShortText text = message.Sub(1, 127);
  bool clear = false;
  // Display 3 becomes 1 with clearing and 4 becomes 2; the graphics routine takes no clear flag.
  if (kind > 2) {
    kind = static_cast<std::uint8_t>(kind - 2);
    clear = true;
  }
  HidePointer();
  if (kind <= 1) {
    ShowOnTextScreen(clear, text);
  } else if (kind == 2) {
    ShowOnGraphicsScreen(text);
  }
  ShowPointer();
  if (log) AppendErrorLog(text);
}

bool CheckMemory(std::uint8_t kind, bool total, std::int32_t size, const ShortText& tag) {
  const ShortText cut_tag = tag.Sub(1, 40);
  const std::int64_t largest = pc::HeapLargestFree();
  const std::int64_t free = total ? static_cast<std::int64_t>(pc::HeapTotalFree()) : largest;
  // The sum is made in 64 bits so that a size near the 32-bit limit cannot overflow. A size of
  // 4900 needs 5100 bytes free; with total set, the largest block must also reach 5000.
  const bool fails = static_cast<std::int64_t>(size) + 200 > free || (total && largest < 5000);
  if (!fails) return true;
  // Adding 2 turns 1 into 3 (text screen, cleared first) and 0 into 2 (graphics screen).
  ShowError(static_cast<std::uint8_t>(kind + 2), false, ("hors mémoire : "_t + cut_tag).Sub(1, 40));
  return false;
}

// Codes without a phrase of their own are shown by number; 0 would land there too, so callers test
// for it first.
ShortText IoErrorText(std::uint16_t code) {
  switch (code) {
    case 2:
      return "fichier non trouvé"_t;
    case 3:
      return "chemin non trouvé"_t;
    case 5:
    case 103:
    case 105:
    case 150:
      return "accés refusé"_t;
    case 6:
      return "mauvaise manipulation (handle invalide)"_t;
    case 8:
      return "mémoire saturée"_t;
    case 10:
      return "environnement invalide"_t;
    case 11:
      return "format invalide"_t;
    case 17:
      return "renommer impossible"_t;
    case 18:
      return "plus de fichiers"_t;
    case 100:
      return "lecture impossible"_t;
    case 101:
      return "écriture impossible"_t;
    case 152:
      return "unité non prête"_t;
    case 159:
      return "pas de papier"_t;
    default:
      return "err dos n° "_t + NumberToText(code, 3, 0);
  }
}

std::uint16_t CheckIOResult(std::uint8_t kind) {
  const std::uint16_t code = TakeIoResult();
  if (code != 0) ShowError(static_cast<std::uint8_t>(kind + 2), false, IoErrorText(code));
  return code;
}

void GraphText(double line, double column, const ShortText& text) {
  const int x = static_cast<int>(std::trunc((column - 1) * 8));
  const int y = static_cast<int>(std::trunc((line - 1) * 8));
  if (x > ScreenPixelWidth || y > ScreenPixelHeight) return;
  const int colour = pc::DrawColour();
  const int position_x = pc::GraphicsX();
  const int position_y = pc::GraphicsY();
  pc::SetDrawColour(0);
  pc::OutTextXY(x, y, RepeatChar(text.Length(), kFullBlock).View());
  pc::SetDrawColour(colour);
  pc::OutTextXY(x, y, text.View());
  pc::SetGraphicsPosition(position_x, position_y);
}

}  // namespace talmor
