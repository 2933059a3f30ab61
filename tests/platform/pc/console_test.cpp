/*
 * Exercises text output through a window on the PC screen: opening windows, placing the cursor,
 * wrapping, scrolling, clearing, colours and control characters. Tests boot a machine on a fake
 * front end, write through the console calls, then read cells, cursor and bell count back. Console
 * positions count from 1, and those of GotoXY and WhereX/WhereY are relative to the window, while
 * cells and the BIOS cursor count from 0 on the whole screen. The last test compares whole-text
 * writes with single-character writes on random input.
 */
#include "platform/pc/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>

#include "platform/pc/display.h"
#include "platform/pc/machine.h"
#include "platform/pc/video.h"
#include "support/fake_front_end.h"

namespace talmor::pc {
namespace {

// Line and Attr take screen positions counted from 1, not window positions, so expectations can
// include the cells just outside a window.
class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Boot(MachineConfig{}, front_end_);
    FillWithDots();
  }

  // Every cell holds '.', so that cells a write must not touch show.
  static void FillWithDots() {
    for (int row = 0; row < kScreenRows; ++row) {
      for (int column = 0; column < kScreenColumns; ++column) WriteCell(column, row, '.', 0x07);
    }
  }

  // Screen line (1-based) columns from..to (1-based, inclusive) as text.
  static std::string Line(int line, int from = 1, int to = kScreenColumns) {
    std::string text;
    for (int column = from; column <= to; ++column) {
      text += static_cast<char>(ReadCellCharacter(column - 1, line - 1));
    }
    return text;
  }
  static std::uint8_t Attr(int column, int line) { return ReadCellAttribute(column - 1, line - 1); }
  static void Write(const std::string& bytes) { ConsoleWrite(ShortText::FromBytes(bytes)); }

  testing::FakeFrontEnd front_end_;
};

TEST_F(ConsoleTest, OpensOnlyWindowsThatFitTheScreen) {
  const struct {
    int left, top, right, bottom;
    bool opened;
  } cases[] = {
      {1, 1, 80, 25, true},  {10, 5, 20, 8, true},  {80, 25, 80, 25, true},
      {0, 1, 10, 10, false}, {1, 0, 10, 10, false}, {1, 1, 81, 25, false},
      {1, 1, 80, 26, false}, {10, 5, 9, 8, false},  {10, 5, 20, 4, false},
  };
  for (const auto& c : cases) {
    OpenWindow(30, 10, 40, 12);
    GotoXY(3, 2);
    OpenWindow(c.left, c.top, c.right, c.bottom);
    const TextWindow w = CurrentWindow();
    const TextWindow expected =
        c.opened ? TextWindow{c.left, c.top, c.right, c.bottom} : TextWindow{30, 10, 40, 12};
    EXPECT_EQ(w.left, expected.left) << c.left << "," << c.top << "," << c.right << "," << c.bottom;
    EXPECT_EQ(w.top, expected.top);
    EXPECT_EQ(w.right, expected.right);
    EXPECT_EQ(w.bottom, expected.bottom);
    // Opening moves the cursor to the window's top-left cell; an ignored one leaves it.
    EXPECT_EQ(Cursor().column + 1, c.opened ? c.left : 32);
    EXPECT_EQ(Cursor().row + 1, c.opened ? c.top : 11);
  }
}

TEST_F(ConsoleTest, CursorPlacementIsRelativeAndIgnoredOutsideTheWindow) {
  OpenWindow(10, 5, 20, 8);  // 11 columns, 4 lines
  GotoXY(11, 4);
  EXPECT_EQ(WhereX(), 11);
  EXPECT_EQ(WhereY(), 4);
  EXPECT_EQ(Cursor().column, 19);
  EXPECT_EQ(Cursor().row, 7);
  const int outside[][2] = {{12, 1}, {0, 1}, {1, 0}, {1, 5}, {-3, 2}, {200, 200}};
  for (const auto& xy : outside) {
    GotoXY(xy[0], xy[1]);
    EXPECT_EQ(WhereX(), 11) << xy[0] << "," << xy[1];
    EXPECT_EQ(WhereY(), 4);
  }
}

TEST_F(ConsoleTest, WritesWrapAtTheWindowsRightEdge) {
  OpenWindow(10, 5, 14, 8);
  SetTextAttr(0x1E);
  // Five columns take ABCDE, and FG goes on to the next line, leaving the cursor at x 3. Lines are
  // read from column 9 to 15 to show the untouched neighbours.
  Write("ABCDEFG");
  EXPECT_EQ(Line(5, 9, 15), ".ABCDE.");
  EXPECT_EQ(Line(6, 9, 15), ".FG....");
  EXPECT_EQ(Attr(10, 5), 0x1E);
  EXPECT_EQ(Attr(11, 6), 0x1E);
  EXPECT_EQ(WhereX(), 3);
  EXPECT_EQ(WhereY(), 2);
}

