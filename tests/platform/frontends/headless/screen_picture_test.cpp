// Screenshots: the cells drawn pixel by pixel from the console font's bitmaps and the VGA
// palette, the font read through its Unicode table, and the PNG file as libpng reads it back.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "platform/frontends/headless/png_file.h"
#include "platform/frontends/headless/psf_font.h"
#include "platform/frontends/headless/screen_picture.h"
#include "platform/frontends/headless/screenshots.h"

namespace talmor::headless {
namespace {

namespace fs = std::filesystem;

// A screen of spaces in 07h with the given cells on row 1 from column 1.
CapturedScreen ScreenWith(const std::vector<std::pair<std::uint8_t, std::uint8_t>>& cells) {
  std::array<std::uint8_t, pc::kScreenBytes> bytes{};
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    bytes[i] = ' ';
    bytes[i + 1] = 0x07;
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    bytes[i * 2] = cells[i].first;
    bytes[i * 2 + 1] = cells[i].second;
  }
  return CapturedScreen(bytes.data());
}

const PsfFont& VgaFont() {
  static const PsfFont font = [] {
    std::string error;
    std::optional<PsfFont> f = LoadPsfFont(kDefaultFontPath, error);
    if (!f) ADD_FAILURE() << error << " (.ci/install-deps installs console-data)";
    return f.value_or(PsfFont{});
  }();
  return font;
}

const Cp437Font& VgaCp437() {
  static const Cp437Font font = [] {
    std::string error;
    std::optional<Cp437Font> f = MakeCp437Font(VgaFont(), error);
    if (!f) ADD_FAILURE() << error;
    return f.value_or(Cp437Font{});
  }();
  return font;
}

// What cell `column` (1-based, on row 1) must look like: the font's glyph for `character`, the
// ninth column as given, in the two colours.
void ExpectCell(const Picture& picture, int column, char32_t character, bool ninth_lit_as_eighth,
                Rgb foreground, Rgb background) {
  const auto glyph = VgaFont().glyph_of.find(character);
  ASSERT_NE(glyph, VgaFont().glyph_of.end()) << std::hex << static_cast<unsigned>(character);
  for (int line = 0; line < kCellHeight; ++line) {
    const std::uint8_t bits = VgaFont().Row(glyph->second, line);
    for (int x = 0; x < kCellWidth; ++x) {
      const bool lit = x < 8 ? (bits & (0x80 >> x)) != 0 : ninth_lit_as_eighth && (bits & 1);
      const Rgb want = lit ? foreground : background;
      ASSERT_EQ(picture.At((column - 1) * kCellWidth + x, line), want)
          << "cell " << column << " line " << line << " pixel " << x;
    }
  }
}

TEST(ScreenPicture, CellsAreTheFontsGlyphsInThePalettesColours) {
  const CapturedScreen screen = ScreenWith({
      {'A', 0x1E},   // yellow on blue
      {0xC4, 0x07},  // ─ : line drawing, the ninth column continues the line
      {0xDB, 0x4A},  // █ : line drawing too
      {0xB2, 0x4A},  // ▓ : outside C0h..DFh, the ninth column is background
      {0x82, 0x9F},  // é with bit 7: white on the bright blue background
      {0xFB, 0x70},  // √ : code page 437 from the Unicode table, not the font's order
  });
  const Picture picture = DrawScreen(screen, VgaCp437(), {});
  ASSERT_EQ(picture.width, 720);
  ASSERT_EQ(picture.height, 400);
  ExpectCell(picture, 1, U'A', false, kVgaPalette[0xE], kVgaPalette[0x1]);
  ExpectCell(picture, 2, U'─', true, kVgaPalette[0x7], kVgaPalette[0x0]);
  ExpectCell(picture, 3, U'█', true, kVgaPalette[0xA], kVgaPalette[0x4]);
  ExpectCell(picture, 4, U'▓', false, kVgaPalette[0xA], kVgaPalette[0x4]);
  ExpectCell(picture, 5, U'é', false, kVgaPalette[0xF], kVgaPalette[0x9]);
  ExpectCell(picture, 6, U'√', false, kVgaPalette[0x0], kVgaPalette[0x7]);
  EXPECT_EQ(picture.At(0, 16), kVgaPalette[0]);  // row 2 starts at line 16, a space in 07h
  EXPECT_EQ(picture.At(0, 0), kVgaPalette[1]);   // the top-left pixel of 'A' is background
}

TEST(ScreenPicture, TheVgaFontHasEveryCodePage437Glyph) {
  EXPECT_TRUE(VgaCp437().stand_ins.empty());
}

TEST(ScreenPicture, MonochromeAttributesInThePhosphorsColours) {
  const CapturedScreen screen =
      ScreenWith({{'A', 0x07}, {'A', 0x0F}, {'A', 0x70}, {'A', 0x00}, {'_', 0x01}, {' ', 0x01}});
  const PhosphorColours amber = ColoursOf(Phosphor::kAmber);
  const Picture picture = DrawScreen(screen, VgaCp437(), {true, Phosphor::kAmber});
  const Rgb black{};
  ExpectCell(picture, 1, U'A', false, amber.normal, black);
  ExpectCell(picture, 2, U'A', false, amber.bright, black);
  ExpectCell(picture, 3, U'A', false, black, amber.normal);
  ExpectCell(picture, 4, U'A', false, black, black);
  // Foreground 1 underlines: one full scan line, the ninth column too.
  for (int x = 0; x < kCellWidth; ++x) {
    EXPECT_EQ(picture.At(5 * kCellWidth + x, kUnderlineRow), amber.normal) << x;
    EXPECT_EQ(picture.At(5 * kCellWidth + x, kUnderlineRow - 1), black) << x;
  }
  EXPECT_NE(ColoursOf(Phosphor::kGreen).normal, amber.normal);
}

// A PSF2 font of one glyph, drawn as ▶, with a Unicode table that names only that character.
std::string TinyPsf2() {
  std::string f = "\x72\xB5\x4A\x86";
  const auto le32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  le32(0);   // version
  le32(32);  // header size
  le32(1);   // a Unicode table
  le32(1);   // glyphs
  le32(16);  // bytes per glyph
  le32(16);  // height
  le32(8);   // width
  for (int row = 0; row < 16; ++row) f += static_cast<char>(row);
  f += "\xE2\x96\xB6\xFF";  // U+25B6
  return f;
}

TEST(PsfFont, ACharacterTheFontLacksTakesALookAlikeOrStaysBlank) {
  const fs::path path = fs::temp_directory_path() / ("tiny_" + std::to_string(getpid()) + ".psf");
  std::ofstream(path, std::ios::binary) << TinyPsf2();
  std::string error;
  const std::optional<PsfFont> psf = LoadPsfFont(path.string(), error);
  fs::remove(path);
  ASSERT_TRUE(psf) << error;
  EXPECT_EQ(psf->glyph_count, 1);
  const std::optional<Cp437Font> font = MakeCp437Font(*psf, error);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->rows[0x10][5], 5);  // ► drawn with the font's ▶
  EXPECT_EQ(font->rows['A'][5], 0);   // blank
  EXPECT_EQ(font->stand_ins.size(), 256u);
}

