#include "platform/frontends/terminal/screen_renderer.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <array>
#include <random>
#include <string>

#include "platform/frontends/terminal/glyphs.h"
#include "platform/frontends/terminal/vt_model.h"
#if TALMOR_HAS_VTERM
#include <vterm.h>
#endif

namespace talmor::terminal {
namespace {

using pc::kScreenBytes;
using pc::kScreenColumns;
using pc::kScreenRows;
using testing::VtModel;

using Screen = std::array<std::uint8_t, kScreenBytes>;

Screen Filled(std::uint8_t character, std::uint8_t attribute) {
  Screen s;
  for (int i = 0; i < kScreenBytes; i += 2) {
    s[i] = character;
    s[i + 1] = attribute;
  }
  return s;
}

void Set(Screen& s, int row, int column, std::uint8_t character, std::uint8_t attribute) {
  s[(row * kScreenColumns + column) * 2] = character;
  s[(row * kScreenColumns + column) * 2 + 1] = attribute;
}

std::string Render(ScreenRenderer& renderer, const Screen& screen, bool monochrome = false) {
  std::string out;
  renderer.Render({.cells = screen.data(), .monochrome = monochrome}, out);
  return out;
}

// What a terminal must show for a cell of video memory: its glyph and pen.
struct Expected {
  char32_t glyph;
  Pen pen;
};
Expected ExpectedCell(const Screen& screen, int row, int column, const TerminalCodes& codes,
                      bool monochrome) {
  const std::uint8_t ch = screen[(row * kScreenColumns + column) * 2];
  const std::uint8_t attr = screen[(row * kScreenColumns + column) * 2 + 1];
  if (Invisible(attr, monochrome)) return {U' ', Pen{}};
  Pen pen = PenFor(attr, monochrome, codes.colours);
  char32_t glyph = cp437::kGlyphs[ch];
  if (!codes.utf8) {
    pen.alternate = GlyphAlternate(ch) != 0;
    glyph = pen.alternate ? static_cast<char32_t>(GlyphAlternate(ch))
                          : static_cast<char32_t>(GlyphAscii(ch));
  }
  return {glyph, pen};
}

// The model terminal shows every cell of video memory, and nothing right of the screen when it
// is wider.
void ExpectShows(const VtModel& vt, const Screen& screen, const TerminalCodes& codes,
                 bool monochrome, const std::string& context, int columns = kScreenColumns) {
  ASSERT_EQ(vt.errors(), "") << context;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const Expected want = ExpectedCell(screen, row, column, codes, monochrome);
      const auto& cell = vt.At(row, column);
      ASSERT_EQ(cell.glyph, want.glyph) << context << " at " << row << "," << column;
      ASSERT_EQ(cell.pen, want.pen) << context << " at " << row << "," << column << " attr "
                                    << +screen[(row * kScreenColumns + column) * 2 + 1];
    }
    for (int column = kScreenColumns; column < columns; ++column) {
      ASSERT_EQ(vt.At(row, column).glyph, U' ') << context << " right of row " << row;
      ASSERT_EQ(vt.At(row, column).pen, Pen{}) << context << " right of row " << row;
    }
  }
}

// Pages of text as a viewer shows them: lines of words of every length, some rows blank, runs of
// blanks (spaces and code 0) inside lines, now and then a word in another attribute.
Screen TextPage(std::mt19937& random, const std::vector<std::uint8_t>& attributes) {
  const std::uint8_t page = attributes[random() % attributes.size()];
  Screen s = Filled(' ', page);
  for (int row = 0; row < kScreenRows; ++row) {
    const int length = random() % 5 == 0 ? 0 : static_cast<int>(random() % (kScreenColumns + 1));
    for (int column = 0; column < length; ++column) {
      const unsigned kind = random() % 12;
      const std::uint8_t ch = kind == 0  ? 0
                              : kind < 3 ? ' '
                                         : static_cast<std::uint8_t>('a' + kind);
      Set(s, row, column, ch, page);
    }
    if (random() % 3 == 0) {
      const int at = static_cast<int>(random() % kScreenColumns);
      const std::uint8_t other = attributes[random() % attributes.size()];
      for (int column = at; column < std::min(kScreenColumns, at + 6); ++column)
        Set(s, row, column, column % 2 ? ' ' : 'W', other);
    }
  }
  return s;
}