TEST_F(ConsoleTest, WritingTheLastCellScrollsTheWindowAtOnce) {
  OpenWindow(10, 5, 14, 6);
  SetTextAttr(0x20);
  // Ten characters exactly fill the 5 by 2 window. The scroll comes with the J itself, not with a
  // later character, so ABCDE is already gone and the new line is blank in the current attribute.
  Write("ABCDEFGHIJ");
  EXPECT_EQ(Line(4, 9, 15), ".......");  // the screen around the window stays
  EXPECT_EQ(Line(5, 9, 15), ".FGHIJ.");
  EXPECT_EQ(Line(6, 9, 15), ".     .");
  EXPECT_EQ(Line(7, 9, 15), ".......");
  EXPECT_EQ(Attr(10, 6), 0x20);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 2);
}

TEST_F(ConsoleTest, WritingTheScreensLastCellScrollsTheWholeScreen) {
  GotoXY(80, 25);
  Write("Z");
  EXPECT_EQ(Line(24, 80, 80), "Z");
  EXPECT_EQ(Line(25), std::string(80, ' '));
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 25);
}

TEST_F(ConsoleTest, AttributeRules) {
  // The low four bits of the colour are kept and a colour of 16 or more sets blink: 20 on 3 is
  // 0x80 + 0x30 + 0x04 = 0xB4. This goes by size, not by bit 4, as 132 shows. Backgrounds keep
  // three bits, so 9 acts as 1.
  const struct {
    int colour, background;
    std::uint8_t attribute;
  } cases[] = {
      {15, 0, 0x0F}, {14, 1, 0x1E}, {20, 3, 0xB4}, {16, 0, 0x80}, {31, 7, 0xFF},
      {47, 2, 0xAF}, {7, 9, 0x17},  {7, 15, 0x77}, {0, 8, 0x00},  {132, 4, 0xC4},
  };
  for (const auto& c : cases) {
    SetTextAttr(0x00);
    SetTextColour(c.colour);
    SetTextBackground(c.background);
    EXPECT_EQ(TextAttr(), c.attribute) << c.colour << " on " << c.background;
  }
  // A colour below 16 clears the blink bit; the background keeps it and the colour.
  SetTextAttr(0xF0);
  SetTextColour(3);
  EXPECT_EQ(TextAttr(), 0x73);
  // Only bits 4 to 6 change: blink 0x80 and colour 0x0A stay, and background 5 adds 0x50, giving
  // 0xDA.
  SetTextAttr(0x8A);
  SetTextBackground(5);
  EXPECT_EQ(TextAttr(), 0xDA);

  SetTextColour(20);
  SetTextBackground(3);
  Write("x");
  EXPECT_EQ(Attr(1, 1), 0xB4);
}

TEST_F(ConsoleTest, ControlCharacters) {
  OpenWindow(10, 5, 19, 8);
  // Backspace only moves the cursor; the C disappears because D is written over it.
  Write("ABC\bD");
  EXPECT_EQ(Line(5, 10, 13), "ABD.");
  Write("\rxy");
  EXPECT_EQ(Line(5, 10, 13), "xyD.");
  // A line feed keeps the column: after "xy" the cursor is at x 3, so the mark lands in screen
  // column 12.
  Write("\n!");
  EXPECT_EQ(Line(6, 10, 14), "..!..");
  Write("\r\b\b#");  // backspace stops at the window's left edge
  EXPECT_EQ(Line(6, 9, 12), ".#.!");
  Write("\a\a");
  EXPECT_EQ(BellCount(), 2u);
  EXPECT_EQ(front_end_.bells, 2);
  EXPECT_EQ(WhereX(), 2);
  EXPECT_EQ(Line(6, 10, 12), "#.!");  // the bells wrote nothing
}

TEST_F(ConsoleTest, LineFeedAtTheBottomScrollsTheWindow) {
  OpenWindow(10, 5, 14, 6);
  SetTextAttr(0x30);
  Write("AB");
  WriteLineEnd();
  Write("CD");
  // The second line end, on the window's bottom line, scrolls AB away, moves CD up and leaves a
  // blank line in attribute 0x30.
  WriteLineEnd();
  EXPECT_EQ(Line(5, 9, 15), ".CD....");
  EXPECT_EQ(Line(6, 9, 15), ".     .");
  EXPECT_EQ(Attr(12, 6), 0x30);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 2);
  Write("\n");
  EXPECT_EQ(Line(5, 9, 15), ".     .");
}

TEST_F(ConsoleTest, OtherControlBytesAreShownAsGlyphs) {
  // The explicit length keeps the zero byte, which would otherwise end the literal. The tab, 0x09,
  // takes a single cell and is not expanded.
  Write(std::string("\x01\x1b\x00\x09", 4));
  EXPECT_EQ(Line(1, 1, 5), std::string("\x01\x1b\x00\x09.", 5));
}

