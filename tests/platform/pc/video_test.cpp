/*
 * Drives the text services of interrupt 10h through registers and checks the displayed cells and
 * the cursor. The screen is plain machine memory, so direct writes and the interrupt's own output
 * are read back the same way through DisplayedScreen. The cursor carries over between calls, and
 * character output acts at its position, so tests place it with function 02h first. Functions 09h
 * and 0Ah leave it where it was, while teletype output, 0Eh, moves it and may scroll.
 */
#include "platform/pc/video.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pc/display.h"
#include "platform/pc/machine.h"
#include "platform/pc/memory.h"
#include "support/fake_front_end.h"

namespace talmor::pc {
namespace {

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override { Boot(MachineConfig{}, front_end_); }

  // AH, the high byte of AX, selects the function and AL carries its operand, so 0x0900 | 'X'
  // writes an X.
  static Registers Call(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                        std::uint16_t dx = 0) {
    Registers r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    Interrupt(0x10, r);
    return r;
  }
  // Reads through DisplayedScreen, so it follows the active adapter and also works on a monochrome
  // machine.
  static std::uint8_t Char(int column, int row) {
    return DisplayedScreen()[(row * kScreenColumns + column) * 2];
  }
  static std::uint8_t Attr(int column, int row) {
    return DisplayedScreen()[(row * kScreenColumns + column) * 2 + 1];
  }
  // Puts the row number's digit in every cell of each row, attribute 07h.
  static void NumberRows() {
    // Row 0 gets 'A' and row 24 gets 'Y', so the letter found after a scroll tells which row it
    // came from.
    for (int row = 0; row < kScreenRows; ++row) {
      for (int column = 0; column < kScreenColumns; ++column) {
        WriteCell(column, row, static_cast<std::uint8_t>('A' + row), 0x07);
      }
    }
  }

