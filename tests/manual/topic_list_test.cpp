// The topic list on the screen: built from fixture manuals, paged and opened by number through
// scripted keys.
#include "manual/topic_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manual/help_entry.h"
#include "manual/manual_fixture.h"
#include "platform/pc/console.h"
#include "platform/pc/mouse_input.h"
#include "screen/mouse_layer.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"

namespace talmor {
namespace {

using testing::Line80;
using testing::ManualText;

// A topic opens on a line that holds its name between two kBullet bytes; a line that closes one
// starts with kEnd.
const std::string kBullet = "\xF9";
const std::string kEnd = "\xAD";

// A manual of count topics "T1" .. each with one line of text.
std::string ManyTopics(int count) {
  // The topics have no closing lines: each one runs up to the next opening line. With the entry
  // for the whole manual in front, the list has count + 1 entries.
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) {
    std::string start = kBullet;
    start += "T" + std::to_string(i);
    start += kBullet;
    lines.push_back(start);
    lines.push_back("text " + std::to_string(i));
  }
  return ManualText(lines);
}

// The row that shows entry number of a ManyTopics list: a space, the number right-aligned in three
// columns, a space and the name. Entry 1 is the whole manual, so names lag by one: ListRow(9) is "
// 9 T8". It holds for numbers 2 to 999; entry 1 has another text, and a fourth digit would make 3
// - n.size() wrap around.
std::string ListRow(int number) {
  const std::string n = std::to_string(number);
  return Line80(" " + std::string(3 - n.size(), ' ') + n + " T" + std::to_string(number - 1));
}

class TopicListTest : public testing::ManualTest {};

TEST_F(TopicListTest, EntriesAreNumberedAndOpenedByNumber) {
  // Three ways to write an opening line: indented, with text after the closing bullet, and with
  // dots in the name. The list must show all three, and opening them by number must lead back to
  // the right line of the manual.
  WriteManual(ManualText({"   " + kBullet + "Printing" + kBullet, "print text",
                          kEnd + "end Printing", kBullet + "Setup" + kBullet + " Printing", "x",
                          kBullet + "2.1.Menus" + kBullet, "menus text", kEnd + "end 2.1.Menus"}));
  // Each "dump" adds one screen to screens_, so the indexes below follow the order of the dumps: 0
  // is the list, 1 the prompt with its digit before Enter, 2 the opened topic, 3 the list again,
  // and 4 to 8 one result for each later choice.
  Script({"dump", "C", "2",     "dump",  "Enter", "dump", "Esc",  // Printing
          "dump", "C", "3",     "Enter", "dump",  "Esc",          // the malformed line
          "C",    "0", "Enter", "dump",  "Esc",                   // no such number
          "C",    "x", "Enter", "dump",  "Esc",                   // not a number
          "C",    "4", "Enter", "dump",  "Esc",                   // opened with its dots
          "C",    "1", "Enter", "dump",  "Esc",                   // the whole manual
          "Esc"});
  ASSERT_TRUE(Returns([] { HelpTopics(); }));
  ASSERT_EQ(screens_.size(), 9u);
  const auto& list = screens_[0];
  EXPECT_EQ(list.Row(1), Line80(std::string(32, ' ') + "HELP TOPICS (1)"));
  EXPECT_EQ(std::vector<std::string>(list.rows.begin() + 2, list.rows.begin() + 7),
            (std::vector<std::string>{Line80("   1     ALL THE MANUAL"), Line80("   2    Printing"),
                                      Line80("   3 Setup  Printin"), Line80("   4 2 1 Menus"),
                                      Line80("")}));
  EXPECT_EQ(list.Row(25), Line80("  btD/Esc-Quitter Home-Début PgUp-Précédent PgDn-Suivant End-Fin "
                                 "btG-Consulter"));
  EXPECT_EQ(screens_[1].Row(25), Line80("Numéro de la rubrique à consulter: 2"));
  EXPECT_EQ(screens_[2].Row(1), Line80(std::string(36, ' ') + "Printing"));
  EXPECT_EQ(screens_[2].Row(3), Line80("print text"));
  EXPECT_EQ(screens_[3].rows, list.rows) << "back in the list";
  // The two messages differ by one letter, and that tells the cases apart: "trouvée." for an entry
  // that is listed but cannot be opened, "trouvé. " for input that names no entry, such as 0 or x.
  EXPECT_EQ(screens_[4].Row(1).find("rubrique non trouvée."), 0u) << screens_[4].Row(1);
  EXPECT_EQ(screens_[5].Row(1).find("rubrique non trouvé. "), 0u) << screens_[5].Row(1);
  EXPECT_EQ(screens_[6].Row(1).find("rubrique non trouvé. "), 0u) << screens_[6].Row(1);
  // The title has the dots that the list showed as spaces, so the topic is looked up by its name
  // in the manual and not by the text of its row.
  EXPECT_EQ(screens_[7].Row(1), Line80(std::string(35, ' ') + "2.1.Menus"));
  EXPECT_EQ(screens_[7].Row(3), Line80("menus text"));
  EXPECT_EQ(screens_[8].Row(1), Line80(std::string(35, ' ') + "C:\\VL.TXT"));
}

// Opened while a dialog's field area is in force (a field's or a box's Ctrl+F1): the list still
// takes the whole screen from its first drawing, and the caller's window and area come back.
TEST_F(TopicListTest, ListTakesTheWholeScreenAndGivesTheFieldAreaBack) {
  WriteManual(ManualText({kBullet + "Un" + kBullet, "un"}));
  Script({"dump", "Esc"});
  // These start with values other than the expected ones, so a copy that was never made fails the
  // checks.
  ScreenRect record_after{};
  std::int16_t margin_after = 0;
  std::uint8_t centring_after = 0;
  pc::TextWindow window_after{};
  ASSERT_TRUE(Returns([&] {
    WindowRecord = ScreenRect{22, 7, 58, 18};
    RestoreWindow();
    FieldAreaMargin = 1;
    FieldAreaCentring = 2;
    HelpTopics();
    // Copied inside the call, straight after HelpTopics, so that the checks see the state it left
    // and not what Returns may do afterwards.
    record_after = WindowRecord;
    margin_after = FieldAreaMargin;
    centring_after = FieldAreaCentring;
    window_after = pc::CurrentWindow();
  }));
  ASSERT_EQ(screens_.size(), 1u);
  EXPECT_EQ(screens_[0].Row(1), Line80(std::string(32, ' ') + "HELP TOPICS (1)"));
  EXPECT_EQ(screens_[0].Row(3), Line80("   1     ALL THE MANUAL"));
  EXPECT_EQ(screens_[0].Row(4), Line80("   2 Un"));
  EXPECT_EQ(record_after, (ScreenRect{22, 7, 58, 18}));
  EXPECT_EQ(margin_after, 1);
  EXPECT_EQ(centring_after, 2);
  EXPECT_EQ(window_after.left, 22);
  EXPECT_EQ(window_after.top, 7);
  EXPECT_EQ(window_after.right, 58);
  EXPECT_EQ(window_after.bottom, 18);
}

TEST_F(TopicListTest, ManualWithoutTopicsListsTheWholeManualOnly) {
  WriteManual(ManualText({"plain"}));
  Script({"dump", "Esc"});
  ASSERT_TRUE(Returns([] { HelpTopics(); }));
  EXPECT_EQ(screens_[0].Row(1), Line80(std::string(32, ' ') + "HELP TOPICS (1)"));
  EXPECT_EQ(screens_[0].Row(4), Line80(""));
}

// An entry is cut to 80 characters and shown after a space: one of 80 takes a row and one more
// cell, and the next entry starts on a row of its own.
TEST_F(TopicListTest, LongEntryWrapsAndTheNextStartsOnItsOwnRow) {
  WriteManual(ManualText({kBullet + std::string(90, 'k') + kBullet, kBullet + "B" + kBullet}));
  Script({"dump", "Esc"});
  ASSERT_TRUE(Returns([] { HelpTopics(); }));
  ASSERT_EQ(screens_.size(), 1u);
  EXPECT_EQ(screens_[0].Row(4), Line80("   2 " + std::string(75, 'k')));
  EXPECT_EQ(screens_[0].Row(5), Line80("k"));
  EXPECT_EQ(screens_[0].Row(6), Line80("   3 B"));
}

TEST_F(TopicListTest, PagingAListOfThirtyEntries) {
  // Thirty entries against the 22 lines from 3 to 24: the last full page starts at 30 - 22 + 1 =
  // 9. PgDn from the top and End both stop there, and PgUp from there stops at entry 1.
  WriteManual(ManyTopics(29));
  Script(
      {"PgDn", "dump", "End", "dump", "PgUp", "dump", "End", "Home", "dump", "S", "dump", "Esc"});
  ASSERT_TRUE(Returns([] { HelpTopics(); }));
  ASSERT_EQ(screens_.size(), 5u);
  for (int i : {0, 1, 4}) {
    EXPECT_EQ(screens_[i].Row(1), Line80(std::string(32, ' ') + "HELP TOPICS (9)")) << i;
    EXPECT_EQ(screens_[i].Row(3), ListRow(9)) << i;
    EXPECT_EQ(screens_[i].Row(24), ListRow(30)) << i;
  }
  for (int i : {2, 3}) {
    EXPECT_EQ(screens_[i].Row(1), Line80(std::string(32, ' ') + "HELP TOPICS (1)")) << i;
    EXPECT_EQ(screens_[i].Row(4), ListRow(2)) << i;
  }
}

TEST_F(TopicListTest, ShortListPagedForwardsHasNoNumberInItsTitle) {
  WriteManual(ManyTopics(9));
  Script({"PgDn", "dump", "PgUp", "dump", "Esc"});
  ASSERT_TRUE(Returns([] { HelpTopics(); }));
  ASSERT_EQ(screens_.size(), 2u);
  EXPECT_EQ(screens_[0].Row(1), Line80(std::string(34, ' ') + "HELP TOPICS"));
  EXPECT_EQ(screens_[0].Row(12), ListRow(10));
  EXPECT_EQ(screens_[1].Row(1), Line80(std::string(32, ' ') + "HELP TOPICS (1)"));
}

TEST_F(TopicListTest, TopicsPastTheTableAreLeftOutAndSaidSo) {
  WriteManual(ManyTopics(300));
  // The first Esc ends the message about the topics left out, and the second closes the list.
  Script({"dump", "Esc", "End", "dump", "Esc"});
  ASSERT_TRUE(Returns([] { HelpTopics(); }));
  ASSERT_EQ(screens_.size(), 2u);
  EXPECT_EQ(screens_[0].Row(1).find("rubriques au-delà de 249 non listées."), 0u);
  // The table takes 249 topics; with the whole manual as entry 1, the last number is 250 and its
  // row shows T249.
  EXPECT_EQ(screens_[1].Row(24), ListRow(250));
}

TEST_F(TopicListTest, LeftClickAsksForANumberAndRightClickCloses) {
  config_.mouse_present = true;
  // The mouse is part of the machine's configuration, so the machine is booted again before the
  // mouse is reset and detected.
  BootWith(config_);
  ProgramDirectory = "C:\\"_t;
  MouseReset();
  MousePresent = MouseDetect();
  WriteManual(ManualText({"plain"}));
  auto& script = front_end_.script;
  script.emplace_back([] { pc::SetMouseInput(320, 100, pc::kMouseLeft); });
  script.emplace_back([] { pc::SetMouseInput(320, 100, 0); });
  script.emplace_back([this] {
    // Kept before the digit is typed, so that the prompt is seen empty. The list has a single
    // entry, so 9 names none and leads to the message.
    Keep();
    testing::TypeCharacter('9');
  });
  script.emplace_back([] { testing::PressKey("Enter"); });
  script.emplace_back([this] {
    Keep();
    testing::PressKey("Esc");
  });
  // No key follows the right click, so HelpTopics can return only because of the button.
  script.emplace_back([] { pc::SetMouseInput(320, 100, pc::kMouseRight); });
  script.emplace_back([] { pc::SetMouseInput(320, 100, 0); });
  ASSERT_TRUE(Returns([] { HelpTopics(); }));
  ASSERT_EQ(screens_.size(), 2u);
  EXPECT_EQ(screens_[0].Row(25), Line80("Numéro de la rubrique à consulter:"));
  EXPECT_EQ(screens_[1].Row(1).find("rubrique non trouvé. "), 0u) << screens_[1].Row(1);
}

TEST_F(TopicListTest, KeyHelpScreenThenTheListComesBack) {
  WriteManual(ManualText({"plain"}));
  Script({"dump", "F1", "dump", "x", "dump", "Esc"});
  ASSERT_TRUE(Returns([] { HelpTopics(); }));
  ASSERT_EQ(screens_.size(), 3u);
  const auto& help = screens_[1];
  EXPECT_EQ(help.Row(2), Line80(std::string(32, ' ') + "- HELP ON HELP -"));
  const std::vector<std::string> rows = {"btD/Esc/Q : Quit",
                                         "Home / D  : Beginning of file",
                                         "PgUp / P  : Page Up (previous)",
                                         "PgDn / S  : Page Down (next)",
                                         "End  / F  : End of file",
                                         "btG  / C  : Consult a section"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The six rows stand on every second line, from 6 to 16.
    const int line = 6 + 2 * static_cast<int>(i);
    EXPECT_EQ(help.Row(line), Line80("         " + rows[i])) << line;
    // The keys in the normal colours, the description in the dialog colours.
    EXPECT_EQ(help.Attribute(10, line), 0x0F) << line;
    EXPECT_EQ(help.Attribute(22, line), 0x70) << line;
  }
  // The bytes are compared and not just the text of the rows.
  EXPECT_EQ(screens_[2].bytes, screens_[0].bytes);
}

TEST_F(TopicListTest, MissingManual) {
  // No manual is written here. One Esc is enough: it ends the message, and HelpTopics returns
  // without showing a list.
  Script({"dump", "Esc"});
  ASSERT_TRUE(Returns([] { HelpTopics(); }));
  ASSERT_EQ(screens_.size(), 1u);
  EXPECT_EQ(screens_[0].Row(1).find("C:\\VL.TXT non trouvé"), 0u);
}

}  // namespace
}  // namespace talmor
