/*
 * Keys, cursor, screen cells and the clock of an emulated PC are set up, a console service is
 * called, and the machine's state is compared afterwards. Keys reach the services either directly,
 * pressed or typed just before the call, or as script steps queued on front_end_ for a service
 * that reads several. Waits are measured as differences of front_end_.now_ms, that is in machine
 * time. Tests that need another DOS version or start time boot again with their own config before
 * they touch the screen or read the clock.
 */
#include "dos/console_services.h"

#include <gtest/gtest.h>

#include <functional>

#include "dos/temporary_names.h"
#include "menus/menu_entry_points.h"
#include "menus/menu_run.h"

#include "platform/pc/console.h"
#include "platform/pc/display.h"
#include "platform/pc/registers.h"
#include "platform/pc/video.h"
#include "screen/screen_layer.h"
#include "support/toolkit_fixture.h"
#include "text/blanks.h"

namespace talmor {
namespace {

using testing::Line80;
using testing::RowText;

class ConsoleServicesTest : public testing::ToolkitTest {};

TEST_F(ConsoleServicesTest, PollKeyGivesCharactersAndExtendedCodes) {
  struct Case {
    const char* name;  // a key name, or one character to type
    std::uint16_t code;
    bool extended;
  };
  // Extended keys come back as 256 plus their scan code: Up is 256 + 72 = 328. A typed character
  // comes back as its own byte, so 0x82 stays below 256 and is not extended.
  const Case cases[] = {
      {"Enter", 13, false},     {"Up", 256 + 72, true},      {"a", 'a', false},
      {"F1", 256 + 0x3B, true}, {"S-Tab", 256 + 0x0F, true}, {"\x82", 0x82, false},  // é
  };
  for (const Case& c : cases) {
    // The length of the name picks the route: one byte is typed as a character, anything longer is
    // looked up as a key. The cast to an unsigned byte keeps 0x82 from turning negative where char
    // is signed.
    if (std::string_view(c.name).size() == 1) {
      testing::TypeCharacter(static_cast<std::uint8_t>(c.name[0]));
    } else {
      testing::PressKey(c.name);
    }
    EXPECT_EQ(PollKey(), c.code);
    EXPECT_EQ(LastKey, c.code);
    EXPECT_EQ(LastKeyExtended, c.extended) << c.code;
  }
  // This step presses nothing, so the next poll finds no key and returns 0. LastKey must still
  // hold 0x82 from the final case above.
  front_end_.script.emplace_back([] {});
  EXPECT_EQ(PollKey(), 0);
  EXPECT_EQ(LastKey, 0x82) << "no key leaves LastKey alone";
  EXPECT_FALSE(LastKeyExtended);
}

TEST_F(ConsoleServicesTest, CursorShapeIsSavedHiddenAndGivenBack) {
  // BIOS interrupt 10h, function 01h, sets the cursor's scan lines from CX. The unusual shape
  // 0x0B0C shows that the saved value is restored, not a default one.
  pc::Registers set;
  set.set_ah(0x01);
  set.cx = 0x0B0C;
  pc::Interrupt(0x10, set);
  SaveCursorShape();
  SetCursorVisible(false);
  EXPECT_FALSE(pc::Cursor().visible);
  EXPECT_EQ(pc::CursorShape(), 0x2D07);
  SetCursorVisible(true);
  EXPECT_TRUE(pc::Cursor().visible);
  EXPECT_EQ(pc::CursorShape(), 0x0B0C);
}

TEST_F(ConsoleServicesTest, CornerCharTakesTheColourOfItsNeighbourWithoutScrolling) {
  SetColours(7, 0);
  pc::ClearWindow();
  pc::GotoXY(1, 1);
  pc::ConsoleWrite("top"_t);
  pc::GotoXY(70, 25);
  SetColours(14, 2);
  pc::ConsoleWrite(RepeatChar(10, '-'));
  // The current colours go back to 7 on 0 before the call, so the attribute 0x2E (14 + 2 * 16)
  // found in the corner can only come from the dash in column 79. Had the screen scrolled, "top"
  // would have left row 1.
  SetColours(7, 0);
  pc::GotoXY(5, 5);
  WriteCornerChar('*');
  EXPECT_EQ(RowText(25), std::string(69, ' ') + "----------*");
  EXPECT_EQ(testing::CellAttribute(80, 25), 0x2E);
  EXPECT_EQ(RowText(1), Line80("top"));
  // CursorPosition counts from 0, so 79 and 24 are column 80 of row 25: the cursor ends on the
  // corner cell and does not return to (5, 5).
  EXPECT_EQ(pc::CursorPosition().column, 79);
  EXPECT_EQ(pc::CursorPosition().row, 24);
}

TEST_F(ConsoleServicesTest, CornerCharDoesNothingInTheNtBox) {
  pc::MachineConfig config;
  config.true_version_major = 5;
  config.true_version_minor = 50;
  BootWith(config);
  pc::GotoXY(70, 25);
  SetColours(14, 2);
  pc::ConsoleWrite(RepeatChar(10, '-'));
  pc::GotoXY(5, 5);
  // The whole screen is compared, not just the corner, and the cursor must stay at GotoXY(5, 5),
  // which reads as 4 and 4 counted from 0.
  const std::vector<std::uint8_t> before = testing::ScreenBytes();
  WriteCornerChar('*');
  EXPECT_EQ(testing::ScreenBytes(), before);
  EXPECT_EQ(pc::CursorPosition().column, 4);
  EXPECT_EQ(pc::CursorPosition().row, 4);
}

TEST_F(ConsoleServicesTest, WriteAtKeepsTheCursorAndFollowsTheWindow) {
  pc::ClearWindow();
  pc::OpenWindow(11, 4, 40, 10);
  pc::GotoXY(3, 2);
  // WriteAt takes the row first, unlike GotoXY, and both count within the window. Row 2, column 5
  // in a window starting at column 11, row 4 lands on screen row 4 + 2 - 1 = 5, column 11 + 5 - 1
  // = 15, hence the 14 blanks.
  WriteAt(2, 5, "abc"_t);
  EXPECT_EQ(RowText(5), Line80(std::string(14, ' ') + "abc"));
  EXPECT_EQ(pc::WhereX(), 3);
  EXPECT_EQ(pc::WhereY(), 2);
}

TEST_F(ConsoleServicesTest, ElapsedSecondsAndTheMidnightRule) {
  struct Case {
    ClockReading start, now;
    double seconds;
  };
  // The last field is hundredths of a second. From 8:30:15.25 to 10:31:14.75 is 2 hours and 59.5
  // seconds, or 7259.5; across midnight, 23:59:59.90 to 0:00:00.10 gives 0.2.
  const Case cases[] = {
      {{10, 59, 59, 50}, {11, 0, 0, 0}, 0.5}, {{23, 59, 59, 90}, {0, 0, 0, 10}, 0.2},
      {{12, 0, 0, 0}, {12, 0, 0, 0}, 0},      {{8, 30, 15, 25}, {10, 31, 14, 75}, 7259.5},
      {{22, 10, 0, 0}, {1, 10, 0, 0}, 3600},  // any earlier hour counts as one hour
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ElapsedSeconds(c.start, c.now), c.seconds, 1e-9)
        << int(c.start.hours) << " -> " << int(c.now.hours);
  }
}

TEST_F(ConsoleServicesTest, WaitsAdvanceMachineTimeOnly) {
  const std::uint64_t start = front_end_.now_ms;
  WaitSeconds(2);
  // WaitSeconds gets a margin of 100 ms either way because it compares clock readings, which move
  // in ticks. DelayMs below must be exact to the millisecond.
  const std::uint64_t waited = front_end_.now_ms - start;
  EXPECT_GE(waited, 1900u);
  EXPECT_LE(waited, 2100u);

  const std::uint64_t before_zero = front_end_.now_ms;
  WaitSeconds(0);
  EXPECT_EQ(front_end_.now_ms - before_zero, 0u);  // it returns after its first comparison

  const std::uint64_t before_delay = front_end_.now_ms;
  EXPECT_FALSE(DelayMs(500));
  EXPECT_EQ(front_end_.now_ms - before_delay, 500u);
}

// What reads the clock a few times without waiting on it takes no machine time, though each
// reading after the first falls on the same tick.
TEST(ClockReadingsTest, ReadingsThatDoNotWaitTakeNoMachineTime) {
  const struct {
    const char* what;
    const char* script;
    std::function<int()> body;
  } cases[] = {
      {"WaitSeconds(0)", "",
       [] {
         WaitSeconds(0);
         WaitSeconds(0);
         return 0;
       }},
      {"RunMenu with the pause factor 0", "Enter",
       [] {
         PauseFactorText = "  0"_t;
         return static_cast<int>(RunMenu(2, 0, 0, 0, 1, 0));
       }},
      {"five RandomName8 draws", "",
       [] {
         for (std::uint16_t n = 1; n <= 5; ++n) RandomName8(n);
         return 0;
       }},
  };
  for (const auto& c : cases) {
    // A run without a result code fails too, so a body that never returned cannot pass on its zero
    // time alone.
    const auto r = testing::RunMenuScript(c.script, {"Menu", {"Un", "Deux"}}, c.body);
    EXPECT_TRUE(r.code.has_value()) << c.what;
    EXPECT_EQ(r.ms, 0u) << c.what;
  }
}

TEST_F(ConsoleServicesTest, WaitAcrossMidnightEnds) {
  pc::MachineConfig config;
  // The clock starts one second before midnight, so a wait of 1.5 seconds has to cross into hour
  // 0. The upper bound of 1700 ms shows that the wait still ends on time when the hour falls from
  // 23 to 0.
  config.clock_start = pc::DateTime{2026, 3, 1, 23, 59, 59};
  BootWith(config);
  const std::uint64_t start = front_end_.now_ms;
  WaitSeconds(1.5);
  const ClockReading now = ReadClock();
  EXPECT_EQ(now.hours, 0);
  EXPECT_LE(front_end_.now_ms - start, 1700u);
}

TEST_F(ConsoleServicesTest, NtFamilyIsTrueVersionFiveFifty) {
  struct Case {
    std::uint8_t major, minor;
    bool nt;
  };
  // Both numbers must match: 5.0 fails on the minor version and 6.50 on the major one.
  const Case cases[] = {{5, 0, false}, {5, 50, true}, {6, 50, false}, {7, 10, false}};
  for (const Case& c : cases) {
    pc::MachineConfig config;
    config.true_version_major = c.major;
    config.true_version_minor = c.minor;
    BootWith(config);
    EXPECT_EQ(IsNtFamily(), c.nt) << int(c.major) << "." << int(c.minor);
  }
}

}  // namespace
}  // namespace talmor

