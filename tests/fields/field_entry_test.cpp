// The calls around the editor: the field area in a remembered dialog, centred message lines,
// full-width text fields, and what the screen, window, pointer and colours are after a field.
#include <gtest/gtest.h>

#include <string>

#include "fields/field_editor.h"
#include "fields/field_entry.h"
#include "fields/field_run.h"
#include "fields/field_state.h"
#include "memory/expanded_memory.h"
#include "menus/menu_block.h"
#include "menus/menu_entry_points.h"
#include "platform/pc/console.h"
#include "platform/pc/memory.h"
#include "screen/mouse_layer.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"
#include "text/blanks.h"

namespace talmor {
namespace {

using headless::CompareAttributes;
using headless::CompareText;
using testing::FieldRun;
using testing::RunField;

// A dialog from (22, 6) to (58, 18) remembered in DialogRect, in dialog colours black on white
// (0x70) told apart from the normal ones.
void OpenDialog() {
  ColourScheme.DialogFg = 0;
  ColourScheme.DialogBg = 7;
  SetMenuTexts("Nombre~@"_t, {Spaces(30), " "_t, " "_t, " "_t, " "_t, " "_t, " "_t});
  RunBlockMenuWithoutHelp(7, 10, 0, 0, -1);
}

// SetFieldArea puts the cursor on the second line of the dialog less its margin, (23, 8) on the
// screen; each centred line goes by the dialog's width (37) and height: (18 - 6 - 3) / 2 = 4.
TEST(FieldEntryTest, CentredLinesInTheFieldArea) {
  const std::string wide(40, 'w');
  const struct {
    int centring;
    std::string text;
    int row, column;  // where the text starts on the screen
    int x, y;         // the cursor after it, in the window
  } cases[] = {
      {0, "Bonjour", 8, 23, 1, 3},   // at the cursor
      {2, "Bonjour", 8, 36, 1, 3},   // (37 - 9) / 2 = 14: window column 14
      {3, "Bonjour", 10, 23, 1, 5},  // window line 4
      {1, "Bonjour", 10, 36, 1, 5},  // both
      {2, wide, 8, 23, 1, 4},        // wider than the dialog: at the cursor, wrapped in the window
      {1, wide, 8, 23, 1, 4},
  };
  for (const auto& c : cases) {
    int x = 0;
    int y = 0;
    int area_x = 0;
    int area_y = 0;
    const FieldRun r = RunField("", [&] {
      OpenDialog();
      SetFieldArea(1, static_cast<std::uint8_t>(c.centring));
      area_x = pc::WhereX();
      area_y = pc::WhereY();
      ShowCentredLine(ShortText::FromBytes(c.text));
      x = pc::WhereX();
      y = pc::WhereY();
      return ShortText();
    });
    const std::string label = std::to_string(c.centring) + " " + c.text;
    EXPECT_EQ(area_x, 1) << label;
    EXPECT_EQ(area_y, 2) << label;
    const std::string shown = c.text.substr(0, 35);
    EXPECT_EQ(CompareText(r.run.final_screen, c.row, c.column, {shown}), "") << label;
    EXPECT_EQ(CompareAttributes(r.run.final_screen, c.row, c.column,
                                {std::string(shown.size(), 'd')}, {{'d', 0x70}}),
              "")
        << label;
    EXPECT_EQ(x, c.x) << label;
    EXPECT_EQ(y, c.y) << label;
  }
}

// ReadTextLines: a box across the screen whose top border is the cursor's line, 78 cells a
// line, the first key replacing the text and the others inserted; the cursor then stands at
// column 1 of the line under the top border.
TEST(FieldEntryTest, TextLinesAcrossTheScreen) {
  const struct {
    const char* script;
    int lines;
    std::string initial;
    std::string text;
  } cases[] = {
      {"\"ab\" Enter", 2, "old", "ab"},
      {"Right \"ab\" Enter", 2, "old", "oabld"},  // replace ended by Right; insert
      {"Enter", 1, std::string(100, 'k'), std::string(78, 'k')},
      {"Enter", 4, std::string(300, 'k'), std::string(255, 'k')},
  };
  for (const auto& c : cases) {
    int x = 0;
    int y = 0;
    const FieldRun r = RunField(std::string("dump ") + c.script, [&] {
      pc::GotoXY(5, 6);
      const ShortText t = ReadTextLines(ShortText::FromBytes(c.initial), c.lines);
      x = pc::WhereX();
      y = pc::WhereY();
      return t;
    });
    EXPECT_EQ(r.text, c.text) << c.script;
    EXPECT_EQ(x, 1) << c.script;
    EXPECT_EQ(y, 7) << c.script;
    const auto& s = r.run.dumps.at(0);
    EXPECT_EQ(s.Text(6).substr(0, 3), "┌") << c.script;
    EXPECT_EQ(CompareText(s, 6 + c.lines + 1, 1, {"└"}), "") << c.script;
    EXPECT_EQ(CompareText(s, 6 + c.lines + 1, 80, {"┘"}), "") << c.script;
    EXPECT_EQ(CompareText(s, 6 + c.lines + 2, 33, {"Valider Annuler"}), "") << c.script;
  }
  // The last of four lines holds 21 characters: 255 - 3 x 78.
  const FieldRun full = RunField("dump Enter", [] {
    pc::GotoXY(1, 6);
    return ReadTextLines(ShortText::FromBytes(std::string(255, 'k')), 4);
  });
  EXPECT_EQ(CompareText(full.run.dumps.at(0), 10, 1,
                        {"│" + std::string(21, 'k') + std::string(57, ' ') + "│"}),
            "");
}

}  // namespace
}  // namespace talmor
