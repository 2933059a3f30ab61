/*
 * Checks that characters are read back from the right cell of text-screen memory. PutCell pokes a
 * character and its attribute straight into memory, and ScreenCharAt has to find the same cell
 * from the same line and column. Which screen it reads hangs on the global VideoSegment, so a cell
 * must be written to the segment in force.
 */
#include "text/screen_char.h"

#include <gtest/gtest.h>

#include "platform/pc/machine.h"
#include "platform/pc/memory.h"
#include "screen/video_segment.h"
#include "support/fake_front_end.h"

namespace talmor {
namespace {

class ScreenCharTest : public ::testing::Test {
 protected:
  void SetUp() override { pc::Boot(pc::MachineConfig{}, front_end_); }
  // VideoSegment outlives the fixture, so a test that switches it would leave later ones reading
  // the mono screen.
  void TearDown() override { VideoSegment = pc::kColourTextSegment; }

  // Puts a character and its attribute into the cell of a text screen at `segment`.
  static void PutCell(std::uint16_t segment, int line, int column, std::uint8_t ch,
                      std::uint8_t attribute) {
    const auto offset = static_cast<std::uint16_t>((line - 1) * 160 + (column - 1) * 2);
    pc::PokeByte({segment, offset}, ch);
    pc::PokeByte({segment, static_cast<std::uint16_t>(offset + 1)}, attribute);
  }

  testing::FakeFrontEnd front_end_;
};

TEST_F(ScreenCharTest, ReadsTheCharacterHalfOfEachCell) {
  struct Cell {
    int line, column;
    std::uint8_t ch, attribute;
  };
  const Cell cells[] = {{1, 1, 'A', 0x1F},   {1, 2, 'B', 'x'},     {2, 1, 'C', 0x70},
                        {25, 80, 'Z', 0x07}, {13, 40, 0xDB, 0x4E}, {25, 1, 0, 0xFF}};
  for (const auto& c : cells) PutCell(pc::kColourTextSegment, c.line, c.column, c.ch, c.attribute);
  for (const auto& c : cells)
    EXPECT_EQ(ScreenCharAt(c.line, c.column), c.ch) << c.line << "," << c.column;
  EXPECT_EQ(ScreenCharAt(1, 3), ' ');  // the blank screen after boot
}

TEST_F(ScreenCharTest, FollowsTheVideoSegment) {
  PutCell(pc::kColourTextSegment, 5, 10, 'c', 0x07);
  PutCell(pc::kMonoTextSegment, 5, 10, 'm', 0x07);
  EXPECT_EQ(ScreenCharAt(5, 10), 'c');
  VideoSegment = pc::kMonoTextSegment;
  EXPECT_EQ(ScreenCharAt(5, 10), 'm');
}

}  // namespace
}  // namespace talmor
