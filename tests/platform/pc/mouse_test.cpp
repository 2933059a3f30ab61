/*
 * Drives the mouse services of interrupt 33h with register calls and checks the answers and the
 * bytes of the text screen, where the pointer shows as an inverted attribute. The MouseTest
 * fixture puts a known pattern on the colour screen and resets the mouse, so expected screens are
 * derived from that pattern. Position, ranges and the show counter live in the machine and carry
 * over between calls, so the order of calls matters and a reset is the way back to a known state.
 * The MouseIdle tests cover how repeated reads of an unchanged mouse give the front end a turn,
 * and which other activity prevents it.
 */
#include "platform/pc/mouse.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/pc/display.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/memory.h"
#include "platform/pc/mouse_input.h"
#include "platform/pc/registers.h"
#include "platform/pc/video.h"
#include "support/fake_front_end.h"

namespace talmor::pc {
namespace {

using Screen = std::array<std::uint8_t, kScreenBytes>;

constexpr FarPtr kColourScreen{kColourTextSegment, 0};
constexpr FarPtr kMonoScreen{kMonoTextSegment, 0};

// Calls the handler directly, without the Interrupt dispatcher. AX selects the function: 0 resets,
// 1 shows, 2 hides, 3 reads, 4 sets the position, 7 and 8 set the horizontal and vertical ranges.
Registers Call(std::uint16_t ax, std::uint16_t cx = 0, std::uint16_t dx = 0) {
  Registers r;
  r.ax = ax;
  r.cx = cx;
  r.dx = dx;
  MouseInterrupt(r);
  return r;
}

struct Position {
  int x, y;
  std::uint16_t buttons;
};

// The casts keep the sign of the 16-bit coordinates, so a position that slipped below zero would
// read as -1 and not as 65535.
Position Read() {
  const Registers r = Call(3);
  return {static_cast<std::int16_t>(r.cx), static_cast<std::int16_t>(r.dx), r.bx};
}

Screen ReadScreen(FarPtr where) {
  Screen s;
  CopyFromMemory(s.data(), where, s.size());
  return s;
}

// Every cell differs from its neighbours in character and attribute, so a pointer drawn on the
// wrong cell, or a cell restored from the wrong place, shows.
Screen PatternScreen() {
  Screen s;
  for (int cell = 0; cell < kScreenColumns * kScreenRows; ++cell) {
    s[cell * 2] = static_cast<std::uint8_t>('A' + cell % 26);
    // The cell one row down is 80 cells on: its letter moves by 80 % 26 = 2 and its attribute by
    // 560 mod 256 = 48, so vertical neighbours differ too.
    s[cell * 2 + 1] = static_cast<std::uint8_t>(cell * 7 + 1);
  }
  return s;
}

// A cell is a character byte followed by its attribute byte: column 40, row 12 gives (960 + 40) *
// 2 = 2000.
int Offset(int column, int row) {
  return (row * kScreenColumns + column) * 2;
}

// The screen with the pointer drawn on one cell (0-based column and row).
Screen WithPointer(Screen s, int column, int row) {
  std::uint8_t& attribute = s[Offset(column, row) + 1];
  // The mask drops the intensity and blink bits (3 and 7), then the colours are inverted: 0x1E
  // becomes 0x16, then 0x61. The screen is passed by value, so the caller's pattern stays intact.
  attribute = (attribute & 0x77) ^ 0x77;
  return s;
}

class MouseTest : public ::testing::Test {
 protected:
  // May be called again with another configuration. The pattern has to follow Boot, which clears
  // memory, and is written while no pointer is drawn, so no saved cell can overwrite it.
  void Start(const MachineConfig& config = {}) {
    Boot(config, front_end_);
    original_ = PatternScreen();
    CopyToMemory(kColourScreen, original_.data(), original_.size());
    Call(0);
  }
  void SetUp() override { Start(); }

