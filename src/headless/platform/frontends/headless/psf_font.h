// Console fonts in the PSF format of the Linux console (version 1 or 2, gzip-compressed or not),
// and the code page 437 character generator built from one through its Unicode table.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace talmor::headless {

struct PsfFont {
  int width = 0;   // pixels
  int height = 0;  // scan lines
  int glyph_count = 0;
  int bytes_per_row = 0;
  std::vector<std::uint8_t> bitmaps;  // glyph by glyph, row by row, the leftmost pixel the top bit
  std::map<char32_t, int> glyph_of;   // the Unicode table: a character's glyph

  // Row `row` of glyph `glyph` as the 8 leftmost pixels, the leftmost in bit 7.
  std::uint8_t Row(int glyph, int row) const;
};

// Reads the font at `path`. Empty, with `error` saying why, when it cannot.
std::optional<PsfFont> LoadPsfFont(const std::string& path, std::string& error);

// The VGA character generator: 256 glyphs of 8 x 16 pixels, one per code page 437 byte.
struct Cp437Font {
  std::array<std::array<std::uint8_t, 16>, 256> rows{};
  // The codes whose character the font lacks, drawn with a look-alike of the font or blank.
  std::vector<int> stand_ins;
};

// The glyphs of code page 437 from an 8 x 16 font with a Unicode table.
std::optional<Cp437Font> MakeCp437Font(const PsfFont& font, std::string& error);

}  // namespace talmor::headless