namespace talmor {
namespace {

class ConsoleLineTest : public testing::ToolkitTest {};

// A key by name, or a single character typed.
void Press(const std::string& key) {
  if (key.size() == 1) {
    testing::TypeCharacter(static_cast<std::uint8_t>(key[0]));
  } else {
    testing::PressKey(key);
  }
}

// Typed characters are echoed up to the limit, Backspace takes one back, and Enter on the last
// line leaves the screen where it was; past the last column the text is kept but not shown.
TEST_F(ConsoleLineTest, ReadConsoleLineEchoesEditsAndNeverScrolls) {
  pc::GotoXY(1, 24);
  pc::ConsoleWrite("top"_t);
  // Starting in column 75 of the last row, "acdef" fills columns 75 to 79 and column 80 stays
  // blank, while "gh" is only returned. Backspace has freed the place of "b", so all seven
  // characters fit the limit.
  pc::GotoXY(75, 25);
  for (const char* key : {"a", "b", "Bksp", "c", "d", "e", "f", "g", "h", "Enter"})
    front_end_.script.emplace_back([key] { Press(key); });
  ShortText line;
  ASSERT_EQ(RunToStop([&] { line = ReadConsoleLine(7); }), std::nullopt);
  EXPECT_EQ(line, "acdefgh"_t);
  EXPECT_EQ(testing::RowText(24), testing::Line80("top"));
  EXPECT_EQ(testing::RowText(25), testing::Line80(std::string(74, ' ') + "acdef"));
}

// The second Esc meets an empty line and must change nothing, neither the text nor the cells left
// of column 10. The "x" then lands where "a" had stood.
TEST_F(ConsoleLineTest, EscTakesBackTheWholeLine) {
  pc::GotoXY(10, 5);
  for (const char* key : {"a", "b", "c", "Esc", "Esc", "x", "Enter"})
    front_end_.script.emplace_back([key] { Press(key); });
  ShortText line;
  ASSERT_EQ(RunToStop([&] { line = ReadConsoleLine(80); }), std::nullopt);
  EXPECT_EQ(line, "x"_t);
  EXPECT_EQ(testing::RowText(5), testing::Line80(std::string(9, ' ') + "x"));
}

// With three characters held, "4" is neither stored nor echoed, and Enter is still needed to end
// the line.
TEST_F(ConsoleLineTest, ReadConsoleLineStopsAtItsLength) {
  for (const char* key : {"1", "2", "3", "4", "Enter"})
    front_end_.script.emplace_back([key] { Press(key); });
  ShortText line;
  RunToStop([&] { line = ReadConsoleLine(3); });
  EXPECT_EQ(line, "123"_t);
  EXPECT_EQ(testing::RowText(1), testing::Line80("123"));
}

}  // namespace
}  // namespace talmor
