// The box engine on the screen: worked menus compared as whole regions of video memory, and its
// dialogue driven by scripted keys and mouse.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "menus/box_engine.h"
#include "menus/menu_entry_points.h"
#include "menus/menu_run.h"
#include "platform/pc/console.h"
#include "platform/pc/memory.h"
#include "screen/mouse_layer.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"

namespace talmor {
namespace {

using headless::CompareAttributes;
using headless::CompareText;
using testing::MenuTexts;
using testing::RunMenuScript;

// Box text in the dialog colours, hot letters, the selection in inverse video.
const std::map<char, std::uint8_t> kLegend = {{'.', 0x0F}, {'h', 0x0B}, {'s', 0x70}};

// Three lines of 10, 20 and 15 characters under a title of 8.
const MenuTexts kThreeLines = {"Fichiers",
                               {"Ouvrir    ", "Enregistrer sous ...", "Quitter le prog"}};

// The count is fixed at 3, so this goes with kThreeLines.
int BlockMenu(int style, int initial) {
  return RunBlockMenu(3, static_cast<std::uint8_t>(style), 0, 0,
                      static_cast<std::int16_t>(initial));
}

TEST(BoxEngineTest, MenuWithoutButtonsIsDrawnCentredWithTheFirstLineSelected) {
  // The dump captures the screen while the box waits for a key, and Enter then chooses the
  // selected line. Assertions on dumps.at(0) therefore see the open box.
  const auto r = RunMenuScript("dump Enter", kThreeLines, [] { return RunMenu(3, 0, 0, 0, 1, 2); });
  ASSERT_EQ(r.code, 1);
  EXPECT_EQ(LastChoice, 1);
  const auto& screen = r.run.dumps.at(0);
  // The region starts one cell outside the frame, so the blank border also proves that nothing is
  // drawn around it. The frame is the longest line plus 5 wide, 20 + 5 = 25, in columns 28 to 52,
  // and takes rows 10 to 16, leaving 9 rows above and 9 below.
  EXPECT_EQ(CompareText(screen, 9, 27,
                        {"                           ", " ┌─Fichiers──────────────┐ ",
                         " │                       │ ", " │ Ouvrir                │ ",
                         " │ Enregistrer sous ...  │ ", " │ Quitter le prog       │ ",
                         " │                       │ ", " └───────────────────────┘ ",
                         "                           "}),
            "");
  // The selection covers the line's whole 10 characters, trailing blanks included, and hides its
  // hot letter. The other lines show only their first letter in the hot colour.
  EXPECT_EQ(CompareAttributes(screen, 10, 28,
                              {".........................", ".........................",
                               "..ssssssssss.............", "..h......................",
                               "..h......................", ".........................",
                               "........................."},
                              kLegend),
            "");
  // The box stays on the screen after return, the selection drawn as it was.
  EXPECT_EQ(CompareText(r.run.final_screen, 12, 28, {"│ Ouvrir                │"}), "");
}

TEST(BoxEngineTest, MenuWithValiderAndAnnuler) {
  const auto r = RunMenuScript("dump Enter", kThreeLines, [] { return BlockMenu(1, 1); });
  ASSERT_EQ(r.code, 1);
  const auto& screen = r.run.dumps.at(0);
  // Buttons lengthen the box downwards: the top stays at row 10 while the bottom moves from 16 to
  // 18, for the button row and a blank one.
  EXPECT_EQ(
      CompareText(
          screen, 10, 28,
          {"┌─Fichiers──────────────┐", "│                       │", "│ Ouvrir                │",
           "│ Enregistrer sous ...  │", "│ Quitter le prog       │", "│                       │",
           "│  Valider     Annuler  │", "│                       │", "└───────────────────────┘"}),
      "");
  // Offsets 3 and 15 from column 28 are columns 31 and 43, the first letters of the two buttons.
  EXPECT_EQ(CompareAttributes(screen, 16, 28, {"...h...........h........."}, kLegend), "");
}

// Each case plays one script in a fresh run and compares the returned code. The cases cover moves
// with wrapping, hot letters, the letters of each button style and boxes of plain lines.
TEST(BoxEngineTest, KeysAndLetters) {
  const MenuTexts five = {"Menu", {"Un", "Deux", "Trois", "Quatre", "Cinq"}};
  // A line made only of \xFF characters is a spacer: it takes a line number, but the arrows pass
  // over it, so Down from 1 gives 3.
  const MenuTexts spaced = {"Menu", {"Un", "\xFF\xFF", "Trois"}};
  // The literal is split because a hex escape takes all the hex digits that follow: joined, the c
  // and a of "cache" would become part of \xFF.
  const MenuTexts hidden = {"Menu",
                            {"Un",
                             "X\xFF"
                             "cache",
                             "Trois"}};
  // The first line's hot letter is A, the same as that of the Annuler button, to show which of the
  // two is found first.
  const MenuTexts cancel_line = {"Menu", {"Annuler la commande", "Bof"}};
  const struct {
    const char* name;
    MenuTexts texts;
    int style;
    int initial;
    const char* script;
    // A positive code is normally the number of the chosen line. Of the buttons, Valider and Oui
    // give -1, while Annuler and Non give 0, except in the box of three buttons, where Non keeps 0
    // and Annuler gives -2. Enter with nothing selected also gives 0, so 0 alone does not tell how
    // the box ended.
    int code;
  } cases[] = {
      {"Up with nothing selected", five, 0, 0, "Up Enter", 4},
      {"Up on line 1 wraps to the last", five, 0, 1, "Up Enter", 5},
      {"Down on the last wraps to line 1", five, 0, 5, "Down Enter", 1},
      {"Down twice", five, 0, 1, "Down Down Enter", 3},
      {"another extended key only wraps", five, 0, 0, "Left Enter", 5},
      {"Enter with nothing selected", five, 0, 0, "Enter", 0},
      {"a hot letter chooses at once", five, 0, 1, R"("q")", 4},
      {"hot letters in either case", five, 0, 1, R"("T")", 3},
      {"a letter of no line", five, 0, 1, R"("z" Enter)", 1},
      {"F10 validates", five, 0, 3, "F10", -1},
      {"Esc without buttons", five, 0, 3, "Esc", 0},
      {"Down steps over a spacer", spaced, 0, 1, "Down Enter", 3},
      {"Up steps over a spacer", spaced, 0, 3, "Up Enter", 1},
      {"a hidden line keeps its letter", hidden, 0, 1, R"("x")", 2},
      {"Esc as the letter A", kThreeLines, 1, 1, "Esc", 0},
      {"a line whose letter is A comes first", cancel_line, 1, 1, "Esc", 1},
      {"Valider by its letter", kThreeLines, 1, 2, R"("v")", -1},
      {"Oui", five, 2, 1, R"("o")", -1},
      {"Non", five, 2, 1, R"("n")", 0},
      {"Esc in a Oui/Non box", five, 2, 1, "Esc", 0},
      {"Esc with Valider alone", five, 3, 1, "Esc", 0},
      {"Valider alone", five, 3, 1, R"("v")", -1},
      {"Annuler alone, by Esc", five, 4, 1, "Esc", 0},
      {"three buttons: Annuler", five, 5, 1, R"("a")", -2},
      {"three buttons: Esc", five, 5, 1, "Esc", -2},
      {"three buttons: Oui", five, 5, 1, R"("o")", -1},
      {"three buttons: Non", five, 5, 1, R"("n")", 0},
      {"plain lines: a button letter", five, 1, -1, R"("v")", -1},
      {"plain lines: line letters are not searched", five, 1, -1, R"("u" Esc)", 0},
      // A line reached with the arrows in a box of plain lines gives its number less 2.
      {"plain lines: line 3 by the arrows", five, 1, -1, "Down Down Down Enter", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The count comes from the texts themselves, so a case can use any number of lines without a
    // field for it.
    const int count = static_cast<int>(c.texts.lines.size());
    const auto r = RunMenuScript(c.script, c.texts, [&] {
      return RunMenu(static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(c.style), 0, 0,
                     static_cast<std::int16_t>(c.initial), 2);
    });
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.run.exit_code, 0);
    // LastChoice is compared only for codes other than 0; after a 0 the test expects nothing of
    // it.
    if (r.code) {
      EXPECT_EQ(LastChoice, c.code);
    }
  }
}

const MenuTexts kFive = {"Menu", {"Un", "Deux", "Trois", "Quatre", "Cinq"}};

// The count of 5 goes with kFive, and a caller that passes other texts would need its own call.
int FiveLineMenu(int style, int initial) {
  return RunMenu(5, static_cast<std::uint8_t>(style), 0, 0, static_cast<std::int16_t>(initial), 2);
}

// The five lines sit at column 38, rows 10 to 14, of a frame from (36, 8) to (46, 16).
TEST(BoxEngineTest, PointerOverALineWinsBackTheSelectionFromDown) {
  // Down selects the next line, and the next turn gives the selection back to the line under
  // the pointer before the program waits again: that is what the screen shows.
  const auto on = RunMenuScript(
      "mouse 39 11  Down  Down  dump  Enter", kFive, [] { return FiveLineMenu(0, 1); }, true);
  EXPECT_EQ(on.code, 2);
  // The pointer's own cell (39, 11) is left out of the comparison.
  EXPECT_EQ(CompareAttributes(on.run.dumps.at(0), 10, 36,
                              {
                                  "..h........",
                                  "..s ss.....",
                                  "..h........",
                                  "..h........",
                                  "..h........",
                              },
                              kLegend),
            "");
  // With the pointer beside the lines, Down keeps its effect.
  const auto beside = RunMenuScript(
      "mouse 37 9  Down  Down  Enter", kFive, [] { return FiveLineMenu(0, 1); }, true);
  EXPECT_EQ(beside.code, 3);
}

TEST(BoxEngineTest, PointerStartsAtTheBottomAndStaysInTheBoxUntilItCloses) {
  // Both start at 1 so that the 0 expected at the end has to come from PointerX and PointerY.
  std::uint16_t x = 1;
  std::uint16_t y = 1;
  const auto r = RunMenuScript(
      "dump  mouse 1 1  dump  Enter", kThreeLines,
      [&] {
        const int code = RunMenu(3, 0, 0, 0, 1, 2);
        // The move comes after the box has closed. If the pointer were still confined to the box,
        // it would stop at the box's corner instead of reaching 0, 0.
        MovePointer(0, 0);
        x = PointerX();
        y = PointerY();
        return code;
      },
      true);
  ASSERT_EQ(r.code, 1);
  // The pointer inverts its cell: first on the bottom line below the middle, (41, 16), then,
  // sent to the screen's corner, held at the box's top-left cell (28, 10).
  const std::map<char, std::uint8_t> pointer = {{'.', 0x0F}, {'p', 0x70}};
  // The cells on both sides are compared too, so exactly one cell may be inverted.
  EXPECT_EQ(CompareAttributes(r.run.dumps.at(0), 16, 39, {"..p.."}, pointer), "");
  EXPECT_EQ(CompareAttributes(r.run.dumps.at(1), 10, 27, {".p.."}, pointer), "");
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0) << "the whole screen is the pointer's again";
}

TEST(BoxEngineTest, MouseChoosesAndCancels) {
  // With buttons the frame runs from (30, 8) to (52, 18): lines at column 38 of rows 10 to 14,
  // "Valider" at column 32 and "Annuler" at column 43 of row 16.
  const struct {
    const char* name;
    int style;
    const char* script;
    int code;
  } cases[] = {
      {"left click on a line", 0, "mouse 39 12  click L", 3},
      {"right click", 0, "mouse 39 12  click R", 0},
      {"left click outside every line", 0, "mouse 37 9  click L", 1},
      {"left click on Valider", 1, "mouse 33 16  click L", -1},
      {"left click on the last letter of Annuler", 1, "mouse 49 16  click L", 0},
      {"Enter on Annuler under the pointer", 1, "mouse 44 16  Enter", 0},
      {"right click on a line of a box with Annuler", 1, "mouse 39 12  click R", 0},
      {"both buttons do nothing", 0, "mouse 39 12  press LR  Down  release  Enter", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The closing true is passed by the runs whose scripts move the mouse; the keyboard runs leave
    // it out.
    const auto r = RunMenuScript(
        c.script, kFive, [&] { return FiveLineMenu(c.style, 1); }, true);
    EXPECT_EQ(r.code, c.code);
  }
}

// The box stays on the screen as the last redraw left it: the chosen line or button selected,
// nothing for F10, and with plain lines a line reached by the arrows is never drawn selected.
TEST(BoxEngineTest, SelectionLeftOnTheScreenByTheWayTheBoxEnded) {
  // Style 1: lines at column 38 of rows 10 to 14, "Valider" at 32 and "Annuler" at 43 of row 16.
  const std::vector<std::string> line_one_selected = {
      ".......ss............", ".......h.............", ".......h.............",
      ".......h.............", ".......h.............", ".....................",
      ".h..........h........"};
  // The patterns start at column 31, so offset 7 is column 38, where the lines begin, and offsets
  // 1 and 12 are the buttons at 32 and 43. Each expected screen is derived from this one by
  // changing a single row.
  std::vector<std::string> no_selection = line_one_selected;
  no_selection[0] = ".......h.............";
  std::vector<std::string> cancel_selected = no_selection;
  // Seven cells from column 43 to 49, the full length of "Annuler"; its hot letter is covered like
  // that of a selected line.
  cancel_selected[6] = ".h..........sssssss..";
  std::vector<std::string> validate_selected = no_selection;
  validate_selected[6] = ".sssssss....h........";
  const struct {
    const char* name;
    int initial;
    const char* script;
    int code;
    std::vector<std::string> rows;
  } cases[] = {
      {"Enter on line 1", 1, "Enter", 1, line_one_selected},
      {"Esc through the letter A", 1, "Esc", 0, cancel_selected},
      {"Valider by its letter", 1, R"("v")", -1, validate_selected},
      {"F10 leaves nothing selected", 1, "F10", -1, no_selection},
      {"plain lines: Valider by its letter", -1, R"("v")", -1, validate_selected},
      {"plain lines: a line by the arrows", -1, "Down Down Enter", 0, no_selection},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = RunMenuScript(c.script, kFive, [&] { return FiveLineMenu(1, c.initial); });
    // A wrong code ends the whole test here, since the final screen would then belong to another
    // ending.
    ASSERT_EQ(r.code, c.code);
    // The final screen is used rather than a dump, because what counts is the state left after the
    // box has returned.
    EXPECT_EQ(CompareAttributes(r.run.final_screen, 10, 31, c.rows, kLegend), "");
  }
}

// Three dumps follow the pointer from a plain line to a button and then off both, where Down takes
// over.
TEST(BoxEngineTest, WithPlainLinesOnlyTheButtonsFollowThePointer) {
  // The pointer over line 3 selects nothing; over "Valider" it selects the button, which stays
  // drawn selected when the arrows then take the selection to a line.
  const auto r = RunMenuScript(
      "mouse 39 12  dump  mouse 33 16  dump  mouse 37 9  Down  dump  Enter", kFive,
      [] { return FiveLineMenu(1, -1); }, true);
  ASSERT_EQ(r.code, -1) << "line 1 reached by Down, lowered by 2";
  // The run holds one capture more than the three dumps in the script, and indexes 0 to 2 follow
  // the script's order.
  ASSERT_EQ(r.run.dumps.size(), 4u);
  const std::vector<std::string> plain = {".......h.............", ".......h.............",
                                          ".......h ............", ".......h.............",
                                          ".......h.............", ".....................",
                                          ".h..........h........"};
  std::vector<std::string> plain_no_pointer = plain;
  // This puts back the cell left out above for the pointer at (39, 12), since it has moved away by
  // the later dumps.
  plain_no_pointer[2] = ".......h.............";
  std::vector<std::string> validate = plain_no_pointer;
  validate[6] = ".sssssss....h........";
  std::vector<std::string> validate_under_pointer = validate;
  // The blank at offset 2 is column 33, where the pointer rests on "Valider".
  validate_under_pointer[6] = ".s sssss....h........";
  // The pointer's own cell is left out of each comparison.
  EXPECT_EQ(CompareAttributes(r.run.dumps[0], 10, 31, plain, kLegend), "");
  EXPECT_EQ(CompareAttributes(r.run.dumps[1], 10, 31, validate_under_pointer, kLegend), "");
  EXPECT_EQ(CompareAttributes(r.run.dumps[2], 10, 31, validate, kLegend), "");

  // A left click on a plain line is Enter with nothing selected.
  const auto click = RunMenuScript(
      "mouse 39 12  click L", kFive, [] { return FiveLineMenu(1, -1); }, true);
  EXPECT_EQ(click.code, 0);
}

TEST(BoxEngineTest, HelpOnALineWithAKeyAndTheBoxComesBack) {
  const auto r = RunMenuScript("dump  F1  dump  Esc  dump  Enter", kFive, [] {
    HelpKeys[2] = "DEUX"_t;
    return FiveLineMenu(0, 2);
  });
  ASSERT_EQ(r.code, 2);
  ASSERT_EQ(r.run.dumps.size(), 4u);
  // Without a manual the help says so on line 1.
  EXPECT_TRUE(r.run.dumps[1].TrimmedText(1).ends_with("VL.TXT non trouvé")) << "the help ran";
  // Comparing the full 25 by 80 screen shows that leaving the help with Esc restored everything,
  // the selection included.
  EXPECT_EQ(headless::CompareRegion(r.run.dumps[2], r.run.dumps[0], 1, 1, 25, 80), "");
}

TEST(BoxEngineTest, HelpOnALineWithoutAKeyDoesNothing) {
  const auto r = RunMenuScript("dump  F1  dump  Enter", kFive, [] {
    HelpKeys[0] = "BOITE"_t;  // the box's own key is for no line
    return FiveLineMenu(0, 1);
  });
  ASSERT_EQ(r.code, 1);
  // F1 leaves the screen as it was and opens nothing, which is why this script needs no Esc before
  // Enter.
  EXPECT_EQ(headless::CompareRegion(r.run.dumps[1], r.run.dumps[0], 1, 1, 25, 80), "");
}

// The box starts with nothing selected. Ctrl-F1 opens the topic list, Esc leaves it, and the
// wrapped selection shows in the third dump.
TEST(BoxEngineTest, TopicListThenTheSelectionWraps) {
  const auto r =
      RunMenuScript("dump  C-F1  dump  Esc  dump  Enter", kFive, [] { return FiveLineMenu(0, 0); });
  ASSERT_EQ(r.code, 5) << "Ctrl-F1 wraps the empty selection to the last line";
  EXPECT_TRUE(r.run.dumps[1].TrimmedText(1).ends_with("VL.TXT non trouvé")) << "the list ran";
  // The box is back as it was, with line 5 now selected.
  EXPECT_EQ(headless::CompareRegion(r.run.dumps[2], r.run.dumps[0], 1, 1, 13, 80), "");
  EXPECT_EQ(headless::CompareRegion(r.run.dumps[2], r.run.dumps[0], 15, 1, 25, 80), "");
  EXPECT_EQ(CompareAttributes(r.run.dumps[2], 14, 36, {"..ssss....."}, kLegend), "");
}

TEST(BoxEngineTest, HiddenLineIsNotDrawnAndTheBoxIsOneLineShorter) {
  // The third text contains \xFF but also a letter, so it is hidden without being a spacer, and
  // the arrows can still stop on it.
  const MenuTexts texts = {"Menu", {"Un", "Deux", "T\xFF"}};
  const auto r =
      RunMenuScript("dump  Down Down  Enter", texts, [] { return RunBlockMenu(3, 0, 0, 0, 1); });
  EXPECT_EQ(r.code, 3) << "the arrows reach a hidden line that is not a spacer";
  // The box is sized for the two visible lines although the count is 3: rows 11 to 16, and 4 + 5 =
  // 9 columns from 36 to 44.
  EXPECT_EQ(CompareText(r.run.dumps.at(0), 10, 35,
                        {"           ", " ┌─Menu──┐ ", " │       │ ", " │ Un    │ ", " │ Deux  │ ",
                         " │       │ ", " └───────┘ ", "           "}),
            "");
}

TEST(BoxEngineTest, DisplayOnlyTitledFrameIsRememberedAndReturnsAtOnce) {
  const auto r = RunMenuScript("", {"Saisie des quantites~~@@", {}}, [] {
    // The keys are filled first so that the check on HelpKeys[5] below proves that this way of
    // opening a box empties it.
    SetAllHelpKeys("CLE"_t);
    return RunBlockMenuWithoutHelp(0, 10, 0, 0, -1);
  });
  ASSERT_EQ(r.code, 0);
  // The script is empty, so any wait for a key would have used it up.
  EXPECT_FALSE(r.run.script_used_up) << "no key was waited for";
  // The corners are left, top, right and bottom, the same frame that the comparison below finds on
  // the screen. The ~ and @ characters at the end of the title are not shown there; the frame line
  // runs on in their place.
  EXPECT_EQ(DialogRect, (ScreenRect{26, 9, 56, 16}));
  EXPECT_EQ(HelpKeys[5], ShortText());
  EXPECT_EQ(CompareText(r.run.final_screen, 8, 25,
                        {"                                 ", " ┌─Saisie des quantites────────┐ ",
                         " │                             │ ", " │                             │ ",
                         " │                             │ ", " │                             │ ",
                         " │                             │ ", " │                             │ ",
                         " └─────────────────────────────┘ ", "                                 "}),
            "");
}

TEST(BoxEngineTest, CountOf25WithButtonsShowsEighteenLines) {
  MenuTexts texts{"T", {}};
  // 23 texts are supplied for a count of 25, and the numbers are padded to two digits so that each
  // line is 8 characters long.
  for (int k = 1; k <= 23; ++k)
    texts.lines.push_back("Ligne " + std::string(k < 10 ? "0" : "") + std::to_string(k));
  std::vector<int> lengths;
  const auto r = RunMenuScript("dump Enter", texts, [&] {
    // 18 lines and 6 rows of frame, blanks and buttons make 24, rows 1 to 24 of the screen. One
    // line more would need all 25.
    const int code = RunMenu(25, 1, 0, 0, 1, 2);
    for (int k = 18; k <= 23; ++k) lengths.push_back(ReadMenuEntry(k).length);
    return code;
  });
  ASSERT_EQ(r.code, 1);
  EXPECT_EQ(lengths, (std::vector<int>{8, 0, 0, 0, 0, 0}));
  EXPECT_EQ(
      CompareText(r.run.dumps.at(0), 1, 30,
                  {"┌─T───────────────────┐", "│                     │", "│      Ligne 01       │",
                   "│      Ligne 02       │", "│      Ligne 03       │", "│      Ligne 04       │",
                   "│      Ligne 05       │", "│      Ligne 06       │", "│      Ligne 07       │",
                   "│      Ligne 08       │", "│      Ligne 09       │", "│      Ligne 10       │",
                   "│      Ligne 11       │", "│      Ligne 12       │", "│      Ligne 13       │",
                   "│      Ligne 14       │", "│      Ligne 15       │", "│      Ligne 16       │",
                   "│      Ligne 17       │", "│      Ligne 18       │", "│                     │",
                   "│ Valider    Annuler  │", "│                     │", "└─────────────────────┘",
                   "                       "}),
      "");
}

// A box that saves the screen gives it back on return, and the heap with it.
TEST(BoxEngineTest, BoxThatDoesNotKeepGivesTheScreenBack) {
  headless::CapturedScreen before;
  std::uint32_t free_before = 0;
  std::uint32_t free_after = 0;
  const auto r = RunMenuScript("dump Enter", kThreeLines, [&] {
    // The 40 characters cover columns 20 to 59 of row 12, so the box, in columns 28 to 52, is
    // drawn over their middle. The screen is captured after they are written and before the box
    // opens.
    pc::GotoXY(20, 12);
    pc::ConsoleWrite(ShortText::FromBytes(std::string(40, '#')));
    before = headless::CapturedScreen::Now();
    free_before = pc::HeapTotalFree();
    const int code = RunBox(2, 0, 0, 15, 11, 0, 0, 1, 0, false, 1);
    // The heap is read before the run ends, so that the count shows what RunBox itself gave back.
    free_after = pc::HeapTotalFree();
    return code;
  });
  ASSERT_EQ(r.code, 1);
  EXPECT_EQ(CompareText(r.run.dumps.at(0), 12, 28, {"│ Ouvrir                │"}), "");
  EXPECT_EQ(headless::CompareRegion(r.run.final_screen, before, 1, 1, 25, 80), "");
  EXPECT_EQ(free_after, free_before);
}

// The script needs Esc for the memory report and then Enter for the box, which still runs after
// the failure.
TEST(BoxEngineTest, WithoutRoomToSaveTheScreenTheBoxIsReportedAndStays) {
  const auto r = RunMenuScript("dump  Esc  Enter", kThreeLines, [] {
    // Row 5 is filled because it lies outside the box, so blanks found there at the end come from
    // clearing the screen and not from drawing the box.
    pc::GotoXY(1, 5);
    pc::ConsoleWrite(ShortText::FromBytes(std::string(80, '#')));
    while (pc::HeapLargestFree() >= 4200) pc::HeapAllocate(1024);
    // Blocks of 1024 bytes have been taken until the largest free one is under 4200 bytes, which
    // leaves RunBox too little to save the screen.
    return RunBox(2, 0, 0, 15, 11, 0, 0, 1, 0, false, 1);
  });
  ASSERT_EQ(r.code, 1);
  EXPECT_NE(r.run.dumps.at(0).Text(1).find("hors mémoire : (12)"), std::string::npos)
      << r.run.dumps.at(0).Text(1);
  // Nothing was saved, so there is nothing to put back: unlike in the test above, the box is still
  // on the screen after return.
  EXPECT_EQ(CompareText(r.run.final_screen, 12, 28, {"│ Ouvrir                │"}), "");
  // The report cleared the screen before the box was drawn.
  EXPECT_EQ(CompareText(r.run.final_screen, 1, 1,
                        {std::string(80, ' '), std::string(80, ' '), std::string(80, ' '),
                         std::string(80, ' '), std::string(80, ' ')}),
            "");
}

TEST(BoxEngineTest, PauseAfterTheMenuFollowsThePauseFactor) {
  const struct {
    const char* factor;
    // The pause is 170 ms times the factor: 2 gives 340 and 0.5 gives 85.
    std::uint64_t at_least_ms;
  } cases[] = {{"  1", 170}, {"  2", 340}, {"0.5", 85}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factor);
    const auto r = RunMenuScript("Enter", kFive, [&] {
      // The factor is a text, not a number, and is set inside the run just before the menu that is
      // timed.
      PauseFactorText = ShortText::FromBytes(c.factor);
      return FiveLineMenu(0, 1);
    });
    ASSERT_EQ(r.code, 1);
    // The clock moves by ticks of 55 ms.
    EXPECT_GE(r.ms + 10, c.at_least_ms);
    // The margins absorb the tick size. For 170 ms the accepted range is 160 to 229, which takes
    // in 3 ticks (165) and 4 ticks (220); for 85 ms it is 75 to 144, which only 2 ticks (110)
    // meet.
    EXPECT_LT(r.ms, c.at_least_ms + 60);
  }
}

}  // namespace
}  // namespace talmor