TEST_F(ConsoleTest, ClearWindowFillsItWithTheCurrentAttribute) {
  OpenWindow(3, 2, 6, 4);
  // Moves the cursor off the corner first, so that its return to 1,1 is visible.
  GotoXY(2, 2);
  SetTextAttr(0x4F);
  ClearWindow();
  EXPECT_EQ(Line(1, 1, 8), "........");
  for (int line = 2; line <= 4; ++line) {
    EXPECT_EQ(Line(line, 1, 8), "..    ..");
    EXPECT_EQ(Attr(3, line), 0x4F);
    EXPECT_EQ(Attr(6, line), 0x4F);
    EXPECT_EQ(Attr(7, line), 0x07);
  }
  EXPECT_EQ(Line(5, 1, 8), "........");
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
}

TEST_F(ConsoleTest, ClearToLineEndStopsAtTheWindowEdge) {
  OpenWindow(3, 2, 8, 4);
  // x 3 in a window starting at column 3 is screen column 5, so columns 5 to 8 are blanked and the
  // cursor stays put.
  GotoXY(3, 2);
  SetTextAttr(0x1F);
  ClearToLineEnd();
  EXPECT_EQ(Line(3, 1, 10), "....    ..");
  EXPECT_EQ(Attr(5, 3), 0x1F);
  EXPECT_EQ(Attr(4, 3), 0x07);
  EXPECT_EQ(WhereX(), 3);
  EXPECT_EQ(WhereY(), 2);
}

TEST_F(ConsoleTest, SharesTheCursorWithTheBios) {
  OpenWindow(10, 5, 30, 10);
  Write("abc");
  Registers r;
  r.set_ah(0x03);
  Interrupt(0x10, r);
  // The BIOS counts from 0 on the whole screen: the window's corner is row 4, column 9, and three
  // characters bring the column to 12.
  EXPECT_EQ(r.dh(), 4);
  EXPECT_EQ(r.dl(), 12);
  r.set_ah(0x02);
  // In the window this is x = 21 - 10 + 1 = 12 and y = 7 - 5 + 1 = 3.
  r.dx = 0x0614;  // line 7, column 21
  Interrupt(0x10, r);
  EXPECT_EQ(WhereX(), 12);
  EXPECT_EQ(WhereY(), 3);
}

TEST_F(ConsoleTest, BootResetsWindowAndAttribute) {
  OpenWindow(10, 5, 30, 10);
  SetTextAttr(0x4E);
  Boot(MachineConfig{}, front_end_);
  const TextWindow w = CurrentWindow();
  EXPECT_EQ(w.left, 1);
  EXPECT_EQ(w.top, 1);
  EXPECT_EQ(w.right, 80);
  EXPECT_EQ(w.bottom, 25);
  EXPECT_EQ(TextAttr(), 0x07);
}

// A text is written a run of cells at a time: the cells, the cursor and the bells are those of
// writing it one character at a time, for windows of every shape, cursors inside and outside
// the window, and texts mixing control characters with runs longer than the window is wide.
TEST_F(ConsoleTest, WritingATextEqualsWritingItsCharactersOneByOne) {
  // The fixed seed repeats the same rounds on every run, so the round number in a failure's trace
  // is enough to find it again.
  std::mt19937 random(2026);
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int round = 0; round < 400; ++round) {
    // The right and bottom edges are drawn from the left and top upwards, so every window is valid
    // and OpenWindow never ignores it.
    const int left = pick(1, 80), right = pick(left, 80);
    const int top = pick(1, 25), bottom = pick(top, 25);
    const int column = pick(0, 79), row = pick(0, 24);
    const auto attribute = static_cast<std::uint8_t>(pick(0, 255));
    std::string text;
    const int length = pick(0, 255);
    for (int i = 0; i < length; ++i) {
      const int kind = pick(0, 15);
      text += kind == 0   ? '\n'
              : kind == 1 ? '\r'
              : kind == 2 ? '\b'
              : kind == 3 ? '\a'
                          : static_cast<char>(pick(0, 255));
    }
    std::array<std::array<std::uint8_t, kScreenBytes>, 2> screens{};
    std::array<CellPosition, 2> cursors{};
    std::array<std::uint64_t, 2> bells{};
    for (int way = 0; way < 2; ++way) {
      FillWithDots();
      const std::uint64_t bells_before = BellCount();
      OpenWindow(left, top, right, bottom);
      SetTextAttr(attribute);
      // This must follow OpenWindow, which moves the cursor to the window's corner. It takes a
      // screen position, whereas GotoXY would ignore one outside the window.
      SetCursorPosition(column, row);
      if (way == 0) {
        Write(text);
      } else {
        for (const char c : text) ConsoleWriteChar(static_cast<std::uint8_t>(c));
      }
      // The screen is copied because the second way starts by overwriting it.
      std::copy_n(DisplayedScreen(), kScreenBytes, screens[way].begin());
      cursors[way] = CursorPosition();
      // The bell count runs on through both ways, so only the difference can be compared.
      bells[way] = BellCount() - bells_before;
    }
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_EQ(screens[0], screens[1]);
    EXPECT_EQ(cursors[0].column, cursors[1].column);
    EXPECT_EQ(cursors[0].row, cursors[1].row);
    EXPECT_EQ(bells[0], bells[1]);
  }
}

}  // namespace
}  // namespace talmor::pc
