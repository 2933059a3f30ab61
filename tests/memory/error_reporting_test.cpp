/*
 * Runs the error reports, the I/O result check and the memory check on an emulated PC and compares
 * what the user would see with what is expected. A report waits for a key or a button, so its
 * input is queued in front_end_.script before the call that waits. SnapshotThenPress queues a step
 * that copies the screen into the during_ members while the report is up; the checks after the
 * call then compare that copy with the screen left behind. Tests that need a drive or a certain
 * heap boot their own configuration first and set the globals they depend on afterwards.
 */
#include "memory/error_reporting.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dos/console_services.h"
#include "dos/files.h"
#include "platform/pc/console.h"
#include "platform/pc/dos_text_files.h"
#include "platform/pc/graphics.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/memory.h"
#include "platform/pc/mouse_input.h"
#include "screen/mouse_layer.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"
#include "support/toolkit_fixture.h"
#include "text/blanks.h"

namespace talmor {
namespace {

using testing::Line80;
using testing::RowAttributes;
using testing::RowsText;
using testing::RowText;

// An attribute has the background in its high four bits and the foreground in its low four: normal
// 2 on 1 is 0x12, dialog 15 on 3 is 0x3F, error 12 on 4 is 0x4C. The pairs differ so that each has
// its own letter in kLegend; a change here needs the same change there.
constexpr ColourSchemeRecord kDistinctScheme{2, 1, 14, 15, 3, 13, 5, 12, 4};
// n normal, d dialog, e error, a the application's own colours (3 on 1).
const std::map<std::uint8_t, char> kLegend{{0x12, 'n'}, {0x3F, 'd'}, {0x4C, 'e'}, {0x13, 'a'}};

class ErrorReportingTest : public testing::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    ColourScheme = kDistinctScheme;
    // The blank at the end is needed: the name line joins the two texts as "PROG 1.0".
    NameText = "PROG "_t;
    VersionText = "1.0"_t;
    NoticeText = ShortText();
  }

  // An application screen: its own colours, a line 1 and a line 2, the cursor at (5, 7).
  void PaintApplicationScreen() {
    // The colours come before the clearing, so the blank cells are 3 on 1 as well and a whole row
    // reads as 'a'.
    SetColours(3, 1);
    pc::ClearWindow();
    pc::GotoXY(1, 1);
    pc::ConsoleWrite("application line one"_t);
    pc::GotoXY(1, 2);
    pc::ConsoleWrite("application line two"_t);
    pc::GotoXY(5, 7);
  }

  // Records the screen as the wait for a key sees it, then presses a key.
  void SnapshotThenPress(const char* key) {
    // Must be called before the report, which would otherwise wait with nothing queued. The screen
    // is copied before the key is pressed, since the key ends the wait. The step keeps the pointer
    // and not a copy of the name, so key has to outlive the wait, as a literal does.
    front_end_.script.emplace_back([this, key] {
      during_rows_ = RowsText(1, 25);
      during_line1_attributes_ = RowAttributes(1, kLegend);
      during_line25_attributes_ = RowAttributes(25, kLegend);
      bells_during_ = front_end_.bells;
      testing::PressKey(key);
    });
  }

  std::vector<std::string> during_rows_;
  std::string during_line1_attributes_;
  std::string during_line25_attributes_;
  int bells_during_ = 0;
};

TEST_F(ErrorReportingTest, TextScreenReportWaitsAndGivesLineOneBack) {
  PaintApplicationScreen();
  SnapshotThenPress("Esc");
  ShowError(1, false, "quelque chose a échoué"_t);

  EXPECT_EQ(during_rows_[0], Line80("quelque chose a échoué"));
  EXPECT_EQ(during_line1_attributes_, std::string(80, 'e'));
  EXPECT_EQ(during_rows_[1], Line80("application line two"));
  EXPECT_EQ(during_rows_[24], Line80(std::string(35, ' ') + "PROG 1.0"));
  EXPECT_EQ(during_line25_attributes_, std::string(80, 'd'));
  EXPECT_EQ(bells_during_, 1);

  EXPECT_EQ(RowText(1), Line80("application line one"));
  EXPECT_EQ(RowAttributes(1, kLegend), std::string(80, 'n')) << "line 1 in the normal colours";
  EXPECT_EQ(RowText(2), Line80("application line two"));
  EXPECT_EQ(RowAttributes(2, kLegend), std::string(80, 'a'));
  EXPECT_EQ(RowText(25), during_rows_[24]) << "the name line stays";
  EXPECT_EQ(pc::WhereX(), 5);
  EXPECT_EQ(pc::WhereY(), 7);
  std::uint8_t fg = 0;
  std::uint8_t bg = 0;
  GetColours(fg, bg);
  EXPECT_EQ(fg, 3);
  EXPECT_EQ(bg, 1);
  EXPECT_EQ(pc::BufferedKeyCount(), 0) << "the key is taken";
  EXPECT_EQ(LastKey, 27);
}

