/*
 * Checks the pointer calls against an emulated mouse driver. Tests put the driver in a known state
 * with MovePointer or SetMouseInput, then read it back through the layer or from the attribute of
 * the cell where the pointer should be. MousePresent is shared by the layer and these tests: SetUp
 * fills it from MouseDetect after a reset, and clearing it must cut the layer off from the driver.
 */
#include "screen/mouse_layer.h"

#include <gtest/gtest.h>

#include "platform/pc/console.h"
#include "platform/pc/mouse_input.h"
#include "screen/screen_layer.h"
#include "support/toolkit_fixture.h"

namespace talmor {
namespace {

using testing::CellAttribute;

class MouseLayerTest : public testing::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    MouseReset();
    MousePresent = MouseDetect();
    ASSERT_TRUE(MousePresent);
  }
  // The driver draws its pointer by changing the attribute of the cell under it.
  bool PointerShownAt(int column, int line) {
    // For 0x1E the mask leaves 0x16 and the exclusive or turns it into 0x61. The mask drops the
    // bright and blink bits, so they play no part in the pointer's look.
    return CellAttribute(column, line) == ((kCellAttribute & 0x77) ^ 0x77);
  }
  static constexpr std::uint8_t kCellAttribute = 0x1E;
  void PaintScreen() {
    // Colour 14 on 1 is attribute 0x1E; it has to match kCellAttribute, or PointerShownAt compares
    // with the wrong value.
    SetColours(14, 1);
    pc::ClearWindow();
  }
};

// The box from 16,8 to 24,16 holds x from 16 to 23 and y from 8 to 15. Its corners may be given in
// any order, so exchanged ones must give the same answer.
TEST_F(MouseLayerTest, PointerInBoxExcludesTheRightAndBottomEdges) {
  struct Case {
    int x, y;
    bool inside;
  };
  const Case cases[] = {{16, 8, true},  {23, 15, true}, {24, 8, false}, {16, 16, false},
                        {15, 8, false}, {16, 7, false}, {20, 12, true}, {24, 16, false}};
  for (const Case& c : cases) {
    MovePointer(static_cast<std::uint16_t>(c.x), static_cast<std::uint16_t>(c.y));
    ASSERT_EQ(PointerX(), c.x);
    ASSERT_EQ(PointerY(), c.y);
    EXPECT_EQ(PointerInBox(16, 8, 24, 16), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(PointerInBox(24, 16, 16, 8), c.inside) << "corners exchanged " << c.x << "," << c.y;
    EXPECT_EQ(PointerInBox(16, 16, 24, 8), c.inside) << "lines exchanged " << c.x << "," << c.y;
  }
  // With equal corners the half-open ranges are empty, so even the point 1,1 is outside.
  for (const auto& [x, y] : {std::pair{1, 1}, std::pair{0, 0}, std::pair{2, 2}}) {
    MovePointer(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
    EXPECT_FALSE(PointerInBox(1, 1, 1, 1)) << x << "," << y;
  }
}

TEST_F(MouseLayerTest, VisibilityFollowsTheDriverCounter) {
  PaintScreen();
  MovePointer(80, 40);  // cell (11, 6)
  EXPECT_FALSE(PointerShownAt(11, 6)) << "hidden after a reset";
  ShowPointer();
  EXPECT_TRUE(PointerShownAt(11, 6));

  // The counter is 0 while the pointer shows. Two hides take it to -2, the first show to -1, still
  // hidden, and the second back to 0.
  HidePointer();
  HidePointer();
  ShowPointer();
  EXPECT_FALSE(PointerShownAt(11, 6)) << "two hides need two shows";
  ShowPointer();
  EXPECT_TRUE(PointerShownAt(11, 6));

  ShowPointer();  // never above 0
  HidePointer();
  EXPECT_FALSE(PointerShownAt(11, 6)) << "one hide after extra shows still hides";
  EXPECT_EQ(CellAttribute(11, 6), kCellAttribute);
}

TEST_F(MouseLayerTest, ButtonsAndRanges) {
  pc::SetMouseInput(100, 50, pc::kMouseLeft | pc::kMouseRight);
  EXPECT_EQ(MouseButtons(), kLeftButton | kRightButton);
  pc::SetMouseInput(100, 50, 0);
  EXPECT_EQ(MouseButtons(), 0);

  LimitPointerX(80, 400);
  LimitPointerY(40, 160);
  // A move outside the limits stops at the nearest allowed position, here 80,40.
  MovePointer(0, 0);
  EXPECT_EQ(PointerX(), 80);
  EXPECT_EQ(PointerY(), 40);
  // The limits include their end: with PointerMaxX + 1 as the limit, a move to 700 stops at 640.
  LimitPointerX(0, PointerMaxX + 1);
  LimitPointerY(0, PointerMaxY + 1);
  MovePointer(700, 300);
  EXPECT_EQ(PointerX(), 640);
  EXPECT_EQ(PointerY(), 200);
}

TEST_F(MouseLayerTest, WithoutMouseNothingReachesTheDriver) {
  PaintScreen();
  MovePointer(80, 40);
  pc::SetMouseInput(80, 40, pc::kMouseLeft);
  MousePresent = false;
  ShowPointer();
  EXPECT_FALSE(PointerShownAt(11, 6));
  EXPECT_EQ(PointerX(), 0);
  EXPECT_EQ(PointerY(), 0);
  EXPECT_EQ(MouseButtons(), 0) << "a button held on the driver is not seen";
  MovePointer(200, 100);
  LimitPointerX(300, 400);
  // Turning the flag on again lets the test read the driver. Had the limits of 300 to 400 reached
  // it, the pointer could not still be at 80.
  MousePresent = true;
  EXPECT_EQ(PointerX(), 80) << "the driver's pointer did not move";
}

TEST_F(MouseLayerTest, NoDriverIsDetectedAsAbsent) {
  pc::MachineConfig config;
  config.mouse_present = false;
  // The new machine replaces the one SetUp booted with a mouse.
  BootWith(config);
  MouseReset();
  EXPECT_FALSE(MouseDetect());
}

}  // namespace
}  // namespace talmor
