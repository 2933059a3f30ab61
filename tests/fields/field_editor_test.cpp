// The field editor on the screen, driven by scripted keys and mouse: results, codes, the screen
// it draws and gives back, the work file and the beeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "fields/field_editor.h"
#include "fields/field_entry.h"
#include "fields/field_run.h"
#include "fields/field_state.h"
#include "menus/menu_block.h"
#include "menus/menu_entry_points.h"
#include "platform/frontends/headless/harness.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "screen/screen_layer.h"
#include "screen/toolkit_state.h"
#include "support/no_manual.h"
#include "text/blanks.h"
#include "text/units.h"

namespace talmor {
namespace {

using headless::CompareAttributes;
using headless::CompareRegion;
using headless::CompareText;
using testing::FieldRun;
using testing::RunField;
using testing::RunFieldWith;

// A number field of width 5 after a 6-character label, at column 10 of line 10.
ShortText NumberField(const char* initial) {
  FieldLabel = "Valeur"_t;
  pc::GotoXY(10, 10);
  return ReadNumberField(ShortText::FromBytes(initial), 5, 0);
}

// A field of 255 characters over four lines.
ShortText FullTextField(const std::string& initial, std::uint16_t insert) {
  pc::GotoXY(1, 5);
  return EditField(1, 5, 80, 4, 15, 0, ShortText(), ShortText::FromBytes(initial), 0, 0, insert, 0);
}

TEST(FieldEditorTest, NumberFieldBoxOnTheScreen) {
  const FieldRun r = RunField("dump Enter", [] { return NumberField("12"); });
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.text, "12");
  EXPECT_EQ(CompareText(r.run.dumps.at(0), 9, 10,
                        {"┌───────────┐", "│Valeur12   │", "└───────────┘", "Valider Annuler"}),
            "");
  EXPECT_EQ(CompareText(r.run.dumps.at(0), 1, 2,
                        {"Souris:←↑↓→ Ins Del BS Tab ↑Tab Enter Esc Home-Reset F2/F3-Save/Load "
                         "edit.$$$"}),
            "");
  // The cursor cell in inverse video; the box itself in the field's colours.
  EXPECT_EQ(r.run.dumps.at(0).Attr(10, 17), 0x70);
  EXPECT_EQ(r.run.dumps.at(0).Attr(10, 18), 0x0F);
  // The screen is given back, but for the status text written before it was saved.
  EXPECT_EQ(CompareText(r.run.final_screen, 9, 10, {"             ", "             "}), "");
}

TEST(FieldEditorTest, AutoValidationReplaceFirstAndF4) {
  const struct {
    const char* script;
    bool returned;
    const char* text;
  } cases[] = {
      {"\"12345\"", true, "12345"},              // the fifth character validates
      {"Right \"12345\"", false, ""},            // Right first: no auto-validation
      {"Right \"12345\" Enter", true, "51234"},  // Right acts: typing starts on 2
      {"\"5\" Enter", true, "5"},                // the first key replaces the value
      {"F4 \"5\" Enter", true, "587"},           // F4 keeps it, the cursor on its first character
      {"Ins \"5\" Enter", true, "5987"},         // any other key: replace mode ends, the key acts
  };
  for (const auto& c : cases) {
    const FieldRun r = RunField(c.script, [] { return NumberField("987"); });
    EXPECT_EQ(r.returned, c.returned) << c.script;
    if (c.returned) {
      EXPECT_EQ(r.text, c.text) << c.script;
    }
  }
}

// typedCount and auto-validation in a number field of 5 (on "987"): what counts, what
// resets it, and what ends the count for good. NOT returned: the field still waits.
TEST(FieldEditorTest, TypedCountResetAndAutoValidation) {
  const struct {
    const char* script;
    std::uint16_t replace_first;
    bool returned;
    const char* text;
  } cases[] = {
      // Del past the end takes one off the count: the field needs a sixth character.
      {"Right Right Right Del \"12345\"", 0, false, ""},
      {"Right Right Right Del \"123456\"", 0, true, "34562"},
      // Backspace on position 1 deletes nothing and counts nothing.
      {"Bksp \"12345\"", 0, true, "12345"},
      // Home: the count starts again, and so does replace on the first key.
      {"\"12\" Home \"12345\"", 1, true, "12345"},
      {"Right Home \"5\" Enter", 1, true, "5"},
      // ... but auto-validation, ended by Right, stays ended.
      {"Right Home \"12345\"", 1, false, ""},
      // Insert mode never counts.
      {"Ins \"12345\"", 0, false, ""},
      {"Ins \"12345\" Enter", 0, true, "12587"},  // full at 5: each later one replaces
      // 255 (a no-break space typed) is a space.
      {"\"\xC2\xA0\" Enter", 0, true, " 87"},
  };
  for (const auto& c : cases) {
    const FieldRun r = RunField(c.script, [&] {
      FieldReplaceFirst = c.replace_first;
      return NumberField("987");
    });
    EXPECT_EQ(r.returned, c.returned) << c.script;
    if (c.returned) {
      EXPECT_EQ(r.text, c.text) << c.script;
    }
  }
  // A reset keeps the typing mode: Ins, then Home, and the x is inserted.
  const FieldRun kept =
      RunField("Ins Right Home \"x\" Enter", [] { return FullTextField("abc", 0); });
  EXPECT_EQ(kept.text, "xabc");
}

// A mouse press ends replace mode but keeps auto-validation: pressed on position 2 of "987",
// the field takes five characters from there and validates itself. And a first key in a field
// whose first line holds one character stays on it, so the next key replaces it again.
TEST(FieldEditorTest, ReplaceModeEndedByTheMouseAndOnAOneCellLine) {
  const FieldRun pressed = RunField(
      "mouse 18 10 click L \"12345\"", [] { return NumberField("987"); }, true);
  EXPECT_TRUE(pressed.returned);
  EXPECT_EQ(pressed.text, "51234");
  // Columns 10..14, two lines: the label cut to "No" leaves one cell on line 1.
  const FieldRun narrow = RunField("\"x\" \"y\" Enter", [] {
    return EditField(10, 5, 14, 2, 15, 0, "Nom"_t, "abcd"_t, 1, 0, 0, 0);
  });
  EXPECT_EQ(narrow.text, "y");
}

TEST(FieldEditorTest, FieldIntegerClampedAndRoundedHalfToEven) {
  const struct {
    const char* text;
    std::int32_t integer;
  } cases[] = {{"3e9", 2000000000}, {"-5e9", -2000000000},
               {"2e9", 2000000000}, {"2.5", 2},
               {"3.5", 4},          {"abc", 0}};
  for (const auto& c : cases) {
    std::int32_t integer = -1;
    RunField("Enter", [&] {
      const ShortText t = NumberField(c.text);
      integer = FieldInteger;
      return t;
    });
    EXPECT_EQ(integer, c.integer) << c.text;
  }
}

TEST(FieldEditorTest, AbandonCodesAndTheirReset) {
  const struct {
    const char* script;
    bool mouse;
    bool again;  // a second field follows the first
    int code;
  } cases[] = {{"Esc", false, false, 27},
               {"F10", false, false, 68},
               {"mouse 19 12 click L", true, false, 27},  // "Annuler"
               {"Esc \"1\" Enter", false, true, 0}};      // a later validated field: 0 again
  for (const auto& c : cases) {
    int code = -1;
    std::string text = "unset";
    RunField(
        c.script,
        [&] {
          ShortText t = NumberField("987");
          text = std::string(FieldText.View());
          if (c.again) t = NumberField("987");
          code = FieldAbandonCode;
          return t;
        },
        c.mouse);
    EXPECT_EQ(code, c.code) << c.script;
    EXPECT_EQ(text, "") << c.script;
  }
}

TEST(FieldEditorTest, CursorWrappingAndEditingKeys) {
  const std::string full(255, 'a');
  const struct {
    const char* script;
    std::string initial;
    std::uint16_t insert;
    std::string expected;
  } cases[] = {
      {"Left \"b\" Enter", "abc", 0, "abb"},                     // Left on 1: the last character
      {"Right Right Right Right \"x\" Enter", "abc", 0, "xbc"},  // past length + 1: to 1
      {"S-Tab \"x\" Enter", "abc", 0, "abx"},
      {"Bksp Enter", "abc", 0, "abc"},  // Backspace on 1 deletes nothing
      {"Right Bksp Enter", "abc", 0, "bc"},
      {"Right Right Right Del Enter", "abc", 0, "abc"},  // after the end: nothing deleted
      {"Del Enter", "abc", 0, "bc"},
      {"\"xy\" Enter", "abc", 1, "xyabc"},
      {"\"x\" Enter", full, 1, "x" + full.substr(1)},  // insert on a full text replaces
      {"Enter", "", 0, " "},                           // an empty text starts as one space
      {"Down Up \"x\" Enter", "abc", 0, "xbc"},        // one line of text: no line moves
      {"Down \"x\" Enter", std::string(100, 'a'), 0,
       std::string(78, 'a') + "x" + std::string(21, 'a')},  // 1 + 78: line 2, same column
  };
  for (const auto& c : cases) {
    const FieldRun r = RunField(c.script, [&] { return FullTextField(c.initial, c.insert); });
    EXPECT_EQ(r.text, c.expected) << c.script;
  }
  // Tab from 250 of a full text goes to 1.
  std::string script;
  for (int k = 0; k < 249; ++k) script += "Right ";
  const FieldRun tab = RunField(script + "Tab \"z\" Enter", [&] { return FullTextField(full, 0); });
  EXPECT_EQ(tab.text, "z" + full.substr(1));
}

// What the box shows after a deletion, an insertion and a first key that replaces, in a box
// from column 1 to 80 of one or two lines of 78 cells (rows 6 and 7).
TEST(FieldEditorTest, LinesRedrawnAfterEditing) {
  const std::string a77(77, 'a');
  const std::string blank(78, ' ');
  const struct {
    const char* script;
    std::uint16_t lines, entry_mode, insert;
    std::string initial;
    std::vector<std::string> rows;
  } cases[] = {
      // A deletion clears the cell the last character leaves: on the next line when the text
      // then fills its line exactly, on the same line otherwise.
      {"Del", 2, 0, 0, a77 + "ab", {"│" + a77 + "b│", "│" + blank + "│"}},
      {"Del", 1, 0, 0, a77 + "b", {"│" + a77.substr(1) + "b │"}},
      {"Right Bksp", 2, 0, 0, "xy" + a77, {"│y" + a77 + "│", "│" + blank + "│"}},
      // An insertion pushes the text on into the next line.
      {"\"x\"", 2, 0, 1, a77 + "b", {"│x" + a77 + "│", "│b" + blank.substr(1) + "│"}},
      // The first key blanks every text cell of every line and starts the text anew.
      {"\"x\"", 2, 1, 1, std::string(100, 'k'), {"│x" + blank.substr(1) + "│", "│" + blank + "│"}},
  };
  for (const auto& c : cases) {
    const FieldRun r = RunField(std::string(c.script) + " dump Enter", [&] {
      return EditField(1, 5, 80, c.lines, 15, 0, ShortText(), ShortText::FromBytes(c.initial),
                       c.entry_mode, 0, c.insert, 0);
    });
    EXPECT_EQ(CompareText(r.run.dumps.at(0), 6, 1, c.rows), "") << c.script << " " << c.initial;
  }
}

TEST(FieldEditorTest, PositionCounterAndClicks) {
  const FieldRun r = RunField(
      "dump mouse 10 6 click L dump mouse 40 9 click L \"q\" Enter",
      [] { return FullTextField(std::string(200, 'a'), 0); }, true);
  EXPECT_EQ(CompareText(r.run.dumps.at(0), 5, 77, {"  1"}), "");
  // A click past the end of line 4's text: the cursor on 1; the typed q replaces the first a.
  EXPECT_EQ(CompareText(r.run.dumps.at(1), 5, 77, {"  9"}), "");
  EXPECT_EQ(r.text, "q" + std::string(199, 'a'));
}

TEST(FieldEditorTest, BadInputStaysInsideTheBoxAndTheLength) {
  // Control bytes, 255, a paste longer than the field, a mouse storm.
  std::string script;
  for (int k = 0; k < 40; ++k) script += "\"abcdefgh\" ";
  for (int k = 0; k < 30; ++k)
    script += "mouse " + std::to_string(1 + (k * 7) % 80) + " " + std::to_string(1 + k % 25) +
              " press LR release ";
  script += "dump";
  std::size_t length = 0;
  const FieldRun r = RunField(
      script,
      [&] {
        pc::GotoXY(30, 10);
        const ShortText t = EditField(30, 10, 50, 2, 15, 0, "X:"_t, ShortText(), 0, 0, 1, 0);
        length = static_cast<std::size_t>(t.Length());
        return t;
      },
      true);
  // maxLength: two lines of 19 cells less the label.
  EXPECT_LE(r.text.size(), 36u);
  // Nothing outside the box and its button line but the status text.
  ASSERT_EQ(r.run.exit_code, 0) << (r.run.script_errors.empty() ? ""
                                                                : r.run.script_errors[0].message);
  const headless::CapturedScreen& s = r.run.final_screen;
  for (int row = 2; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      const bool box = row >= 10 && row <= 14 && col >= 30 && col <= 50;
      const bool buttons = row == 14 && col >= 25 && col <= 56;
      if (!box && !buttons) {
        const std::uint8_t ch = s.Char(row, col);
        EXPECT_TRUE(ch == ' ' || ch == 0) << col << "," << row;
      }
    }
  (void)length;
}

TEST(FieldEditorTest, UnitConversionKeys) {
  ShortText unit;
  const FieldRun r = RunField("\"2.5\" F6 dump C-F6 dump Enter", [&] {
    UnitName = "pica"_t;
    const ShortText t = NumberField("");
    unit = UnitName;
    return t;
  });
  EXPECT_EQ(CompareText(r.run.dumps.at(0), 10, 11, {"Valeur1000 "}), "");
  EXPECT_EQ(CompareText(r.run.dumps.at(1), 10, 11, {"Valeur2.500"}), "");
  EXPECT_EQ(r.text, "2.500");
  EXPECT_EQ(unit, "pica"_t);  // each key sets its unit for its conversion only
  // The other keys: inches, picas and douzes to base units and back.
  const struct {
    const char* script;
    const char* text;
  } cases[] = {{"\"1\" F7", "1016 "},
               {"\"10\" F8", "1693 "},
               {"\"10\" F9", "1805 "},
               {"\"1016\" C-F7", "1.000"},
               {"\"800\" C-F6", "2.000"}};
  for (const auto& c : cases) {
    const FieldRun k = RunField(std::string(c.script) + " Enter", [] { return NumberField(""); });
    EXPECT_EQ(k.text, c.text) << c.script;
  }
}

TEST(FieldEditorTest, InsertToggleShowsItsWordOnTheLastLine) {
  const FieldRun r = RunField("Ins dump Ins dump Enter", [] { return FullTextField("abc", 0); });
  EXPECT_EQ(CompareText(r.run.dumps.at(0), 25, 69, {"Insert"}), "");
  EXPECT_EQ(CompareText(r.run.dumps.at(1), 25, 69, {"Surimp"}), "");
  // Always in the field's colours (yellow on blue here), whatever was drawn last: the buttons
  // before the first toggle, the cursor cell in inverse before the others.
  const FieldRun coloured = RunField("Ins dump Right Ins dump Right Right Ins dump Enter", [] {
    return EditField(1, 5, 80, 2, 14, 1, ShortText(), "abc"_t, 0, 0, 0, 0);
  });
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(CompareAttributes(coloured.run.dumps.at(k), 25, 69, {"wwwwww"}, {{'w', 0x1E}}), "")
        << k;
  }
}