// A terminal the frames are drawn for, and the adapter they come from.
struct TerminalSetup {
  const char* name;
  TerminalCodes codes;
  bool monochrome;
};

// Frames that change in random places (single cells, runs, whole rows, colours only) always
// leave the terminal showing exactly the frame, on every kind of terminal.
TEST(ScreenRenderer, TerminalShowsEveryFrameExactly) {
  const std::vector<TerminalSetup> setups = {
      {"16 colours", XtermCodes(16), false},       {"8 colours", XtermCodes(8), false},
      {"no colours", XtermCodes(0), false},        {"monochrome adapter", XtermCodes(256), true},
      {"not UTF-8", XtermCodes(16, false), false},
  };
  const std::array<std::uint8_t, 10> attributes = {0x07, 0x1F, 0x70, 0x4E, 0x8F,
                                                   0x01, 0x09, 0x00, 0xF0, 0x3B};
  for (const TerminalSetup& setup : setups) {
    std::mt19937 random(7);
    ScreenRenderer renderer(setup.codes);
    VtModel vt(kScreenColumns + 10, kScreenRows + 3);
    Screen screen = Filled(' ', 0x07);
    for (int frame = 0; frame < 60; ++frame) {
      const int changes = static_cast<int>(random() % 4);
      for (int c = 0; c <= changes; ++c) {
        const int row = static_cast<int>(random() % kScreenRows);
        const int column = static_cast<int>(random() % kScreenColumns);
        const int length = random() % 3 == 0 ? kScreenColumns : 1 + static_cast<int>(random() % 12);
        const std::uint8_t attr = attributes[random() % attributes.size()];
        for (int k = column; k < std::min(kScreenColumns, column + length); ++k) {
          Set(screen, row, k, static_cast<std::uint8_t>(random() % 256), attr);
        }
      }
      vt.Apply(Render(renderer, screen, setup.monochrome));
      ExpectShows(vt, screen, setup.codes, setup.monochrome,
                  std::string(setup.name) + " frame " + std::to_string(frame));
    }
  }
}

struct EraseSetup {
  const char* name;
  TerminalCodes codes;
  bool monochrome;
  int columns;     // of the terminal
  bool may_erase;  // erases are expected in some frames
};

TerminalCodes WithoutBce(TerminalCodes codes) {
  codes.erase_with_background = false;
  return codes;
}

TerminalCodes WithoutErase(TerminalCodes codes) {
  codes.erase_line.clear();
  codes.erase_characters = nullptr;
  return codes;
}

// Every terminal the renderer knows: colours with and without bce, a monochrome adapter, none,
// the C locale, a terminal wider than the screen, one that cannot erase.
std::vector<EraseSetup> EraseSetups() {
  return {
      {"256 colours", XtermCodes(256), false, kScreenColumns, true},
      {"16 colours without bce", WithoutBce(XtermCodes(16)), false, kScreenColumns, false},
      {"8 colours", XtermCodes(8), false, kScreenColumns, true},
      {"monochrome adapter", XtermCodes(256), true, kScreenColumns, true},
      {"monochrome without bce", WithoutBce(XtermCodes(16)), true, kScreenColumns, true},
      {"no colours without bce", WithoutBce(XtermCodes(0)), false, kScreenColumns, true},
      {"not UTF-8", XtermCodes(16, false), false, kScreenColumns, true},
      {"wider terminal", XtermCodes(16), false, kScreenColumns + 10, true},
      {"wider without bce", WithoutBce(XtermCodes(16)), true, kScreenColumns + 10, true},
      {"no erase", WithoutErase(XtermCodes(16)), false, kScreenColumns, false},
  };
}

bool Erases(const std::string& out) {
  return out.find("\x1B[K") != std::string::npos ||
         out.find('X') != std::string::npos;  // the text of TextPage has no capital X
}

