#include "platform/pc/keyboard.h"

#include <gtest/gtest.h>

#include <deque>
#include <utility>

#include "platform/pc/machine.h"
#include "support/fake_front_end.h"

namespace talmor::pc {
namespace {

// Delivers one scripted key at each poll; ends the run when none is left.
class TypingFrontEnd : public testing::FakeFrontEnd {
 public:
  std::deque<std::pair<std::uint8_t, std::uint8_t>> keys;
  void Idle(IdleKind kind, std::optional<std::uint64_t> deadline_ms) override {
    if (kind == IdleKind::kPoll && !keys.empty()) {
      ++polls;
      PushKey(keys.front().first, keys.front().second);
      keys.pop_front();
      return;
    }
    FakeFrontEnd::Idle(kind, deadline_ms);
  }
};

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { Boot(MachineConfig{}, front_end_); }

  static Registers Call(std::uint16_t ax, std::uint16_t cx = 0) {
    Registers r;
    r.ax = ax;
    r.cx = cx;
    Interrupt(0x16, r);
    return r;
  }

  TypingFrontEnd front_end_;
};

TEST_F(KeyboardTest, BufferHoldsFifteenKeysInOrder) {
  for (int i = 0; i < kKeyBufferCapacity; ++i) {
    ASSERT_TRUE(PushKey(0x1E, static_cast<std::uint8_t>('a' + i))) << i;
  }
  EXPECT_FALSE(PushKey(0x1E, 'z'));  // the 16th is refused
  EXPECT_EQ(BufferedKeyCount(), 15);
  EXPECT_EQ(Call(0x0000).al(), 'a');
  EXPECT_TRUE(PushKey(0x1E, 'z'));  // room again
  for (int i = 1; i < kKeyBufferCapacity; ++i) {
    ASSERT_EQ(Call(0x0000).al(), 'a' + i);
  }
  EXPECT_EQ(Call(0x0000).al(), 'z');
  EXPECT_EQ(BufferedKeyCount(), 0);
}

TEST_F(KeyboardTest, ReadGivesScanCodeAndCharacter) {
  const struct {
    std::uint8_t scan, character;
    std::uint16_t standard;  // as function 00h gives it
    std::uint16_t enhanced;  // as function 10h gives it
  } cases[] = {
      {0x1C, 0x0D, 0x1C0D, 0x1C0D},  // Enter
      {0x3B, 0x00, 0x3B00, 0x3B00},  // F1
      {0x5E, 0x00, 0x5E00, 0x5E00},  // Ctrl+F1
      {0x0F, 0x00, 0x0F00, 0x0F00},  // Shift+Tab
      {0x48, 0xE0, 0x4800, 0x48E0},  // grey Up
      {0x53, 0xE0, 0x5300, 0x53E0},  // grey Delete
      {0xE0, 0x0D, 0x1C0D, 0xE00D},  // keypad Enter
      {0xE0, 0x2F, 0x352F, 0xE02F},  // keypad slash
      {0x00, 0xE0, 0x00E0, 0x00E0},  // character E0h typed with Alt and the keypad
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(PushKey(c.scan, c.character));
    EXPECT_EQ(Call(0x0000).ax, c.standard) << std::hex << c.scan << ":" << int{c.character};
    ASSERT_TRUE(PushKey(c.scan, c.character));
    EXPECT_EQ(Call(0x1000).ax, c.enhanced) << std::hex << c.scan << ":" << int{c.character};
  }
}

TEST_F(KeyboardTest, EnhancedOnlyKeysAreDroppedByTheStandardFunctions) {
  PushKey(0x85, 0x00);  // F11
  PushKey(0x86, 0x00);  // F12
  PushKey(0x1E, 'a');
  EXPECT_EQ(Call(0x0000).ax, 0x1E61);
  EXPECT_EQ(BufferedKeyCount(), 0);

  PushKey(0x85, 0x00);
  PushKey(0x30, 'b');
  const Registers status = Call(0x0100);
  EXPECT_FALSE(status.zero());
  EXPECT_EQ(status.ax, 0x3062);
  EXPECT_EQ(BufferedKeyCount(), 1);  // F11 gone, the key stays

  PushKey(0x85, 0x00);
  EXPECT_EQ(Call(0x1000).ax, 0x3062);
  EXPECT_EQ(Call(0x1000).ax, 0x8500);  // the enhanced read keeps it

  // Alt combinations only the enhanced keyboard has are stored with the fill-in character F0h.
  PushKey(0x1C, 0xF0);  // Alt+Enter
  PushKey(0x1A, 0xF0);  // Alt+[
  PushKey(0x18, 0x00);  // Alt+O, which the original keyboard has too
  EXPECT_EQ(Call(0x0000).ax, 0x1800);
  PushKey(0x1C, 0xF0);
  PushKey(0x1A, 0xF0);
  EXPECT_EQ(Call(0x1000).ax, 0x1C00);
  EXPECT_EQ(Call(0x1000).ax, 0x1A00);
  PushKey(0x00, 0xF0);  // the character F0h typed with Alt and the keypad is a character
  EXPECT_EQ(Call(0x1000).ax, 0x00F0);
}

TEST_F(KeyboardTest, StatusLeavesTheKeyAndAnEmptyStatusIsAnIdlePoint) {
  front_end_.max_polls = 10;
  const std::uint64_t idles = IdleCount();
  Registers empty = Call(0x0100);
  EXPECT_TRUE(empty.zero());
  EXPECT_EQ(IdleCount(), idles + 1);
  EXPECT_EQ(front_end_.polls, 1);

  PushKey(0x3B, 0x00);
  for (int i = 0; i < 2; ++i) {
    const Registers r = Call(0x0100);
    EXPECT_FALSE(r.zero());
    EXPECT_EQ(r.ax, 0x3B00);
  }
  EXPECT_EQ(IdleCount(), idles + 1);
  EXPECT_EQ(Call(0x0000).ax, 0x3B00);
  EXPECT_TRUE(Call(0x0100).zero());
}

TEST_F(KeyboardTest, StatusReportsAKeyThatArrivedWhileIdle) {
  front_end_.keys = {{0x01, 0x1B}};
  const Registers r = Call(0x0100);
  EXPECT_FALSE(r.zero());
  EXPECT_EQ(r.ax, 0x011B);
}

TEST_F(KeyboardTest, ReadWaitsForAKey) {
  front_end_.keys = {{0x85, 0x00}, {0x50, 0xE0}};  // F11 is dropped, then Down arrives
  EXPECT_EQ(Call(0x0000).ax, 0x5000);
  EXPECT_EQ(front_end_.polls, 2);
  // With nothing left to type, the front end ends the run.
  EXPECT_THROW(Call(0x0000), MachineStop);
}

TEST_F(KeyboardTest, StoreKeyFunctionReportsAFullBuffer) {
  for (int i = 0; i < kKeyBufferCapacity; ++i) ASSERT_EQ(Call(0x0500, 0x2064).al(), 0);
  EXPECT_EQ(Call(0x0500, 0x2064).al(), 1);
  EXPECT_EQ(Call(0x0000).ax, 0x2064);
}

TEST_F(KeyboardTest, BootEmptiesTheBuffer) {
  PushKey(0x1E, 'a');
  Boot(MachineConfig{}, front_end_);
  EXPECT_EQ(BufferedKeyCount(), 0);
}

}  // namespace
}  // namespace talmor::pc