TEST(FieldEditorTest, UnitFieldsInTraceAndInCentimetres) {
  const FieldRun trace = RunField("Enter", [] {
    pc::GotoXY(10, 10);
    return EditField(10, 9, 22, 1, 15, 0, ShortText(), "800"_t, 0, 0, 0, 1);
  });
  EXPECT_EQ(trace.text, "        800");
  const FieldRun cm = RunField("dump Enter", [] {
    UnitName = "cm"_t;
    return EditField(10, 9, 22, 1, 15, 0, ShortText(), "800"_t, 0, 0, 0, 1);
  });
  EXPECT_EQ(
      CompareText(cm.run.dumps.at(0), 9, 10, {"┌───────────┐", "│      2.000│", "└─────────cm┘"}),
      "");
  EXPECT_EQ(cm.text, "800        ");
}

TEST(FieldEditorTest, MarkingModeKeysAndStatus) {
  const FieldRun r = RunField(
      "Bksp Del Ins F6 dump Right Right \"*\" Enter",
      [] { return EditField(10, 5, 51, 1, 15, 0, ShortText(), "* *"_t, 2, 0, 1, 0); }, true);
  // An odd width: the box grows by a column and the empty label by a space.
  EXPECT_EQ(CompareText(r.run.dumps.at(0), 6, 11, {" * * "}), "");
  EXPECT_NE(r.run.dumps.at(0).Text(1).find("btG:←↑↓→ btD-Marquer Tab ↑Tab Enter"),
            std::string::npos);
  // Typing overwrites, whatever insertMode asked.
  EXPECT_EQ(r.text, "* *");
  const FieldRun marked = RunField(
      "Right \"*\" Enter",
      [] { return EditField(10, 5, 51, 1, 15, 0, ShortText(), "   "_t, 2, 0, 1, 0); }, true);
  EXPECT_EQ(marked.text, " * ");
  // The moves and the leaving keys act as in any field.
  const struct {
    const char* script;
    const char* text;
    int code;
  } cases[] = {{"Left \"*\" Enter", "  *", 0},
               {"Tab Tab \"*\" Enter", "*  ", 0},  // 1 + 8 is past the end: back to 1
               {"S-Tab \"*\" Enter", "  *", 0},
               {"Esc", "", 27},
               {"F10", "", 68}};
  for (const auto& c : cases) {
    int code = -1;
    const FieldRun k = RunField(c.script, [&] {
      const ShortText t = EditField(10, 5, 51, 1, 15, 0, ShortText(), "   "_t, 2, 0, 1, 0);
      code = FieldAbandonCode;
      return t;
    });
    EXPECT_EQ(k.text, c.text) << c.script;
    EXPECT_EQ(code, c.code) << c.script;
  }
}

