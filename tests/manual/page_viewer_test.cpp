// The page viewer on the screen: fixture manuals shown through scripted keys, compared as whole
// rows of characters and attributes.
#include "manual/page_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manual/help_entry.h"
#include "manual/manual_fixture.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse_input.h"
#include "screen/mouse_layer.h"

namespace talmor {
namespace {

using testing::Line80;
using testing::ManualText;

const std::string kBullet = "\xF9";
const std::string kEnd = "\xAD";

// Numbered lines "<prefix>01" .. for a topic's or a manual's body.
std::vector<std::string> Numbered(const std::string& prefix, int first, int last) {
  std::vector<std::string> lines;
  for (int i = first; i <= last; ++i) {
    lines.push_back(prefix + (i < 10 ? "0" : "") + std::to_string(i));
  }
  return lines;
}

std::vector<std::string> Rows(const std::vector<std::string>& texts) {
  std::vector<std::string> rows;
  rows.reserve(texts.size());
  for (const std::string& t : texts) rows.push_back(Line80(t));
  return rows;
}

std::vector<std::string> RowsOf(const testing::KeptScreen& screen, int first, int last) {
  return std::vector<std::string>(screen.rows.begin() + first - 1, screen.rows.begin() + last);
}

const std::string kStatusBoth =
    "          btD/Esc-Quit PgUp-Préc PgDn-Suiv F2-Ex F4-Find ^L-Next find";
const std::string kStatusFirst = "              btD/Esc-Quit PgDn-Suiv F2-Ex F4-Find ^L-Next find";
const std::string kStatusLast = "              btD/Esc-Quit PgUp-Préc F2-Ex F4-Find ^L-Next find";

// A page break as drawn: a space, the rule and the page label.
std::string RuleRow(const std::string& label) {
  std::string row = " ";
  for (int i = 0; i < 74; ++i) row += "─";
  return row + label;
}

class PageViewerTest : public testing::ManualTest {
 protected:
  // A topic of the given lines between its start and end lines, after a first topic.
  void WriteTopic(const std::string& key, const std::vector<std::string>& body) {
    std::vector<std::string> lines = {"   " + kBullet + "Other" + kBullet, "other text",
                                      kEnd + "end Other", "   " + kBullet + key + kBullet};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back(kEnd + "end " + key + kEnd);
    lines.emplace_back("after the topic");
    WriteManual(ManualText(lines));
  }
};

TEST_F(PageViewerTest, ShortTopicShowsItsLinesByTheRules) {
  WriteTopic("Setup", {"  Two spaces go", "\tTabbed", "", "   VORNAX-LINE          header", "",
                       "{Note}: see below", "\xFE example", "abc}def", "a{bc", "", ""});
  Script({"dump", "Esc"});
  ASSERT_TRUE(Returns([] { ShowHelpTopic("Setup"_t); }));
  ASSERT_EQ(screens_.size(), 1u);
  const auto& s = screens_[0];
  EXPECT_EQ(s.Row(1), Line80(std::string(37, ' ') + "Setup"));
  EXPECT_EQ(RowsOf(s, 2, 10), Rows({"", "Two spaces go", "      Tabbed", "", "Note: see below",
                                    "abcdef", "abc", "", ""}));
  // A topic on one screen offers PgUp, not PgDn.
  EXPECT_EQ(s.Row(25), Line80(kStatusLast));
  // Highlights in the normal colours, the text in the dialog colours.
  const std::uint8_t hi = 0x0F, text = 0x70;
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(s.Attribute(c, 6), hi) << c;
  EXPECT_EQ(s.Attribute(5, 6), text);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(s.Attribute(c, 7), hi) << c;
  EXPECT_EQ(s.Attribute(4, 7), text);
  EXPECT_EQ(s.Attribute(1, 8), text);
  EXPECT_EQ(s.Attribute(2, 8), hi);
  EXPECT_EQ(s.Attribute(3, 8), hi);
  // The status line: key names in the dialog colours, the first letter of each word hot.
  EXPECT_EQ(s.Attribute(15, 25), text);
  EXPECT_EQ(s.Attribute(23, 25), 0x74);
}

TEST_F(PageViewerTest, PagingThroughATopicAndBackShowsItsFirstScreenAsAtEntry) {
  WriteTopic("Long", Numbered("L", 1, 30));
  Script({"dump", "PgUp", "dump", "PgDn", "dump", "PgDn", "dump", "PgUp", "dump", "Esc"});
  ASSERT_TRUE(Returns([] { ShowHelpTopic("Long"_t); }));
  ASSERT_EQ(screens_.size(), 5u);
  std::vector<std::string> first = Rows(Numbered("L", 1, 22));
  EXPECT_EQ(RowsOf(screens_[0], 3, 24), first);
  EXPECT_EQ(screens_[0].Row(25), Line80(kStatusFirst));
  // PgUp does nothing on the first screen.
  EXPECT_EQ(screens_[1].rows, screens_[0].rows);
  std::vector<std::string> last = Rows(Numbered("L", 23, 30));
  EXPECT_EQ(RowsOf(screens_[2], 3, 10), last);
  EXPECT_EQ(screens_[2].Row(11), Line80(""));
  EXPECT_EQ(screens_[2].Row(25), Line80(kStatusLast));
  // PgDn does nothing on the last screen.
  EXPECT_EQ(screens_[3].rows, screens_[2].rows);
  EXPECT_EQ(screens_[4].rows, screens_[0].rows);
}

TEST_F(PageViewerTest, TopicEndRightAfterAFullScreenKeepsTheScreenAndDropsPgDn) {
  WriteTopic("Full", Numbered("F", 1, 22));
  Script({"dump", "PgDn", "dump", "F2", "dump", "Esc"});
  ASSERT_TRUE(Returns([] { ShowHelpTopic("Full"_t); }));
  ASSERT_EQ(screens_.size(), 3u);
  EXPECT_EQ(RowsOf(screens_[0], 1, 24), RowsOf(screens_[1], 1, 24));
  EXPECT_EQ(screens_[0].Row(25), Line80(kStatusFirst));
  EXPECT_EQ(screens_[1].Row(25), Line80(kStatusLast));
  // Drawn again by F2 in the same order.
  EXPECT_EQ(RowsOf(screens_[2], 3, 24), Rows(Numbered("F", 1, 22)));
}

// A topic without an end line whose last screen ends right at the file's end: after the
// end-of-file message the screen read back is the one on display, so paging back goes on to the
// screen before it, and paging forwards again shows the last screen.
TEST_F(PageViewerTest, FileEndRightAfterAFullScreenOfATopicKeepsItsScreensInStep) {
  std::vector<std::string> lines = {"   " + kBullet + "Tail" + kBullet};
  for (const std::string& l : Numbered("T", 1, 44)) lines.push_back(l);
  lines.emplace_back("");
  WriteManual(ManualText(lines));
  Script({"dump", "PgDn", "dump", "PgDn", "dump", "PgUp", "dump", "PgDn", "dump", "Esc"});
  ASSERT_TRUE(Returns([] { ShowHelpTopic("Tail"_t); }));
  ASSERT_EQ(screens_.size(), 5u);
  const std::vector<std::string> first = Rows(Numbered("T", 1, 22));
  const std::vector<std::string> second = Rows(Numbered("T", 23, 44));
  EXPECT_EQ(RowsOf(screens_[0], 3, 24), first);
  EXPECT_EQ(RowsOf(screens_[1], 3, 24), second);
  EXPECT_EQ(screens_[2].Row(25), Line80("fin de fichier."));
  // The key that ended the message pages back from the last screen to the first.
  EXPECT_EQ(RowsOf(screens_[3], 3, 24), first);
  EXPECT_EQ(screens_[3].Row(25), Line80(kStatusFirst));
  EXPECT_EQ(RowsOf(screens_[4], 3, 24), second);
  EXPECT_EQ(screens_[4].Row(25), Line80(kStatusBoth));
}

TEST_F(PageViewerTest, ExamplesSwitchedOnShowFromTheNextScreen) {
  std::vector<std::string> lines = Numbered("W", 1, 30);
  lines[4] = "\xFE ex5";
  lines[24] = "\xFE ex25";
  WriteManual(ManualText(lines));
  Script({"dump", "F2", "dump", "PgDn", "dump", "Esc"});
  ASSERT_TRUE(Returns([] { ShowHelpTopic(""_t); }));
  ASSERT_EQ(screens_.size(), 3u);
  EXPECT_EQ(screens_[0].Row(7), Line80("W06"));
  EXPECT_EQ(screens_[0].Row(25), Line80(kStatusBoth));
  EXPECT_EQ(screens_[1].rows, screens_[0].rows);
  EXPECT_EQ(screens_[2].Row(3), Line80("W24"));
  EXPECT_EQ(screens_[2].Row(4), Line80("■ ex25"));
}

TEST_F(PageViewerTest, PageBreaksAreRulesWithTheirPageNumbers) {
  WriteManual(ManualText({"front1\f", "front2\f", "front3\f", "page one", "end one\f", "last"}));
  Script({"dump", "Esc"});
  ASSERT_TRUE(Returns([] { ShowHelpTopic(""_t); }));
  ASSERT_EQ(screens_.size(), 1u);
  const std::string rule = " " + [] {
    std::string r;
    for (int i = 0; i < 74; ++i) r += "─";
    return r;
  }();
  EXPECT_EQ(screens_[0].Row(1), Line80(std::string(33, ' ') + "C:\\VL.TXT (2)"));
  EXPECT_EQ(RowsOf(screens_[0], 3, 9), Rows({rule + "────", rule + "────", rule + "────",
                                             "page one", rule + "   1", "last", ""}));
}

// Past 32 767 pages (a manual of some 100 MB) the pages still count up: the title and the rules
// carry their numbers, and the lines after a found one are all shown.
TEST_F(PageViewerTest, PagesPastThirtyTwoThousandCountOn) {
  std::vector<std::string> lines(3 + 32770, "\f");
  for (const char* line : {"target here", "after one", "end one\f", "last"})
    lines.emplace_back(line);
  WriteManual(ManualText(lines));
  Script({"F4", "t", "a", "r", "g", "e", "t", "Enter", "C-L", "dump", "Esc"});
  ASSERT_TRUE(Returns([] { ShowHelpTopic(""_t); }));
  ASSERT_EQ(screens_.size(), 1u);
  std::string rule = " ";
  for (int i = 0; i < 74; ++i) rule += "─";
  EXPECT_EQ(screens_[0].Row(1), Line80(std::string(31, ' ') + "C:\\VL.TXT (32772)"));
  EXPECT_EQ(RowsOf(screens_[0], 3, 7),
            Rows({"target here", "after one", rule + "32771", "last", ""}));
}

TEST_F(PageViewerTest, EndOfFileMessageThenTheLastScreenAndTheKeyTakenAsCommand) {
  WriteManual(ManualText(Numbered("W", 1, 44)));
  Script({"PgDn", "dump", "PgDn", "dump", "x", "dump", "Esc"});
  ASSERT_TRUE(Returns([] { ShowHelpTopic(""_t); }));
  ASSERT_EQ(screens_.size(), 3u);
  EXPECT_EQ(RowsOf(screens_[0], 3, 24), Rows(Numbered("W", 23, 44)));
  EXPECT_EQ(screens_[1].Row(25), Line80("fin de fichier."));
  EXPECT_EQ(RowsOf(screens_[2], 3, 24), Rows(Numbered("W", 23, 44)));
  EXPECT_EQ(screens_[2].Row(25), Line80(kStatusBoth));
}

// After the end-of-file message the last lines are read back and drawn as read: with the
// examples switched on meanwhile they show.
TEST_F(PageViewerTest, ScreenReadBackAfterTheEndOfFileIsDrawnAsRead) {
  std::vector<std::string> lines = Numbered("W", 1, 45);
  lines[29] = "\xFE ex30";
  WriteManual(ManualText(lines));
  Script({"PgDn", "dump", "F2", "PgDn", "x", "dump", "Esc"});
  ASSERT_TRUE(Returns([] { ShowHelpTopic(""_t); }));
  ASSERT_EQ(screens_.size(), 2u);
  EXPECT_EQ(screens_[0].Row(3), Line80("W23"));
  EXPECT_EQ(screens_[0].Row(10), Line80("W31"));
  EXPECT_EQ(screens_[1].Row(3), Line80("W24"));
  EXPECT_EQ(screens_[1].Row(9), Line80("■ ex30"));
  EXPECT_EQ(screens_[1].Row(24), Line80("W45"));
}

TEST_F(PageViewerTest, BlankLineNearTheEndDoesNotEndTheFile) {
  WriteManual(ManualText({"one", "", "two"}));
  Script({"dump", "Esc"});
  ASSERT_TRUE(Returns([] { ShowHelpTopic(""_t); }));
  EXPECT_EQ(RowsOf(screens_[0], 3, 5), Rows({"one", "", "two"}));
}

TEST_F(PageViewerTest, LinesWithTwoBulletsInARowAreNeverShownInTheWholeManual) {
  WriteManual(ManualText({"one", "x" + kBullet + kBullet + "y", "two"}));
  Script({"dump", "Esc"});
  ASSERT_TRUE(Returns([] { ShowHelpTopic(""_t); }));
  EXPECT_EQ(RowsOf(screens_[0], 3, 5), Rows({"one", "two", ""}));
}

TEST_F(PageViewerTest, SearchFoundThenNotFound) {
  WriteManual(ManualText({"alpha", "beta target", "gamma"}));
  Script({"F4", "t", "a", "r", "g", "e", "t", "dump", "Enter", "C-L", "dump", "C-L", "dump",
          "Enter", "dump", "Esc"});
  ASSERT_TRUE(Returns([] { ShowHelpTopic(""_t); }));
  ASSERT_EQ(screens_.size(), 4u);
  EXPECT_EQ(screens_[0].Row(25), Line80("Chaîne à rechercher: target"));
  EXPECT_EQ(RowsOf(screens_[1], 3, 4), Rows({"beta target", "gamma"}));
  EXPECT_EQ(screens_[2].Row(1).find("chaîne «target» non trouvée."), 0u) << screens_[2].Row(1);
  EXPECT_EQ(screens_[3].Row(3), Line80("alpha"));
}

// F4 only notes the text: inside the manual the next screen follows, on a topic's last screen
// the same screen stays; Ctrl-L then searches.
TEST_F(PageViewerTest, SearchTextIsNotedThenSearchedByCtrlL) {
  std::vector<std::string> lines = Numbered("W", 1, 60);
  lines[49] = "W50 mark";
  WriteManual(ManualText(lines));
  Script({"F4", "m", "a", "r", "k", "Enter", "dump", "C-L", "dump", "Esc"});
  ASSERT_TRUE(Returns([] { ShowHelpTopic(""_t); }));
  ASSERT_EQ(screens_.size(), 2u);
  EXPECT_EQ(RowsOf(screens_[0], 3, 24), Rows(Numbered("W", 23, 44)));
  EXPECT_EQ(screens_[1].Row(3), Line80("W50 mark"));
  EXPECT_EQ(screens_[1].Row(13), Line80("W60"));
}

// The restart at page 1 of a manual without page breaks starts inside its only line; read whole
// the other way that line is hidden, so neither end has anything to show: the viewer waits on
// the screen on display instead of going from one end to the other for ever.
TEST_F(PageViewerTest, BothEndsWithNothingToShowWaitOnTheScreenOnDisplay) {
  WriteManual("\xFE\n\x1Atext  ");
  Script({"Esc", "dump", "PgUp", "dump", "x", "dump", "Esc"});
  ASSERT_TRUE(Returns([] { ShowHelpTopic(""_t); }));
  ASSERT_EQ(screens_.size(), 3u);
  EXPECT_EQ(screens_[0].Row(3), Line80("ext"));
  EXPECT_EQ(screens_[1].Row(25), Line80("début de fichier."));
  EXPECT_EQ(screens_[2].Row(3), Line80("ext"));
  EXPECT_EQ(screens_[2].Row(25), Line80(kStatusLast));
}

// The test for a full row is made on the line as shown, tabs widened.
TEST_F(PageViewerTest, LineThatTabsWidenToEightyColumnsTakesOneRow) {
  WriteManual(ManualText({"\t" + std::string(74, 'a'), "next"}));
  Script({"dump", "Esc"});
  ASSERT_TRUE(Returns([] { ShowHelpTopic(""_t); }));
  EXPECT_EQ(RowsOf(screens_[0], 3, 4), Rows({"      " + std::string(74, 'a'), "next"}));
}

// A line wider than a row goes on over the next rows and the next line starts on a row of its
// own; at the screen's last text row a wide line is cut there, so the screen never scrolls.
TEST_F(PageViewerTest, WideLinesTakeWholeRowsAndNeverScrollTheScreen) {
  std::vector<std::string> lines = Numbered("W", 1, 30);
  lines[1] = std::string(85, 'a');
  lines[2] = std::string(20, '\t') + std::string(40, 'b');
  WriteManual(ManualText(lines));
  Script({"dump", "Esc"});
  ASSERT_TRUE(Returns([] { ShowHelpTopic(""_t); }));
  ASSERT_EQ(screens_.size(), 1u);
  const auto& s = screens_[0];
  EXPECT_EQ(s.Row(1), Line80(std::string(35, ' ') + "C:\\VL.TXT"));
  EXPECT_EQ(RowsOf(s, 3, 9), Rows({"W01", std::string(80, 'a'), "aaaaa", "",
                                   std::string(40, ' ') + std::string(40, 'b'), "W04", "W05"}));
  // W21 would start on row 25: the wrapped lines have used up the screen's rows.
  EXPECT_EQ(s.Row(24), Line80("W20"));
  EXPECT_EQ(s.Row(25), Line80(kStatusBoth));
}

TEST_F(PageViewerTest, WideLastLineIsCutAtTheLastTextRow) {
  std::vector<std::string> lines = Numbered("W", 1, 21);
  lines.push_back(std::string(40, '\t') + "x");
  lines.emplace_back("after");
  WriteManual(ManualText(lines));
  Script({"dump", "Esc"});
  ASSERT_TRUE(Returns([] { ShowHelpTopic(""_t); }));
  ASSERT_EQ(screens_.size(), 1u);
  EXPECT_EQ(screens_[0].Row(1), Line80(std::string(35, ' ') + "C:\\VL.TXT"));
  EXPECT_EQ(RowsOf(screens_[0], 3, 23), Rows(Numbered("W", 1, 21)));
  EXPECT_EQ(screens_[0].Row(24), Line80(""));
  EXPECT_EQ(screens_[0].Row(25), Line80(kStatusBoth));
}

// Page breaks drawn from lines gathered backwards look the same as forwards.
TEST_F(PageViewerTest, RulesAreTheSameBothWays) {
  std::vector<std::string> lines = Numbered("W", 1, 30);
  lines[9] += "\f";
  WriteManual(ManualText(lines));
  Script({"dump", "PgDn", "PgUp", "dump", "Esc"});
  ASSERT_TRUE(Returns([] { ShowHelpTopic(""_t); }));
  ASSERT_EQ(screens_.size(), 2u);
  const std::string rule = screens_[0].Row(12);
  EXPECT_EQ(rule.substr(0, 4), " ─");
  // Backwards from the end of the file the screen holds W09 .. W30: the rule is its second row.
  EXPECT_EQ(screens_[1].Row(3), Line80("W09"));
  EXPECT_EQ(screens_[1].Row(4), rule);
}

TEST_F(PageViewerTest, KeyHelpScreenThenTheScreenComesBack) {
  WriteManual(ManualText({"one"}));
  Script({"dump", "F1", "dump", "x", "dump", "Home", "dump", "End", "dump", "Enter", "Esc"});
  ASSERT_TRUE(Returns([] { ShowHelpTopic(""_t); }));
  ASSERT_EQ(screens_.size(), 5u);
  EXPECT_EQ(screens_[1].Row(2), Line80(std::string(32, ' ') + "- HELP ON HELP -"));
  EXPECT_EQ(screens_[1].Row(8), Line80("         btD/Esc/Q : Quit"));
  EXPECT_EQ(screens_[1].Row(18), Line80("         ^L   / N  : Find Next string"));
  EXPECT_EQ(screens_[2].rows, screens_[0].rows);
  // Home does nothing; End asks for a search text.
  EXPECT_EQ(screens_[3].rows, screens_[0].rows);
  EXPECT_EQ(screens_[4].Row(25), Line80("Chaîne à rechercher:"));
}

// A manual of 21 lines: the end of the file completes its only screen, which Esc leaves with no
// key left behind for the caller.
TEST_F(PageViewerTest, QuitOnTheLastScreenLeavesNoKeyPending) {
  WriteManual(ManualText(Numbered("W", 1, 21)));
  Script({"dump", "Esc"});
  ASSERT_TRUE(Returns([] { ShowHelpTopic(""_t); }));
  ASSERT_EQ(screens_.size(), 1u);
  EXPECT_EQ(screens_[0].Row(23), Line80("W21"));
  EXPECT_EQ(screens_[0].Row(25), Line80(kStatusLast));
  EXPECT_EQ(pc::BufferedKeyCount(), 0);
}

TEST_F(PageViewerTest, TopicWithoutVisibleLinesShowsAnEmptyPage) {
  WriteTopic("Empty", {"", "   ", "\xFE only an example"});
  Script({"dump", "Esc"});
  ASSERT_TRUE(Returns([] { ShowHelpTopic("Empty"_t); }));
  ASSERT_EQ(screens_.size(), 1u);
  EXPECT_EQ(screens_[0].Row(1), Line80(std::string(37, ' ') + "Empty"));
  EXPECT_EQ(RowsOf(screens_[0], 2, 24), std::vector<std::string>(23, Line80("")));
  EXPECT_EQ(screens_[0].Row(25), Line80(kStatusLast));
}

// A topic that starts on the file's last line has nothing to show: after the message the viewer
// starts again at page 1 of the whole manual, past the front matter.
TEST_F(PageViewerTest, NothingToShowRestartsAtPageOne) {
  WriteManual(ManualText({"front1\f", "front2\f", "front3\f", "page one", "end one\f", "page two",
                          "   " + kBullet + "Last" + kBullet}));
  Script({"dump", "Esc", "dump", "Esc"});
  ASSERT_TRUE(Returns([] { ShowHelpTopic("Last"_t); }));
  ASSERT_EQ(screens_.size(), 2u);
  EXPECT_EQ(screens_[0].Row(1).find("page non trouvé."), 0u) << screens_[0].Row(1);
  EXPECT_EQ(screens_[1].Row(1), Line80(std::string(33, ' ') + "C:\\VL.TXT (2)"));
  EXPECT_EQ(RowsOf(screens_[1], 3, 7),
            Rows({"page one", RuleRow("   1"), "page two", " ∙Last∙", ""}));
}

// The right button leaves the viewer; the pointer is then free on the whole screen again and
// back where it was when the viewer started.
TEST_F(PageViewerTest, RightClickLeavesAndGivesThePointerBack) {
  config_.mouse_present = true;
  BootWith(config_);
  ProgramDirectory = "C:\\"_t;
  MouseReset();
  MousePresent = MouseDetect();
  LimitPointerX(0, 200);
  LimitPointerY(0, 80);
  MovePointer(104, 40);
  WriteManual(ManualText({"one"}));
  auto& script = front_end_.script;
  script.emplace_back([] { pc::SetMouseInput(160, 64, pc::kMouseRight); });
  script.emplace_back([] { pc::SetMouseInput(160, 64, 0); });
  ASSERT_TRUE(Returns([] { ShowHelpTopic(""_t); }));
  EXPECT_EQ(PointerX(), 104);
  EXPECT_EQ(PointerY(), 40);
  MovePointer(600, 190);
  EXPECT_EQ(PointerX(), 600);
  EXPECT_EQ(PointerY(), 190);
}

TEST_F(PageViewerTest, FailureMessages) {
  struct Case {
    std::string name;
    bool present;
    std::string manual;
    std::string topic;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"no manual", false, "", "Setup", {"C:\\VL.TXT non trouvé"}},
      {"no such topic", true, ManualText({"text"}), "Setup", {"rubrique non trouvée."}},
      // Nothing to show: one restart at page 1, then the viewer ends.
      {"empty manual", true, "", "", {"page non trouvé.", "page non trouvé."}},
      {"only hidden lines",
       true,
       ManualText({"\xFE"
                   "a",
                   kEnd + "b"}),
       "",
       {"page non trouvé.", "page non trouvé."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.present) WriteManual(c.manual);
    std::vector<std::string> script;
    for (std::size_t i = 0; i < c.messages.size(); ++i) {
      script.emplace_back("dump");
      script.emplace_back("Esc");
    }
    Script(script);
    const ShortText topic = ShortText::FromBytes(c.topic);
    ASSERT_TRUE(Returns([&] { ShowHelpTopic(topic); }));
    ASSERT_EQ(screens_.size(), c.messages.size());
    for (std::size_t i = 0; i < c.messages.size(); ++i)
      EXPECT_EQ(screens_[i].Row(1).find(c.messages[i]), 0u) << screens_[i].Row(1);
    TearDown();
    screens_.clear();
  }
}

}  // namespace
}  // namespace talmor
