/*
 * Checks the screen layer by reading rows of text and attributes back from an emulated screen. The
 * scheme gives the colour pairs different attributes, so a row of legend letters tells which pair
 * painted it. Many expected rows rest on one centring sum: half of the width minus the length,
 * with the fraction dropped. The layer keeps its window, colours and line texts in shared
 * variables, so tests set these before a call and look at what the call leaves in them. The last
 * fixture repeats part of this on a machine that reports itself as of the NT family.
 */
#include "screen/screen_layer.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/console_services.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"
#include "screen/toolkit_state.h"
#include "support/toolkit_fixture.h"
#include "text/blanks.h"

namespace talmor {
namespace {

using testing::Line80;
using testing::RowAttributes;
using testing::RowsText;
using testing::RowText;

// A scheme whose colours all differ, so that every attribute on the screen tells which colour
// pair wrote it: n normal, d dialog, e error.
constexpr ColourSchemeRecord kDistinctScheme{2, 1, 14, 15, 3, 13, 5, 12, 4};
// An attribute is the background times 16 plus the foreground: the normal pair 2 on 1 is 0x12, the
// dialog pair 15 on 3 is 0x3F, and 12 on 4 is 0x4C.
const std::map<std::uint8_t, char> kLegend{{0x12, 'n'}, {0x3F, 'd'}, {0x4C, 'e'}, {0x07, '.'}};

// The glyphs are UTF-8 texts of several bytes, so the count-and-character constructor of
// std::string cannot repeat them.
std::string Repeat(const std::string& glyph, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += glyph;
  return out;
}

class ScreenLayerTest : public testing::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    ColourScheme = kDistinctScheme;
  }
};

TEST_F(ScreenLayerTest, CentreTextDropsTheHalfAndPadsToTheWidth) {
  struct Case {
    int width;
    ShortText text;
    int leading_spaces;
  };
  const Case cases[] = {
      {80, "abcde"_t, 37},                       // 37.5 truncated
      {80, "abc"_t, 38},                         // 38.5 truncated
      {80, "abcd"_t, 38},   {10, "  a  "_t, 4},  // trimmed to one letter, 4.5 truncated
      {4, "abcdefgh"_t, 0},  // longer than the width: no padding, cut to the width
  };
  for (const Case& c : cases) {
    const ShortText trimmed = TrimLeft(TrimRight(c.text));
    // 255 spaces are more than these widths need; cutting to the width then gives both the padding
    // and the shortening of long texts.
    const ShortText expected = (Spaces(c.leading_spaces) + trimmed + Spaces(255)).Sub(1, c.width);
    EXPECT_EQ(CentreText(static_cast<std::uint8_t>(c.width), c.text), expected)
        << "width " << c.width << " text '" << c.text.ToUtf8() << "'";
  }
  // The line end stays in the text but does not count in its length.
  const ShortText with_line_end = "ab"_t + 10 + 13;
  // Two letters count, so (10 - 2) / 2 = 4 spaces come first. The two control characters do take
  // up places in the result, which is why 2 spaces fill it to 10.
  EXPECT_EQ(CentreText(10, with_line_end), Spaces(4) + with_line_end + Spaces(2));
}

TEST_F(ScreenLayerTest, CentreOnLineWritesOnTheCursorLine) {
  struct Case {
    ShortText text;
    std::string expected_row;
  };
  const ShortText ninety = RepeatChar(80, 'x') + RepeatChar(10, 'y');
  const Case cases[] = {
      {"abcde"_t, std::string(37, ' ') + "abcde"},
      {"ab"_t + 10 + 13, std::string(39, ' ') + "ab"},  // line end removed: column 40
      {ninety, std::string(80, 'x')},                   // cut to 80, from column 1
  };
  for (const Case& c : cases) {
    ClearScreen();
    // The cursor starts at column 7 to show that just its line matters; the centring counts from
    // column 1.
    pc::GotoXY(7, 5);
    CentreOnLine(80, c.text);
    EXPECT_EQ(RowText(5), Line80(c.expected_row)) << c.text.ToUtf8();
    EXPECT_EQ(RowText(6), Line80("")) << "nothing goes on the next line";
  }
  ClearScreen();
  CentreOnMiddleLine(20, "abcd"_t);
  // The middle line is 12, and (20 - 4) / 2 = 8 spaces come before the text.
  EXPECT_EQ(RowText(12), Line80("        abcd"));
}