// The right button in marking mode, on " * " in a box from column 10 whose label is a space:
// positions 1..3 are columns 12..14 of line 6. A held button acts again on every pass, each
// pass pausing 0.07 s and 0.15 s; the script's events while it is held give the passes.
TEST(FieldEditorTest, RightButtonMarksInMarkingMode) {
  const struct {
    const char* script;
    const char* text;
    std::uint64_t min_ms;  // the leaving pause, and the pauses of the presses
  } cases[] = {
      {"mouse 13 6 click R", "   ", 150 + 220},          // a '*' becomes a space
      {"mouse 12 6 click R", "** ", 150 + 220},          // a space becomes '*'
      {"mouse 30 6 click R", "** ", 150 + 220},          // past the end: position 1 toggles
      {"mouse 13 6 click L \"x\"", " x ", 150 + 70},     // the left button only moves the cursor
      {"mouse 13 6 press LR release", " * ", 150 + 70},  // not the right button alone
      {"mouse 13 6 press R mouse 13 6 release", " * ", 150 + 2 * 220},
      {"mouse 13 6 press R mouse 13 6 mouse 13 6 release", "   ", 150 + 3 * 220},
  };
  for (const auto& c : cases) {
    std::uint64_t ms = 0;
    const FieldRun r = RunField(
        std::string(c.script) + " Enter",
        [&] {
          const std::uint64_t start = pc::NowMs();
          const ShortText t = EditField(10, 5, 51, 1, 15, 0, ShortText(), " * "_t, 2, 0, 1, 0);
          ms = pc::NowMs() - start;
          return t;
        },
        true);
    EXPECT_EQ(r.text, c.text) << c.script;
    EXPECT_GE(ms, c.min_ms) << c.script;
  }
}

