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

struct Utf8Table {
  std::array<std::string, 256> glyphs;
  Utf8Table() {
    for (int i = 0; i < 256; ++i) cp437::AppendUtf8(glyphs[i], cp437::kGlyphs[i]);
  }
};

const Utf8Table& Utf8Glyphs() {
  static const Utf8Table table;
  return table;
}

}  // namespace

std::string_view GlyphUtf8(std::uint8_t code) {
  return Utf8Glyphs().glyphs[code];
}

char GlyphAscii(std::uint8_t code) {
  return kAscii[code];
}

char GlyphAlternate(std::uint8_t code) {
  const char c = kAlternate[code];
  return c == ' ' ? '\0' : c;
}

}  // namespace talmor::terminal
