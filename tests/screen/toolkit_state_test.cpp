/*
 * Checks how the toolkit starts, claims its memory and stops, on a PC booted afresh for each test.
 * Tests that need other hardware boot again with a changed configuration before they call the
 * toolkit. StartToolkit sets the globals, the cursor and the mouse, StartMemory then makes the
 * buffers, and StopToolkit gives back the cursor and the pointer; ToolkitState follows as
 * kStarted, kReady and kStopped.
 */
#include "screen/toolkit_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "dos/console_services.h"
#include "memory/expanded_memory.h"
#include "memory/text_lists.h"
#include "platform/pc/console.h"
#include "platform/pc/display.h"
#include "platform/pc/memory.h"
#include "platform/pc/registers.h"
#include "platform/pc/video.h"
#include "screen/mouse_layer.h"
#include "screen/screen_layer.h"
#include "support/toolkit_fixture.h"
#include "text/units.h"

namespace talmor {
namespace {

using testing::CellAttribute;

class ToolkitStateTest : public testing::ToolkitTest {};

TEST_F(ToolkitStateTest, StartToolkitSetsEveryDefault) {
  // The globals are moved off their defaults first, so that the checks below pass only if
  // StartToolkit writes them, and not because the boot did.
  pc::OpenWindow(5, 5, 10, 10);
  WindowRecord = ScreenRect{5, 5, 10, 10};
  FieldAreaMargin = 4;
  PauseFactorText = "  3"_t;
  UnitName = "cm"_t;
  List6Reserve = 1;
  StartToolkit("1.2.3.4"_t, "LONGNAME10"_t, true, false);

  EXPECT_EQ(ToolkitState, ToolkitStage::kStarted);
  // The name is cut to 8 characters and the version to 5; NameText is the cut name with one space
  // after it.
  EXPECT_EQ(ProgramName, "LONGNAME"_t);
  EXPECT_EQ(VersionText, "1.2.3"_t);
  EXPECT_EQ(NameText, "LONGNAME "_t);
  EXPECT_EQ(NoticeText, kToolkitNotice);
  EXPECT_LE(kToolkitNotice.Length(), 40);
  EXPECT_EQ(WindowRecord, (ScreenRect{1, 1, 80, 25}));
  EXPECT_EQ(pc::CurrentWindow().left, 1);
  EXPECT_EQ(pc::CurrentWindow().bottom, 25);
  EXPECT_EQ(FieldAreaMargin, -1);
  EXPECT_EQ(FieldAreaCentring, 0);
  EXPECT_EQ(ResetKey, 327);
  EXPECT_EQ(InsertToggleKey, 338);
  EXPECT_EQ(DeleteKey, 339);
  EXPECT_EQ(PauseFactorText, "  1"_t);
  EXPECT_EQ(UnitName, "trace"_t);
  EXPECT_EQ(BaseUnitsPerCm, 400);
  EXPECT_TRUE(TextDisplay);
  // The largest pointer positions are in pixels, 8 to a cell each way: 80 x 8 - 1 = 639 and 25 x 8
  // - 1 = 199.
  EXPECT_EQ(PointerMaxX, 639);
  EXPECT_EQ(PointerMaxY, 199);
  EXPECT_EQ(List6Reserve, 16000);
  EXPECT_EQ(List7Reserve, 7000);
  EXPECT_TRUE(EmsInUse);
  EXPECT_TRUE(LargeEmsRequest);
  EXPECT_EQ(VideoSegment, 0xB800);
  EXPECT_EQ(ColourScheme, kColourAdapterScheme);
  EXPECT_EQ(LastChoice, 0);
  EXPECT_EQ(DialogRect, (ScreenRect{0, 0, 0, 0}));
}

TEST_F(ToolkitStateTest, MouseIsDetectedUnlessRefused) {
  struct Case {
    bool driver;
    bool no_mouse;
    bool present;
  };
  const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
  for (const Case& c : cases) {
    pc::MachineConfig config;
    config.mouse_present = c.driver;
    BootWith(config);
    const std::uint8_t before = CellAttribute(41, 13);
    StartToolkit("1"_t, "T"_t, c.no_mouse, false);
    EXPECT_EQ(MousePresent, c.present) << c.driver << c.no_mouse;
    // The reset puts the pointer on cell (41, 13); it is shown only after a detected driver.
    EXPECT_EQ(CellAttribute(41, 13) != before, c.present) << c.driver << c.no_mouse;
  }
}

TEST_F(ToolkitStateTest, NoMouseLeavesTheDriverAsItWas) {
  // The driver set up beforehand: pointer shown on cell (11, 6). A reset would hide it and put
  // it back in the middle of the screen.
  const auto call_driver = [](std::uint16_t function, std::uint16_t cx = 0, std::uint16_t dx = 0) {
    pc::Registers r;
    r.ax = function;
    r.cx = cx;
    r.dx = dx;
    pc::Interrupt(0x33, r);
    return r;
  };
  call_driver(0);
  call_driver(4, 80, 40);
  call_driver(1);
  const std::uint8_t shown = CellAttribute(11, 6);
  ASSERT_EQ(shown, 0x70);

  StartToolkit("1"_t, "T"_t, true, false);
  EXPECT_FALSE(MousePresent);
  EXPECT_EQ(CellAttribute(11, 6), shown) << "the pointer is still shown where it was";
  const pc::Registers position = call_driver(3);
  EXPECT_EQ(position.cx, 80);
  EXPECT_EQ(position.dx, 40);
}

TEST_F(ToolkitStateTest, MonochromeAdapters) {
  for (const int adapter : {pc::kAdapterEgaMono, pc::kAdapterHercules}) {
    pc::MachineConfig config;
    config.adapter = adapter;
    BootWith(config);
    StartToolkit("1"_t, "T"_t, true, false);
    EXPECT_EQ(VideoSegment, 0xB000) << adapter;
    EXPECT_EQ(ColourScheme, kMonoAdapterScheme) << adapter;
  }
}

TEST_F(ToolkitStateTest, CursorIsHiddenForTheRunAndGivenBackAtTheEnd) {
  pc::SetCursorShape(0x0C0D);
  StartToolkit("1"_t, "T"_t, false, false);
  EXPECT_FALSE(pc::Cursor().visible);
  StartMemory();
  StopToolkit();
  EXPECT_EQ(ToolkitState, ToolkitStage::kStopped);
  EXPECT_TRUE(pc::Cursor().visible);
  EXPECT_EQ(pc::CursorShape(), 0x0C0D);
}

TEST_F(ToolkitStateTest, SecondStartsKeepTheCursorAndTheBuffers) {
  pc::SetCursorShape(0x0C0D);
  StartToolkit("1"_t, "T"_t, true, false);
  StartMemory();
  const pc::FarPtr menu = Menu;
  const std::uint32_t free = pc::HeapTotalFree();
  // The cursor is already hidden here. A start that saved its state again would lose the shape
  // 0x0C0D, which the stop below must still bring back.
  StartToolkit("2"_t, "U"_t, true, false);
  StartMemory();
  EXPECT_EQ(ToolkitState, ToolkitStage::kReady);
  EXPECT_EQ(ProgramName, "U"_t);
  EXPECT_EQ(Menu, menu);
  EXPECT_EQ(pc::HeapTotalFree(), free);
  EXPECT_FALSE(pc::Cursor().visible);
  StopToolkit();
  EXPECT_EQ(pc::CursorShape(), 0x0C0D);
}

TEST_F(ToolkitStateTest, StopHidesThePointer) {
  StartToolkit("1"_t, "T"_t, false, false);
  StartMemory();
  // Read before the stop, because hiding the pointer changes the cell; 0x70 proves that there was
  // a pointer to hide.
  const std::uint8_t shown = CellAttribute(41, 13);
  StopToolkit();
  EXPECT_EQ(CellAttribute(41, 13), 0x07) << "the cell's own attribute is back";
  EXPECT_EQ(shown, 0x70);
}

TEST_F(ToolkitStateTest, StartMemoryOnTheHeapMakesTheMenuAndTheLists) {
  pc::MachineConfig config;
  config.ems_pages = 0;
  BootWith(config);
  StartToolkit("1"_t, "T"_t, true, false);
  const std::uint32_t free_before = pc::HeapTotalFree();
  StartMemory();
  EXPECT_EQ(ToolkitState, ToolkitStage::kReady);
  EXPECT_FALSE(EmsInUse);
  for (const pc::FarPtr buffer : {List6Table, List7Table, ScreenSaveBuffer, Menu}) {
    EXPECT_FALSE(buffer.IsNull());
    EXPECT_GE(buffer.segment, pc::kHeapSegment);
  }
  // Two tables, the screen buffer, the menu block, two list nodes and two texts of 1 and 2 bytes,
  // each rounded to the heap's 8 bytes.
  EXPECT_EQ(free_before - pc::HeapTotalFree(), 32008u + 32008u + 4000u + 1848u + 4 * 8u);

  // Reaches the last byte of the menu block. Its 1848 bytes are 24 entries of 77, a length byte
  // and 76 characters, so entry 23 starts at 23 x 77 = 1771 and chars[75] falls at 1771 + 1 + 75 =
  // 1847.
  MenuEntry last = ReadMenuEntry(23);
  last.length = 76;
  last.chars[75] = 'z';
  WriteMenuEntry(23, last);
  EXPECT_EQ(pc::PeekByte(pc::FarPtr{Menu.segment, static_cast<std::uint16_t>(Menu.offset + 1847)}),
            'z');

  // A last index of 0 means one entry, not an empty list: List6 starts with a one-character text
  // and List7 with an empty one.
  EXPECT_EQ(List6.last_index, 0);
  EXPECT_EQ(ReadHeapText(ListTableEntry(List6Table, 0)), ShortText::Of(1));
  EXPECT_EQ(List7.last_index, 0);
  EXPECT_EQ(ReadHeapText(ListTableEntry(List7Table, 0)), ShortText());
}

TEST_F(ToolkitStateTest, HeapTooSmallStopsWithTheRunTimeErrorAndCorruptsNothing) {
  // Conventional memory below the heap: interrupt vectors, BIOS and DOS data.
  const auto low_memory = [] {
    const std::uint8_t* base = pc::MemoryBase();
    return std::vector<std::uint8_t>(base, base + (pc::kHeapSegment << 4));
  };
  struct Case {
    std::uint32_t heap_bytes;
    const char* missing;
  };
  // Each heap has room for the blocks before the missing one but not for that one: 64016 is two
  // tables of 32008, so 64016 + 3000 leaves 3000 bytes where ScreenSaveBuffer needs 4000.
  const Case cases[] = {
      {20000, "32008 bytes for List6Table"},
      {32008 + 20000, "32008 bytes for List7Table"},
      {64016 + 3000, "4000 bytes for ScreenSaveBuffer"},
      {64016 + 4000 + 1000, "1848 bytes for Menu"},
  };
  for (const Case& c : cases) {
    pc::MachineConfig config;
    config.ems_pages = 0;
    config.heap_bytes = c.heap_bytes;
    BootWith(config);
    StartToolkit("1"_t, "T"_t, true, false);
    // Taken after StartToolkit, so that a difference can come only from StartMemory, such as a
    // write through a pointer whose allocation failed.
    const std::vector<std::uint8_t> before = low_memory();
    const std::optional<int> exit_code = RunToStop([] { StartMemory(); });
    EXPECT_EQ(exit_code, 203) << c.heap_bytes;
    EXPECT_EQ(pc::TakeStandardOutput(),
              std::string("Runtime error 203: heap overflow (") + c.missing + ")\n");
    EXPECT_TRUE(low_memory() == before) << c.heap_bytes;
  }
}

TEST_F(ToolkitStateTest, StopBeforeStartMemoryReleasesNothing) {
  StartToolkit("1"_t, "T"_t, true, false);
  EXPECT_EQ(RunToStop([] { StopToolkit(); }), std::nullopt);
  EXPECT_EQ(pc::TakeStandardOutput(), "");
}

TEST_F(ToolkitStateTest, FailedReleaseEndsTheRunWithTheCursorAndPointerGivenBack) {
  pc::MachineConfig config;
  // The release fails with status 0x80, which is the 128 in the message below.
  config.ems_faults.release = 0x80;
  BootWith(config);
  pc::SetCursorShape(0x0C0D);
  StartToolkit("1"_t, "T"_t, false, false);
  StartMemory();
  // Without expanded memory in use there would be nothing to release, and the fault would not be
  // reached.
  ASSERT_TRUE(EmsInUse);
  EXPECT_EQ(RunToStop([] { StopToolkit(); }), 1);
  EXPECT_EQ(pc::TakeStandardOutput(), "\nerreur EMS n°128\n");
  // Checked after the run has ended with code 1: a failed release must not keep the cursor and the
  // pointer from being restored.
  EXPECT_TRUE(pc::Cursor().visible);
  EXPECT_EQ(pc::CursorShape(), 0x0C0D);
  EXPECT_EQ(CellAttribute(41, 13), 0x07) << "the pointer is hidden";
}

TEST_F(ToolkitStateTest, StopWithoutExpandedMemoryWritesNothing) {
  pc::MachineConfig config;
  config.ems_pages = 0;
  BootWith(config);
  StartToolkit("1"_t, "T"_t, true, false);
  StartMemory();
  EXPECT_EQ(RunToStop([] { StopToolkit(); }), std::nullopt);
  EXPECT_EQ(pc::TakeStandardOutput(), "");
}

}  // namespace
}  // namespace talmor