TEST(FieldEditorTest, CtrlF1GivesBackTheExactScreen) {
  const FieldRun r = RunField("Right dump C-F1 Enter dump Enter", [] { return NumberField("12"); });
  EXPECT_EQ(CompareRegion(r.run.dumps.at(1), r.run.dumps.at(0), 1, 1, 25, 80), "");
}

// Line 1 whole, centred: the status text at entry, the help line after the first F1, the status
// text again after the second; in marking mode its own two texts.
TEST(FieldEditorTest, TopLineAlternatesWithF1) {
  const std::string keys = " Tab ↑Tab Enter Esc Home-Reset F2/F3-Save/Load edit.$$$";
  const std::string status = "Souris:←↑↓→ Ins Del BS" + keys;
  const std::string help =
      "F6:cm→pt F7:in→pt F8:pi→pt F9:dz→pt ^F6:pt→cm ^F7:pt→in ^F8:pt→pi ^F9:pt→dz";
  const std::string marking_status = "btG:←↑↓→ btD-Marquer" + keys;
  const std::string marking_help = "Tab-Tabulation Gauche ↑Tab-Tabulation Droite";
  const auto line1 = [](const headless::CapturedScreen& screen) {
    const std::string text = screen.TrimmedText(1);
    return text.substr(text.find_first_not_of(' '));
  };
  const FieldRun r = RunField("dump F1 dump F1 dump Enter", [] { return NumberField("12"); });
  EXPECT_EQ(line1(r.run.dumps.at(0)), status);
  EXPECT_EQ(line1(r.run.dumps.at(1)), help);
  EXPECT_EQ(line1(r.run.dumps.at(2)), status);
  const FieldRun marking = RunField("dump F1 dump F1 dump Enter", [] {
    return EditField(10, 5, 51, 1, 15, 0, ShortText(), " "_t, 2, 0, 0, 0);
  });
  EXPECT_EQ(line1(marking.run.dumps.at(0)), marking_status);
  EXPECT_EQ(line1(marking.run.dumps.at(1)), marking_help);
  EXPECT_EQ(line1(marking.run.dumps.at(2)), marking_status);
}