// Pages whose lines get shorter and longer, blanks replacing text, in every attribute a page
// uses (reverse, underline, blink and bold among them): the terminal shows exactly the frame,
// whether the renderer erased or wrote the blanks.
TEST(ScreenRenderer, BlanksReplacingTextLeaveExactlyTheFrame) {
  const std::vector<std::uint8_t> attributes = {0x07, 0x1F, 0x0F, 0x70, 0x01, 0x09,
                                                0x00, 0x8F, 0xF0, 0x30, 0x17};
  for (const EraseSetup& setup : EraseSetups()) {
    std::mt19937 random(11);
    ScreenRenderer renderer(setup.codes);
    renderer.SetTerminalColumns(setup.columns);
    VtModel vt(setup.columns, kScreenRows, setup.codes.erase_with_background);
    bool erased = false;
    for (int frame = 0; frame < 40; ++frame) {
      const Screen screen = TextPage(random, attributes);
      const std::string out = Render(renderer, screen, setup.monochrome);
      erased = erased || Erases(out);
      vt.Apply(out);
      ExpectShows(vt, screen, setup.codes, setup.monochrome,
                  std::string(setup.name) + " frame " + std::to_string(frame), setup.columns);
    }
    EXPECT_EQ(erased, setup.may_erase) << setup.name;
  }
}

// Long runs of random frames, each changing a few cells, runs of blanks, whole rows or only
// attributes, with line-drawing characters, blinking, bright and invisible attributes, the
// adapter switching between colour and monochrome, the cursor shown and hidden, and the
// terminal's picture now and then unknown: on every terminal set-up the model shows exactly
// each frame, and the cursor where the frame has it.
TEST(ScreenRenderer, RandomFramesOfEveryKindLeaveExactlyTheFrame) {
  const std::array<std::uint8_t, 12> characters = {' ',  0,    'a',  'Q',  '.',  0xC4,
                                                   0xB3, 0xC9, 0xDB, 0xB0, 0x82, 0xFF};
  const std::array<std::uint8_t, 9> attributes = {0x07, 0x1F, 0x0F, 0x70, 0x01,
                                                  0x00, 0x8F, 0xF0, 0x4E};
  for (const EraseSetup& setup : EraseSetups()) {
    std::mt19937 random(23);
    const auto pick = [&random](const auto& table) { return table[random() % table.size()]; };
    ScreenRenderer renderer(setup.codes);
    renderer.SetTerminalColumns(setup.columns);
    VtModel vt(setup.columns, kScreenRows, setup.codes.erase_with_background);
    Screen screen = Filled(' ', 0x07);
    bool monochrome = setup.monochrome;
    for (int frame = 0; frame < 150; ++frame) {
      const int changes = static_cast<int>(random() % 6);
      for (int change = 0; change < changes; ++change) {
        const int row = static_cast<int>(random() % kScreenRows);
        const int column = static_cast<int>(random() % kScreenColumns);
        const int length = random() % 4 == 0 ? kScreenColumns : 1 + static_cast<int>(random() % 16);
        const unsigned kind = random() % 4;  // text, blanks, attributes only, mixed attributes
        const std::uint8_t attribute = pick(attributes);
        for (int k = column; k < std::min(kScreenColumns, column + length); ++k) {
          const std::size_t cell = static_cast<std::size_t>(row * kScreenColumns + k) * 2;
          if (kind == 0 || kind == 3)
            screen[cell] =
                random() % 4 == 0 ? static_cast<std::uint8_t>(random()) : pick(characters);
          if (kind == 1) screen[cell] = random() % 3 == 0 ? 0 : ' ';
          screen[cell + 1] = kind == 3 ? pick(attributes) : attribute;
        }
      }
      if (random() % 12 == 0) monochrome = !monochrome;
      if (random() % 30 == 0) renderer.Invalidate();
      const bool cursor = random() % 3 == 0;
      const int cursor_row = static_cast<int>(random() % kScreenRows);
      const int cursor_column = static_cast<int>(random() % kScreenColumns);
      std::string out;
      renderer.Render({.cells = screen.data(),
                       .monochrome = monochrome,
                       .cursor_visible = cursor,
                       .cursor_row = cursor_row,
                       .cursor_column = cursor_column},
                      out);
      vt.Apply(out);
      const std::string context = std::string(setup.name) + " frame " + std::to_string(frame);
      ExpectShows(vt, screen, setup.codes, monochrome, context, setup.columns);
      ASSERT_EQ(vt.cursor_visible(), cursor) << context;
      if (cursor) {
        ASSERT_EQ(vt.cursor_row(), cursor_row) << context;
        ASSERT_EQ(vt.cursor_column(), cursor_column) << context;
      }
    }
  }
}

