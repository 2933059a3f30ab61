// Each run starts from the same state, whatever ran before it in the process: the toolkit's
// globals (in headers and in sources), and the PC's memory, screen, console, drives, files,
// expanded memory and keyboard.
#include "base/run_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dos/console_services.h"
#include "dos/files.h"
#include "dos/program_paths.h"
#include "dos/random_numbers.h"
#include "dos/system_inspection.h"
#include "memory/error_reporting.h"
#include "memory/expanded_memory.h"
#include "memory/text_lists.h"
#include "platform/frontends/headless/harness.h"
#include "platform/pc/console.h"
#include "platform/pc/dos_drives.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/memory.h"
#include "platform/pc/registers.h"
#include "platform/pc/video.h"
#include "screen/mouse_layer.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"
#include "screen/video_segment.h"
#include "text/units.h"

namespace talmor {
namespace {

std::string Text(const ShortText& text) {
  return std::string(text.View());
}

// What a program finds when it starts, as one readable line per part.
std::string StateAtStart() {
  std::string s;
  // Each part gets a line of its own in the form name=value, so a failed comparison of two states
  // shows which part differs.
  auto add = [&s](const char* name, const std::string& value) {
    s += name;
    s += '=';
    s += value;
    s += '\n';
  };
  // Everything goes through long long, so characters and flags also come out as numbers: true is
  // written as 1, 'Z' as 90.
  auto num = [](long long n) { return std::to_string(n); };
  add("toolkit", num(static_cast<int>(ToolkitState)) + Text(ProgramName) + Text(VersionText) +
                     Text(NameText) + Text(NoticeText));
  add("field area", num(FieldAreaMargin) + "," + num(FieldAreaCentring));
  add("keys", num(ResetKey) + "," + num(InsertToggleKey) + "," + num(DeleteKey));
  add("pause", Text(PauseFactorText));
  add("choice", num(LastChoice) + "," + num(DialogRect.left) + "," + num(DialogRect.bottom));
  // This is the same element of HelpKeys that ChangeEverything overwrites; the two functions have
  // to name the same places for a leftover to be noticed.
  add("menu", num(Menu.segment) + ":" + num(Menu.offset) + Text(HelpKeys[3]));
  add("window", num(WindowRecord.left) + "," + num(WindowRecord.bottom));
  add("colours", num(ColourScheme.NormalFg) + "," + num(VideoSegment));
  add("mouse", num(MousePresent) + "," + num(PointerMaxX) + "," + num(PointerMaxY));
  add("units", Text(UnitName) + num(BaseUnitsPerCm));
  add("dos", num(DosErrorCode) + "," + num(LastKey) + num(LastKeyExtended) + "," + num(RandomSeed) +
                 "," + num(StartDrive) + Text(StartDirectory) + Text(ProgramDirectory) +
                 Text(OverlayDirectory));
  add("ems", num(EmsInUse) + num(LargeEmsRequest) + "," + num(EmsHandle) + "," +
                 num(EmsFrameSegment) + "," + num(ScreenSaveBuffer.segment));
  add("lists", num(List6.last_index) + "," + num(List7.last_index) + "," + num(List6Reserve) + "," +
                   num(List7Reserve) + "," + num(GraphTextColour));
  // The PC.
  add("heap", num(pc::HeapTotalFree()) + "," + num(pc::HeapLargestFree()));
  pc::Registers r;
  r.ax = 0x4200;  // expanded memory pages free
  pc::Interrupt(0x67, r);
  // The call returns the free pages in BX and the total in DX, so pages still held by an earlier
  // run would show as a smaller first number.
  add("ems pages", num(r.bx) + "/" + num(r.dx));
  add("cursor", num(pc::CursorPosition().column) + "," + num(pc::CursorPosition().row) + "," +
                    num(pc::CursorShape()));
  add("console", num(pc::TextAttr()) + "," + num(pc::WhereX()) + "," + num(pc::WhereY()));
  // ChangeEverything writes to this very cell. If its 'Z' with attribute 0x4E survived, the line
  // would read cell=90,78.
  add("cell", num(pc::ReadCellCharacter(10, 10)) + "," + num(pc::ReadCellAttribute(10, 10)));
  add("drive", std::string(1, pc::CurrentDriveLetter()));
  ShortText directory;
  (void)pc::DosGetCurrentDirectory(0, directory);
  add("directory", Text(directory));
  add("keyboard", num(pc::BufferedKeyCount()));
  return s;
}

// Changes every kind of state a program can leave behind.
int ChangeEverything() {
  // The start calls come first, so whatever they set, the assignments below have the last word.
  // Each value should differ from the one a fresh run has, since an equal one could not reveal a
  // missing reset. State added here needs a matching entry in StateAtStart.
  StartToolkit("9.9"_t, "DIRTY"_t, false, false);
  StartMemory();
  ProgramName = "OTHER"_t;
  FieldAreaMargin = 3;
  FieldAreaCentring = 1;
  ResetKey = 1;
  InsertToggleKey = 2;
  DeleteKey = 3;
  PauseFactorText = "  0"_t;
  LastChoice = 7;
  DialogRect = ScreenRect{2, 3, 40, 20};
  HelpKeys[3] = "AIDE"_t;
  WindowRecord = ScreenRect{5, 5, 20, 20};
  ColourScheme.NormalFg = 4;
  UnitName = "pouce"_t;
  BaseUnitsPerCm = 7;
  DosErrorCode = 5;
  LastKey = 27;
  LastKeyExtended = true;
  RandomSeed = 12345;
  StartDirectory = "C:\\X\\"_t;
  ProgramDirectory = "C:\\Y\\"_t;
  OverlayDirectory = "C:\\Z\\"_t;
  (void)SubstTarget('C');
  List6Reserve = 1;
  List7Reserve = 2;
  GraphTextColour = 9;
  // Neither this text nor the block below is released, so the run ends with memory still in use.
  NewHeapText("left on the heap"_t, List6.head);
  (void)pc::HeapAllocate(10000);
  pc::Registers r;
  r.ax = 0x4300;  // expanded memory pages kept
  r.bx = 2;
  // This asks for two pages. The handle that comes back is not kept, so nothing in this function
  // can return them.
  pc::Interrupt(0x67, r);
  pc::SetCursorPosition(30, 12);
  pc::SetCursorShape(0x2000);
  pc::SetTextAttr(0x4E);
  pc::OpenWindow(3, 3, 30, 10);
  pc::WriteCell(10, 10, 'Z', 0x4E);
  (void)pc::PushKey(0x1E, 'a');
  (void)pc::DosChangeDirectory("\\"_t);
  // A non-zero result makes the run end as a failed program would; StartStateAfter ignores it.
  return 3;
}

std::string StartStateAfter(const std::function<int()>& before) {
  // The earlier run happens in the same process, which is what lets its leftovers reach the next
  // one. With a null function it is skipped.
  if (before) (void)headless::RunProgram("", before);
  std::string state;
  (void)headless::RunProgram("", [&state] {
    // The state is read inside the run, after RunProgram has prepared it, and is carried out
    // through the captured string because the return value is only the exit code.
    state = StateAtStart();
    return 0;
  });
  return state;
}

TEST(RunStateTest, EveryRunStartsFromTheSameState) {
  // The baseline is taken with no earlier run from this helper, and every later state is compared
  // with it.
  const std::string fresh = StartStateAfter(nullptr);
  EXPECT_EQ(StartStateAfter(ChangeEverything), fresh);
  // The other order too: a run that looked first, then the one that changed everything.
  EXPECT_EQ(StartStateAfter([] {
              (void)StateAtStart();
              return ChangeEverything();
            }),
            fresh);
  // A last plain run shows that nothing has built up over all the runs before it.
  EXPECT_EQ(StartStateAfter(nullptr), fresh);
}

// A global registered in a source file's unnamed namespace.
int g_counter = 1;
// The registration ties the variable to ResetRunState, which has to bring back its initial value
// of 1.
TALMOR_RESET_EACH_RUN(g_counter);

TEST(RunStateTest, ARegisteredGlobalGoesBackToItsStartValue) {
  g_counter = 42;
  // Called directly, without RunProgram, so the test covers the registration alone.
  ResetRunState();
  EXPECT_EQ(g_counter, 1);
}

}  // namespace
}  // namespace talmor