// The line-24 case: the window is cleared, the first 50 characters of line 24 come back on its
// second line, and the field's text line is the fourth.
TEST(FieldEditorTest, NumberFieldOnLine24) {
  const FieldRun r = RunField("dump Enter", [] {
    pc::GotoXY(1, 24);
    pc::ConsoleWrite(ShortText::FromBytes(std::string(60, 'x')));
    FieldLabel = "N:"_t;
    pc::GotoXY(5, 24);
    return ReadNumberField("7"_t, 3, 0);
  });
  const auto& s = r.run.dumps.at(0);
  EXPECT_EQ(CompareText(s, 2, 1, {std::string(50, 'x') + "          "}), "");
  EXPECT_EQ(CompareText(s, 3, 1, {"┌─────┐"}), "");
  EXPECT_EQ(CompareText(s, 4, 1, {"│N:7  │"}), "");
  EXPECT_EQ(CompareText(s, 24, 1, {"  "}), "");
}

// A number dialog: a remembered frame, the field area with its margin (1), and the field box
// (15 columns and 4 lines with its buttons) centred across the dialog, both ways, or up and down.
TEST(FieldEditorTest, NumberDialogCentredInsideTheFrame) {
  for (const int centring : {1, 2, 3}) {
    ScreenRect d;
    const FieldRun r = RunField("dump Enter", [&] {
      SetMenuTexts("Nombre~@"_t, {Spaces(30), " "_t, " "_t, " "_t, " "_t, " "_t});
      RunBlockMenuWithoutHelp(6, 10, 0, 0, -1);
      d = DialogRect;
      SetFieldArea(1, static_cast<std::uint8_t>(centring));
      FieldLabel = "Largeur"_t;
      pc::GotoXY(4, 3);  // the text line on the window's third line
      return ReadNumberField("12"_t, 5, 0);
    });
    const bool across = centring != 3;
    const bool down = centring != 2;
    const int left = across ? d.left + (d.right - d.left + 1 - 15) / 2 : d.left + 4;
    const int top = down ? d.top + (d.bottom - d.top + 1 - 4) / 2 : d.top + 2;
    const auto& s = r.run.dumps.at(0);
    EXPECT_EQ(CompareText(s, top, left, {"┌─────────────┐", "│Largeur 12   │", "└─────────────┘"}),
              "")
        << centring;
  }
}

// Once the pointer has rested on "Annuler", a press outside the box and off the buttons does
// nothing; before, it validates.
TEST(FieldEditorTest, DefaultMarkAndItsClearing) {
  // (17, 12) is the free cell between the buttons; the pointer cannot leave the box's columns.
  const FieldRun before = RunField(
      "mouse 17 12 click L", [] { return NumberField("12"); }, true);
  EXPECT_TRUE(before.returned);
  EXPECT_EQ(before.text, "12");
  const FieldRun after = RunField(
      "mouse 19 12 mouse 17 12 click L dump", [] { return NumberField("12"); }, true);
  EXPECT_FALSE(after.returned);
  // Neither button is highlighted any more.
  EXPECT_EQ(after.run.dumps.at(0).Attr(12, 10), 0x0F);
  EXPECT_EQ(after.run.dumps.at(0).Attr(12, 18), 0x0F);
}