// Where an erase would leave other cells than the frame's it is not used: a pen with modes (the
// terminal drops them), colours on a terminal without bce, colours to the end of the rows of a
// wider terminal (the erase would paint right of the screen); where it leaves them, the shorter
// of the erase and the spaces.
TEST(ScreenRenderer, ErasesOnlyWhereTheTerminalLeavesTheFramesCells) {
  struct Case {
    const char* name;
    TerminalCodes codes;
    bool monochrome;
    int columns;
    std::uint8_t attribute;
    int from, to;  // the blanks replacing text on row 3
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"bce, to the row's end", XtermCodes(16), false, 80, 0x1F, 10, 80, "\x1B[4;11H\x1B[K"},
      {"bce, inside the row", XtermCodes(16), false, 80, 0x1F, 10, 40, "\x1B[4;11H\x1B[30X"},
      {"a short run is written", XtermCodes(16), false, 80, 0x1F, 10, 13, "\x1B[4;11H   "},
      {"without bce", WithoutBce(XtermCodes(16)), false, 80, 0x1F, 10, 80,
       "\x1B[4;11H" + std::string(70, ' ')},
      {"default colours without bce", WithoutBce(XtermCodes(0)), false, 80, 0x07, 10, 80,
       "\x1B[4;11H\x1B[K"},
      {"bold as the bright colour", XtermCodes(8), false, 80, 0x1F, 10, 40,
       "\x1B[4;11H" + std::string(30, ' ')},
      {"blink", XtermCodes(16), false, 80, 0x9F, 10, 40, "\x1B[4;11H" + std::string(30, ' ')},
      {"reverse", XtermCodes(16), true, 80, 0x70, 10, 40, "\x1B[4;11H" + std::string(30, ' ')},
      {"underline", XtermCodes(16), true, 80, 0x01, 10, 40, "\x1B[4;11H" + std::string(30, ' ')},
      {"invisible", WithoutBce(XtermCodes(16)), true, 80, 0x00, 10, 80, "\x1B[4;11H\x1B[K"},
      {"wider terminal", XtermCodes(16), false, 90, 0x1F, 10, 80, "\x1B[4;11H\x1B[70X"},
      {"wider, default colours", XtermCodes(0), false, 90, 0x07, 10, 80, "\x1B[4;11H\x1B[K"},
      {"no erase", WithoutErase(XtermCodes(16)), false, 80, 0x1F, 10, 80,
       "\x1B[4;11H" + std::string(70, ' ')},
  };
  for (const Case& c : cases) {
    ScreenRenderer renderer(c.codes);
    renderer.SetTerminalColumns(c.columns);
    VtModel vt(c.columns, kScreenRows, c.codes.erase_with_background);
    Screen screen = Filled(' ', c.attribute);
    for (int column = 0; column < kScreenColumns; ++column)
      Set(screen, 3, column, 'a', c.attribute);
    vt.Apply(Render(renderer, screen, c.monochrome));
    for (int column = c.from; column < c.to; ++column) Set(screen, 3, column, ' ', c.attribute);
    const std::string out = Render(renderer, screen, c.monochrome);
    EXPECT_EQ(out, c.expected) << c.name;
    vt.Apply(out);
    ExpectShows(vt, screen, c.codes, c.monochrome, c.name, c.columns);
  }
}

#if TALMOR_HAS_VTERM

