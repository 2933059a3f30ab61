// The box engine on the screen: worked menus compared as whole regions of video memory, and its
// dialogue driven by scripted keys and mouse.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "menus/box_engine.h"
#include "menus/menu_entry_points.h"
#include "menus/menu_run.h"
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

int BlockMenu(int style, int initial) {
  return RunBlockMenu(3, static_cast<std::uint8_t>(style), 0, 0,
                      static_cast<std::int16_t>(initial));
}

TEST(BoxEngineTest, MenuWithoutButtonsIsDrawnCentredWithTheFirstLineSelected) {
  const auto r = RunMenuScript("dump Enter", kThreeLines, [] { return RunMenu(3, 0, 0, 0, 1, 2); });
  ASSERT_EQ(r.code, 1);
  EXPECT_EQ(LastChoice, 1);
  const auto& screen = r.run.dumps.at(0);
  EXPECT_EQ(CompareText(screen, 9, 27,
                        {"                           ", " ┌─Fichiers──────────────┐ ",
                         " │                       │ ", " │ Ouvrir                │ ",
                         " │ Enregistrer sous ...  │ ", " │ Quitter le prog       │ ",
                         " │                       │ ", " └───────────────────────┘ ",
                         "                           "}),
            "");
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
  EXPECT_EQ(
      CompareText(
          screen, 10, 28,
          {"┌─Fichiers──────────────┐", "│                       │", "│ Ouvrir                │",
           "│ Enregistrer sous ...  │", "│ Quitter le prog       │", "│                       │",
           "│  Valider     Annuler  │", "│                       │", "└───────────────────────┘"}),
      "");
  EXPECT_EQ(CompareAttributes(screen, 16, 28, {"...h...........h........."}, kLegend), "");
}

TEST(BoxEngineTest, KeysAndLetters) {
  const MenuTexts five = {"Menu", {"Un", "Deux", "Trois", "Quatre", "Cinq"}};
  const MenuTexts spaced = {"Menu", {"Un", "\xFF\xFF", "Trois"}};
  const MenuTexts hidden = {"Menu",
                            {"Un",
                             "X\xFF"
                             "cache",
                             "Trois"}};
  const MenuTexts cancelLine = {"Menu", {"Annuler la commande", "Bof"}};
  const struct {
    const char* name;
    MenuTexts texts;
    int style;
    int initial;
    const char* script;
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
      {"a line whose letter is A comes first", cancelLine, 1, 1, "Esc", 1},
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
    const int count = static_cast<int>(c.texts.lines.size());
    const auto r = RunMenuScript(c.script, c.texts, [&] {
      return RunMenu(static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(c.style), 0, 0,
                     static_cast<std::int16_t>(c.initial), 2);
    });
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.run.exit_code, 0);
    if (r.code) {
      EXPECT_EQ(LastChoice, c.code);
    }
  }
}

}  // namespace
}  // namespace talmor