// The buttons of the number field, "Valider" on 10..16 and "Annuler" on 18..24 of line 12:
// s selected, n normal, a space any (the free cell 17, and the cell under the pointer).
TEST(FieldEditorTest, ButtonHighlightFollowsThePointer) {
  const struct {
    const char* script;
    const char* attributes;
  } cases[] = {
      {"", "sssssss nnnnnnn"},                         // at the start: the default mark
      {"mouse 14 10", "sssssss nnnnnnn"},              // inside the box: still the mark
      {"mouse 19 12", "nnnnnnn s sssss"},              // on "Annuler": the mark is cleared
      {"mouse 19 12 mouse 11 12", "s sssss nnnnnnn"},  // on "Valider"
      {"mouse 19 12 mouse 17 12", "nnnnnnn nnnnnnn"},  // on neither, the mark gone
      {"mouse 19 12 mouse 14 10", "nnnnnnn nnnnnnn"},
  };
  for (const auto& c : cases) {
    const FieldRun r = RunField(
        std::string(c.script) + " dump", [] { return NumberField("12"); }, true);
    EXPECT_EQ(
        CompareAttributes(r.run.dumps.at(0), 12, 10, {c.attributes}, {{'s', 0x70}, {'n', 0x0F}}),
        "")
        << c.script;
  }
}

// Holding the button inside the box keeps moving the cursor to the pointer, pass after pass,
// each pass pausing: pressed on position 2 and moved to 4 while held, the typed x lands on 4.
TEST(FieldEditorTest, HeldButtonKeepsMovingTheCursor) {
  std::uint64_t ms = 0;
  const FieldRun r = RunField(
      "mouse 18 10 press L mouse 20 10 release \"x\" Enter",
      [&] {
        FieldReplaceFirst = 0;
        const std::uint64_t start = pc::NowMs();
        const ShortText t = NumberField("12345");
        ms = pc::NowMs() - start;
        return t;
      },
      true);
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.text, "123x5");
  EXPECT_GE(ms, 70u + 150u);
}

// Every pause of the field (0.15 s on leaving, 0.07 s after a press, 0.15 s after a mark) is
// multiplied by PauseFactorText's number: "  0" takes no machine time at all.
TEST(FieldEditorTest, PausesFollowThePauseFactor) {
  const struct {
    const char* factor;
    const char* script;
    std::uint64_t min_ms, max_ms;
  } cases[] = {
      {"  0", "Enter", 0, 0},
      {"  0", "mouse 12 6 click R Enter", 0, 0},
      {"  3", "Enter", 450, 550},
      {"  3", "mouse 12 6 click L Enter", 450 + 210, 800},
      {"  3", "mouse 12 6 click R Enter", 450 + 210 + 450, 1300},
      {"0.5", "mouse 12 6 click R Enter", 75 + 35 + 75, 300},
  };
  for (const auto& c : cases) {
    std::uint64_t ms = 0;
    RunField(
        c.script,
        [&] {
          PauseFactorText = ShortText::FromBytes(c.factor);
          const std::uint64_t start = pc::NowMs();
          const ShortText t = EditField(10, 5, 51, 1, 15, 0, ShortText(), " * "_t, 2, 0, 1, 0);
          ms = pc::NowMs() - start;
          return t;
        },
        true);
    EXPECT_GE(ms, c.min_ms) << c.factor << " " << c.script;
    EXPECT_LE(ms, c.max_ms) << c.factor << " " << c.script;
  }
}

// After F6 in a field of two lines the whole text area is blank but for the result, and the
// right border stands.
TEST(FieldEditorTest, FirstLineRewriteBlanksEveryLineOfTheField) {
  const FieldRun r = RunField("F6 dump Enter", [] {
    return EditField(1, 5, 20, 2, 15, 0, ShortText(), ShortText::FromBytes(std::string(30, 'a')), 0,
                     0, 0, 0);
  });
  const auto& s = r.run.dumps.at(0);
  // An odd width: the box reaches column 21 and the label is a space; 18 cells on line 1.
  EXPECT_EQ(CompareText(s, 6, 1, {"│ 0" + std::string(17, ' ') + "│"}), "");
  EXPECT_EQ(CompareText(s, 7, 1, {"│" + std::string(19, ' ') + "│"}), "");
  EXPECT_EQ(r.text.substr(0, 1), "0");
}

// A value between -1 and 0 comes out of the unit conversion one character longer than the
// field: it is shown up to the border, never over it, and validation gives base units back.
TEST(FieldEditorTest, ConvertedTextLongerThanTheFieldStaysInsideTheBox) {
  ShortText shown;
  const FieldRun r = RunField("dump Enter", [&] {
    UnitName = "cm"_t;
    shown = BaseTextToUnitText("-120"_t, 5);
    return EditField(10, 9, 16, 1, 15, 0, ShortText(), "-120"_t, 0, 0, 0, 1);
  });
  ASSERT_EQ(shown.Length(), 6);
  EXPECT_EQ(CompareText(r.run.dumps.at(0), 9, 10, {"┌─────┐", "│-0.30│", "└───cm┘"}), "");
  EXPECT_EQ(r.text, "-120 ");
}

// A request the editor cannot show draws nothing and counts as abandoned.
TEST(FieldEditorTest, RefusedRequestsDrawNothing) {
  const struct {
    std::uint16_t left, right, lines;
  } cases[] = {{1, 80, 0}, {1, 80, 5}, {40, 40, 1}};
  for (const auto& c : cases) {
    int code = -1;
    const FieldRun r = RunField("", [&] {
      const ShortText t =
          EditField(c.left, 5, c.right, c.lines, 15, 0, ShortText(), "abc"_t, 0, 0, 0, 0);
      code = FieldAbandonCode;
      return t;
    });
    EXPECT_TRUE(r.returned);
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(code, 27);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(r.run.final_screen.TrimmedText(row), "") << row;
  }
}

class WorkFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "talmor-field-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::string Read(const std::string& name) const {
    std::ifstream in(root_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(root_ / name, std::ios::binary) << bytes;
  }
  // read_only: host files DOS shows with the read-only attribute.
  FieldRun Run(const std::string& script, const std::vector<std::string>& read_only = {}) const {
    return RunField(
        script, [] { return FullTextField("abc", 0); }, false, root_.string(), read_only);
  }
  // The same with a field of its own; an unconfined drive lets a link lead out of it.
  FieldRun RunBody(const std::string& script, const std::function<ShortText()>& body,
                   bool confined = true) const {
    return RunField(script, body, false, root_.string(), {}, confined);
  }
  std::filesystem::path root_;
};

// A number field of 5 after "Largeur" in a dialog from (22, 7) to (58, 18), centred across its
// field area (margin 1): the box spans columns 33..47 of lines 11..13, "Annuler" 41..47 of 14.
ShortText DialogNumberField() {
  SetMenuTexts("Nombre~@"_t, {Spaces(30), " "_t, " "_t, " "_t, " "_t, " "_t});
  RunBlockMenuWithoutHelp(6, 10, 0, 0, -1);
  SetFieldArea(1, 2);
  FieldLabel = "Largeur"_t;
  pc::GotoXY(4, 5);
  return ReadNumberField("12"_t, 5, 0);
}

// Ctrl+F1 over a field in a dialog, with a manual beside the program: the topic list, then the
// field again as it was, its window (the typed x lands on the cursor) and its pointer range
// (the pointer sent to the screen's corner stops on "Annuler").
class TopicListFromFieldTest : public WorkFileTest {
 protected:
  FieldRun RunDialog(const std::string& script) const {
    std::ofstream(root_ / "VL.TXT", std::ios::binary) << "\xF9Un\xF9\r\nun\r\n\xF9"
                                                         "Deux\xF9\r\n";
    headless::RunOptions options;
    options.script = script;
    options.mouse = true;
    options.drives = std::vector<pc::DriveConfig>{{'C', root_.string(), true, ""}};
    options.machine.program_host_path = (root_ / "TEST.EXE").string();
    return RunFieldWith(options, DialogNumberField);
  }
};

TEST_F(TopicListFromFieldTest, FieldComesBackWhole) {
  const FieldRun r = RunDialog("Right dump C-F1 dump Esc dump \"x\" Enter");
  ASSERT_GE(r.run.dumps.size(), 3u);
  // The list takes the whole screen, not the field's window.
  EXPECT_EQ(CompareText(r.run.dumps[1], 1, 1, {std::string(32, ' ') + "HELP TOPICS (1)"}), "");
  EXPECT_EQ(CompareText(r.run.dumps[1], 3, 1, {"   1     ALL THE MANUAL", "   2 Un"}), "");
  EXPECT_EQ(CompareRegion(r.run.dumps[2], r.run.dumps[0], 1, 1, 25, 80), "");
  EXPECT_EQ(CompareText(r.run.dumps[0], 12, 33, {"│Largeur 12   │"}), "");
  EXPECT_EQ(r.text, "1x");
  const FieldRun pointer = RunDialog("C-F1 Esc mouse 80 25 click L");
  EXPECT_TRUE(pointer.returned);
  EXPECT_EQ(FieldAbandonCode, 27);
}

TEST_F(WorkFileTest, SaveAndLoadRoundTrip) {
  const FieldRun saved = Run("F2 Enter");
  EXPECT_EQ(Read("edit.$$$"), "abc");
  EXPECT_EQ(saved.run.bells, 0u);
  EXPECT_FALSE(std::filesystem::exists(root_ / "edit.$$1"));
  // A second save replaces the first and leaves no scratch file either.
  Write("edit.$$$", "older text");
  Run("F2 Enter");
  EXPECT_EQ(Read("edit.$$$"), "abc");
  EXPECT_FALSE(std::filesystem::exists(root_ / "edit.$$1"));
  EXPECT_FALSE(std::filesystem::exists(root_ / "edit.$$2"));
  Write("edit.$$$", "xyz\rrest");
  const FieldRun loaded = Run("F3 Enter");
  EXPECT_EQ(loaded.text, "xyz");
  Write("edit.$$$", std::string(300, 'k'));
  EXPECT_EQ(Run("F3 Enter").text, std::string(255, 'k'));
}

// The first line of a work file ends at a carriage return, at an end-of-file character or at
// the end; a line feed is an ordinary character, so a file made on another system loads whole.
TEST_F(WorkFileTest, LoadedLineEndsAtCarriageReturnOrEndOfFileCharacter) {
  const struct {
    std::string file;
    std::string text;
  } cases[] = {{"ab\x1A"
                "cd",
                "ab"},
               {"one\ntwo\n", "one\ntwo\n"},
               {"\r\nnext", " "}};  // an empty line: the field starts from one space
  for (const auto& c : cases) {
    Write("edit.$$$", c.file);
    EXPECT_EQ(Run("F3 Enter").text, c.text) << c.file;
  }
}

