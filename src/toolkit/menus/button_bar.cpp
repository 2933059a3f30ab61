#include "menus/button_bar.h"

#include "dos/console_services.h"
#include "dos/key_codes.h"
#include "menus/box_geometry.h"
#include "platform/pc/console.h"
#include "screen/mouse_layer.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"
#include "text/numbers.h"

namespace talmor {

namespace {

constexpr int kBarLine = 25;
constexpr int kSingleColumn = 37;
constexpr int kValidateColumn = 34;
constexpr int kCancelColumn = 42;
constexpr int kButtonWidth = 7;
// Pixel 320 is column 41, the one free cell between the two buttons, so neither is under the
// pointer at the start.
constexpr std::uint16_t kPointerStartX = 320;
constexpr std::uint16_t kBarY = 192;

constexpr double kClickPause = 0.05;
constexpr double kEndPause = 0.1;

const ShortText kValidate = "Valider"_t;
const ShortText kCancel = "Annuler"_t;

double PauseFactor() {
  return TextToReal(PauseFactorText);
}

void WriteButton(int column, const ShortText& label, bool selected) {
  const ColourSchemeRecord& s = ColourScheme;
  HidePointer();
  pc::GotoXY(column, kBarLine);
  if (selected) {
    WriteHotFirst(label, s.DialogFg, s.DialogBg, s.DialogBg);
  } else {
    WriteHotFirst(label, s.DialogBg, s.DialogFg, s.HotFg);
  }
  ShowPointer();
}

std::uint8_t RunSingleBar() {
  WriteButton(kSingleColumn, kValidate, true);
  MovePointer(kPointerStartX, kBarY);
  // These limits are the first and last cells of the button, columns 37 and 43.
  LimitPointerX(288, 336);
  LimitPointerY(kBarY, kBarY);
  ShowPointer();
  std::uint16_t key = kNoKey;
  // Any mouse button or key ends the wait, and the result is 0 in each case.
  while (key == kNoKey) {
    if (MouseButtons() != 0) {
      WaitSeconds(PauseFactor() * kClickPause);
      key = kKeyEnter;
    } else {
      key = PollKey();
    }
  }
  HidePointer();
  WaitSeconds(PauseFactor() * kEndPause);
  return 0;
}

std::uint8_t RunDoubleBar() {
  WriteButton(kValidateColumn, kValidate, false);
  WriteButton(kCancelColumn, kCancel, false);
  MovePointer(kPointerStartX, kBarY);
  LimitPointerX(264, 376);
  LimitPointerY(kBarY, kBarY);
  ShowPointer();

  const MouseArea areas[] = {CellsArea(kValidateColumn, kBarLine, kButtonWidth),
                             CellsArea(kCancelColumn, kBarLine, kButtonWidth)};
  const int columns[] = {kValidateColumn, kCancelColumn};
  const ShortText labels[] = {kValidate, kCancel};
  // Buttons are numbered 1 and 2; drawn is 0 until one is highlighted, so the first redraw always
  // writes Valider in inverse video.
  int highlighted = 1;
  int drawn = 0;
  std::uint16_t key = kNoKey;
  const auto redraw = [&] {
    if (highlighted == drawn) return;
    if (drawn > 0) WriteButton(columns[drawn - 1], labels[drawn - 1], false);
    WriteButton(columns[highlighted - 1], labels[highlighted - 1], true);
    drawn = highlighted;
  };
  do {
    redraw();
    for (int b = 1; b <= 2; ++b) {
      const MouseArea& a = areas[b - 1];
      if (PointerInBox(a.x1, a.y1, a.x2, a.y2)) {
        highlighted = b;
        break;
      }
    }
    // Drawn before the poll, which idles until the next input.
    redraw();
    const std::uint8_t buttons = MouseButtons();
    if (buttons != 0) {
      WaitSeconds(PauseFactor() * kClickPause);
      // A button state equal to neither value leaves key at kNoKey, and the loop goes on.
      if (buttons == kLeftButton) key = highlighted == 1 ? kKeyEnter : kKeyEsc;
      if (buttons == kRightButton) key = kKeyEsc;
    } else {
      key = PollKey();
    }
  } while (key == kNoKey);
  HidePointer();
  // F10, Esc and the letter A give 1, any other key 0. Unlike the single bar, this one also stores
  // the result in LastChoice.
  const std::uint8_t result = key == kKeyF10 || key == kKeyEsc || key == 'A' || key == 'a' ? 1 : 0;
  LastChoice = result;
  WaitSeconds(PauseFactor() * kEndPause);
  return result;
}

}  // namespace

std::uint8_t RunButtonBar(bool single) {
  return single ? RunSingleBar() : RunDoubleBar();
}

}  // namespace talmor