// The pages through a real terminal emulator (libvterm, which erases with the current colours
// as xterm does, but unlike xterm keeps the modes too: the renderer erases only where both
// agree), in UTF-8: every cell as the frame has it.
TEST(ScreenRenderer, ATerminalEmulatorShowsEveryPageExactly) {
  const std::vector<TerminalSetup> setups = {
      {"256 colours", XtermCodes(256), false}, {"16 colours", XtermCodes(16), false},
      {"8 colours", XtermCodes(8), false},     {"no colours", XtermCodes(0), false},
      {"monochrome", XtermCodes(256), true},
  };
  const std::vector<std::uint8_t> attributes = {0x07, 0x1F, 0x0F, 0x70, 0x01, 0x09,
                                                0x00, 0x8F, 0xF0, 0x30, 0x4E};
  const auto colour = [](const VTermColor& c, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    return VTERM_COLOR_IS_INDEXED(&c) ? int{c.indexed.idx} : -2;
  };
  for (const TerminalSetup& setup : setups) {
    VTerm* vt = vterm_new(kScreenRows, kScreenColumns);
    vterm_set_utf8(vt, 1);
    VTermScreen* terminal = vterm_obtain_screen(vt);
    vterm_screen_reset(terminal, 1);
    std::mt19937 random(5);
    ScreenRenderer renderer(setup.codes);
    for (int frame = 0; frame < 40; ++frame) {
      const Screen screen = TextPage(random, attributes);
      const std::string out = Render(renderer, screen, setup.monochrome);
      vterm_input_write(vt, out.data(), out.size());
      const std::string context = std::string(setup.name) + " frame " + std::to_string(frame);
      for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
          const Expected want = ExpectedCell(screen, row, column, setup.codes, setup.monochrome);
          VTermScreenCell cell;
          vterm_screen_get_cell(terminal, VTermPos{row, column}, &cell);
          Pen got;
          got.foreground = colour(cell.fg, true);
          got.background = colour(cell.bg, false);
          got.bold = cell.attrs.bold != 0;
          got.underline = cell.attrs.underline != 0;
          got.blink = cell.attrs.blink != 0;
          got.reverse = cell.attrs.reverse != 0;
          ASSERT_EQ(cell.chars[0] == 0 ? U' ' : char32_t{cell.chars[0]}, want.glyph)
              << context << " at " << row << "," << column;
          ASSERT_EQ(got, want.pen) << context << " at " << row << "," << column;
        }
      }
    }
    vterm_free(vt);
  }
}

#endif

TEST(ScreenRenderer, SendsNothingForAnUnchangedScreenAndOnlyTheChangedCells) {
  const TerminalCodes codes = XtermCodes(16);
  ScreenRenderer renderer(codes);
  Screen screen = Filled('.', 0x1F);
  EXPECT_GT(Render(renderer, screen).size(), 2000u);
  EXPECT_EQ(Render(renderer, screen), "");

  Set(screen, 5, 10, 'X', 0x1F);
  EXPECT_EQ(Render(renderer, screen), "\x1B[6;11HX");

  // Two changes three cells apart in a row: the gap is rewritten instead of a second move.
  Set(screen, 7, 20, 'A', 0x1F);
  Set(screen, 7, 24, 'B', 0x1F);
  EXPECT_EQ(Render(renderer, screen), "\x1B[8;21HA...B");

  // The start of the next row: a return and a line feed, here with the cell before the change.
  Set(screen, 8, 1, 'C', 0x1F);
  EXPECT_EQ(Render(renderer, screen), "\r\n.C");

  // A colour change: one joined attribute sequence.
  Set(screen, 0, 0, 'Y', 0x4E);
  EXPECT_EQ(Render(renderer, screen), "\x1B[1;1H\x1B[93;41mY");
}