TEST_F(ScreenLayerTest, LegendLineStartsAtColumnSixInTheDialogColours) {
  ClearScreen();
  WriteLegendLine(ShortText());
  // The legend has 69 characters: (80 - 69) / 2 is 5.5, cut to 5 spaces.
  EXPECT_EQ(RowText(1),
            Line80("     btG/Enter-Accept  btD/Esc-Cancel  F1-Contextual Help  ^F1-Help Topics"));
  EXPECT_EQ(RowAttributes(1, kLegend), std::string(80, 'd'));
  EXPECT_EQ(RowAttributes(2, kLegend), std::string(80, 'n')) << "line 2 untouched";
  std::uint8_t fg = 0;
  std::uint8_t bg = 0;
  // The normal colours must be back after the line is written, or the caller's next output would
  // come out in the dialog pair.
  GetColours(fg, bg);
  EXPECT_EQ(fg, kDistinctScheme.NormalFg);
  EXPECT_EQ(bg, kDistinctScheme.NormalBg);

  // The legend with a text after it: the whole is cut to 80 before centring.
  WriteLegendLine("0123456789ABCDEF"_t);
  // Legend, space and text would make 86 characters; the cut to 80 loses ABCDEF and leaves nothing
  // to centre.
  EXPECT_EQ(RowText(1), Line80("btG/Enter-Accept  btD/Esc-Cancel  F1-Contextual Help  ^F1-Help "
                               "Topics 0123456789"));
}

TEST_F(ScreenLayerTest, NameLineIsCentredWithTheCornerCellInTheLineColour) {
  struct Case {
    ShortText name_text;
    ShortText version;
    ShortText notice;
    std::string expected_row;
  };
  // In the last case 12 + 5 + 1 + 23 make 41 characters, and (80 - 41) / 2 is 19.5, cut to 19. The
  // space after the version counts in the length even when no notice follows it.
  const Case cases[] = {
      // t = "ABC 1.0 " (8 characters) from column 37.
      {"ABC "_t, " 1.0 "_t, ShortText(), std::string(36, ' ') + "ABC 1.0"},
      // t has 9 characters: 35.5 is truncated, t from column 36.
      {"ABC "_t, "1.02"_t, ShortText(), std::string(35, ' ') + "ABC 1.02"},
      // 12 characters of the name and 23 of the notice at most.
      {"NAME-OF-13-CH"_t, "12345"_t, "NOTICE-THAT-IS-LONGER-THAN-23"_t,
       std::string(19, ' ') + "NAME-OF-13-C12345 NOTICE-THAT-IS-LONGER-T"},
  };
  for (const Case& c : cases) {
    ClearScreen();
    NameText = c.name_text;
    VersionText = c.version;
    NoticeText = c.notice;
    WriteBottomLine();
    EXPECT_EQ(RowText(25), Line80(c.expected_row)) << c.name_text.ToUtf8();
    // All 80 cells are checked, since the corner is the hard one: writing there through the
    // console would scroll the screen.
    EXPECT_EQ(RowAttributes(25, kLegend), std::string(80, 'd')) << c.name_text.ToUtf8();
    EXPECT_EQ(RowText(1), Line80("")) << "the screen did not scroll";
  }
}

TEST_F(ScreenLayerTest, NewScreenKinds) {
  NameText = "PROG "_t;
  VersionText = "2.1"_t;
  NoticeText = ShortText();
  for (int kind = 0; kind <= 3; ++kind) {
    pc::GotoXY(1, 1);
    pc::ConsoleWrite(RepeatChar(255, '#'));
    NewScreen(static_cast<std::uint8_t>(kind));
    const bool legend = kind == 1 || kind == 3;
    const bool name_line = kind == 2 || kind == 3;
    // Index 5 is column 6, where the legend's first letter stands.
    EXPECT_EQ(RowText(1)[5] == 'b', legend) << kind;
    EXPECT_EQ(RowAttributes(1, kLegend), std::string(80, legend ? 'd' : 'n')) << kind;
    EXPECT_EQ(RowText(25), Line80(name_line ? std::string(35, ' ') + "PROG 2.1" : "")) << kind;
    EXPECT_EQ(RowAttributes(25, kLegend), std::string(80, name_line ? 'd' : 'n')) << kind;
    for (const std::string& row : RowsText(2, 24)) EXPECT_EQ(row, Line80("")) << kind;
    EXPECT_EQ(pc::WhereX(), 1);
    EXPECT_EQ(pc::WhereY(), 2);
  }
}