TEST(PsfFont, FilesThatAreNoFontAreRefusedWithTheReason) {
  const fs::path dir = fs::temp_directory_path() / ("fonts_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "text.psf") << "not a font at all";
  std::string truncated = TinyPsf2();
  truncated.resize(40);
  std::ofstream(dir / "short.psf", std::ios::binary) << truncated;
  const struct {
    std::string path;
    const char* message;
  } cases[] = {
      {(dir / "missing.psf.gz").string(), "cannot open the font"},
      {(dir / "text.psf").string(), "not a PSF console font"},
      {(dir / "short.psf").string(), "not a PSF console font"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(LoadPsfFont(c.path, error)) << c.path;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
  }
  fs::remove_all(dir);
}

TEST(Screenshots, ThePngFileReadsBackAsThePicture) {
  const CapturedScreen screen = ScreenWith({{'T', 0x1F}, {0xC9, 0x4E}});
  const fs::path path = fs::temp_directory_path() / ("shot_" + std::to_string(getpid()) + ".png");
  Photographer photographer({});
  ASSERT_EQ(photographer.Take(screen, false, path.string()), "");

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.string().c_str())) << image.message;
  EXPECT_EQ(image.width, 720u);
  EXPECT_EQ(image.height, 400u);
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
  fs::remove(path);
  EXPECT_EQ(pixels, DrawScreen(screen, VgaCp437(), {}).rgb);
}

TEST(Screenshots, AMissingFontIsAClearError) {
  Photographer photographer({"/nonexistent/font.psf.gz", Phosphor::kGreen});
  const std::string error = photographer.Take(ScreenWith({}), false, "/tmp/never.png");
  EXPECT_NE(error.find("/nonexistent/font.psf.gz"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists("/tmp/never.png"));
  Photographer by_default({});
  EXPECT_EQ(by_default.Take(ScreenWith({}), false, "/nonexistent/dir/a.png").find("cannot write"),
            0u);
}

}  // namespace
}  // namespace talmor::headless
