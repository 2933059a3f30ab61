#include "menus/button_bar.h"

#include "dos/console_services.h"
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
constexpr std::uint16_t kPointerStartX = 320;
constexpr std::uint16_t kBarY = 192;

constexpr double kClickPause = 0.05;
constexpr double kEndPause = 0.1;

constexpr std::uint16_t kEnter = 13;
constexpr std::uint16_t kEsc = 27;
constexpr std::uint16_t kF10 = 324;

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
  LimitPointerX(288, 336);
  LimitPointerY(kBarY, kBarY);
  ShowPointer();
  std::uint16_t key = 0;
  while (key == 0) {
    if (MouseButtons() != 0) {
      WaitSeconds(PauseFactor() * kClickPause);
      key = kEnter;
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
  int highlighted = 1;
  int drawn = 0;
  std::uint16_t key = 0;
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
      if (buttons == kLeftButton) key = highlighted == 1 ? kEnter : kEsc;
      if (buttons == kRightButton) key = kEsc;
    } else {
      key = PollKey();
    }
  } while (key == 0);
  HidePointer();
  const std::uint8_t result = key == kF10 || key == kEsc || key == 'A' || key == 'a' ? 1 : 0;
  LastChoice = result;
  WaitSeconds(PauseFactor() * kEndPause);
  return result;
}

}  // namespace

std::uint8_t RunButtonBar(bool single) {
  return single ? RunSingleBar() : RunDoubleBar();
}

}  // namespace talmor
