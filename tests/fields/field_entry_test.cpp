// The calls around the editor: the field area in a remembered dialog, centred message lines,
// full-width text fields, and what the screen, window, pointer and colours are after a field.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "dos/console_services.h"
#include "fields/field_editor.h"
#include "fields/field_entry.h"
#include "fields/field_run.h"
#include "fields/field_state.h"
#include "memory/expanded_memory.h"
#include "menus/menu_block.h"
#include "menus/menu_entry_points.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/memory.h"
#include "screen/mouse_layer.h"
#include "screen/screen_image.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"
#include "text/blanks.h"

namespace talmor {
namespace {

using headless::CompareAttributes;
using headless::CompareRegion;
using headless::CompareText;
using testing::FieldRun;
using testing::RunField;
using testing::RunFieldWith;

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

pc::FarPtr At(pc::FarPtr p, std::size_t offset) {
  return {p.segment, static_cast<std::uint16_t>(p.offset + offset)};
}

// What a field leaves, validated or abandoned, with the screen kept in expanded memory or on the
// heap: the screen under it as it was (but the status text on line 1), the work buffer that
// shares the kept screen's page as it was, the window, the field's colours, the pointer hidden
// with the whole screen as its range.
TEST(FieldEntryTest, WhatAFieldLeaves) {
  const struct {
    int ems_pages;
    const char* script;
    const char* text;
  } cases[] = {{64, "\"xy\" Enter", "xyc"},
               {64, "\"xy\" Esc", ""},
               {0, "\"xy\" Enter", "xyc"},
               {0, "\"xy\" F10", ""}};
  for (const auto& c : cases) {
    const std::string label = std::to_string(c.ems_pages) + " " + c.script;
    bool screen_kept = false;
    bool buffer_kept = false;
    std::uint8_t attribute = 0;
    pc::TextWindow window;
    int x = 0;
    int y = 0;
    headless::RunOptions options;
    options.script = c.script;
    options.mouse = true;
    options.ems_pages = c.ems_pages;
    options.machine.program_host_path = ::talmor::testing::ProgramPathWithoutManual();
    const FieldRun r = RunFieldWith(options, [&] {
      HidePointer();  // not drawn over while the screen is filled, nor kept in it
      for (int line = 2; line <= 24; ++line) {
        SetColours(static_cast<std::uint8_t>(line % 16), static_cast<std::uint8_t>(line % 8));
        pc::GotoXY(1, line);
        pc::ConsoleWrite(ShortText::FromBytes(std::string(80, static_cast<char>('A' + line))));
      }
      std::vector<std::uint8_t> buffer(8100);
      for (std::size_t i = 0; i < buffer.size(); ++i) {
        buffer[i] = static_cast<std::uint8_t>(i * 7);
        pc::PokeByte(At(List6Table, i), buffer[i]);
      }
      std::array<std::uint8_t, 4000> before{};
      pc::CopyFromMemory(before.data(), ScreenAddress(), before.size());
      pc::GotoXY(1, 5);
      const ShortText t = EditField(10, 5, 30, 2, 14, 1, ShortText(), "abc"_t, 0, 0, 0, 0);
      std::array<std::uint8_t, 4000> after{};
      pc::CopyFromMemory(after.data(), ScreenAddress(), after.size());
      screen_kept = std::equal(before.begin() + 160, before.end(), after.begin() + 160);
      buffer_kept = true;
      for (std::size_t i = 0; i < buffer.size(); ++i) {
        buffer_kept = buffer_kept && pc::PeekByte(At(List6Table, i)) == buffer[i];
      }
      attribute = pc::TextAttr();
      window = pc::CurrentWindow();
      MovePointer(639, 199);
      x = PointerX();
      y = PointerY();
      return t;
    });
    EXPECT_EQ(r.text, c.text) << label;
    EXPECT_TRUE(screen_kept) << label;
    EXPECT_TRUE(buffer_kept) << label;
    EXPECT_EQ(attribute, 0x1E) << label;
    EXPECT_EQ(window.left, 1) << label;
    EXPECT_EQ(window.bottom, 25) << label;
    EXPECT_EQ(x, 639) << label;
    EXPECT_EQ(y, 199) << label;
  }
}

// Keys typed ahead: the field reads the Enter, drops the one key after it on leaving, and leaves
// the rest to its caller.
TEST(FieldEntryTest, OneKeyTypedAheadIsDroppedOnLeaving) {
  std::uint16_t next = 0;
  const FieldRun r = RunField("", [&] {
    pc::PushKey(0x1C, 13);
    pc::PushKey(0x2D, 'x');
    pc::PushKey(0x15, 'y');
    const ShortText t = EditField(1, 5, 80, 1, 15, 0, ShortText(), "abc"_t, 0, 0, 0, 0);
    next = PollKey();
    return t;
  });
  EXPECT_EQ(r.text, "abc");
  EXPECT_EQ(next, 'y');
}

// A number field read on line 23: its box would end on line 24, so the bottom border is held on
// line 23, the text line, and the text is written over it; the field works all the same from the
// keyboard, its buttons on line 24.
TEST(FieldEntryTest, NumberFieldOnLine23) {
  const FieldRun r = RunField("dump \"12\" Enter", [] {
    FieldLabel = "N:"_t;
    pc::GotoXY(5, 23);
    return ReadNumberField("7"_t, 3, 0);
  });
  EXPECT_TRUE(r.returned);
  EXPECT_EQ(r.text, "12");
  EXPECT_EQ(FieldAbandonCode, 0);
  EXPECT_EQ(CompareText(r.run.dumps.at(0), 22, 5, {"┌─────┐", "└N:7──┘"}), "");
  EXPECT_EQ(CompareText(r.run.dumps.at(0), 24, 5, {"Valider Annuler"}), "");
}

// A field at the right of a field area with its buttons on the area's last line: "Annuler" is cut
// at the area's right edge, and writing its last cell there does not scroll the dialog. The
// area spans screen columns 23..57 and lines 7..17; the box 48..56 of lines 14..16.
ShortText FieldInTheAreaCorner() {
  SetMenuTexts("Nombre~@"_t, {"ligne 1"_t + Spaces(23), "ligne 2"_t, "ligne 3"_t, "ligne 4"_t,
                              "ligne 5"_t, "ligne 6"_t, "ligne 7"_t});
  RunBlockMenuWithoutHelp(7, 10, 0, 0, -1);
  SetFieldArea(1, 0);
  FieldLabel = "N"_t;
  pc::GotoXY(26, 9);
  return ReadNumberField("12"_t, 5, 0);
}

TEST(FieldEntryTest, ButtonInTheFieldAreaCornerDoesNotScrollIt) {
  const FieldRun r = RunField("dump Enter", FieldInTheAreaCorner, true);
  ASSERT_TRUE(r.returned);
  const auto& s = r.run.dumps.at(0);
  EXPECT_EQ(CompareRegion(s, r.run.final_screen, 2, 1, 13, 80), "");
  EXPECT_EQ(CompareText(s, 14, 48, {"┌───────┐", "│N 12   │", "└───────┘", "Valider An"}), "");
  // The cells of "An" answer the pointer.
  const FieldRun abandoned = RunField("mouse 57 17 click L", FieldInTheAreaCorner, true);
  EXPECT_TRUE(abandoned.returned);
  EXPECT_EQ(FieldAbandonCode, 27);
}

}  // namespace
}  // namespace talmor