TEST_F(ScreenLayerTest, FullWidthFrameDoesNotScroll) {
  ClearScreen();
  pc::GotoXY(1, 25);
  pc::ConsoleWrite("bottom line"_t);
  pc::GotoXY(3, 10);
  pc::ConsoleWrite("inside"_t);
  DrawFrame(1, 1, 80, 24);
  const std::string h = Repeat(cp437::GlyphUtf8(196), 78);
  const std::string v = cp437::GlyphUtf8(179);
  EXPECT_EQ(RowText(1), cp437::GlyphUtf8(218) + h + cp437::GlyphUtf8(191));
  EXPECT_EQ(RowText(24), cp437::GlyphUtf8(192) + h + cp437::GlyphUtf8(217));
  for (int line = 2; line <= 23; ++line) {
    std::string row = v;
    row += line == 10 ? " inside" + std::string(71, ' ') : std::string(78, ' ');
    row += v;
    EXPECT_EQ(RowText(line), row) << line;
  }
  EXPECT_EQ(RowText(25), Line80("bottom line"));
}

TEST_F(ScreenLayerTest, FrameAndFillFollowTheWindow) {
  ClearScreen();
  for (int line = 1; line <= 7; ++line) {
    pc::GotoXY(1, line);
    pc::ConsoleWrite(RepeatChar(80, '.'));
  }
  pc::OpenWindow(11, 3, 30, 8);
  DrawFrame(2, 1, 6, 4);
  // Given the frame's own corners, the fill blanks the 3 x 2 cells inside and leaves the border.
  FillBox(2, 1, 6, 4);
  const std::string dots(11, '.');
  const std::string rest(64, '.');
  const std::string h = Repeat(cp437::GlyphUtf8(196), 3);
  const std::string v = cp437::GlyphUtf8(179);
  EXPECT_EQ(RowText(2), std::string(80, '.'));
  EXPECT_EQ(RowText(3), dots + cp437::GlyphUtf8(218) + h + cp437::GlyphUtf8(191) + rest);
  EXPECT_EQ(RowText(4), dots + v + "   " + v + rest);
  EXPECT_EQ(RowText(5), dots + v + "   " + v + rest);
  EXPECT_EQ(RowText(6), dots + cp437::GlyphUtf8(192) + h + cp437::GlyphUtf8(217) + rest);
  EXPECT_EQ(RowText(7), std::string(80, '.'));
}

TEST_F(ScreenLayerTest, WriteHotColoursOneCharacter) {
  struct Case {
    int pos;
    std::string attributes;  // of "Valider" from column 1
  };
  // Positions count from 1. Both 0 and 8, one past the seven letters, colour no character and are
  // not errors.
  const Case cases[] = {
      {1, "hffffff"}, {4, "fffhfff"}, {7, "ffffffh"}, {8, "fffffff"}, {0, "fffffff"}};
  const std::map<std::uint8_t, char> legend{{0x21, 'f'}, {0x2E, 'h'}};
  for (const Case& c : cases) {
    ClearScreen();
    // The numbers are the background, the foreground and the hot colour: 1 on 2 is 0x21, and the
    // hot character gets 14 on 2, 0x2E.
    WriteHot("Valider"_t, 2, 1, 14, static_cast<std::uint8_t>(c.pos));
    EXPECT_EQ(RowText(1), Line80("Valider")) << c.pos;
    EXPECT_EQ(RowAttributes(1, legend).substr(0, 7), c.attributes) << c.pos;
    std::uint8_t fg = 0;
    std::uint8_t bg = 0;
    GetColours(fg, bg);
    // The plain foreground is in force again afterwards, even when the hot character was the last
    // one written.
    EXPECT_EQ(fg, 1);
    EXPECT_EQ(bg, 2);
  }
  ClearScreen();
  WriteHotFirst("Oui"_t, 2, 1, 14);
  EXPECT_EQ(RowAttributes(1, legend).substr(0, 3), "hff");
}

TEST_F(ScreenLayerTest, GetColoursGivesTheBlinkBitAsPlus128) {
  struct Case {
    std::uint8_t fg_in, bg_in, fg_out, bg_out;
  };
  // 20 is 16 + 4: the 16 asks for blinking, which comes back as 128, so 132. In the third case 31
  // gives 128 + 15 = 143, and background 9 keeps its low three bits and becomes 1.
  const Case cases[] = {{20, 3, 132, 3}, {15, 7, 15, 7}, {31, 9, 143, 1}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    SetColours(c.fg_in, c.bg_in);
    std::uint8_t fg = 0;
    std::uint8_t bg = 0;
    GetColours(fg, bg);
    EXPECT_EQ(fg, c.fg_out) << int(c.fg_in);
    EXPECT_EQ(bg, c.bg_out) << int(c.bg_in);
  }
  SetColours(1, 2);
  // Changing the foreground alone must leave the background at 2.
  SetForeground(4);
  std::uint8_t fg = 0;
  std::uint8_t bg = 0;
  GetColours(fg, bg);
  EXPECT_EQ(fg, 4);
  EXPECT_EQ(bg, 2);
}

