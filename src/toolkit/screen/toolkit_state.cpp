#include "screen/toolkit_state.h"

#include "dos/console_services.h"
#include "dos/program_paths.h"
#include "manual/manual_scans.h"
#include "memory/error_reporting.h"
#include "memory/expanded_memory.h"
#include "memory/text_lists.h"
#include "platform/pc/registers.h"
#include "screen/mouse_layer.h"
#include "screen/screen_layer.h"
#include "text/units.h"

namespace talmor {

namespace {

// Ctrl-Break does not stop the program: DOS's break checking is switched off (set break state,
// function 3301h). Direct screen writes of the emulated adapter never show snow, so there is no
// retrace to wait for.
void SwitchOffBreakChecking() {
  pc::Registers r;
  r.ax = 0x3301;
  r.set_dl(0);
  pc::Interrupt(0x21, r);
}

}  // namespace

namespace {

pc::FarPtr MenuEntryAddress(int entry) {
  return pc::FarPtr{Menu.segment,
                    static_cast<std::uint16_t>(Menu.offset + entry * sizeof(MenuEntry))};
}

}  // namespace

MenuEntry ReadMenuEntry(int entry) {
  MenuEntry value;
  pc::CopyFromMemory(&value, MenuEntryAddress(entry), sizeof value);
  return value;
}

void WriteMenuEntry(int entry, const MenuEntry& value) {
  pc::CopyToMemory(MenuEntryAddress(entry), &value, sizeof value);
}

void StartToolkit(const ShortText& version, const ShortText& name, bool no_mouse,
                  bool check_manual) {
  const bool running =
      ToolkitState == ToolkitStage::kStarted || ToolkitState == ToolkitStage::kReady;
  ProgramName = name.Sub(1, 8);
  VersionText = version.Sub(1, 5);

  ResetWindow();

  ResetKey = kKeyHome;
  InsertToggleKey = kKeyIns;
  DeleteKey = kKeyDel;
  PauseFactorText = "  1"_t;
  UnitName = "trace"_t;
  BaseUnitsPerCm = 400;

  TextDisplay = true;
  SwitchOffBreakChecking();

  DetectVideo();

  InitProgramPaths();

  PointerMaxX = 639;
  PointerMaxY = 199;

  NameText = (ProgramName + ' ').Sub(1, 40);
  NoticeText = kToolkitNotice.Sub(1, 40);

  if (!no_mouse) {
    MouseReset();
    MousePresent = false;
    MousePresent = MouseDetect();
    ShowPointer();
  }

  // A second start must not record the cursor it hid itself: the user's shape comes back at the
  // end.
  if (!running) SaveCursorShape();
  SetCursorVisible(false);

  List6Reserve = 16000;
  List7Reserve = 7000;

  if (check_manual) CheckManual();

  if (running) return;  // the work buffers are placed already, or about to be
  EmsInUse = true;
  LargeEmsRequest = true;
  ToolkitState = ToolkitStage::kStarted;
}

void StartMemory() {
  // The buffers are placed once: a second placement would lose the first one's pages.
  if (ToolkitState == ToolkitStage::kReady) return;
  StartWorkBuffers();
  StartList6();
  StartList7();
  AddToList6(ShortText::Of(1));
  ToolkitState = ToolkitStage::kReady;
}

void StopToolkit() {
  SetCursorVisible(true);
  if (MousePresent) HidePointer();
  ToolkitState = ToolkitStage::kStopped;
  ReleaseEms();
}

}  // namespace talmor
