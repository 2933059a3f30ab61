#include "platform/frontends/terminal/screen_renderer.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <array>
#include <random>
#include <string>

#include "platform/frontends/terminal/glyphs.h"
#include "platform/frontends/terminal/vt_model.h"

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

// What the model terminal must show for a cell of video memory.
void ExpectShows(const VtModel& vt, const Screen& screen, const TerminalCodes& codes,
                 bool monochrome, const std::string& context) {
  ASSERT_EQ(vt.errors(), "") << context;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const std::uint8_t ch = screen[(row * kScreenColumns + column) * 2];
      const std::uint8_t attr = screen[(row * kScreenColumns + column) * 2 + 1];
      Pen pen = PenFor(attr, monochrome, codes.colours);
      char32_t glyph = cp437::kGlyphs[ch];
      if (Invisible(attr, monochrome)) {
        pen = Pen{};
        glyph = U' ';
      } else if (!codes.utf8) {
        pen.alternate = GlyphAlternate(ch) != 0;
        glyph = pen.alternate ? static_cast<char32_t>(GlyphAlternate(ch))
                              : static_cast<char32_t>(GlyphAscii(ch));
      }
      const auto& cell = vt.At(row, column);
      ASSERT_EQ(cell.glyph, glyph) << context << " at " << row << "," << column;
      ASSERT_EQ(cell.pen, pen) << context << " at " << row << "," << column << " attr " << +attr;
    }
  }
}

// Frames that change in random places (single cells, runs, whole rows, colours only) always
// leave the terminal showing exactly the frame, on every kind of terminal.
TEST(ScreenRenderer, TerminalShowsEveryFrameExactly) {
  struct Setup {
    const char* name;
    TerminalCodes codes;
    bool monochrome;
  };
  const std::vector<Setup> setups = {
      {"16 colours", XtermCodes(16), false},       {"8 colours", XtermCodes(8), false},
      {"no colours", XtermCodes(0), false},        {"monochrome adapter", XtermCodes(256), true},
      {"not UTF-8", XtermCodes(16, false), false},
  };
  const std::array<std::uint8_t, 10> attributes = {0x07, 0x1F, 0x70, 0x4E, 0x8F,
                                                   0x01, 0x09, 0x00, 0xF0, 0x3B};
  for (const Setup& setup : setups) {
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