// Every character of the text is shown as its glyph in its cell: a line feed, a carriage
// return, a backspace or a bell loaded from the work file does not move the writing nor beep.
TEST_F(WorkFileTest, ControlCharactersAreShownNotActedOn) {
  Write("edit.$$$",
        "a\nb\x07"
        "c\bde");
  const FieldRun r = Run("F3 dump Right Del dump Enter");
  EXPECT_EQ(r.text,
            "ab\x07"
            "c\bde");
  EXPECT_EQ(CompareText(r.run.dumps.at(0), 6, 1, {"│a◙b•c◘de "}), "");
  EXPECT_EQ(CompareText(r.run.dumps.at(1), 6, 1, {"│ab•c◘de  "}), "");
  for (int row = 7; row <= 9; ++row) {
    EXPECT_EQ(CompareText(r.run.dumps.at(1), row, 1, {"│" + std::string(78, ' ') + "│"}), "");
  }
  EXPECT_EQ(r.run.bells, 0u);
}

// A load restarts the field as a reset does, from the loaded text: replace on the first key
// comes back with it, and a later Home returns to it.
TEST_F(WorkFileTest, LoadedTextIsTheNewStartingText) {
  Write("edit.$$$", "xyz");
  const struct {
    const char* script;
    const char* text;
  } cases[] = {{"Right F3 \"q\" Enter", "q"},
               {"F3 Right \"q\" Home Enter", "xyz"},
               {"F3 Right \"q\" Enter", "xqz"}};
  for (const auto& c : cases) {
    const FieldRun r = RunBody(
        c.script, [] { return EditField(1, 5, 80, 1, 15, 0, ShortText(), "abc"_t, 1, 0, 0, 0); });
    EXPECT_EQ(r.text, c.text) << c.script;
  }
  // Cut to the field's maxLength: a line of 21 cells, 17 after the label.
  Write("edit.$$$", std::string(30, 'k') + "\r\n");
  const FieldRun cut = RunBody(
      "F3 Enter", [] { return EditField(1, 5, 23, 1, 15, 0, "Nom:"_t, "abc"_t, 0, 0, 0, 0); });
  EXPECT_EQ(cut.text, std::string(17, 'k'));
}

// A work file that opens but cannot be read (a link to this process's memory, whose first page
// is never mapped: reading it fails as a bad sector would): two beeps, the field unchanged.
TEST_F(WorkFileTest, UnreadableWorkFileBeepsTwice) {
  const std::filesystem::path memory = "/proc/self/mem";
  if (!std::filesystem::exists(memory)) GTEST_SKIP() << "no /proc/self/mem";
  std::filesystem::create_symlink(memory, root_ / "edit.$$$");
  const FieldRun r = RunBody(
      "F3 \"x\" Enter", [] { return FullTextField("abc", 0); }, false);
  EXPECT_EQ(r.run.bells, 2u);
  EXPECT_EQ(r.text, "xbc");
}

TEST_F(WorkFileTest, BeepsOfMissingFileAndFailedSave) {
  const FieldRun missing = Run("F3 Enter");
  EXPECT_EQ(missing.run.bells, 1u);
  EXPECT_EQ(missing.text, "abc");
  // The new file cannot be created (a directory holds its name): one beep, the old file kept.
  Write("edit.$$$", "old");
  std::filesystem::create_directory(root_ / "edit.$$1");
  const FieldRun failed = Run("F2 Enter");
  EXPECT_EQ(failed.run.bells, 1u);
  EXPECT_EQ(Read("edit.$$$"), "old");
  EXPECT_FALSE(std::filesystem::exists(root_ / "edit.$$2"));
}

// A work file DOS sees as read-only is not replaced: one beep, the file as it was.
TEST_F(WorkFileTest, ReadOnlyWorkFileStays) {
  Write("edit.$$$", "kept");
  const FieldRun r = Run("F2 Enter", {(root_ / "edit.$$$").string()});
  EXPECT_EQ(r.run.bells, 1u);
  EXPECT_EQ(Read("edit.$$$"), "kept");
  EXPECT_FALSE(std::filesystem::exists(root_ / "edit.$$1"));
  EXPECT_FALSE(std::filesystem::exists(root_ / "edit.$$2"));
}

// A full disk: the new file is created but takes no bytes, so the write fails; one beep, the
// old file as it was, no scratch file left.
TEST_F(WorkFileTest, FullDiskKeepsTheOldFile) {
  Write("edit.$$$", "kept");
  headless::RunOptions options;
  options.script = "F2 Enter";
  options.mouse = false;
  options.drives = std::vector<pc::DriveConfig>{{'C', root_.string(), true, ""}};
  options.machine.full_drives = "C";
  options.machine.program_host_path = testing::ProgramPathWithoutManual();
  const FieldRun r = RunFieldWith(options, [] { return FullTextField("abc", 0); });
  EXPECT_EQ(r.run.bells, 1u);
  EXPECT_EQ(r.text, "abc");
  EXPECT_EQ(Read("edit.$$$"), "kept");
  EXPECT_FALSE(std::filesystem::exists(root_ / "edit.$$1"));
  EXPECT_FALSE(std::filesystem::exists(root_ / "edit.$$2"));
}

}  // namespace
}  // namespace talmor