TEST_F(ErrorReportingTest, LongMessageGoesOnIntoLineTwoAndStaysThere) {
  PaintApplicationScreen();
  const ShortText message = RepeatChar(80, 'm') + "0123456789ABCDEFGHIJ"_t + RepeatChar(40, 'z');
  SnapshotThenPress("Enter");
  ShowError(1, false, message);
  EXPECT_EQ(during_rows_[0], std::string(80, 'm'));
  EXPECT_EQ(during_rows_[1], Line80("0123456789ABCDEFGHIJ" + std::string(27, 'z')))
      << "cut at 127 characters";
  EXPECT_EQ(RowText(1), Line80("application line one"));
  EXPECT_EQ(RowText(2), during_rows_[1]);
}

TEST_F(ErrorReportingTest, ClearingKindLeavesAClearedScreen) {
  PaintApplicationScreen();
  // A small window, so that the check at the end shows it was replaced by the whole screen.
  WindowRecord = ScreenRect{10, 10, 30, 20};
  SnapshotThenPress("Enter");
  ShowError(3, false, "fichier non trouvé"_t);
  EXPECT_EQ(during_rows_[0], Line80("fichier non trouvé"));
  EXPECT_EQ(during_line1_attributes_, std::string(80, 'e'));
  for (int line = 2; line <= 24; ++line) EXPECT_EQ(during_rows_[line - 1], Line80("")) << line;
  EXPECT_EQ(during_rows_[24], Line80(std::string(35, ' ') + "PROG 1.0"));

  EXPECT_EQ(RowText(1), Line80(""));
  EXPECT_EQ(RowAttributes(1, kLegend), std::string(80, 'n'));
  EXPECT_EQ(WindowRecord, (ScreenRect{1, 1, 80, 25}));
}

TEST_F(ErrorReportingTest, MouseButtonEndsTheWaitLikeAKey) {
  MouseReset();
  MousePresent = MouseDetect();
  PaintApplicationScreen();
  front_end_.script.emplace_back([] { pc::SetMouseInput(100, 100, pc::kMouseLeft); });
  ShowError(1, false, "clic"_t);
  EXPECT_EQ(RowText(1), Line80("application line one"));
  // Pushed once the report is over. A key left behind by the click would come out of PollKey
  // before this one.
  pc::PushKey(0x1C, 13);
  EXPECT_EQ(PollKey(), 13) << "no key was taken by the click";
}

TEST_F(ErrorReportingTest, ShownPointerIsHiddenForTheReportAndShownAfter) {
  MouseReset();
  MousePresent = MouseDetect();
  PaintApplicationScreen();
  MovePointer(16, 0);  // cell (3, 1)
  ShowPointer();
  SnapshotThenPress("Enter");
  ShowError(1, false, "pointeur"_t);
  EXPECT_EQ(during_line1_attributes_, std::string(80, 'e'));
  // The pointer masks the attribute with 0x77 and then flips the same bits: the normal 0x12
  // becomes 0x65.
  EXPECT_EQ(testing::CellAttribute(3, 1), (0x12 & 0x77) ^ 0x77) << "shown again on line 1";
  HidePointer();
  EXPECT_EQ(RowText(1), Line80("application line one"));
  EXPECT_EQ(RowAttributes(1, kLegend), std::string(80, 'n'))
      << "no cell of the old line comes back";
}

TEST_F(ErrorReportingTest, GraphicsScreenReportDrawsOverABlankedPlace) {
  pc::SetDrawColour(9);
  pc::SetGraphicsPosition(33, 44);
  // Neither solid nor of normal width, so that the checks below can tell that the report sets
  // both. The drawing position comes back, but the line style does not.
  pc::SetLineStyle(pc::LineStyle{1, 0x00FF, pc::kThickWidth});
  GraphTextColour = 5;
  PaintApplicationScreen();
  const std::vector<std::uint8_t> screen_before = testing::ScreenBytes();
  front_end_.script.emplace_back([] { testing::PressKey("Enter"); });
  ShowError(2, false, "graphique"_t);

  const auto& drawn = pc::DrawnTexts();
  ASSERT_EQ(drawn.size(), 2u);
  // The place is blanked first with 90 full blocks in colour 0. The message is then drawn over it,
  // padded to the same 90 characters, in GraphTextColour.
  EXPECT_EQ(drawn[0], (pc::DrawnText{0, 0, 0, std::string(90, '\xDB')}));
  EXPECT_EQ(drawn[1], (pc::DrawnText{0, 0, 5, PadRight("graphique"_t, 90).Bytes()}));
  EXPECT_EQ(pc::GraphicsX(), 33);
  EXPECT_EQ(pc::GraphicsY(), 44);
  EXPECT_EQ(pc::CurrentLineStyle().style, pc::kSolidLine);
  EXPECT_EQ(pc::CurrentLineStyle().thickness, pc::kNormalWidth);
  EXPECT_EQ(front_end_.bells, 1);
  EXPECT_EQ(testing::ScreenBytes(), screen_before) << "the text screen is not touched";
}

