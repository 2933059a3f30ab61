#include "screen/screen_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/console.h"
#include "platform/pc/memory.h"
#include "screen/mouse_layer.h"
#include "screen/screen_layer.h"
#include "support/toolkit_fixture.h"
#include "text/blanks.h"

namespace talmor {
namespace {

using testing::Line80;
using testing::RowAttributes;
using testing::RowText;
using testing::ScreenBytes;

class ScreenImageTest : public testing::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // The dialog pair is 15 on 3, attribute 0x3F, and the normal pair 2 on 1, attribute 0x12; the
    // legends below rely on these.
    ColourScheme = ColourSchemeRecord{2, 1, 14, 15, 3, 13, 5, 12, 4};
  }
  // A screen with something different in every cell.
  void PaintScreen() {
    for (int line = 1; line <= 25; ++line) {
      for (int column = 1; column <= 80; ++column) {
        if (line == 25 && column == 80) break;  // the console would scroll
        pc::GotoXY(column, line);
        // The background stays below 8, which keeps the blink bit clear.
        SetColours(static_cast<std::uint8_t>((line + column) % 16),
                   static_cast<std::uint8_t>(line % 8));
        pc::ConsoleWriteChar(static_cast<std::uint8_t>('A' + (line * 80 + column) % 26));
      }
    }
  }
};

TEST_F(ScreenImageTest, SaveDrawRestoreIsBitIdenticalWithThePointerShown) {
  MouseReset();
  MousePresent = MouseDetect();
  PaintScreen();
  MovePointer(8 * 39, 8 * 11);  // cell (40, 12), under the box drawn below
  ShowPointer();
  const std::vector<std::uint8_t> before = ScreenBytes();
  const std::uint8_t pointer_attribute = testing::CellAttribute(40, 12);

  const pc::FarPtr buffer = pc::HeapAllocate(kScreenImageBytes);
  CopyScreen(ScreenAddress(), buffer, kScreenImageBytes);
  std::vector<std::uint8_t> saved(kScreenImageBytes);
  pc::CopyFromMemory(saved.data(), buffer, saved.size());
  // A cell takes two bytes, the character and then its attribute, so cell (40, 12) starts at 1838
  // and its attribute is at 1839.
  const int pointer_cell = (11 * 80 + 39) * 2;
  // The painted cell has attribute 0x44, which the pointer shows as 0x33; the same sum turns 0x33
  // back into 0x44. This works because 0x44 has neither of the bits that the mask drops.
  EXPECT_EQ(saved[pointer_cell + 1], (pointer_attribute & 0x77) ^ 0x77)
      << "the image holds the cell's own attribute, not the pointer's";

  // The pointer is hidden while the box is drawn over its cell, so that showing it again starts
  // from the new attribute.
  HidePointer();
  SetColours(15, 3);
  DrawFrame(30, 8, 50, 16);
  FillBox(30, 8, 50, 16);
  ShowPointer();
  // Makes sure the drawing changed something; otherwise the restore below would prove nothing.
  ASSERT_NE(ScreenBytes(), before);

  CopyScreen(buffer, ScreenAddress(), kScreenImageBytes);
  // The earlier bytes were taken with the pointer shown, so equality means that the copy also put
  // the pointer back.
  EXPECT_EQ(ScreenBytes(), before);
  HidePointer();
  std::vector<std::uint8_t> without_pointer = ScreenBytes();
  EXPECT_EQ(without_pointer, saved) << "hiding the pointer leaves the saved screen";
}

