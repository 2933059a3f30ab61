/*
 * Checks that interrupt 2Fh answers function 160Ah from the configured Windows version, and leaves
 * AX, BX and CX alone when the version is 0 or another function is asked for.
 */
#include "platform/pc/multiplex.h"

#include <gtest/gtest.h>

#include "platform/pc/machine.h"
#include "support/fake_front_end.h"

namespace talmor::pc {
namespace {

TEST(Multiplex, WindowsIdentification) {
  struct Case {
    std::uint16_t windows_version;
    std::uint16_t ax_in;
    std::uint16_t ax, bx, cx;  // answer (BX, CX preset to 1111h, 2222h)
  };
  const Case cases[] = {
      {0, 0x160A, 0x160A, 0x1111, 0x2222},       // no Windows: unchanged
      {0x030A, 0x160A, 0x0000, 0x030A, 0x0003},  // 3.10, enhanced mode
      {0x0400, 0x160A, 0x0000, 0x0400, 0x0003},
      {0x0400, 0x1600, 0x1600, 0x1111, 0x2222},  // another function: unchanged
  };
  for (const Case& c : cases) {
    testing::FakeFrontEnd front_end;
    MachineConfig config;
    config.windows_version = c.windows_version;
    Boot(config, front_end);
    Registers r;
    r.ax = c.ax_in;
    // BX and CX start with values that no answer uses, so a register left alone cannot be mistaken
    // for one that was set.
    r.bx = 0x1111;
    r.cx = 0x2222;
    Interrupt(0x2F, r);
    EXPECT_EQ(r.ax, c.ax) << c.windows_version;
    EXPECT_EQ(r.bx, c.bx) << c.windows_version;
    EXPECT_EQ(r.cx, c.cx) << c.windows_version;
  }
}

}  // namespace
}  // namespace talmor::pc
