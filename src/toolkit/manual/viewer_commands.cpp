/*
 * Draws the page viewer's bottom status line, then polls keyboard and mouse until one of them
 * yields a command letter. Typed characters and special keys are both reduced to capital letters,
 * so a single switch decides what ends the loop. F1 opens the help screen and stays in the loop.
 */
#include "manual/viewer_commands.h"

#include "base/short_text.h"
#include "dos/console_services.h"
#include "dos/key_codes.h"
#include "manual/viewer_writers.h"
#include "platform/pc/console.h"
#include "screen/mouse_layer.h"
#include "screen/screen_image.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"
#include "text/numbers.h"

namespace talmor {

namespace {

// The call under F1 passes the row count 6 as a literal, so a row added here needs that number
// raised.
constexpr KeyHelpRow kViewerKeys[] = {
    {"btD/Esc/Q :", " Quit"},
    {"PgUp / P  :", " Page Up (previous)"},
    {"PgDn / S  :", " Page Down (next)"},
    {"F2   / E  :", " Examples (show or not the reference)"},
    {"F4   / F  :", " Find string"},
    {"^L   / N  :", " Find Next string"},
};

// A key's name in the dialog colours, then its word with the first letter hot.
void WriteItem(const ShortText& key, const ShortText& word) {
  pc::ConsoleWrite(key);
  WriteHotFirst(word, ColourScheme.DialogBg, ColourScheme.DialogFg, ColourScheme.HotFg);
}

// Raises a..z to capitals: 'q' (113) gives 113 - 97 + 65 = 81, 'Q'. An idle poll's 0 stays 0 and
// matches no command.
std::uint8_t LetterOf(std::uint16_t key) {
  if (key < 32 || key > 255) return 0;
  if (key >= 'a' && key <= 'z') return static_cast<std::uint8_t>(key - 'a' + 'A');
  return static_cast<std::uint8_t>(key);
}

}  // namespace

void PauseAfterMouse() {
  WaitSeconds(TextToReal(PauseFactorText) * 0.17);
}

void ShowKeyHelp(const KeyHelpRow* rows, int count, int first_line) {
  HidePointer();
  // The copy has to be taken before NewScreen clears the display, and with the pointer already
  // hidden.
  const HeldScreen held;
  NewScreen(2);
  pc::GotoXY(1, 2);
  CentreOnLine(80, "- HELP ON HELP -"_t);
  for (int i = 0; i < count; ++i) {
    pc::GotoXY(10, first_line + 2 * i);
    WriteHighlighted(ShortText::FromUtf8(rows[i].keys));
    pc::ConsoleWrite(ShortText::FromUtf8(rows[i].description));
  }
  while (PollKey() == 0) {
  }
  held.Restore();
  ShowPointer();
}

std::uint8_t ReadViewerCommand(int mode) {
  const int x = pc::WhereX();
  const int y = pc::WhereY();
  WriteBottomMessage(ShortText());
  FullWindow();
  // With both paging items the line is 59 characters long and fills columns 11 to 69; with one it
  // is 49 and fills 15 to 63.
  pc::GotoXY(mode == 0 ? 11 : 15, 25);
  SetColours(ColourScheme.DialogFg, ColourScheme.DialogBg);
  WriteItem("btD/Esc-"_t, "Quit "_t);
  // The mode changes only what is displayed: P and S are returned in every mode, so the caller
  // must handle both.
  if (mode != -1) WriteItem("PgUp-"_t, "Préc "_t);
  if (mode != 1) WriteItem("PgDn-"_t, "Suiv "_t);
  WriteItem("F2-"_t, "Ex "_t);
  WriteItem("F4-"_t, "Find "_t);
  WriteItem("^L-"_t, "Next find"_t);

  for (;;) {
    const std::uint16_t key = PollKey();
    std::uint8_t letter = LetterOf(key);
    bool by_mouse = false;
    if (MouseButtons() == 2) {
      letter = 'Q';
      by_mouse = true;
      PauseAfterMouse();
    }
    if (key == kKeyF1) ShowKeyHelp(kViewerKeys, 6, 8);
    if (key == kKeyEsc) letter = 'Q';
    if (key == kKeyPgUp) letter = 'P';
    if (key == kKeyEnter || key == kKeyPgDn) letter = 'S';
    if (key == kKeyCtrlL) letter = 'N';
    if (key == kKeyF2) letter = 'E';
    if (key == kKeyF4 || key == kKeyEnd) letter = 'F';
    if (key == kKeyHome) letter = 'D';
    switch (letter) {
      case 'Q':
      case 'P':
      case 'S':
      case 'N':
      case 'E':
      case 'F':
        // The caller must not take the right button still held for a click of its own.
        if (by_mouse) WaitMouseRelease();
        RestoreWindow();
        // x and y were read in the caller's window, so that window has to be back first.
        pc::GotoXY(x, y);
        return letter;
      default:
        break;
    }
  }
}

}  // namespace talmor
