/*
 * Checks the simulated graphics adapter from a program's side: the configured adapter is the one
 * detected, port writes are kept per port, and drawn text is logged. The state belongs to the
 * machine and not to an object, so each test boots first, and a second boot within a test must
 * wipe what came before.
 */
#include "platform/pc/graphics.h"

#include <gtest/gtest.h>

#include "platform/pc/machine.h"
#include "support/fake_front_end.h"

namespace talmor::pc {
namespace {

TEST(Graphics, DetectionGivesTheConfiguredAdapter) {
  for (int adapter : {kAdapterCga, kAdapterEgaMono, kAdapterHercules, kAdapterVga}) {
    testing::FakeFrontEnd front_end;
    MachineConfig config;
    config.adapter = adapter;
    Boot(config, front_end);
    EXPECT_EQ(DetectAdapter(), adapter);
  }
}

TEST(Graphics, PortWritesAreRecordedPerPortUntilTheNextBoot) {
  testing::FakeFrontEnd front_end;
  Boot({}, front_end);
  EXPECT_EQ(LastPortWrite(kHerculesConfigPort), std::nullopt);
  PortWrite(kHerculesConfigPort, 1);
  PortWrite(kHerculesConfigPort, 3);
  PortWrite(0x3B8, 0x0A);
  EXPECT_EQ(LastPortWrite(kHerculesConfigPort), 3);
  EXPECT_EQ(LastPortWrite(0x3B8), 0x0A);
  EXPECT_EQ(LastPortWrite(0x3D8), std::nullopt);

  Boot({}, front_end);
  EXPECT_EQ(LastPortWrite(kHerculesConfigPort), std::nullopt);
}

TEST(Graphics, TextIsRecordedWithTheColourInForceAndLeavesThePositionAlone) {
  testing::FakeFrontEnd front_end;
  Boot({}, front_end);
  EXPECT_EQ(DrawColour(), 0);
  EXPECT_EQ(CurrentLineStyle(), LineStyle{});

  SetGraphicsPosition(33, 44);
  SetLineStyle({kSolidLine, 0xFFFF, kThickWidth});
  SetDrawColour(0);
  OutTextXY(8, 16, "\xDB\xDB\xDB");
  SetDrawColour(14);
  OutTextXY(8, 16, "err");

  // Both texts sit at the same place, yet the log must keep both, in drawing order and with the
  // colour set at each call: 0, then 14.
  const std::vector<DrawnText> expected = {{8, 16, 0, "\xDB\xDB\xDB"}, {8, 16, 14, "err"}};
  EXPECT_EQ(DrawnTexts(), expected);
  EXPECT_EQ(DrawColour(), 14);
  EXPECT_EQ(CurrentLineStyle().thickness, kThickWidth);
  EXPECT_EQ(GraphicsX(), 33);
  EXPECT_EQ(GraphicsY(), 44);

  Boot({}, front_end);
  EXPECT_TRUE(DrawnTexts().empty());
  EXPECT_EQ(GraphicsX(), 0);
}

}  // namespace
}  // namespace talmor::pc