  testing::FakeFrontEnd front_end_;
};

TEST_F(VideoTest, StartsWithABlankScreenAndTheUsualCursor) {
  for (int i = 0; i < kScreenColumns * kScreenRows; ++i) {
    ASSERT_EQ(DisplayedScreen()[i * 2], ' ');
    ASSERT_EQ(DisplayedScreen()[i * 2 + 1], 0x07);
  }
  const Registers r = Call(0x0300);
  EXPECT_EQ(r.cx, 0x0607);
  EXPECT_EQ(r.dx, 0);
  EXPECT_TRUE(Cursor().visible);
  EXPECT_EQ(Cursor().start_line, 6);
  EXPECT_EQ(Cursor().end_line, 7);
}

TEST_F(VideoTest, MonochromeAdaptersDisplayTheirOwnSegment) {
  const struct {
    int adapter;
    std::uint16_t segment;
    std::uint8_t mode;
  } cases[] = {
      {kAdapterCga, 0xB800, 3},      {kAdapterEga, 0xB800, 3}, {kAdapterEgaMono, 0xB000, 7},
      {kAdapterHercules, 0xB000, 7}, {kAdapterVga, 0xB800, 3}, {kAdapterPc3270, 0xB800, 3},
  };
  for (const auto& c : cases) {
    MachineConfig config;
    config.adapter = c.adapter;
    Boot(config, front_end_);
    EXPECT_EQ(TextSegment(), c.segment) << c.adapter;
    // The addresses must be equal: the display is the machine's memory itself, not a copy, so a
    // poke shows at once.
    EXPECT_EQ(DisplayedScreen(), MemoryBase() + (static_cast<std::uint32_t>(c.segment) << 4));
    EXPECT_EQ(MonochromeDisplay(), c.segment == 0xB000);
    EXPECT_EQ(Call(0x0F00).al(), c.mode) << c.adapter;
    PokeByte({c.segment, 2}, 'Q');
    EXPECT_EQ(Char(1, 0), 'Q');
  }
}

TEST_F(VideoTest, CursorShapeWithThe20hBitHidesTheCursor) {
  // The start line byte 0x2D is 0x0D with bit 0x20 set. The whole value reads back, hidden bit
  // included.
  Call(0x0100, 0, 0x2D07);
  EXPECT_EQ(Call(0x0300).cx, 0x2D07);
  EXPECT_FALSE(Cursor().visible);
  Call(0x0100, 0, 0x0607);
  EXPECT_TRUE(Cursor().visible);
}

TEST_F(VideoTest, CursorPositionIsSetAndReadBack) {
  Call(0x0200, 0, 0, 0x1842);  // row 24, column 66
  const Registers r = Call(0x0300);
  EXPECT_EQ(r.dh(), 24);
  EXPECT_EQ(r.dl(), 66);
  EXPECT_EQ(Cursor().column, 66);
  EXPECT_EQ(Cursor().row, 24);
}

TEST_F(VideoTest, ReadsTheCharacterAndAttributeAtTheCursor) {
  WriteCell(5, 3, 'z', 0x4E);
  Call(0x0200, 0, 0, 0x0305);
  EXPECT_EQ(Call(0x0800).ax, 0x4E00 | 'z');
}

TEST_F(VideoTest, WriteAtTheLastCellNeitherScrollsNorMovesTheCursor) {
  NumberRows();
  Call(0x0200, 0, 0, 0x184F);  // column 80, line 25
  Call(0x0900 | 'X', 0x1E, 1);
  EXPECT_EQ(Char(79, 24), 'X');
  EXPECT_EQ(Attr(79, 24), 0x1E);
  EXPECT_EQ(Char(0, 0), 'A');  // no scroll
  EXPECT_EQ(Char(78, 24), 'Y');
  EXPECT_EQ(Call(0x0300).dx, 0x184F);

  Call(0x0200, 0, 0, 0x184E);
  // Two of the five characters fit, in columns 78 and 79; the other three are dropped and neither
  // wrap to the top nor scroll.
  Call(0x0900 | '*', 0x70, 5);  // cut at the end of the screen
  EXPECT_EQ(Char(78, 24), '*');
  EXPECT_EQ(Char(79, 24), '*');
  EXPECT_EQ(Char(0, 0), 'A');
  EXPECT_EQ(Call(0x0300).dx, 0x184E);
}

TEST_F(VideoTest, RepeatedWriteFollowsOnToTheNextLines) {
  Call(0x0200, 0, 0, 0x024E);  // column 79, line 3
  // Four characters from column 78 fill two cells on row 2 and two on row 3, so column 2 there
  // stays blank.
  Call(0x0900 | '#', 0x2F, 4);
  EXPECT_EQ(Char(78, 2), '#');
  EXPECT_EQ(Char(79, 2), '#');
  EXPECT_EQ(Char(0, 3), '#');
  EXPECT_EQ(Char(1, 3), '#');
  EXPECT_EQ(Char(2, 3), ' ');
  // BL is 0 here, so the attribute would turn to 0 if this function used it.
  Call(0x0A00 | '-', 0, 1);  // 0Ah keeps the attribute
  EXPECT_EQ(Char(78, 2), '-');
  EXPECT_EQ(Attr(78, 2), 0x2F);
}

TEST_F(VideoTest, TeletypeScrollsTheScreenAtTheLastCell) {
  NumberRows();
  WriteCell(79, 24, 'Y', 0x1F);
  Call(0x0200, 0, 0, 0x184F);
  // The character is written in the last cell, then the screen moves up to make room for the
  // cursor. So it ends on row 23, and the cursor at column 0 of row 24, 0x1800.
  Call(0x0E00 | '!');
  EXPECT_EQ(Char(0, 0), 'B');
  EXPECT_EQ(Char(79, 23), '!');
  EXPECT_EQ(Attr(79, 23), 0x1F);  // teletype keeps the cell's attribute
  EXPECT_EQ(Char(0, 24), ' ');
  EXPECT_EQ(Call(0x0300).dx, 0x1800);
}

TEST_F(VideoTest, TeletypeControlCharacters) {
  Call(0x0200, 0, 0, 0x0505);
  // The backspace only steps back, so c replaces b in column 6. The return goes to column 0 for d,
  // and the line feed keeps column 1, where e lands one row down.
  for (std::uint8_t ch : {'a', 'b', '\b', 'c', '\r', 'd', '\n', 'e'}) Call(0x0E00 | ch);
  EXPECT_EQ(Char(0, 5), 'd');
  EXPECT_EQ(Char(5, 5), 'a');
  EXPECT_EQ(Char(6, 5), 'c');
  EXPECT_EQ(Char(1, 6), 'e');
  // Character 7 rings and prints nothing: the cell at the cursor, column 2 of row 6, stays blank.
  Call(0x0E07);
  EXPECT_EQ(BellCount(), 1u);
  EXPECT_EQ(front_end_.bells, 1);
  EXPECT_EQ(Char(2, 6), ' ');
}

TEST_F(VideoTest, ScrollsAWindowUpAndDown) {
  NumberRows();
  // AL is the number of lines, BH the attribute for the emptied row, CX the top left and DX the
  // bottom right corner. Rows B, C, D become C, D, blank.
  Call(0x0601, 0x1700, 0x0102, 0x0304);  // rows 1..3, columns 2..4, one line up
  EXPECT_EQ(Char(2, 1), 'C');
  EXPECT_EQ(Char(4, 2), 'D');
  EXPECT_EQ(Char(3, 3), ' ');
  EXPECT_EQ(Attr(3, 3), 0x17);
  EXPECT_EQ(Char(1, 1), 'B');  // outside the window
  EXPECT_EQ(Char(5, 2), 'C');
  EXPECT_EQ(Char(2, 4), 'E');
  // The same window one line down: C, D, blank become blank, C, D.
  Call(0x0701, 0x2000, 0x0102, 0x0304);
  EXPECT_EQ(Char(2, 1), ' ');
  EXPECT_EQ(Attr(2, 1), 0x20);
  EXPECT_EQ(Char(2, 2), 'C');
  Call(0x0600, 0x3000, 0x0000, 0x184F);  // AL 0 clears
  EXPECT_EQ(Char(40, 12), ' ');
  EXPECT_EQ(Attr(79, 24), 0x30);
}

}  // namespace
}  // namespace talmor::pc