TEST(ScreenRenderer, AttributesMapToTheTerminalsColoursAndModes) {
  struct Case {
    std::uint8_t attribute;
    bool monochrome;
    int colours;
    Pen expected;
  };
  const std::vector<Case> cases = {
      // PC blue (1) is the terminal's blue (4); red (4) its red (1); brown (6) its yellow (3).
      {0x17, false, 16, {.foreground = 7, .background = 4}},
      {0x41, false, 16, {.foreground = 4, .background = 1}},
      {0x26, false, 16, {.foreground = 3, .background = 2}},
      {0x53, false, 16, {.foreground = 6, .background = 5}},
      // Bright foregrounds: colours 8..15, or bold on an 8-colour terminal.
      {0x1E, false, 16, {.foreground = 11, .background = 4}},
      {0x1E, false, 8, {.foreground = 3, .background = 4, .bold = true}},
      {0x0F, false, 256, {.foreground = 15, .background = 0}},
      // Bit 7 blinks.
      {0xCE, false, 16, {.foreground = 11, .background = 1, .blink = true}},
      // A terminal without colours: reverse when the background is the lighter.
      {0x70, false, 0, {.reverse = true}},
      {0x1F, false, 0, {.bold = true}},
      // Monochrome adapter: default colours; underline, bright, reverse, blink.
      {0x07, true, 16, {}},
      {0x01, true, 16, {.underline = true}},
      {0x09, true, 16, {.bold = true, .underline = true}},
      {0x0F, true, 16, {.bold = true}},
      {0x70, true, 16, {.reverse = true}},
      {0xF0, true, 16, {.blink = true, .reverse = true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PenFor(c.attribute, c.monochrome, c.colours), c.expected)
        << "attribute " << +c.attribute << " mono " << c.monochrome << " colours " << c.colours;
  }
  EXPECT_TRUE(Invisible(0x00, true));
  EXPECT_TRUE(Invisible(0x88, true));
  EXPECT_FALSE(Invisible(0x00, false));
}

TEST(ScreenRenderer, ShowsTheHardwareCursorOnlyWhenVisible) {
  const TerminalCodes codes = XtermCodes(16);
  ScreenRenderer renderer(codes);
  VtModel vt(kScreenColumns, kScreenRows);
  const Screen screen = Filled(' ', 0x07);
  std::string out;
  renderer.Render({.cells = screen.data()}, out);
  vt.Apply(out);
  EXPECT_FALSE(vt.cursor_visible());
  out.clear();
  renderer.Render(
      {.cells = screen.data(), .cursor_visible = true, .cursor_row = 3, .cursor_column = 9}, out);
  vt.Apply(out);
  EXPECT_TRUE(vt.cursor_visible());
  EXPECT_EQ(vt.cursor_row(), 3);
  EXPECT_EQ(vt.cursor_column(), 9);
  out.clear();
  renderer.Render(
      {.cells = screen.data(), .cursor_visible = true, .cursor_row = 3, .cursor_column = 9}, out);
  EXPECT_EQ(out, "");
}

TEST(ScreenRenderer, JoinsNeighbouringAttributeSequences) {
  EXPECT_EQ(JoinAttributeSequences("\x1B(B\x1B[m\x1B[1m\x1B[34mx\x1B[5m"),
            "\x1B(B\x1B[0;1;34mx\x1B[5m");
}

// The glyphs for 128..255 are those of the system's own code page 437 table.
TEST(Glyphs, UpperHalfMatchesTheSystemCodePage) {
  iconv_t cd = iconv_open("UTF-8", "CP437");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));  // NOLINT(performance-no-int-to-ptr): iconv's error
  for (int code = 128; code < 256; ++code) {
    char in = static_cast<char>(code);
    char out[8] = {};
    char* in_ptr = &in;
    char* out_ptr = out;
    std::size_t in_left = 1, out_left = sizeof out;
    ASSERT_NE(iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left), static_cast<std::size_t>(-1));
    EXPECT_EQ(GlyphUtf8(static_cast<std::uint8_t>(code)), std::string(out, out_ptr)) << code;
  }
  iconv_close(cd);
}

TEST(Glyphs, LowCodesShowTheirPicturesAndFallbacksStayReadable) {
  EXPECT_EQ(GlyphUtf8(0), " ");
  EXPECT_EQ(GlyphUtf8(1), "\u263A");
  EXPECT_EQ(GlyphUtf8(24), "\u2191");
  EXPECT_EQ(GlyphUtf8(31), "\u25BC");
  EXPECT_EQ(GlyphUtf8(127), "\u2302");
  for (int code = 0; code < 256; ++code) {
    const char c = GlyphAscii(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(c >= 32 && c <= 126) << code;
  }
  EXPECT_EQ(GlyphAscii(0x82), 'e');      // é
  EXPECT_EQ(GlyphAlternate(0xC9), 'l');  // ╔
  EXPECT_EQ(GlyphAlternate(0xC4), 'q');  // ─
  EXPECT_EQ(GlyphAlternate('A'), 0);
}

}  // namespace
}  // namespace talmor::terminal
