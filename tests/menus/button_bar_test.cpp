// The button bar on line 25 and the confirmation around it, driven by scripted keys and mouse.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "menus/button_bar.h"
#include "menus/confirm.h"
#include "menus/menu_run.h"
#include "platform/pc/console.h"
#include "screen/mouse_layer.h"
#include "screen/screen_image.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"

namespace talmor {
namespace {

using headless::CompareAttributes;
using headless::CompareText;
using testing::MenuTexts;
using testing::RunMenuScript;

const std::map<char, std::uint8_t> kLegend = {{'.', 0x0F}, {'h', 0x0B}, {'s', 0x70}};
const MenuTexts kNoMenu = {"", {}};

// The run of a bar; LastChoice is set to 77 first, to show whether the bar changed it.
testing::MenuRun RunBar(const std::string& script, bool single, bool mouse = true,
                        const char* factor = "  1") {
  return RunMenuScript(
      script, kNoMenu,
      [&] {
        PauseFactorText = ShortText::FromBytes(factor);
        LastChoice = 77;
        return RunButtonBar(single);
      },
      mouse);
}

TEST(ButtonBarTest, SingleBarShowsValiderSelected) {
  const auto r = RunBar("dump Enter", true, false);
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(CompareText(r.run.dumps.at(0), 25, 1,
                        {std::string(36, ' ') + "Valider" + std::string(37, ' ')}),
            "");
  EXPECT_EQ(CompareAttributes(r.run.dumps.at(0), 25, 36, {".sssssss."}, kLegend), "");
}

TEST(ButtonBarTest, SingleBarEndsOnAnyKeyOrClickWithZero) {
  for (const char* script :
       {"Esc", "Enter", R"("x")", "F10", "click L", "click R", "mouse 10 25  click R"}) {
    SCOPED_TRACE(script);
    const auto r = RunBar(script, true);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(LastChoice, 77) << "the single bar leaves LastChoice alone";
  }
}

TEST(ButtonBarTest, DoubleBarShowsBothButtonsWithValiderSelected) {
  const auto r = RunBar("dump Enter", false, false);
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(CompareText(r.run.dumps.at(0), 25, 33, {" Valider Annuler "}), "");
  EXPECT_EQ(CompareAttributes(r.run.dumps.at(0), 25, 33, {".sssssss.h......."}, kLegend), "");
}

TEST(ButtonBarTest, DoubleBarKeysAndClicks) {
  // "Valider" covers columns 34..40 of line 25, "Annuler" 42..48.
  const struct {
    const char* script;
    int result;
  } cases[] = {
      {R"("a")", 1},
      {R"("A")", 1},
      {R"("v")", 0},
      {"F10", 1},
      {"Esc", 1},
      {"Enter", 0},
      {"F1", 0},
      {"mouse 45 25  Enter", 0},  // the keyboard does not follow the highlight
      {"mouse 48 25  click L", 1},
      {"mouse 34 25  click L", 0},
      {"mouse 34 25  click R", 1},
      {"mouse 41 25  click L", 0},  // between the buttons: the highlighted one, Valider
      {"mouse 45 25  mouse 41 25  click L", 1},      // ... or Annuler, left highlighted
      {"mouse 45 25  press LR  release  \"v\"", 0},  // both buttons at once do nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const auto r = RunBar(c.script, false);
    EXPECT_EQ(r.code, c.result);
    EXPECT_EQ(LastChoice, c.result);
  }
}

TEST(ButtonBarTest, PointerOverAnnulerHighlightsIt) {
  const auto r = RunBar("mouse 45 25  wait 0  dump  Enter", false);
  ASSERT_EQ(r.code, 0);
  // The pointer's own cell (45) is left out.
  EXPECT_EQ(CompareAttributes(r.run.dumps.at(0), 25, 33, {".h.......sss sss."}, kLegend), "");
}

// What the bar shows once each move has been taken, with no turn in between: the button under
// the pointer, which stays highlighted between the buttons.
TEST(ButtonBarTest, HighlightFollowsThePointerAfterEachMove) {
  const auto r = RunBar("mouse 45 25  dump  mouse 41 25  dump  mouse 35 25  dump  Enter", false);
  ASSERT_EQ(r.code, 0);
  ASSERT_GE(r.run.dumps.size(), 3u);
  // The pointer's own cell is left out.
  EXPECT_EQ(CompareAttributes(r.run.dumps[0], 25, 33, {".h.......sss sss."}, kLegend), "");
  EXPECT_EQ(CompareAttributes(r.run.dumps[1], 25, 33, {".h...... sssssss."}, kLegend), "");
  EXPECT_EQ(CompareAttributes(r.run.dumps[2], 25, 33, {".s sssss.h......."}, kLegend), "");
}

TEST(ButtonBarTest, PointerStaysOnTheBarAfterwards) {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  const auto r = RunMenuScript(
      "mouse 1 1  dump  Enter", kNoMenu,
      [&] {
        const int result = RunButtonBar(false);
        MovePointer(0, 0);
        x = PointerX();
        y = PointerY();
        return result;
      },
      true);
  ASSERT_EQ(r.code, 0);
  // Held at the bar's first column, on "V" of the selected Valider (70h inverted to 07h).
  EXPECT_EQ(r.run.dumps.at(0).Attr(25, 34), 0x07);
  EXPECT_EQ(x, 264);
  EXPECT_EQ(y, 192);
}

TEST(ButtonBarTest, PausesFollowThePauseFactor) {
  // A click pauses 0.05 s before it counts, and every bar 0.1 s at its end, times the factor;
  // the clock moves by ticks of 55 ms, so each pause may last up to two ticks more.
  const struct {
    bool single;
    const char* script;
    const char* factor;
    std::uint64_t ms;
  } cases[] = {
      {true, "Enter", "  1", 100},   {true, "Enter", "  2", 200},
      {true, "click L", "  1", 150}, {true, "click L", "  2", 300},
      {false, "Enter", "  2", 200},  {false, "mouse 45 25  click L", "  2", 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " with " + c.factor);
    const auto r = RunBar(c.script, c.single, true, c.factor);
    ASSERT_TRUE(r.code.has_value());
    EXPECT_GE(r.ms + 20, c.ms);
    EXPECT_LT(r.ms, c.ms + 110);
  }
}

TEST(ButtonBarTest, BothButtonsHeldThenReleasedTakeTheTimeTheUserHeldThem) {
  // While both buttons are down the bar pauses 0.05 s a turn; the release is seen at the next
  // turn, not after many pauses. At the end the bar pauses 0.1 s; ticks are 55 ms.
  const struct {
    const char* script;
    int result;
    std::uint64_t held_ms;
  } cases[] = {
      {"press LR  wait 1  release  Esc", 1, 1000},
      {"press LR  release  Enter", 0, 0},
      {"mouse 45 25  press LR  wait 0.5  release  \"v\"", 0, 500},
      {"press LR  wait 2  release  click R", 1, 2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const auto r = RunBar(c.script, false);
    EXPECT_EQ(r.code, c.result);
    EXPECT_GE(r.ms, c.held_ms + 100);
    EXPECT_LT(r.ms, c.held_ms + 300);
  }
}

TEST(ConfirmTest, ClearsLine25AndGivesBackTheWindowAndCursor) {
  pc::TextWindow window;
  int column = 0;
  int line = 0;
  const auto r = RunMenuScript("dump Esc", kNoMenu, [&] {
    WriteBottomMessage(ShortText::FromBytes(std::string(80, '#')));
    WindowRecord = ScreenRect{10, 5, 70, 20};
    RestoreWindow();
    pc::GotoXY(5, 10);
    const int result = Confirm(false);
    window = pc::CurrentWindow();
    column = pc::WhereX();
    line = pc::WhereY();
    return result;
  });
  ASSERT_EQ(r.code, 1);
  EXPECT_EQ((std::vector<int>{window.left, window.top, window.right, window.bottom}),
            (std::vector<int>{10, 5, 70, 20}));
  EXPECT_EQ(column, 5);
  EXPECT_EQ(line, 10);
  // The bar stays, on a cleared line 25 of the whole screen.
  EXPECT_EQ(CompareText(r.run.final_screen, 25, 1,
                        {std::string(33, ' ') + "Valider Annuler" + std::string(32, ' ')}),
            "");
}

TEST(ConfirmTest, SingleBarAlwaysConfirms) {
  const auto r = RunMenuScript("Esc", kNoMenu, [] { return Confirm(true); });
  EXPECT_EQ(r.code, 0);
}

}  // namespace
}  // namespace talmor
