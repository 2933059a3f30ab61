#include "program.h"

#include "dos/console_services.h"
#include "platform/pc/console.h"
#include "screen/mouse_layer.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"
#include "text/short_text.h"

namespace talmor {

namespace {

constexpr std::uint16_t kEscKey = 27;

const ShortText kVersion = "1.0"_t;
const ShortText kName = "TALMOR"_t;

// The first screen: the key legend on line 1, the name line on line 25, and the program's name
// framed in the middle.
void DrawFirstScreen() {
  HidePointer();
  NewScreen(3);
  SetColours(ColourScheme.DialogFg, ColourScheme.DialogBg);
  DrawFrame(31, 10, 50, 12);
  FillBox(31, 10, 50, 12);
  pc::GotoXY(1, 11);
  CentreOnLine(80, kName);
  SetColours(ColourScheme.NormalFg, ColourScheme.NormalBg);
  ShowPointer();
}

// Until Esc or the right mouse button.
void WaitForCancel() {
  for (;;) {
    if (PollKey() == kEscKey) return;
    if ((MouseButtons() & kRightButton) != 0) return;
  }
}

}  // namespace

int RunTalmor() {
  StartToolkit(kVersion, kName, false, true);
  StartMemory();
  DrawFirstScreen();
  WaitForCancel();
  StopToolkit();
  return 0;
}

}  // namespace talmor
