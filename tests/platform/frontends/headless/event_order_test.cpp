#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/frontends/headless/harness.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/registers.h"

namespace talmor::headless {
namespace {

// What a program sees after one idle turn: machine time, the key that arrived, the mouse.
std::string Observe() {
  pc::Registers r;
  char key[8] = "-";
  if (pc::BufferedKeyCount() > 0) {
    r.ax = 0x0000;  // read the key that arrived
    pc::Interrupt(0x16, r);
    std::snprintf(key, sizeof key, "%04X", r.ax);
  }
  r.ax = 0x0003;  // mouse position and buttons
  pc::Interrupt(0x33, r);
  char line[80];
  std::snprintf(line, sizeof line, "t=%llu key=%s mouse=%d,%d buttons=%d",
                static_cast<unsigned long long>(pc::NowMs()), key, r.cx, r.dx, r.bx);
  return line;
}

TEST(HeadlessFrontEnd, EachPollDeliversTheNextEventInOrder) {
  std::vector<std::string> seen;
  const RunResult run = RunProgram("mouse 10 5 click L \"a\" wait 1.5 dump Enter", [&] {
    pc::Registers r;
    r.ax = 0x0000;  // mouse reset
    pc::Interrupt(0x33, r);
    for (;;) {
      pc::IdleForInput();
      seen.push_back(Observe());
    }
    return 1;
  });
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(run.script_used_up);
  const std::vector<std::string> expected = {
      "t=0 key=- mouse=72,32 buttons=0",        // the move comes first
      "t=0 key=- mouse=72,32 buttons=1",        // then the press, where the pointer now is
      "t=0 key=- mouse=72,32 buttons=0",        // and the release on the next turn
      "t=0 key=1E61 mouse=72,32 buttons=0",     // "a"
      "t=1500 key=- mouse=72,32 buttons=0",     // wait 1.5
      "t=1500 key=1C0D mouse=72,32 buttons=0",  // dump took no turn: Enter
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(run.dumps.size(), 2u);  // the script's dump and the final screen
}

}  // namespace
}  // namespace talmor::headless
