// The TALMOR main menu, run headless by keys and mouse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "main_menu.h"
#include "platform/frontends/headless/harness.h"
#include "program.h"
#include "screen/toolkit_state.h"

namespace talmor {
namespace {

using headless::CompareAttributes;
using headless::CompareText;

// TALMOR on a PC whose only drive is a fresh temporary directory, so that nothing the program
// does (the system screen runs commands into temporary files) reaches the host's files.
class MainMenuTest : public ::testing::Test {
 protected:
  // mkdtemp writes the generated name over the X's, so the pattern has to be a writable string.
  // root_ is set only once the directory exists; a failed assertion ends SetUp, and googletest
  // then skips the test body.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "talmor-menu-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // Runs the whole program once with the script as its input. Files written to C: land in root_
  // and stay there between calls within a test, which can then inspect them.
  headless::RunResult RunTalmorWith(const std::string& script, bool mouse,
                                    headless::StallLimits limits = {}) {
    headless::RunOptions options;
    options.script = script;
    options.mouse = mouse;
    options.stall_limits = limits;
    options.drives = std::vector<pc::DriveConfig>{{'C', root_.string(), true, ""}};
    return headless::RunProgram(options, RunTalmor);
  }

  std::filesystem::path root_;
};

// The menu's frame runs from (31, 8) to (50, 18), its lines from column 35: Système on row 11,
// Informations 12, Manuel 13, Champs 14, Quitter 16 (after a spacer).
TEST_F(MainMenuTest, MenuWithHotLettersAndTheFirstLineSelected) {
  const auto run = RunTalmorWith("", false);
  EXPECT_TRUE(run.script_used_up);
  // CompareText takes the row before the column and gives an empty string when the screen matches.
  EXPECT_EQ(CompareText(run.final_screen, 8, 31,
                        {"┌─Menu principal───┐", "│                  │", "│                  │",
                         "│   Système        │", "│   Informations   │", "│   Manuel         │",
                         "│   Champs         │", "│                  │", "│   Quitter        │",
                         "│                  │", "└──────────────────┘"}),
            "");
  // Each character stands for an attribute looked up in the map. Four dots lead from column 31 to
  // 35, so the seven s cover Système (35 to 41) and each h is a line's first letter; the spacer
  // has none.
  EXPECT_EQ(
      CompareAttributes(run.final_screen, 11, 31,
                        {"....sssssss.........", "....h...............", "....h...............",
                         "....h...............", "....................", "....h..............."},
                        {{'.', 0x0F}, {'h', 0x0B}, {'s', 0x70}}),
      "");
}

TEST_F(MainMenuTest, WaysToLeaveAndToStay) {
  // The click on Oui at (31, 15) rests on the box's place: it starts at (24, 10), and Oui is 7
  // columns and 5 rows further in. (37, 16) lies within Quitter, columns 35 to 41. A right click
  // acts as Esc.
  const struct {
    const char* name;
    const char* script;
    bool mouse;
    bool leaves;
  } cases[] = {
      {"Esc, then yes", R"(Esc "o")", false, true},
      {"Esc, then Enter on Oui", "Esc Enter", false, true},
      {"Esc, then no", R"(Esc "n")", false, false},
      {"Esc twice", "Esc Esc", false, false},
      {"the letter of Quitter", R"("q" Enter)", false, true},
      {"Up wraps to Quitter over the spacer", "Up Enter Enter", false, true},
      {"right click, then left click on Oui", "click R  mouse 31 15  click L", true, true},
      {"left click on Quitter, then right click", "mouse 37 16  click L  click R", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = RunTalmorWith(c.script, c.mouse);
    EXPECT_EQ(run.exit_code, 0);
    // The flag is set when the program still wants input after the last key. A program that leaves
    // on that key never asks again; the exit code is 0 either way and cannot tell the two apart.
    EXPECT_EQ(run.script_used_up, !c.leaves);
  }
}

TEST_F(MainMenuTest, QuitConfirmationBox) {
  const auto run = RunTalmorWith("Esc dump", false);
  EXPECT_EQ(
      CompareText(run.dumps.at(0), 10, 24,
                  {"┌─Quitter─────────────────────────┐", "│                                 │",
                   "│                                 │", "│  Voulez-vous quitter TALMOR ?   │",
                   "│                                 │", "│      Oui              Non       │",
                   "│                                 │", "│                                 │",
                   "└─────────────────────────────────┘"}),
      "");
  EXPECT_EQ(CompareAttributes(run.dumps.at(0), 15, 24, {".......sss..............h........."},
                              {{'.', 0x0F}, {'h', 0x0B}, {'s', 0x70}}),
            "")
      << "Oui is selected first";
}

TEST_F(MainMenuTest, InformationsInARememberedFrameThenBackToTheMenu) {
  // Hover and click with the mouse, acknowledged with a click on the bar.
  const auto run = RunTalmorWith("mouse 38 12  click L  dump  click L  dump", true);
  ASSERT_EQ(run.dumps.size(), 2u);
  // Left, top, right, bottom, ends included: 66 - 16 + 1 = 51 columns by 18 - 8 + 1 = 11 rows, the
  // size of the picture compared next. It is read after the run, so it must outlive the dialog.
  EXPECT_EQ(DialogRect, (ScreenRect{16, 8, 66, 18}));
  EXPECT_EQ(CompareText(run.dumps[0], 8, 16,
                        {"┌─Informations────────────────────────────────────┐",
                         "│                                                 │",
                         "│                                                 │",
                         "│   TALMOR, version 1.0                           │",
                         "│                                                 │",
                         "│   Boîte à outils pour programmes plein écran    │",
                         "│   en mode texte : 80 colonnes sur 25 lignes,    │",
                         "│   clavier et souris.                            │",
                         "│                                                 │",
                         "│                                                 │",
                         "└─────────────────────────────────────────────────┘"}),
            "");
  // 36 blanks, 7 letters and 37 blanks make the full 80 columns, so stray characters anywhere on
  // the bar's row would show.
  EXPECT_EQ(
      CompareText(run.dumps[0], 25, 1, {std::string(36, ' ') + "Valider" + std::string(37, ' ')}),
      "");
  // Back in the menu, Informations is selected again.
  EXPECT_EQ(CompareText(run.dumps[1], 12, 31, {"│   Informations   │"}), "");
  EXPECT_EQ(CompareAttributes(run.dumps[1], 12, 35, {"ssssssssssss"}, {{'s', 0x70}}), "");
}

TEST_F(MainMenuTest, SystemLineOpensTheSystemScreenThenBackToTheMenu) {
  const auto run = RunTalmorWith("Enter  dump  Enter  dump", false);
  ASSERT_EQ(run.dumps.size(), 2u);
  // Only trailing blanks are trimmed; the 36 leading ones remain and pin the title to column 37.
  EXPECT_EQ(run.dumps[0].TrimmedText(3), std::string(36, ' ') + "Système");
  EXPECT_EQ(run.dumps[0].TrimmedText(25), std::string(36, ' ') + "Valider");
  EXPECT_EQ(CompareText(run.dumps[1], 11, 31, {"│   Système        │"}), "");
  EXPECT_EQ(CompareAttributes(run.dumps[1], 11, 35, {"sssssss"}, {{'s', 0x70}}), "");
}

// The run ended at each timed wait between Enter and the system screen's bar (the probes, the
// command runs and their output files on the way): whenever it ends, nothing is left on the drive.
TEST_F(MainMenuTest, ARunEndedAtAnyWaitOfTheSystemScreenLeavesNoFile) {
  // Each pass is a new run on the same drive, allowed one more idle turn than the last, so the cut
  // moves forward through the waits. The loop ends at the first run that is not cut short; the
  // bound of 1000 keeps it finite.
  for (std::uint64_t turns = 1;; ++turns) {
    SCOPED_TRACE(turns);
    ASSERT_LT(turns, 1000u);
    headless::StallLimits limits;
    limits.idle_turns = turns;
    const auto run = RunTalmorWith("Enter", false, limits);
    // Checked before the test for a stall, so the run that completes must leave the drive empty as
    // well.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_),
                            std::filesystem::directory_iterator()),
              0);
    if (!run.stalled) {
      EXPECT_EQ(run.final_screen.TrimmedText(3), std::string(36, ' ') + "Système");
      break;
    }
  }
}

// The end mark is a literal of its own because the e of "end" is a hexadecimal digit and would be
// read as part of the \xAD escape. The temporary stream closes with its statement, before the run
// starts.
TEST_F(MainMenuTest, HelpKeyOfTheSelectedLine) {
  // A manual beside the program holding the line's topic: F1 opens the viewer at it.
  std::ofstream(root_ / "VL.TXT", std::ios::binary)
      << "\xF9INFORMATIONS\xF9\r\nWhat the screen shows.\r\n\xAD"
         "end INFORMATIONS\r\n";
  headless::RunOptions options;
  options.script = "Down  F1  dump  Esc  dump";
  options.mouse = false;
  options.drives = std::vector<pc::DriveConfig>{{'C', root_.string(), true, ""}};
  options.machine.program_host_path = (root_ / "TALMOR.EXE").string();
  const auto run = headless::RunProgram(options, RunTalmor);
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_EQ(run.dumps[0].TrimmedText(1), std::string(34, ' ') + "INFORMATIONS");
  EXPECT_EQ(run.dumps[0].TrimmedText(3), "What the screen shows.");
  EXPECT_EQ(CompareText(run.dumps[1], 12, 31, {"│   Informations   │"}), "");
}

// Champs: each dialog with the keyboard, what it gave in the box after it, and the help keys.
TEST_F(MainMenuTest, FieldDialogsShowWhatTheyRead) {
  // In the first case Down moves from trace to cm: 2.5 x 400 base units = 1000, padded to 8
  // characters. In trace nothing is converted, so 12.5 stays as typed while the integer reads 12.
  // In the last, Right skips a position before the star.
  const struct {
    const char* script;
    std::vector<std::string> shown;
  } cases[] = {
      {R"("c" "n" Down Enter "2.5" Enter dump)",
       {"Unité : cm", "FieldText : '1000    '", "FieldValue : 1000.000", "FieldInteger : 1000"}},
      {R"("c" "n" Enter "12.5" Enter dump)",
       {"Unité : trace", "FieldText : '12.5'", "FieldInteger : 12"}},
      {R"("c" "n" Enter Esc dump)", {"Abandon, code 27"}},
      {R"("c" "t" "Bonjour" Enter dump)", {"7 caractères :", "'Bonjour'"}},
      {R"("c" "m" Right "*" Enter dump)", {"' *"}},
  };
  for (const auto& c : cases) {
    const auto run = RunTalmorWith(c.script, false);
    ASSERT_FALSE(run.dumps.empty()) << c.script;
    std::string screen;
    // The rows are joined with line breaks, so a text is found wherever the box lies but never
    // across two rows.
    for (int row = 1; row <= 25; ++row) screen += run.dumps[0].Text(row) + "\n";
    for (const std::string& text : c.shown)
      EXPECT_NE(screen.find(text), std::string::npos) << c.script << ": " << text << "\n" << screen;
  }
}

TEST_F(MainMenuTest, HelpKeysOfTheFieldsMenu) {
  // A manual beside the program with the four topics: F1 opens the viewer at each.
  std::ofstream manual(root_ / "VL.TXT", std::ios::binary);
  // Each topic's text names its key; with identical texts, opening the wrong topic would go
  // unnoticed.
  for (const char* key : {"CHAMPS", "NOMBRE", "TEXTE", "MARQUAGE"})
    manual << "\xF9" << key << "\xF9\r\nAbout " << key << ".\r\n\xAD"
           << "end " << key << "\r\n";
  // The stream lives until the end of the test, so it is closed here to put the buffered text on
  // disk before the program reads it.
  manual.close();
  // Three times Down reaches Champs from Système; within its menu, Nombre, Texte and Marquage
  // follow in that order from the first line.
  const struct {
    const char* script;
    const char* key;
  } cases[] = {{"Down Down Down F1 dump", "CHAMPS"},
               {R"("c" F1 dump)", "NOMBRE"},
               {R"("c" Down F1 dump)", "TEXTE"},
               {R"("c" Down Down F1 dump)", "MARQUAGE"}};
  for (const auto& c : cases) {
    headless::RunOptions options;
    options.script = c.script;
    options.mouse = false;
    options.drives = std::vector<pc::DriveConfig>{{'C', root_.string(), true, ""}};
    options.machine.program_host_path = (root_ / "TALMOR.EXE").string();
    const auto run = headless::RunProgram(options, RunTalmor);
    ASSERT_FALSE(run.dumps.empty()) << c.script;
    EXPECT_EQ(run.dumps[0].TrimmedText(3), std::string("About ") + c.key + ".") << c.script;
  }
}

}  // namespace
}  // namespace talmor