TEST_F(ScreenImageTest, HostImagesAndPartialOverlappingCopies) {
  PaintScreen();
  ScreenImage image;
  SaveScreen(image);
  const std::vector<std::uint8_t> before = ScreenBytes();
  EXPECT_TRUE(std::equal(image.begin(), image.end(), before.begin()));
  ClearScreen();
  RestoreScreen(image);
  EXPECT_EQ(ScreenBytes(), before);

  // Line 1 copied one line down over itself and its neighbour: as if through a buffer.
  CopyScreen(ScreenAddress(), pc::FarPtr{VideoSegment, 160}, 320);
  const std::vector<std::uint8_t> after = ScreenBytes();
  EXPECT_TRUE(std::equal(after.begin() + 160, after.begin() + 480, before.begin()));
  EXPECT_TRUE(std::equal(after.begin() + 480, after.end(), before.begin() + 480));
}

TEST_F(ScreenImageTest, BottomMessageIsRightAligned) {
  const std::map<std::uint8_t, char> legend{{0x3F, 'd'}, {0x12, 'n'}};
  struct Case {
    ShortText text;
    std::string expected_row;
  };
  // Ten characters end at column 80 and so start at 71. A text longer than the line keeps its
  // first 80 characters, and an empty one still repaints the whole line in the dialog colours.
  const Case cases[] = {
      {ShortText(), ""},
      {"0123456789"_t, std::string(70, ' ') + "0123456789"},
      {RepeatChar(80, 'a') + "bcdef"_t, std::string(80, 'a')},
  };
  for (const Case& c : cases) {
    PaintScreen();
    WindowRecord = ScreenRect{10, 5, 40, 10};
    WriteBottomMessage(c.text);
    EXPECT_EQ(RowText(25), Line80(c.expected_row)) << c.text.ToUtf8();
    EXPECT_EQ(RowAttributes(25, legend), std::string(80, 'd')) << c.text.ToUtf8();
    EXPECT_EQ(pc::CurrentWindow().left, 10) << "the window is given back";
    std::uint8_t fg = 0;
    std::uint8_t bg = 0;
    GetColours(fg, bg);
    EXPECT_EQ(fg, 2);
    EXPECT_EQ(bg, 1);
    WindowRecord = ScreenRect{1, 1, 80, 25};
  }
}

TEST_F(ScreenImageTest, BottomMessageUnderTheShownPointerIsKept) {
  MouseReset();
  MousePresent = MouseDetect();
  PaintScreen();
  // Column 75 lies inside the ten columns that the message takes, so the pointer's own cell is
  // rewritten.
  MovePointer(8 * 74, 8 * 24);  // cell (75, 25)
  ShowPointer();
  WriteBottomMessage("0123456789"_t);
  EXPECT_EQ(testing::CellAttribute(75, 25), (0x3F & 0x77) ^ 0x77) << "shown again over the text";
  HidePointer();
  EXPECT_EQ(RowText(25), Line80(std::string(70, ' ') + "0123456789"));
  EXPECT_EQ(RowAttributes(25, {{0x3F, 'd'}}), std::string(80, 'd'));
}

TEST_F(ScreenImageTest, BottomMessageInTheNtBoxLeavesTheCornerCell) {
  pc::MachineConfig config;
  config.true_version_major = 5;
  config.true_version_minor = 50;
  BootWith(config);
  // Set again after the boot, so that the attributes expected below hold on this machine too.
  ColourScheme = ColourSchemeRecord{2, 1, 14, 15, 3, 13, 5, 12, 4};
  PaintScreen();
  // The last cell is number 1999 counting from 0, so its character is at 3998 and its attribute at
  // 3999. Both get marks that the message must not touch.
  const pc::FarPtr corner{VideoSegment, 3998};
  pc::PokeByte(corner, '#');
  pc::PokeByte(pc::FarPtr{VideoSegment, 3999}, 0x5A);
  WriteBottomMessage("0123456789"_t);
  // The 9 would fall on the corner cell; it is left out and the mark stays.
  EXPECT_EQ(RowText(25), std::string(70, ' ') + "012345678#");
  EXPECT_EQ(RowAttributes(25, {{0x3F, 'd'}, {0x5A, 'c'}}), std::string(79, 'd') + "c");
}

}  // namespace
}  // namespace talmor
