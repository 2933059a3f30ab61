/*
 * Boots a PC with the default configuration before each test, then looks at it as a DOS program
 * would, through screen memory and the BIOS.
 */
#include "platform/pc/video.h"

#include <gtest/gtest.h>

#include "platform/pc/display.h"
#include "platform/pc/machine.h"
#include "support/fake_front_end.h"

namespace talmor::pc {
namespace {

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override { Boot(MachineConfig{}, front_end_); }
  testing::FakeFrontEnd front_end_;
};

TEST_F(VideoTest, StartsWithABlankScreenAndTheUsualCursorShape) {
  const std::uint8_t* screen = DisplayedScreen();
  for (int i = 0; i < kScreenColumns * kScreenRows; ++i) {
    ASSERT_EQ(screen[i * 2], ' ');
    ASSERT_EQ(screen[i * 2 + 1], 0x07);
  }
  // AH=03h returns the cursor's scan lines in CX, 6 to 7.
  Registers r;
  r.set_ah(0x03);
  Interrupt(0x10, r);
  EXPECT_EQ(r.cx, 0x0607);
  EXPECT_EQ(r.dx, 0);
}

}  // namespace
}  // namespace talmor::pc