TEST_F(ScreenLayerTest, WindowsAndTheFieldArea) {
  FieldAreaMargin = 3;
  FieldAreaCentring = 1;
  WindowRecord = ScreenRect{5, 5, 20, 10};
  RestoreWindow();
  EXPECT_EQ(pc::CurrentWindow().left, 5);
  EXPECT_EQ(pc::CurrentWindow().bottom, 10);
  FullWindow();
  EXPECT_EQ(pc::CurrentWindow().right, 80);
  // FullWindow opens the whole screen without touching the record, so RestoreWindow can still go
  // back to the smaller window. The extra parentheses keep the macro from splitting the braces at
  // their commas.
  EXPECT_EQ(WindowRecord, (ScreenRect{5, 5, 20, 10}));
  // Unlike FullWindow, this also rewrites the record and puts the field area's two settings back
  // to -1 and 0.
  ResetWindow();
  EXPECT_EQ(WindowRecord, (ScreenRect{1, 1, 80, 25}));
  EXPECT_EQ(pc::CurrentWindow().right, 80);
  EXPECT_EQ(FieldAreaMargin, -1);
  EXPECT_EQ(FieldAreaCentring, 0);
}

TEST_F(ScreenLayerTest, AdapterChoosesSegmentAndScheme) {
  struct Case {
    int adapter;
    bool mono;
  };
  const Case cases[] = {{pc::kAdapterCga, false},
                        {pc::kAdapterEga, false},
                        {pc::kAdapterEgaMono, true},
                        {pc::kAdapterHercules, true},
                        {pc::kAdapterVga, false}};
  for (const Case& c : cases) {
    pc::MachineConfig config;
    config.adapter = c.adapter;
    BootWith(config);
    DetectVideo();
    // Monochrome adapters have their text memory at segment B000, colour ones at B800.
    EXPECT_EQ(VideoSegment, c.mono ? 0xB000 : 0xB800) << c.adapter;
    EXPECT_EQ(ColourScheme, c.mono ? kMonoAdapterScheme : kColourAdapterScheme) << c.adapter;
    const auto port = pc::LastPortWrite(pc::kHerculesConfigPort);
    // Just the Hercules case may write to this port; on the other adapters no write at all is
    // expected.
    EXPECT_EQ(port.has_value(), c.adapter == pc::kAdapterHercules) << c.adapter;
    if (port) {
      EXPECT_EQ(*port, 3);
    }
  }
  // The schemes are also spelled out in numbers, because the loop compares them with their own
  // constants and would not notice a changed colour.
  EXPECT_EQ(kMonoAdapterScheme, (ColourSchemeRecord{7, 0, 15, 7, 0, 7, 0, 0, 7}));
  EXPECT_EQ(kColourAdapterScheme, (ColourSchemeRecord{15, 0, 11, 15, 0, 15, 0, 14, 4}));
}

// Boots its own machine in place of the base SetUp, so the scheme has to be set here as well.
class NtBoxScreenTest : public ScreenLayerTest {
 protected:
  void SetUp() override {
    pc::MachineConfig config;
    config.true_version_major = 5;
    config.true_version_minor = 50;
    BootWith(config);
    ColourScheme = kDistinctScheme;
  }
};

TEST_F(NtBoxScreenTest, CornerCellIsLeftAloneAndClearingWritesSpaces) {
  ASSERT_TRUE(IsNtFamily());
  // Filling the screen with 4 on 4 first makes any cell that ClearScreen misses stand out, the
  // corner included.
  SetColours(4, 4);
  pc::ClearWindow();
  ClearScreen();
  for (int line = 1; line <= 25; ++line) {
    EXPECT_EQ(RowAttributes(line, kLegend), std::string(80, 'n')) << line;
  }
  EXPECT_EQ(pc::WhereX(), 1);
  EXPECT_EQ(pc::WhereY(), 1);

  NameText = "AB "_t;
  VersionText = "1"_t;
  WriteBottomLine();
  // The name line paints 79 cells; the corner keeps the normal attribute that clearing gave it.
  EXPECT_EQ(RowAttributes(25, kLegend), std::string(79, 'd') + "n");
}

}  // namespace
}  // namespace talmor