  testing::FakeFrontEnd front_end_;
  Screen original_;
};

TEST_F(MouseTest, ResetAnswersWithTheButtonCount) {
  for (int buttons : {2, 3}) {
    MachineConfig config;
    config.mouse_buttons = buttons;
    Start(config);
    const Registers r = Call(0);
    EXPECT_EQ(r.ax, 0xFFFF);
    EXPECT_EQ(r.bx, buttons);
  }
}

TEST_F(MouseTest, ResetPlacesTheHiddenPointerInTheMiddleWithFullRanges) {
  // Show counter, both ranges and position are all changed first, so that the reset has something
  // to undo in each.
  Call(1);
  Call(7, 100, 200);
  Call(8, 50, 60);
  Call(4, 150, 55);
  Call(0);

  const Position p = Read();
  EXPECT_EQ(p.x, 320);
  EXPECT_EQ(p.y, 100);
  EXPECT_EQ(ReadScreen(kColourScreen), original_);  // not drawn: the counter is -1 again

  // Ending at 639 and 199 shows that the ranges 100..200 and 50..60 set above are gone.
  Call(4, 700, 300);
  EXPECT_EQ(Read().x, 639);
  EXPECT_EQ(Read().y, 199);
}

TEST_F(MouseTest, ShowDrawsOnTheCellOfTheResetPosition) {
  Call(1);
  // A cell is 8 by 8 mouse units, so the reset position 320, 100 falls in column 40 and row 12.
  EXPECT_EQ(ReadScreen(kColourScreen), WithPointer(original_, 40, 12));
}

TEST_F(MouseTest, VisibleOnlyWhenTheCounterIsBackAtZero) {
  // A show adds one to the counter but stops at 0, a hide takes one away without such a stop. So
  // 2, 1, 1, 2 runs from -1 through -2, -1, 0 to -1 and ends hidden, while 1, 2, 2, 1, 1 ends at 0
  // and visible.
  struct Case {
    std::vector<int> calls;  // 1 show, 2 hide, after a reset (counter -1)
    bool visible;
  };
  const Case cases[] = {
      {{}, false},           {{1}, true},
      {{1, 1}, true},        {{2, 2, 1}, false},
      {{2, 1, 1, 1}, true},  {{1, 2}, false},
      {{1, 1, 1, 2}, false},  // never above 0: one hide hides again
      {{2, 1, 1, 2}, false}, {{1, 2, 2, 1, 1}, true},
  };
  for (const Case& c : cases) {
    // Also takes away a pointer left by the previous case, so each case starts from the plain
    // pattern.
    Call(0);
    for (int f : c.calls) Call(static_cast<std::uint16_t>(f));
    const Screen expected = c.visible ? WithPointer(original_, 40, 12) : original_;
    EXPECT_EQ(ReadScreen(kColourScreen), expected) << "case of " << c.calls.size() << " calls";
  }
}

TEST_F(MouseTest, PointerKeepsTheCharacterAndInvertsTheAttribute) {
  struct Case {
    std::uint8_t attribute, shown;
  };
  const Case cases[] = {
      {0x07, 0x70}, {0x70, 0x07}, {0x1E, 0x61}, {0x8F, 0x70},
      {0xFF, 0x00}, {0x00, 0x77}, {0x4E, 0x31}, {0xF0, 0x07},
  };
  const FarPtr cell{kColourTextSegment, static_cast<std::uint16_t>(Offset(40, 12))};
  const FarPtr attribute{cell.segment, static_cast<std::uint16_t>(cell.offset + 1)};
  for (const Case& c : cases) {
    // The cell is written while the pointer is hidden; a write under a visible pointer would be
    // lost when it is hidden.
    PokeByte(cell, 0xDB);
    PokeByte(attribute, c.attribute);
    Call(1);
    EXPECT_EQ(PeekByte(cell), 0xDB);
    EXPECT_EQ(PeekByte(attribute), c.shown) << "attribute " << int{c.attribute};
    // Hiding must put back the saved byte and cannot invert again: 0x07 and 0x8F both show as
    // 0x70, so the shown attribute does not tell which one was there.
    Call(2);
    EXPECT_EQ(PeekByte(cell), 0xDB);
    EXPECT_EQ(PeekByte(attribute), c.attribute);
  }
}

TEST_F(MouseTest, MovingOrHidingRestoresTheSavedCellAndLosesWhatWasWrittenUnder) {
  for (bool move : {true, false}) {
    Call(0);
    Call(1);
    // The program writes under the visible pointer.
    const FarPtr under{kColourTextSegment, static_cast<std::uint16_t>(Offset(40, 12))};
    PokeByte(under, 'Z');
    PokeByte({under.segment, static_cast<std::uint16_t>(under.offset + 1)}, 0x4F);

    // The expected screen has no trace of the Z: the cell saved when the pointer was drawn goes
    // back over it.
    Screen expected = original_;
    if (move) {
      // 29 / 8 = 3 and 167 / 8 = 20; the remainders check that the division rounds down.
      Call(4, 8 * 3 + 5, 8 * 20 + 7);  // into cell (3, 20)
      expected = WithPointer(original_, 3, 20);
    } else {
      Call(2);
    }
    EXPECT_EQ(ReadScreen(kColourScreen), expected) << (move ? "move" : "hide");
  }
}

TEST_F(MouseTest, MovesWithinOneCellRedrawTheSameCell) {
  Call(1);
  // 321 / 8 and 101 / 8 still give cell (40, 12). The old pointer must be taken off before the new
  // one is drawn: inverting its attribute 0x26 once more would give 0x51 and not the pointer.
  Call(4, 321, 101);
  EXPECT_EQ(ReadScreen(kColourScreen), WithPointer(original_, 40, 12));
}

TEST_F(MouseTest, MonochromeAdapterPointerIsOnTheMonochromeScreen) {
  MachineConfig config;
  config.adapter = kAdapterHercules;
  // Boots without Start, which fills just the colour screen. Both screens get the pattern here, so
  // a pointer drawn in the wrong segment shows.
  Boot(config, front_end_);
  CopyToMemory(kMonoScreen, original_.data(), original_.size());
  CopyToMemory(kColourScreen, original_.data(), original_.size());
  Call(0);
  Call(1);
  EXPECT_EQ(ReadScreen(kMonoScreen), WithPointer(original_, 40, 12));
  EXPECT_EQ(ReadScreen(kColourScreen), original_);
}

TEST_F(MouseTest, PositionsAreKeptInsideTheRanges) {
  // Negative settings arrive as 16-bit words, -5 as 0xFFFB, and must be taken as signed: they end
  // at the minimum, where an unsigned reading would end at the maximum.
  struct Case {
    int min_x, max_x, min_y, max_y;  // as passed to functions 7 and 8
    int set_x, set_y;
    int x, y;  // read back
  };
  const Case cases[] = {
      {0, 639, 0, 199, 700, 300, 639, 199},
      {0, 639, 0, 199, -5, -1, 0, 0},
      {0, 639, 0, 199, 17, 33, 17, 33},
      {80, 400, 40, 160, 0, 0, 80, 40},
      {80, 400, 40, 160, 500, 170, 400, 160},
      {400, 80, 160, 40, 0, 0, 80, 40},  // min > max: swapped
      {400, 80, 160, 40, 639, 199, 400, 160},
      {0, 640, 0, 200, 700, 300, 640, 200},  // the whole-screen range the menus give back
      {192, 192, 192, 192, 0, 0, 192, 192},
  };
  for (const Case& c : cases) {
    // Restores the full ranges, so a case does not inherit the limits of the one before it.
    Call(0);
    Call(7, static_cast<std::uint16_t>(c.min_x), static_cast<std::uint16_t>(c.max_x));
    Call(8, static_cast<std::uint16_t>(c.min_y), static_cast<std::uint16_t>(c.max_y));
    Call(4, static_cast<std::uint16_t>(c.set_x), static_cast<std::uint16_t>(c.set_y));
    const Position p = Read();
    EXPECT_EQ(p.x, c.x) << c.min_x << ".." << c.max_x << " set " << c.set_x;
    EXPECT_EQ(p.y, c.y) << c.min_y << ".." << c.max_y << " set " << c.set_y;
  }
}

TEST_F(MouseTest, NarrowingARangeMovesTheVisiblePointerInside) {
  Call(1);
  // Setting a range clamps the current position at once and redraws a visible pointer; no call of
  // function 4 is needed.
  Call(7, 0, 100);    // x 320 -> 100, cell column 12
  Call(8, 150, 199);  // y 100 -> 150, cell row 18
  const Position p = Read();
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.y, 150);
  EXPECT_EQ(ReadScreen(kColourScreen), WithPointer(original_, 12, 18));
}

TEST_F(MouseTest, FrontEndInputIsClampedMaskedAndMovesThePointer) {
  Call(1);
  // Input from the front end obeys the same ranges as function 4: 700 becomes 639, which is column
  // 79, and y 8 is the first unit of row 1.
  SetMouseInput(700, 8, kMouseLeft | kMouseMiddle);  // a two-button mouse has no middle
  Position p = Read();
  EXPECT_EQ(p.x, 639);
  EXPECT_EQ(p.y, 8);
  EXPECT_EQ(p.buttons, kMouseLeft);
  EXPECT_EQ(ReadScreen(kColourScreen), WithPointer(original_, 79, 1));

  // A position past the last column (range 0..640) shows the pointer on the last column.
  Call(7, 0, 640);
  // 640 / 8 is 80, one beyond the last column. On row 24 that cell would begin at byte 4000, just
  // past the screen, so the drawn column is limited while the reported x stays 640.
  SetMouseInput(640, 199, kMouseRight);
  p = Read();
  EXPECT_EQ(p.x, 640);
  EXPECT_EQ(p.buttons, kMouseRight);
  EXPECT_EQ(ReadScreen(kColourScreen), WithPointer(original_, 79, 24));
}

TEST_F(MouseTest, MiddleButtonOfAThreeButtonMouse) {
  MachineConfig config;
  config.mouse_buttons = 3;
  Start(config);
  SetMouseInput(10, 10, kMouseMiddle);
  EXPECT_EQ(Read().buttons, kMouseMiddle);
}

TEST_F(MouseTest, WithoutAMouseOnlyTheResetAnswersWithZero) {
  MachineConfig config;
  config.mouse_present = false;
  Start(config);
  EXPECT_EQ(Call(0).ax, 0);

  SetMouseInput(10, 10, kMouseLeft);
  Call(1);
  Call(4, 8, 8);
  // Filled by hand with distinct values, because an answer of zero could otherwise pass for a
  // register left alone.
  Registers r;
  r.ax = 3;
  r.bx = 0x1111;
  r.cx = 0x2222;
  r.dx = 0x3333;
  MouseInterrupt(r);
  EXPECT_EQ(r.ax, 3);
  EXPECT_EQ(r.bx, 0x1111);
  EXPECT_EQ(r.cx, 0x2222);
  EXPECT_EQ(r.dx, 0x3333);
  EXPECT_EQ(ReadScreen(kColourScreen), original_);
}

// Delivers a button press at its first idle point.
class PressingFrontEnd : public testing::FakeFrontEnd {
 public:
  // Replaces the fake's own Idle, so an idle point brings input instead of ending the run. The
  // base is not called, hence the count kept here.
  void Idle(IdleKind, std::optional<std::uint64_t>) override {
    ++polls;
    SetMouseInput(100, 50, kMouseLeft);
  }
};

TEST(MouseIdle, ProgramSpinningOnAnUnchangedMouseGetsInput) {
  PressingFrontEnd front_end;
  Boot({}, front_end);
  Call(0);
  // The bound makes the loop fail instead of hanging if the reads never lead to an idle point.
  int reads = 0;
  while (Read().buttons == 0) ASSERT_LT(++reads, 10 * kUnchangedMouseReadsBeforeIdle);
  EXPECT_EQ(front_end.polls, 1);
  EXPECT_EQ(Read().x, 100);
}

TEST(MouseIdle, SpinningOnAnUnchangedMouseEndsAHeadlessRun) {
  for (bool present : {true, false}) {
    testing::FakeFrontEnd front_end;  // no input left: the first idle point ends the run
    MachineConfig config;
    config.mouse_present = present;
    Boot(config, front_end);
    Call(0);
    // The stop is thrown out of one of the reads. Reads count even without a mouse, so a program
    // waiting for a click that cannot come still ends.
    EXPECT_THROW(for (int i = 0; i < 10 * kUnchangedMouseReadsBeforeIdle; ++i) Read(), MachineStop);
  }
}

TEST(MouseIdle, AnUnchangedMouseReadAgainAfterAPauseIsOfferedAnInputTurn) {
  // A loop that only pauses between reads of an unchanged mouse waits for it to change: the
  // front end gets an input turn that does not hold the program (its deadline is now).
  const struct {
    const char* between;
    // Runs between two reads. The row with a wait and screen output expects 0 polls, so the wait
    // adds none itself: the poll comes from the second read, and output or another service in
    // between cancels it.
    std::function<void()> call;
    int polls;
  } cases[] = {
      {"nothing", [] {}, 0},
      {"a timed wait", [] { IdleUntil(NowMs() + 50); }, 1},
      {"a timed wait and screen output",
       [] {
         IdleUntil(NowMs() + 50);
         WriteCell(0, 0, 'x', 0x07);
       },
       0},
      {"a timed wait and another service",
       [] {
         IdleUntil(NowMs() + 50);
         Registers r;
         r.ax = 0x0001;  // show the pointer
         Interrupt(0x33, r);
       },
       0},
  };
  for (const auto& c : cases) {
    testing::FakeFrontEnd front_end;
    // Polls must be allowed here, since the fake otherwise ends the run at its first idle point.
    front_end.max_polls = 10;
    Boot({}, front_end);
    Call(0);
    Read();
    c.call();
    Read();
    EXPECT_EQ(front_end.polls, c.polls) << c.between;
    if (c.polls > 0) {
      EXPECT_EQ(front_end.last_poll_deadline, front_end.now_ms) << c.between;
    }
  }
}

TEST(MouseIdle, ALoopThatAlsoPollsTheKeysIsNotIdledByTheMouse) {
  testing::FakeFrontEnd front_end;
  Boot({}, front_end);
  Call(0);
  // A menu loop: a key poll, then many mouse reads (two per line and button).
  for (int iteration = 0; iteration < 100; ++iteration) {
    // The key poll keeps the mouse reads from adding up: 6000 reads in batches of 60 reach no idle
    // point. The limit has to stay above the size of such a batch.
    NoteKeyPoll();
    for (int i = 0; i < 60; ++i) Read();
  }
  EXPECT_EQ(front_end.polls, 0);
  EXPECT_EQ(IdleCount(), 0u);
}

TEST(MouseIdle, AKeyStatusCheckThroughTheBiosStartsTheCountAgain) {
  testing::FakeFrontEnd front_end;
  Boot({}, front_end);
  // AX starts as 0 in a new Registers, which is the reset function.
  Registers reset;
  Interrupt(0x33, reset);
  ASSERT_EQ(reset.ax, 0xFFFF);
  ASSERT_TRUE(PushKey(0x1E, 'a'));  // a pending key: the status check itself does not idle
  for (int round = 0; round < 3; ++round) {
    // One read short of the limit. Three such rounds pass it together, so the test fails unless
    // the status check restarts the count.
    for (int i = 0; i < kUnchangedMouseReadsBeforeIdle - 1; ++i) {
      Registers r;
      r.ax = 3;
      Interrupt(0x33, r);
    }
    Registers status;
    status.set_ah(0x01);
    Interrupt(0x16, status);
    // A clear zero flag reports a waiting key. The check leaves that key in the buffer, so one key
    // serves all three rounds.
    ASSERT_FALSE(status.zero());
  }
  EXPECT_EQ(IdleCount(), 0u);
}

}  // namespace
}  // namespace talmor::pc
