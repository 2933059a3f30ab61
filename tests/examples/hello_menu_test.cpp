// HELLO, the example application, played headless by keys and mouse: each test boots a fresh PC
// whose only drive is a temporary directory, runs the application on a script and compares the
// screens it left in video memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "hello_menu.h"
#include "platform/frontends/headless/harness.h"
#include "screen/toolkit_state.h"
#include "support/no_manual.h"

namespace hello {
namespace {

using namespace talmor::literals;
using talmor::headless::CompareAttributes;
using talmor::headless::CompareText;
using talmor::headless::RunOptions;
using talmor::headless::RunProgram;
using talmor::headless::RunResult;

// Attributes of the dialog colours: the box, a hot letter, the selection, the error line.
const std::map<char, std::uint8_t> kLegend = {{'.', 0x0F}, {'h', 0x0B}, {'s', 0x70}, {'e', 0x4E}};

// Every Run is a complete session on a newly started machine, while the files below root_ last for
// the whole test. A file the script needs must therefore be written before Run is called.
class HelloMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The call to mkdtemp puts the real name over the X characters in this string, so pattern
    // names the new directory only after it has succeeded.
    std::string pattern = (std::filesystem::temp_directory_path() / "hello-menu-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  // Also runs when SetUp has failed; root_ is then empty and nothing is removed. The error code
  // keeps a failed removal from throwing.
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // A file of drive C:, its lines in code page 437 with DOS line ends.
  void WriteDosFile(const std::string& name, const std::vector<talmor::ShortText>& lines) {
    // Binary mode writes the carriage return and line feed exactly as given on any host.
    std::ofstream out(root_ / name, std::ios::binary);
    for (const talmor::ShortText& line : lines) out << line.Bytes() << "\r\n";
  }

  // Runs the application on a script and returns its screens, its dumps and its exit code. The
  // clock is fixed so that the date and time on screen can be compared exactly, and the program
  // path is one without a manual beside it, which the help test relies on.
  RunResult Run(const std::string& script, bool mouse = true) {
    RunOptions options;
    options.script = script;
    options.mouse = mouse;
    options.drives = std::vector<talmor::pc::DriveConfig>{{'C', root_.string(), true, ""}};
    options.clock = talmor::pc::DateTime{2026, 3, 14, 9, 26, 53};
    options.machine.program_host_path = talmor::testing::ProgramPathWithoutManual();
    return RunProgram(options, RunHelloMenu);
  }

  std::filesystem::path root_;
};

// The bar of line 25 with "Valider" alone, in the middle.
std::string SingleBar() {
  // The blanks fill the line to the full 80 columns: 36 + 7 + 37. The comparison therefore also
  // fails if anything else stands on the bar.
  return std::string(36, ' ') + "Valider" + std::string(37, ' ');
}

TEST_F(HelloMenuTest, FirstScreenIsTheMenuOnTheFirstLine) {
  const RunResult run = Run("");
  // The script is empty, so this says that the program was waiting for input when it ran out, and
  // the final screen is the waiting menu.
  EXPECT_TRUE(run.script_used_up);
  EXPECT_EQ(CompareText(run.final_screen, 1, 1,
                        {"     btG/Enter-Accept  btD/Esc-Cancel  F1-Contextual Help  ^F1-Help "
                         "Topics      "}),
            "");
  EXPECT_EQ(CompareText(
                run.final_screen, 8, 29,
                {"┌─HELLO────────────────┐", "│                      │", "│                      │",
                 "│ Bonjour              │", "│ Date et heure        │", "│ Fichier BONJOUR.TXT  │",
                 "│ Question             │", "│                      │", "│ Au revoir            │",
                 "│                      │", "└──────────────────────┘"}),
            "");
  // The rows start at 11, the line of Bonjour. The selection covers just the seven letters from
  // column 31, and the spacer on row 15 has no hot letter.
  EXPECT_EQ(CompareAttributes(run.final_screen, 11, 29,
                              {"..sssssss...............", "..h.....................",
                               "..h.....................", "..h.....................",
                               "........................", "..h....................."},
                              kLegend),
            "");
  EXPECT_EQ(run.final_screen.TrimmedText(25),
            std::string(24, ' ') + "HELLO 1.0 boîte à outils TALMOR");
}

TEST_F(HelloMenuTest, GreetingByKeysThenBackOnTheSameLine) {
  // The first Enter opens the greeting and the second closes it, so the two dumps show the box and
  // then the menu that has come back.
  const RunResult run = Run("Enter dump Enter dump");
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_EQ(CompareText(run.dumps[0], 8, 10,
                        {"┌─Bonjour─────────────────────────────────────────────────────┐",
                         "│                                                             │",
                         "│                                                             │",
                         "│   Bonjour tout le monde !                                   │",
                         "│                                                             │",
                         "│   Ce programme est écrit avec la boîte à outils TALMOR :    │",
                         "│   un menu, des cadres, la barre de boutons.                 │",
                         "│                                                             │",
                         "│                                                             │",
                         "└─────────────────────────────────────────────────────────────┘"}),
            "");
  EXPECT_EQ(CompareText(run.dumps[0], 25, 1, {SingleBar()}), "");
  // Seven selected cells on row 11 mean that Bonjour is selected again after the box has closed.
  EXPECT_EQ(CompareAttributes(run.dumps[1], 11, 29, {"..sssssss"}, kLegend), "");
}

TEST_F(HelloMenuTest, ClockByMouseShowsTheMachineClock) {
  // Over "Date et heure", a left click; then a click on the bar.
  const RunResult run = Run("mouse 33 12 click L dump click L dump");
  ASSERT_EQ(run.dumps.size(), 2u);
  // The date and time are those of the clock set in Run, with the day before the month.
  EXPECT_EQ(
      CompareText(run.dumps[0], 9, 24,
                  {"┌─Date et heure───────────────────┐", "│                                 │",
                   "│                                 │", "│   Nous sommes le 14/03/2026.    │",
                   "│   Il est 09:26:53.              │", "│                                 │",
                   "│                                 │", "└─────────────────────────────────┘"}),
      "");
  EXPECT_EQ(CompareText(run.dumps[0], 25, 1, {SingleBar()}), "");
  EXPECT_EQ(CompareAttributes(run.dumps[1], 12, 29, {"..sssssssssssss"}, kLegend), "");
}

TEST_F(HelloMenuTest, FileLinesAndTheirCount) {
  WriteDosFile("BONJOUR.TXT", {"Première ligne"_t, "Deuxième ligne"_t});
  const RunResult run = Run(R"("f" dump)");
  // If the script made no dump, at(0) throws and the test fails there instead of reading past the
  // end. The box is eight rows taller than the lines it shows: two lines make ten rows, which
  // centred on the screen start at row 8.
  EXPECT_EQ(
      CompareText(run.dumps.at(0), 8, 30,
                  {"┌─BONJOUR.TXT─────────┐", "│                     │", "│                     │",
                   "│   Première ligne    │", "│   Deuxième ligne    │", "│                     │",
                   "│   2 lignes          │", "│                     │", "│                     │",
                   "└─────────────────────┘"}),
      "");
}

TEST_F(HelloMenuTest, LongFileShowsItsFirstEightLinesAndCountsThemAll) {
  std::vector<talmor::ShortText> lines;
  // The letters A to L make twelve lines, four more than are shown. As each line is different, the
  // comparison proves that the first eight appear in their order, while the count still says 12.
  for (char c = 'A'; c <= 'L'; ++c) lines.push_back(talmor::ShortText::Of(c) + " ligne"_t);
  WriteDosFile("BONJOUR.TXT", lines);
  const RunResult run = Run(R"("f" dump)");
  // The lines are centred as a block under the wider title.
  EXPECT_EQ(CompareText(run.dumps.at(0), 5, 30,
                        {"┌─BONJOUR.TXT───────┐", "│                   │", "│                   │",
                         "│     A ligne       │", "│     B ligne       │", "│     C ligne       │",
                         "│     D ligne       │", "│     E ligne       │", "│     F ligne       │",
                         "│     G ligne       │", "│     H ligne       │", "│                   │",
                         "│     12 lignes     │", "│                   │", "│                   │",
                         "└───────────────────┘"}),
            "");
}

TEST_F(HelloMenuTest, MissingFileIsReportedOnTheFirstLineThenTheMenuComesBack) {
  // No file is written first, so the f key meets a missing one. The Space then dismisses the
  // message before the second dump.
  const RunResult run = Run(R"("f" dump Space dump)");
  ASSERT_EQ(run.dumps.size(), 2u);
  // The message has 18 characters and the blanks make up the 80 columns, so the whole first line
  // must have been cleared of the key help shown there before.
  EXPECT_EQ(CompareText(run.dumps[0], 1, 1, {"fichier non trouvé" + std::string(62, ' ')}), "");
  EXPECT_EQ(CompareAttributes(run.dumps[0], 1, 1, {std::string(80, 'e')}, kLegend), "");
  EXPECT_EQ(CompareText(run.dumps[1], 8, 29, {"┌─HELLO────────────────┐"}), "");
  // Row 13 is the line of Fichier BONJOUR.TXT: the failed choice keeps its place in the menu.
  EXPECT_EQ(CompareAttributes(run.dumps[1], 13, 29, {"..sssssssssssssssssss"}, kLegend), "")
      << "the menu comes back on the file's line";
}

TEST_F(HelloMenuTest, AnswersToTheQuestion) {
  // The question box: "Oui" at columns 29..31, "Non" at 37..39, "Annuler" at 45..51 of row 15.
  const struct {
    const char* name;
    const char* script;
    const char* reply;
  } cases[] = {
      {"Enter on Oui, selected first", R"("q" Enter)", "Vous avez répondu oui."},
      {"the letter of Non", R"("q" "n")", "Vous avez répondu non."},
      {"Esc cancels", R"("q" Esc)", "Vous avez annulé."},
      {"a right click cancels", R"("q" click R)", "Vous avez annulé."},
      {"a left click on Non", R"("q" mouse 38 15 click L)", "Vous avez répondu non."},
      {"the question's own line", R"("q" "l")", "Vous n'avez pas répondu."},
  };
  // The q key opens the question from the menu, and the rest of the script answers it. The mouse
  // case clicks column 38, the middle letter of Non.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult run = Run(std::string(c.script) + " dump");
    bool found = false;
    // The reply is looked for on every row, so the test does not depend on where its box is
    // placed.
    for (int row = 1; row <= 25; ++row) {
      if (run.dumps.at(0).Text(row).find(c.reply) != std::string::npos) found = true;
    }
    EXPECT_TRUE(found) << run.output;
    EXPECT_EQ(CompareText(run.dumps.at(0), 25, 1, {SingleBar()}), "");
  }
}

TEST_F(HelloMenuTest, QuestionBox) {
  const RunResult run = Run(R"("q" dump)");
  EXPECT_EQ(
      CompareText(run.dumps.at(0), 10, 23,
                  {"┌─Question──────────────────────────┐", "│                                   │",
                   "│                                   │", "│  Le mode texte vous plaît-il ?    │",
                   "│                                   │", "│     Oui     Non     Annuler       │",
                   "│                                   │", "│                                   │",
                   "└───────────────────────────────────┘"}),
      "");
  // The row starts at column 23, so the selected cells at offsets 6 to 8 are Oui at 29 to 31, and
  // the hot letters at offsets 14 and 22 begin Non at 37 and Annuler at 45.
  EXPECT_EQ(CompareAttributes(run.dumps.at(0), 15, 23, {"......sss.....h.......h.............."},
                              kLegend),
            "")
      << "Oui is selected first";
}

TEST_F(HelloMenuTest, WaysToLeaveAndToStay) {
  // Leaving has to be confirmed. Esc, a right click or the line Au revoir brings up the question,
  // and only a yes ends the program; a second Esc or right click cancels it. In the Up case the
  // first Enter chooses Au revoir and the second accepts Oui.
  const struct {
    const char* name;
    const char* script;
    bool leaves;
  } cases[] = {
      {"Esc, then yes", R"(Esc "o")", true},
      {"Esc, then Enter on Oui", "Esc Enter", true},
      {"Esc, then no", R"(Esc "n")", false},
      {"Esc twice", "Esc Esc", false},
      {"the letter of Au revoir, then Enter", R"("a" Enter)", true},
      {"Up wraps to Au revoir over the spacer", "Up Enter Enter", true},
      {"a right click, then a right click", "click R click R", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult run = Run(c.script);
    EXPECT_EQ(run.exit_code, 0);
    // A program that has ended no longer waits for input, so the script runs out only in the cases
    // where it stays. The exit code is 0 either way and cannot tell them apart.
    EXPECT_EQ(run.script_used_up, !c.leaves);
  }
}

TEST_F(HelloMenuTest, HelpKeyOfTheSelectedLine) {
  // Down selects Date et heure before F1 asks for help on it. The second dump shows the menu again
  // after Esc.
  const RunResult run = Run("Down F1 dump Esc dump");
  ASSERT_EQ(run.dumps.size(), 2u);
  // Run gives a program path without the manual, so the help can only report a file it did not
  // find. That report is enough to show that F1 reached the help, and comparing just its end
  // leaves the start of the line open.
  EXPECT_TRUE(run.dumps[0].TrimmedText(1).ends_with("VL.TXT non trouvé")) << "the help ran";
  EXPECT_EQ(CompareText(run.dumps[1], 12, 29, {"│ Date et heure        │"}), "");
}

}  // namespace
}  // namespace hello