TEST_F(ErrorReportingTest, GraphTextPositionsAndItsLimits) {
  pc::SetDrawColour(7);
  GraphText(3, 11, "ab"_t);
  GraphText(26.5, 1, "off the bottom"_t);  // y = 204
  GraphText(1, 81.5, "off the right"_t);   // x = 644
  const auto& drawn = pc::DrawnTexts();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0], (pc::DrawnText{80, 16, 0, "\xDB\xDB"}));
  EXPECT_EQ(drawn[1], (pc::DrawnText{80, 16, 7, "ab"}));
  // Blanking uses colour 0, so the drawing colour has to be put back before the text and still be
  // there afterwards.
  EXPECT_EQ(pc::DrawColour(), 7);
}

TEST_F(ErrorReportingTest, IoErrorTexts) {
  struct Case {
    std::uint16_t code;
    ShortText text;
  };
  // Several codes share the text for refused access. A code without a text of its own is shown as
  // a number, after a space and right-aligned in three columns; a longer one takes the room it
  // needs, as 1234 does.
  const Case cases[] = {
      {2, "fichier non trouvé"_t},
      {3, "chemin non trouvé"_t},
      {5, "accés refusé"_t},
      {103, "accés refusé"_t},
      {105, "accés refusé"_t},
      {150, "accés refusé"_t},
      {6, "mauvaise manipulation (handle invalide)"_t},
      {8, "mémoire saturée"_t},
      {10, "environnement invalide"_t},
      {11, "format invalide"_t},
      {17, "renommer impossible"_t},
      {18, "plus de fichiers"_t},
      {100, "lecture impossible"_t},
      {101, "écriture impossible"_t},
      {152, "unité non prête"_t},
      {159, "pas de papier"_t},
      {4, "err dos n°   4"_t},
      {15, "err dos n°  15"_t},
      {1234, "err dos n° 1234"_t},
  };
  for (const Case& c : cases) EXPECT_EQ(IoErrorText(c.code), c.text) << c.code;
}

TEST_F(ErrorReportingTest, MissingFileIsReportedOnAClearedScreen) {
  // The process number in the name keeps test runs that go on at the same time apart.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("talmor_io_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  pc::MachineConfig config;
  pc::DriveConfig drive;
  drive.letter = 'C';
  drive.host_directory = dir.string();
  config.drives = {drive};
  BootWith(config);
  // Set again because the machine was booted after SetUp.
  ColourScheme = kDistinctScheme;
  NameText = "PROG "_t;
  VersionText = "1.0"_t;
  PaintApplicationScreen();

  pc::TextFile file;
  pc::AssignText(file, "C:\\ABSENT.TXT"_t);
  // The file does not exist, so this leaves an error pending for CheckIOResult to collect.
  pc::ResetText(file);
  SnapshotThenPress("Enter");
  // The code is returned, kept in DosErrorCode and shown as its IoErrorText. The screen is cleared
  // here, although ShowError called directly with 1 leaves the lines below the message alone.
  EXPECT_EQ(CheckIOResult(1), 2);
  EXPECT_EQ(DosErrorCode, 2);
  EXPECT_EQ(during_rows_[0], Line80("fichier non trouvé"));
  EXPECT_EQ(during_line1_attributes_, std::string(80, 'e'));
  for (int line = 2; line <= 24; ++line) EXPECT_EQ(during_rows_[line - 1], Line80("")) << line;
  EXPECT_EQ(during_rows_[24], Line80(std::string(35, ' ') + "PROG 1.0"));
  EXPECT_EQ(bells_during_, 1);
  EXPECT_EQ(RowText(1), Line80(""));
  EXPECT_EQ(RowAttributes(1, kLegend), std::string(80, 'n'));
  for (int line = 2; line <= 24; ++line) EXPECT_EQ(RowText(line), Line80("")) << line;

  // Nothing pending: nothing shown, nothing waited for.
  const int polls = front_end_.polls;
  // The first call took the pending error, so this one finds none and sets DosErrorCode back to 0.
  // An unchanged count of polls shows that it did not wait.
  EXPECT_EQ(CheckIOResult(1), 0);
  EXPECT_EQ(DosErrorCode, 0);
  EXPECT_EQ(front_end_.polls, polls);
  std::filesystem::remove_all(dir);
}

