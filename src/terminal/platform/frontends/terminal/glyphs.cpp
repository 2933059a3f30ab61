#include "platform/frontends/terminal/glyphs.h"

#include <array>
#include <string>

#include "base/cp437.h"

namespace talmor::terminal {

namespace {

// Readable ASCII for every code: accented letters lose their accents, frames become + - |,
// shades and blocks #.
constexpr std::string_view kAscii =
    " oo****.#o#mfdd*><|!PS_|^v><L-^v"   // 0..31
    " !\"#$%&'()*+,-./0123456789:;<=>?"  // 32..63
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"  // 64..95
    "`abcdefghijklmnopqrstuvwxyz{|}~^"   // 96..127
    "CueaaaaceeeiiiAAEeEooouuyOUcLYPf"   // 128..159
    "aiounNao?--24!<>###|++++++|+++++"   // 160..191
    "++++-++++++++-+++++++++++++#####"   // 192..223
    "aBGpSsutFOOd8fen=+><()/=o..vn2# ";  // 224..255

// The VT100 alternate-set letter for the glyphs it can draw (a space: none). Double frames are
// drawn with the single lines, the only ones the set has.
constexpr std::string_view kAlternate =
    "    `  ~        +,      -.+,  -."   // 0..31
    "                                "   // 32..63
    "                                "   // 64..95
    "                                "   // 96..127
    "                            }   "   // 128..159
    "                aaaxuuukkuxkjjjk"   // 160..191
    "mvwtqnttmlvwtqnvvwwmmllnnjl00000"   // 192..223
    "   {             gzy    f~~   ~ ";  // 224..255

static_assert(kAscii.size() == 256 && kAlternate.size() == 256);

// The UTF-8 form of every glyph, side by side in 1 KB: drawing a screen looks up most of them.
struct Utf8Glyph {
  std::array<char, 3> bytes{};
  std::uint8_t length = 0;
};

constexpr std::array<Utf8Glyph, 256> MakeUtf8Glyphs() {
  std::array<Utf8Glyph, 256> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    const char32_t c = cp437::kGlyphs[i];
    Utf8Glyph& g = table[i];
    if (c < 0x80) {
      g.bytes = {static_cast<char>(c)};
      g.length = 1;
    } else if (c < 0x800) {
      g.bytes = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
      g.length = 2;
    } else {
      g.bytes = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (c & 0x3F))};
      g.length = 3;
    }
  }
  return table;
}

constexpr bool AllBelowU10000() {
  for (const char32_t c : cp437::kGlyphs)
    if (c >= 0x10000) return false;
  return true;
}
static_assert(AllBelowU10000());

constexpr std::array<Utf8Glyph, 256> kUtf8Glyphs = MakeUtf8Glyphs();

}  // namespace

std::string_view GlyphUtf8(std::uint8_t code) {
  const Utf8Glyph& glyph = kUtf8Glyphs[code];
  return {glyph.bytes.data(), glyph.length};
}

char GlyphAscii(std::uint8_t code) {
  return kAscii[code];
}

char GlyphAlternate(std::uint8_t code) {
  const char c = kAlternate[code];
  return c == ' ' ? '\0' : c;
}

}  // namespace talmor::terminal
