/*
 * Checks a table of fixed-width texts held on the simulated heap: what is stored and read back,
 * how rows and widths are bounded, and that the heap space lives exactly as long as the table
 * object.
 */
#include "memory/far_texts.h"

#include <gtest/gtest.h>

#include "platform/pc/machine.h"
#include "support/toolkit_fixture.h"

namespace talmor {
namespace {

class FarTextTableTest : public testing::ToolkitTest {};

TEST_F(FarTextTableTest, RowsReadBackCutToTheWidthAndCopy) {
  FarTextTable table(3, 5, "a test table");
  EXPECT_EQ(table.Get(0), ShortText());
  table.Set(0, "abc"_t);
  table.Set(1, "longer than five"_t);
  table.Set(2, "xyz"_t);
  table.Set(2, "q"_t);
  EXPECT_EQ(table.Get(0), "abc"_t);
  EXPECT_EQ(table.Get(1), "longe"_t);
  EXPECT_EQ(table.Get(2), "q"_t);
  // Three rows are numbered 0 to 2, so writing row 3 is ignored, and reading it or row -1 gives an
  // empty text.
  table.Set(3, "outside"_t);
  EXPECT_EQ(table.Get(3), ShortText());
  EXPECT_EQ(table.Get(-1), ShortText());

  FarTextTable copy(3, 5, "its copy");
  copy.CopyFrom(table);
  // Changing the source after the copy proves that the copy has rows of its own.
  table.Set(0, "new"_t);
  EXPECT_EQ(copy.Get(0), "abc"_t);
  EXPECT_EQ(copy.Get(1), "longe"_t);
}

TEST_F(FarTextTableTest, LastCharacterIsTheStoredTextsLast) {
  FarTextTable table(3, 5, "a test table");
  table.Set(0, "abc"_t);
  table.Set(1, "longer than five"_t);  // stored as "longe"
  table.Set(2, "xyz"_t);
  table.Set(2, ShortText());  // emptied: the old characters are not its own
  EXPECT_EQ(table.LastCharacter(0), 'c');
  EXPECT_EQ(table.LastCharacter(1), 'e');
  EXPECT_EQ(table.LastCharacter(2), 0);
  EXPECT_EQ(table.LastCharacter(3), 0);
  EXPECT_EQ(table.LastCharacter(-1), 0);
}

TEST_F(FarTextTableTest, HeldOnTheHeapUntilItsEnd) {
  const std::uint32_t free_before = pc::HeapTotalFree();
  {
    const FarTextTable table(250, 80, "a test table");
    // Each row takes 81 bytes for 80 characters: 250 * 81 = 20250, and 6 more bring it to 20256, a
    // multiple of 8.
    EXPECT_EQ(pc::HeapTotalFree(), free_before - 250 * 81 - 6);  // rounded to 8 bytes
  }
  EXPECT_EQ(pc::HeapTotalFree(), free_before);
}

TEST_F(FarTextTableTest, AHeapTooSmallEndsTheRun) {
  pc::MachineConfig config;
  config.heap_bytes = 1000;
  BootWith(config);
  // The table needs 100 * 81 = 8100 bytes from a heap of 1000, so constructing it ends the run
  // with code 203.
  EXPECT_EQ(RunToStop([] { FarTextTable table(100, 80, "a test table"); }), 203);
  EXPECT_EQ(pc::TakeStandardOutput(),
            "Runtime error 203: heap overflow (8100 bytes for a test table)\n");
}

}  // namespace
}  // namespace talmor