TEST_F(ErrorReportingTest, LoggedReportIsAppendedToTheErrorLog) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("talmor_log_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  pc::MachineConfig config;
  pc::DriveConfig drive;
  drive.letter = 'C';
  drive.host_directory = dir.string();
  config.drives = {drive};
  config.clock_start = pc::DateTime{2026, 3, 1, 10, 20, 30};
  BootWith(config);
  ProgramName = "PROG"_t;
  for (const char* message : {"premier", "second"}) {
    // Each report waits for a key, so each gets an Enter of its own.
    front_end_.script.emplace_back([] { testing::PressKey("Enter"); });
    ShowError(1, true, ShortText::FromUtf8(message));
  }
  std::string log;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    // Each file read replaces the text of the one before, so the comparison below holds only if
    // both reports went into one file, in order.
    log.assign(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(entry.path().filename().string().substr(0, 5), "PROG.");
  }
  const std::string a_grave = "\x85";  // à in code page 437
  EXPECT_EQ(log, "01/03/2026 " + a_grave + " 10:20:30: premier\r\n" + "01/03/2026 " + a_grave +
                     " 10:20:30: second\r\n");
  std::filesystem::remove_all(dir);
}

class CheckMemoryTest : public ErrorReportingTest {
 protected:
  // A heap of free blocks of block_bytes each, kept apart by small allocated blocks.
  void FragmentHeap(std::uint32_t block_bytes, int blocks) {
    // The heap has room for exactly the blocks and their 8-byte separators, so no free space is
    // left at its end. The separators are never released: they keep the freed blocks from joining
    // into a larger one. The check at the end confirms that the largest free block is block_bytes.
    pc::MachineConfig config;
    config.heap_bytes = (block_bytes + 8) * static_cast<std::uint32_t>(blocks);
    BootWith(config);
    ColourScheme = kDistinctScheme;
    std::vector<pc::FarPtr> big;
    for (int i = 0; i < blocks; ++i) {
      big.push_back(pc::HeapAllocate(block_bytes));
      ASSERT_FALSE(pc::HeapAllocate(8).IsNull());
    }
    for (const pc::FarPtr block : big) pc::HeapRelease(block, block_bytes);
    ASSERT_EQ(pc::HeapLargestFree(), block_bytes);
  }
};

TEST_F(CheckMemoryTest, LargestBlockNeedsTheSizeAndTwoHundredMore) {
  FragmentHeap(4200, 3);
  // 4000 + 200 is just the 4200 free in one block; 4001 would need 4201.
  EXPECT_TRUE(CheckMemory(1, false, 4000, "(12)"_t)) << "4200 free: enough";
  EXPECT_EQ(front_end_.polls, 0) << "no report, no wait";

  SnapshotThenPress("Enter");
  EXPECT_FALSE(CheckMemory(1, false, 4001, "(12)"_t)) << "as 4000 bytes against 4199";
  EXPECT_EQ(during_rows_[0], Line80("hors mémoire : (12)"));
  EXPECT_EQ(during_line1_attributes_, std::string(80, 'e'));
  EXPECT_EQ(during_rows_[1], Line80("")) << "the report cleared the screen";
}

TEST_F(CheckMemoryTest, TotalNeedsABlockOfFiveThousand) {
  // The total would be ample for 16000, but no single block reaches 5000, so the request is
  // refused.
  FragmentHeap(4992, 5);  // 24960 free in total, largest 4992
  SnapshotThenPress("Enter");
  EXPECT_FALSE(CheckMemory(1, true, 16000, "(L6)"_t));
  EXPECT_EQ(during_rows_[0], Line80("hors mémoire : (L6)"));

  // Five blocks of 5000 make 25000 in total: 24800 + 200 just fits and 24801 does not.
  FragmentHeap(5000, 5);
  EXPECT_TRUE(CheckMemory(1, true, 16000, "(L6)"_t));
  EXPECT_TRUE(CheckMemory(1, true, 24800, "(L6)"_t));
  SnapshotThenPress("Enter");
  EXPECT_FALSE(CheckMemory(1, true, 24801, "(L6)"_t));
}

TEST_F(CheckMemoryTest, MessageIsCutToFortyCharacters) {
  FragmentHeap(1000, 1);
  SnapshotThenPress("Enter");
  EXPECT_FALSE(CheckMemory(1, false, 5000, RepeatChar(50, 't')));
  // The limit covers the whole message: the 15 characters of "hors mémoire : " leave 25 for the
  // caller's text.
  EXPECT_EQ(during_rows_[0], Line80("hors mémoire : " + std::string(25, 't')));
}

}  // namespace
}  // namespace talmor
